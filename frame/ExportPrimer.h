// Hands primers to the analysis program (Brellicor) as kind-1 messages of
// the instance channel. When no Brellicor listens, it is started (the
// configured program path, else the "analyze" beside this program; never
// through a shell) and the message goes out as soon as it answers: tries
// every 100 ms, for at most 10 s, without blocking the window.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QTimer;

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

    // Sends the text (starting Brellicor when needed). `owner` is the parent
    // of the error boxes. `configuredPath` is the Externals/Brellicor setting.
    void Export(const QString& text, const QString& configuredPath, QWidget* owner);

    bool Waiting() const { return !pending_.isEmpty(); }

    // Retry interval and time limit while a started Brellicor comes up.
    int RetryIntervalMs = 100;
    int StartTimeoutMs = 10000;
    // Time a running Brellicor has to answer one message.
    int AnswerTimeoutMs = 5000;

signals:
    // Every text was handed over (true) or given up (false).
    void ExportFinished(bool delivered);

private:
    void Retry();
    void GiveUp(const QString& message);

    QStringList pending_;
    QPointer<QWidget> owner_;
    QTimer* timer_;
    qint64 startedAt_ = 0;
};

} // namespace zv::frame
