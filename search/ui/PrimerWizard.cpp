#include "search/ui/PrimerWizard.h"

#include "platform/StyledText.h"
#include "platform/qt/StyledTextDocument.h"
#include "search/ui/ProgressForm.h"

#include <QTextEdit>

#include <exception>
#include <utility>

using namespace zv::search;

// Receives the engine's calls on the worker and hands them to the
// user-interface thread; once the search is cancelled it hands on nothing.
// Log lines are collected and handed on together at the next progress call
// and at the end, so the log receives each section whole: a cancel never
// leaves part of a section in it.
class TPrimerWizard::Forwarder : public TSearchSink {
public:
    explicit Forwarder(TPrimerWizard& owner) : w_(owner) {}

    void ProgressAddLine(const TSearchProgress& p, std::string_view line) override
    {
        FlushLog();
        if (!Hook(p))
            return;
        const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
        TPrimerWizard* w = &w_;
        QMetaObject::invokeMethod(w, [w, p, text] { w->ShowAddLine(p, text); }, Qt::QueuedConnection);
    }
    void ProgressShowFound(const TSearchProgress& p, std::string_view line) override { Found(p, line, false); }
    void ProgressShowFoundFinal(const TSearchProgress& p, std::string_view line) override { Found(p, line, true); }
    void LogLine(const TLogStyle& style, std::string_view text) override
    {
        if (w_.WorkerLogHook)
            w_.WorkerLogHook(style, text);
        if (w_.Terminated())
            return;
        pendingLog_.emplace_back(style, std::string(text));
    }

    // Hands the collected log lines on in one call.
    void FlushLog()
    {
        if (pendingLog_.empty())
            return;
        LogLines lines;
        lines.swap(pendingLog_);
        if (w_.Terminated())
            return;
        TPrimerWizard* w = &w_;
        QMetaObject::invokeMethod(
            w, [w, lines = std::move(lines)] { w->ShowLogLines(lines); }, Qt::QueuedConnection);
    }

private:
    bool Hook(const TSearchProgress& p)
    {
        if (w_.WorkerProgressHook)
            w_.WorkerProgressHook(p);
        return !w_.Terminated();
    }
    void Found(const TSearchProgress& p, std::string_view line, bool final)
    {
        FlushLog();
        if (!Hook(p))
            return;
        const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
        TPrimerWizard* w = &w_;
        QMetaObject::invokeMethod(w, [w, p, text, final] { w->ShowFound(p, text, final); }, Qt::QueuedConnection);
    }

    TPrimerWizard& w_;
    LogLines pendingLog_;
};

TPrimerWizard::TPrimerWizard(TSearchParams Params, TSearchProgressForm* ProgressForm, QTextEdit* LogEdit)
    : params_(std::move(Params)), progressForm_(ProgressForm), logEdit_(LogEdit)
{
    connect(this, &QThread::finished, this, &TPrimerWizard::HandleFinished);
}

TPrimerWizard::~TPrimerWizard()
{
    if (isRunning()) {
        terminated_ = true;
        wait();
    }
}

void TPrimerWizard::Start()
{
    start(QThread::LowPriority);
}

void TPrimerWizard::Terminate()
{
    if (terminated_.exchange(true))
        return;
    progressForm_ = nullptr;
    logEdit_ = nullptr;
    // The engine tests the flag in every inner loop and never waits for this
    // thread, so the worker ends promptly.
    if (isRunning())
        wait();
}

bool TPrimerWizard::TakePairs(TPrimerPairList& into)
{
    if (!workerLeft_.load(std::memory_order_acquire))
        return false;
    into.TakeRecords(pairs_);
    return true;
}

void TPrimerWizard::run()
{
    Forwarder sink(*this);
    try {
        result_ = RunPrimerWizard(params_, terminated_, sink, pairs_, RunOptions);
    } catch (const std::exception& e) {
        errorText_ = QString::fromUtf8(e.what());
    } catch (...) {
        errorText_ = QStringLiteral("Search failed");
    }
    sink.FlushLog();
    // Hands the pairs, the result and the error text over: the user-interface
    // thread reads them after seeing this.
    workerLeft_.store(true, std::memory_order_release);
}

void TPrimerWizard::HandleFinished()
{
    // The worker has ended: this load sees its release, so its result and
    // error text are visible to the end handlers from here on.
    workerLeft_.load(std::memory_order_acquire);
    if (!terminated_.load())
        emit OnTerminate(this);
    deleteLater();
}

void TPrimerWizard::ShowAddLine(const TSearchProgress& p, const QString& line)
{
    if (terminated_.load() || !progressForm_)
        return;
    progressForm_->SetProgress(p.Maximum, 10, p.Position);
    progressForm_->AddLine(line);
}

void TPrimerWizard::ShowFound(const TSearchProgress& p, const QString& line, bool final)
{
    if (terminated_.load() || !progressForm_)
        return;
    progressForm_->ReplaceLastLine(line);
    if (!final)
        progressForm_->SetProgress(progressForm_->ProgressMax(), progressForm_->ProgressStep(), p.Position);
}

void TPrimerWizard::ShowLogLines(const LogLines& lines)
{
    if (terminated_.load() || !logEdit_)
        return;
    zv::StyledText styled;
    for (const auto& [style, text] : lines)
        AppendLogLine(styled, style, text);
    zv::AppendStyledText(logEdit_, styled);
}
