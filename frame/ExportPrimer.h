// Hands primers to the analysis program (Brellicor) as kind-1 messages of
// the instance channel. Each message is sent on a worker thread, so a busy
// or hanging Brellicor never blocks the window. When no Brellicor listens,
// it is started (the configured program path, else the "analyze" beside
// this program; never through a shell) and the message goes out as soon as
// it answers: tries every 100 ms, for at most 10 s. A message is sent again
// only while nobody listened; one that Brellicor took is never reported as
// failed, and when Brellicor is busy the user is told it arrives later.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QThread;
class QTimer;

namespace zv {
enum class HandOverStatus;
}

namespace zv::frame {

inline constexpr char kBrellicorStartError[] = "Error occured when Zentrovia tried to open Brellicor! ErrorCode = %1";
inline constexpr char kBrellicorNoAnswer[] = "Brellicor did not answer! The primer was not exported.";
// Brellicor took the primer but is busy (a dialog or command of its own).
inline constexpr char kBrellicorBusy[] =
    "Brellicor is busy. The primer has been handed over and will be added as soon as Brellicor is free.";

// The program to start: the configured path when it names an executable
// file, otherwise "analyze" beside the running program (an absolute path
// either way).
QString BrellicorProgramPath(const QString& configuredPath);

class TPrimerExporter : public QObject {
    Q_OBJECT

public:
    explicit TPrimerExporter(QObject* parent = nullptr);
    // Waits for a message on its way (at most AnswerTimeoutMs).
    ~TPrimerExporter() override;

    // Queues the text and sends it (starting Brellicor when needed); returns
    // at once. `owner` is the parent of the error boxes. `configuredPath` is
    // the Externals/Brellicor setting.
    void Export(const QString& text, const QString& configuredPath, QWidget* owner);

    // Texts not yet handed over.
    bool Waiting() const { return !pending_.isEmpty(); }

    // Retry interval and time limit while a started Brellicor comes up.
    int RetryIntervalMs = 100;
    int StartTimeoutMs = 10000;
    // Time Brellicor has to take one message.
    int AnswerTimeoutMs = 5000;

signals:
    // Every queued text was handed over (true) or they were given up (false).
    // Handed over includes texts a busy Brellicor adds later.
    void ExportFinished(bool delivered);

private:
    void Attempt();
    void AttemptDone(zv::HandOverStatus status);
    void GiveUp(const QString& message);

    QStringList pending_;
    QString configuredPath_;
    QPointer<QWidget> owner_;
    QTimer* retryTimer_;
    QPointer<QThread> sending_;
    bool started_ = false;   // this export started Brellicor
    bool waiting_ = false;   // a text was taken by a busy Brellicor
    qint64 startedAt_ = 0;
};

} // namespace zv::frame
