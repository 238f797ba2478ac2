#include "search/ui/PrimerWizard.h"

#include "controls/FlEdit.h"
#include "documents/MolInfo.h"
#include "platform/StyledText.h"
#include "platform/qt/StyledTextDocument.h"
#include "search/ui/PrimerPairParams.h"
#include "search/ui/PrimerParams.h"
#include "search/ui/ProbeParams.h"
#include "search/ui/ProgressForm.h"
#include "search/ui/SearchOptions.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QRadioButton>
#include <QTextEdit>

#include <exception>

namespace {

int32_t Int(const TSpinFloatEdit* spin)
{
    return TSearchParams::SpinToInt(spin->Value());
}

float Single(const TSpinFloatEdit* spin)
{
    return TSearchParams::SpinToSingle(spin->Value());
}

} // namespace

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

TPrimerWizard::TPrimerWizard(const TPrimerMolInfo& Mol, TPrimerPairList& PairList, TSearchProgressForm* ProgressForm,
                             const QString& FileName, QTextEdit* LogEdit, const TSearchOptionsDlg& SearchOptions,
                             const TPrimerMolInfo* ActiveMol)
    : params_(ReadSearchParams(SearchOptions)), pairList_(PairList), progressForm_(ProgressForm), logEdit_(LogEdit)
{
    ReadDocumentParams(params_, Mol, ActiveMol ? *ActiveMol : Mol);
    params_.FileName = FileName.toStdString();
    const QString title = QGuiApplication::applicationDisplayName();
    if (!title.isEmpty())
        params_.AppTitle = title.toStdString();
    params_.AppVersion = QCoreApplication::applicationVersion().toStdString();
    params_.LogDateTime = [] {
        const QLocale locale = QLocale::system();
        const QDateTime now = QDateTime::currentDateTime();
        return (locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral(" - ") +
                locale.toString(now.time(), QLocale::LongFormat))
            .toStdString();
    };
    connect(this, &QThread::finished, this, &TPrimerWizard::HandleFinished);
}

TPrimerWizard::~TPrimerWizard()
{
    if (isRunning()) {
        terminated_ = true;
        wait();
    }
}

TSearchParams TPrimerWizard::ReadSearchParams(const TSearchOptionsDlg& SearchOptions)
{
    TSearchParams p;
    const TFramePrimerParams& f = *SearchOptions.FramePrimerParams;
    p.PrimerLowestTm = Int(f.SpinPrimerLowestTm);
    p.PrimerHighestTm = Int(f.SpinPrimerHighestTm);
    p.PrimerLowestLength = Int(f.SpinPrimerLowestLength);
    p.PrimerHighestLength = Int(f.SpinPrimerHighestLength);
    p.PrimerHighestGC = Int(f.SpinPrimerHighestGC);
    p.PrimerLowestGC = Int(f.SpinPrimerLowestGC);
    p.PrimerHigestTailGC = Int(f.SpinPrimerHigestTailGC);
    p.PrimerLowestTailGC = Int(f.SpinPrimerLowestTailGC);
    p.PrimerTailLength = Int(f.SpinTailLength);
    p.PrimerTaildGLength = Int(f.SpinTaildGLength);
    p.PrimerLowestAnnealingdG = Single(f.SpinLowestAnnealingdG);
    p.PrimerLowestAnnealingTaildG = Single(f.SpinLowestAnnealingTaildG);
    p.PrimerHighestRepeat = Int(f.SpinPrimerHighestRepeat);
    p.PrimerShouldEndGC = f.CBShouldEndGC->isChecked();
    p.PrimerShouldEndAT = f.CBShouldEndAT->isChecked();
    p.CB3tailGCChecked = f.CB3tailGC->isChecked();
    p.CBLowestAccepteddGChecked = f.CBLowestaccepteddG->isChecked();
    p.CBLowestAcceptedTaildGChecked = f.CBLowestacceptedTaildG->isChecked();
    p.CBUniqPrimer = f.CBUniqPrimer->isChecked();
    p.CBUniqTail = f.CBUniqTail->isChecked();
    p.UniqTailLength = Int(f.SpinUniqTailLength);
    p.PrimerCountLimit = Int(f.SpinPrimerCountLimit);

    const TFramePrimerPairParams& g = *SearchOptions.FramePrimerPairParams;
    p.PCRLowestLength = Int(g.SpinPCRLowestLength);
    p.PCRHighestLength = Int(g.SpinPCRHighestLength);
    p.CBMinPCRLengthChecked = g.CBMinPCRLength->isChecked();
    p.CBMaxPCRLengthChecked = g.CBMaxPCRLength->isChecked();
    p.PCRPrimersTmDifference = Single(g.SpinTmDifference);
    p.PCRPrimersGCDifference = Single(g.SpinGCDifference);
    p.PCRPrimersLengthDifference = Int(g.SpinLengthDifference);
    p.PCRStart = Int(g.SpinStart);
    p.PCRStop = Int(g.SpinStop);
    p.PCRUpperStart = Int(g.SpinUpperLowestLimit);
    p.PCRUpperStop = Int(g.SpinUpperHighestLimit);
    p.PCRLowerStart = Int(g.SpinLowerLowestLimit);
    p.PCRLowerStop = Int(g.SpinLowerHighestLimit);
    p.RBBothPrimersChecked = g.RBBothPrimers->isChecked();
    p.CBGCDifferenceChecked = g.CBGCDifference->isChecked();
    p.PrimerPairCountLimit = Int(g.SpinPrimerPairCountLimit);

    const TFrameProbeParams& h = *SearchOptions.FrameProbeParams;
    p.CBSearchTaqMans = h.CBSearchTaqMans->isChecked();
    // With both boxes checked the search looks for TaqMan probes only.
    p.CBSearchBeacons = h.CBSearchBeacons->isChecked() && !p.CBSearchTaqMans;
    p.TProbeLowestLength = Int(h.SpinTProbeLowestLength);
    p.TProbeHighestLength = Int(h.SpinTProbeHighestLength);
    p.TProbeLowestTm = Int(h.SpinTProbeLowestTm);
    p.TProbeHighestTm = Int(h.SpinTProbeHighestTm);
    p.TProbeLowestGC = Int(h.SpinTProbeLowestGC);
    p.TProbeHighestGC = Int(h.SpinTProbeHighestGC);
    p.TProbeMaxPrimerProbeGap = Int(h.SpinTProbeMaxPrimerProbeGap);
    p.TProbeHighestRepeat = Int(h.SpinTProbeHighestRepeat);
    p.TProbeShouldNotBeginG = h.CBTProbeShouldNotBeginG->isChecked();
    p.BProbeLowestLength = Int(h.SpinBProbeLowestLength);
    p.BProbeHighestLength = Int(h.SpinBProbeHighestLength);
    p.BProbeLowestTm = Int(h.SpinBProbeLowestTm);
    p.BProbeHighestTm = Int(h.SpinBProbeHighestTm);
    p.BProbeLowestGC = Int(h.SpinBProbeLowestGC);
    p.BProbeHighestGC = Int(h.SpinBProbeHighestGC);
    p.BStemLowestTm = Int(h.SpinBStemLowestTm);
    p.BStemHighestTm = Int(h.SpinBStemHighestTm);
    p.BProbeMaxPrimerProbeGap = Int(h.SpinBProbeMaxPrimerProbeGap);
    p.BProbeHighestRepeat = Int(h.SpinBProbeHighestRepeat);
    p.BStemShouldNotBeginG = h.CBBStemShouldNotBeginG->isChecked();
    return p;
}

void TPrimerWizard::ReadDocumentParams(TSearchParams& p, const TPrimerMolInfo& Mol, const TPrimerMolInfo& Active)
{
    p.TmMethod = Active.TmMethod;
    TFixedPrimerSource fixed;
    fixed.UpperFixed = Active.UpperFixed;
    fixed.UpperPrimer = Active.UpperPrimer;
    fixed.UpperPrimerRev = Active.UpperPrimerRev;
    fixed.UpperPos = Active.UpperPos;
    fixed.UpperLength = Active.UpperLength;
    fixed.LowerFixed = Active.LowerFixed;
    fixed.LowerPrimer = Active.LowerPrimer;
    fixed.LowerPrimerRev = Active.LowerPrimerRev;
    fixed.LowerPos = Active.LowerPos;
    fixed.LowerLength = Active.LowerLength;
    p.Fixed = SelectFixedPrimer(fixed);

    p.SeqText = Mol.Sequence;
    p.ComplText = Mol.Complement;
    p.FileName = Mol.FileName;
    p.NaConc = Mol.NaConc;
    p.Temperature = Mol.Temperature;
    p.DNAConc = Mol.DNAConc;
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
    // thread, so the worker leaves it promptly; after that the pair list is
    // the window's alone again.
    if (isRunning())
        wait();
}

void TPrimerWizard::run()
{
    Forwarder sink(*this);
    try {
        result_ = RunPrimerWizard(params_, terminated_, sink, pairList_, RunOptions);
    } catch (const std::exception& e) {
        errorText_ = QString::fromUtf8(e.what());
    } catch (...) {
        errorText_ = QStringLiteral("Search failed");
    }
    sink.FlushLog();
}

void TPrimerWizard::HandleFinished()
{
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
