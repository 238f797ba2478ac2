#include "frame/ExportPrimer.h"

#include "platform/qt/InstanceChannel.h"
#include "platform/qt/Prompts.h"
#include "platform/qt/ShellOpener.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimer>

namespace zv::frame {

QString BrellicorProgramPath(const QString& configuredPath)
{
    const QString configured = configuredPath.trimmed();
    if (!configured.isEmpty()) {
        const QFileInfo info(configured);
        if (info.isAbsolute() && info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return zv::programBesideThis(QString::fromLatin1(zv::kAnalysisProgram));
}

TPrimerExporter::TPrimerExporter(QObject* parent) : QObject(parent), timer_(new QTimer(this))
{
    timer_->setSingleShot(false);
    connect(timer_, &QTimer::timeout, this, &TPrimerExporter::Retry);
}

void TPrimerExporter::Export(const QString& text, const QString& configuredPath, QWidget* owner)
{
    owner_ = owner;
    if (Waiting()) {
        // Brellicor is on its way: this text goes out with the others.
        pending_.append(text);
        return;
    }
    const QString program = QString::fromLatin1(zv::kAnalysisProgram);
    const zv::HandOverStatus status = zv::sendHandOver(program, zv::HandOverKind::Primer, text, AnswerTimeoutMs);
    if (status != zv::HandOverStatus::NoReceiver) {
        const bool delivered = status == zv::HandOverStatus::Handled;
        if (!delivered)
            zv::showMessage(QString::fromLatin1(kBrellicorNoAnswer), zv::PromptIcon::Error, owner_);
        emit ExportFinished(delivered);
        return;
    }
    const zv::ProgramStart start = zv::shellOpener().startProgram(BrellicorProgramPath(configuredPath));
    if (!start.started) {
        zv::showMessage(QString::fromLatin1(kBrellicorStartError).arg(start.errorCode), zv::PromptIcon::Error, owner_);
        emit ExportFinished(false);
        return;
    }
    pending_.append(text);
    startedAt_ = QDateTime::currentMSecsSinceEpoch();
    timer_->start(RetryIntervalMs);
}

void TPrimerExporter::Retry()
{
    const QString program = QString::fromLatin1(zv::kAnalysisProgram);
    while (!pending_.isEmpty()) {
        const zv::HandOverStatus status =
            zv::sendHandOver(program, zv::HandOverKind::Primer, pending_.front(), AnswerTimeoutMs);
        if (status == zv::HandOverStatus::NoReceiver) {
            if (QDateTime::currentMSecsSinceEpoch() - startedAt_ >= StartTimeoutMs)
                GiveUp(QString::fromLatin1(kBrellicorNoAnswer));
            return;  // not listening yet: try again on the next tick
        }
        if (status != zv::HandOverStatus::Handled) {
            GiveUp(QString::fromLatin1(kBrellicorNoAnswer));
            return;
        }
        pending_.removeFirst();
    }
    timer_->stop();
    emit ExportFinished(true);
}

void TPrimerExporter::GiveUp(const QString& message)
{
    timer_->stop();
    pending_.clear();
    zv::showMessage(message, zv::PromptIcon::Error, owner_);
    emit ExportFinished(false);
}

} // namespace zv::frame
