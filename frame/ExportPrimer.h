// Hands primers to the analysis program (Brellicor) as kind-1 messages of
// the instance channel. Each message is sent on a worker thread, so a busy
// or hanging Brellicor never blocks the window. When no Brellicor listens,
// it is started (the configured program path, else the "analyze" beside
// this program; never through a shell) and the message goes out as soon as
// it answers: tries every 100 ms, for at most 10 s.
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
    // Time Brellicor has to answer one message.
    int AnswerTimeoutMs = 5000;

signals:
    // Every queued text was handed over (true) or they were given up (false).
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
    qint64 startedAt_ = 0;
};

} // namespace zv::frame
