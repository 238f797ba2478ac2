/*
 * Queues primer texts and hands them one at a time to the analysis program over the instance
 * channel. Export appends to pending_ and calls Attempt unless a send or a retry is already under
 * way. Attempt sends the front text on a worker thread, and that thread's finished signal brings
 * the outcome back to AttemptDone on the exporter's own thread. AttemptDone then removes the text
 * and moves on, starts the program and retries through the single-shot retryTimer_, or calls
 * GiveUp. pending_, sending_, started_, waiting_ and startedAt_ carry the state between these
 * steps, and sending_ keeps at most one worker thread alive at a time.
 */
#include "frame/ExportPrimer.h"

#include "platform/qt/InstanceChannel.h"
#include "platform/qt/Prompts.h"
#include "platform/qt/ShellOpener.h"

#include <QDateTime>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <memory>

namespace zv::frame {

QString BrellicorProgramPath(const QString& configuredPath)
{
    const QString configured = configuredPath.trimmed();
    if (!configured.isEmpty()) {
        const QFileInfo info(configured);
        // The configured value is used only when it is absolute and names an existing executable
        // file. A bare or relative name, a folder, or a file without execute permission falls
        // through to the program beside this one.
        if (info.isAbsolute() && info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return zv::programBesideThis(QString::fromLatin1(zv::kAnalysisProgram));
}

TPrimerExporter::TPrimerExporter(QObject* parent) : QObject(parent), retryTimer_(new QTimer(this))
{
    retryTimer_->setSingleShot(true);
    connect(retryTimer_, &QTimer::timeout, this, &TPrimerExporter::Attempt);
}

TPrimerExporter::~TPrimerExporter()
{
    // sending_ is a QPointer, so it is null once the worker thread has been deleted. Disconnecting
    // first keeps the finished handler, which captures this, from running on a destroyed exporter;
    // wait then blocks until the send returns.
    if (sending_) {
        sending_->disconnect(this);
        sending_->wait();
    }
}

void TPrimerExporter::Export(const QString& text, const QString& configuredPath, QWidget* owner)
{
    owner_ = owner;
    configuredPath_ = configuredPath;
    pending_.append(text);
    // A message on its way or a retry already planned sends this one too.
    if (!sending_ && !retryTimer_->isActive())
        Attempt();
}

void TPrimerExporter::Attempt()
{
    // Besides blocking a second concurrent send, this makes a retry that fires after GiveUp has
    // emptied the queue do nothing.
    if (pending_.isEmpty() || sending_)
        return;
    // The text stays at the front of pending_ until AttemptDone removes it, so a retry after
    // NoReceiver sends the same text again.
    const QString text = pending_.front();
    const int timeout = AnswerTimeoutMs;
    // The thread and the finished handler share the status through this pointer, so it lives until
    // both are done with it. It starts as Failed, which AttemptDone treats as a reason to give up.
    auto status = std::make_shared<zv::HandOverStatus>(zv::HandOverStatus::Failed);
    QThread* thread = QThread::create([text, timeout, status] {
        *status = zv::sendHandOver(QString::fromLatin1(zv::kAnalysisProgram), zv::HandOverKind::Primer, text, timeout);
    });
    sending_ = thread;
    // finished is emitted from the worker thread. Because this is the context object, the handler
    // runs queued on the exporter's thread, where it clears sending_ before AttemptDone can start
    // the next send.
    connect(thread, &QThread::finished, this, [this, thread, status] {
        sending_ = nullptr;
        thread->deleteLater();
        AttemptDone(*status);
    });
    thread->start();
}

void TPrimerExporter::AttemptDone(zv::HandOverStatus status)
{
    switch (status) {
    case zv::HandOverStatus::Handled:
    case zv::HandOverStatus::Delivered:
        // The flag stays set for the rest of the queue, so the busy note is shown once, after the
        // last text, when any text was Delivered rather than Handled.
        waiting_ = waiting_ || status == zv::HandOverStatus::Delivered;
        pending_.removeFirst();
        if (!pending_.isEmpty()) {
            Attempt();
            return;
        }
        // Clearing started_ makes a later export check for a listener again before it starts
        // another copy of the program.
        started_ = false;
        if (waiting_) {
            waiting_ = false;
            zv::showMessage(QString::fromLatin1(kBrellicorBusy), zv::PromptIcon::Information, owner_);
        }
        emit ExportFinished(true);
        return;
    case zv::HandOverStatus::NoReceiver:
        // The first NoReceiver starts the program and records the time; later ones keep retrying
        // until StartTimeoutMs has passed since the start. With 100 and 10000 ms, the first
        // NoReceiver at least 10 s after the start gives up.
        if (!started_) {
            const zv::ProgramStart start = zv::shellOpener().startProgram(BrellicorProgramPath(configuredPath_));
            if (!start.started) {
                GiveUp(QString::fromLatin1(kBrellicorStartError).arg(start.errorCode));
                return;
            }
            started_ = true;
            startedAt_ = QDateTime::currentMSecsSinceEpoch();
        } else if (QDateTime::currentMSecsSinceEpoch() - startedAt_ >= StartTimeoutMs) {
            GiveUp(QString::fromLatin1(kBrellicorNoAnswer));
            return;
        }
        retryTimer_->start(RetryIntervalMs);  // not listening yet
        return;
    // Every other status, including the Failed default, gives up at once without a retry.
    default:
        GiveUp(QString::fromLatin1(kBrellicorNoAnswer));
        return;
    }
}

void TPrimerExporter::GiveUp(const QString& message)
{
    // Stopping the timer and emptying the queue means no planned retry or queued text outlives the
    // failure; the next Export starts fresh.
    retryTimer_->stop();
    pending_.clear();
    started_ = false;
    waiting_ = false;
    zv::showMessage(message, zv::PromptIcon::Error, owner_);
    emit ExportFinished(false);
}

} // namespace zv::frame
