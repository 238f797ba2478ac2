// The search thread driven by a small stand-in for the sequence window: a
// whole search with progress and log arriving on the user-interface thread,
// a cancel half way, one search at a time, stale cancel requests, and the
// parameter snapshot taken from the frames and the document.

#include "SearchUiTestSupport.h"

#include "documents/MolInfo.h"
#include "platform/StyledText.h"
#include "platform/qt/StyledTextDocument.h"
#include "search/ui/PrimerPairParams.h"
#include "search/ui/PrimerParams.h"
#include "search/ui/PrimerWizard.h"
#include "search/ui/ProbeParams.h"
#include "search/ui/ProgressForm.h"
#include "search/ui/SearchOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QTest>
#include <QTextEdit>

#include <atomic>
#include <chrono>
#include <random>
#include <set>
#include <thread>

using namespace zv::search;


namespace {

constexpr int kWaitMs = 60000;

const char* const kSearchDefaults = "[PCRWizard]\n"
                                    "PrimerLowestTm=40\nPrimerHighestTm=80\n"
                                    "PrimerLowestLength=18\nPrimerHighestLength=20\n"
                                    "PrimerLowestGC=30\nPrimerHighestGC=70\n"
                                    "CB3tailGCChecked=0\nPrimerShouldEndGC=0\nPrimerShouldEndAT=0\n"
                                    "CBLowestAccepteddGChecked=0\nCBLowestAcceptedTaildGChecked=0\n"
                                    "PrimerHighestRepeat=5\nPrimerCountLimit=200\n"
                                    "PCRPrimersTmDifference=10\nPCRPrimersLengthDifference=3\n"
                                    "CBGCDifferenceChecked=0\n"
                                    "PCRLowestLength=100\nPCRHighestLength=300\n"
                                    "PCRStart=1\nPCRStop=600\n"
                                    "PrimerPairCountLimit=10000\n"
                                    "[Uniqueness]\nCBUniqPrimer=0\nCBUniqTail=0\n";

std::string RandomSequence(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(0, 3);
    std::string s(n, 'A');
    for (char& c : s)
        c = "ACGT"[d(rng)];
    return s;
}

// The sequence window's part in a search, as it starts, cancels and ends it.
// The log editor and the progress window are kept (hidden) after the end so
// that the test can see that nothing reaches them any more.
class TestSearchWindow : public QWidget {
public:
    explicit TestSearchWindow(const QString& programDir) : Options(nullptr, programDir)
    {
        Mol.SetSequence(RandomSequence(600, 7));
        Mol.ChangeFileName("/data/seqs/sample.fasta");
        Options.FramePrimerPairParams->SetSequenceLength(Mol.SeqLength);
    }

    void PSSearchExecute()
    {
        if (TSearchProgressForm::FocusRunning())
            return;
        PairList.ClearPairs();
        LogEdit = new QTextEdit(this);
        LogEdit->hide();
        SearchProgressForm = new TSearchProgressForm(this);
        SearchProgressForm->show();
        try {
            auto* thread = new TPrimerWizard(Options.SearchParams(Mol, Mol, QString::fromStdString(Mol.FileName)),
                                             SearchProgressForm, LogEdit);
            Thread = thread;
            connect(thread, &TPrimerWizard::OnTerminate, this, [this] { SearchDone(); });
            if (BeforeStart)
                BeforeStart(thread);
            thread->Start();
        } catch (...) {
            SearchDone();
        }
    }

    void SearchDone()
    {
        if (Thread) {
            Thread->Terminate();
            Handed = Thread->TakePairs(PairList);
            Thread = nullptr;
        }
        if (LogEdit) {
            FinalLog = LogEdit->toPlainText();
            OldLog = LogEdit;
            LogEdit = nullptr;
        }
        ++Done;
        if (SearchProgressForm) {
            OldProgress = SearchProgressForm.data();
            FinalMemo = OldProgress->MemoLines();
            OldProgress->hide();
            SearchProgressForm = nullptr;
        }
    }

    bool event(QEvent* e) override
    {
        if (e->type() == TSearchCancelEvent::EventType()) {
            ++CancelRequests;
            if (IsCurrentSearchCancel(e)) {
                if (LogEdit) {
                    zv::StyledText t;
                    AppendLogLine(t, LogRegular, "");
                    AppendLogLine(t, LogRegular, "");
                    AppendLogLine(t, LogBold, "Search canceled by user!");
                    AppendLogLine(t, LogRegular, "");
                    zv::AppendStyledText(LogEdit, t);
                }
                SearchDone();
            }
            return true;
        }
        return QWidget::event(e);
    }

    TPrimerMolInfo Mol;
    TPrimerPairList PairList;
    TSearchOptionsDlg Options;
    QPointer<TPrimerWizard> Thread;
    QTextEdit* LogEdit = nullptr;
    std::function<void(TPrimerWizard*)> BeforeStart;

    int Done = 0;
    int CancelRequests = 0;
    bool Handed = false;
    QString FinalLog;
    QStringList FinalMemo;
    QPointer<QTextEdit> OldLog;
    QPointer<TSearchProgressForm> OldProgress;
};

class SearchThread : public ::testing::Test {
protected:
    void SetUp() override { tmp.Write(QStringLiteral("Defaults.ini"), kSearchDefaults); }
    void TearDown() override
    {
        // Leave no progress window behind for the next test.
        delete SearchProgressForm.data();
    }

    // Records the threads on which the log and the progress memo change.
    void WatchThreads(TestSearchWindow& w)
    {
        w.BeforeStart = [this, &w](TPrimerWizard* t) {
            thread = t;
            QObject::connect(w.LogEdit, &QTextEdit::textChanged, [this] { writers.insert(QThread::currentThread()); });
            QObject::connect(SearchProgressForm->MemoProgress, &QPlainTextEdit::textChanged,
                             [this] { writers.insert(QThread::currentThread()); });
            if (extraSetUp)
                extraSetUp(t);
        };
    }

    TempFolder tmp;
    QPointer<TPrimerWizard> thread;
    std::set<QThread*> writers;
    std::function<void(TPrimerWizard*)> extraSetUp;
};

TEST_F(SearchThread, RunsAWholeSearchAndReportsOnTheUiThread)
{
    TestSearchWindow w(tmp.Path());
    WatchThreads(w);
    int64_t found = -1;
    extraSetUp = [&](TPrimerWizard* t) {
        QObject::connect(t, &TPrimerWizard::OnTerminate,
                         [&](TPrimerWizard* sender) { found = sender->Result().Stages[4].Found; });
    };
    w.PSSearchExecute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Done == 1; }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return thread.isNull(); }, kWaitMs));  // freed itself

    ASSERT_GT(found, 0);
    EXPECT_TRUE(w.Handed);
    ASSERT_EQ(w.PairList.Count(), found);
    for (int32_t i = 0; i < w.PairList.Count(); ++i)
        EXPECT_EQ(w.PairList.Items(i)->PairNumber, i);
    EXPECT_EQ(writers, std::set<QThread*>{QApplication::instance()->thread()});

    // Log: header, every stage, the summary.
    for (const char* text : {"Filename      : sample.fasta", "Length        : 600 bp", "Upper primer search:",
                             "Lower primer search:", "TaqMan probe search:", "Primer pair search:", "Parameters",
                             "  Search primers within the same ragion     1 - 600"})
        EXPECT_TRUE(w.FinalLog.contains(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(w.FinalLog.contains(QStringLiteral("Accepted primer pairs                       %1").arg(found)));
    EXPECT_FALSE(w.FinalLog.contains(QStringLiteral("canceled")));

    // Progress memo: one line per stage with its final count.
    const QStringList memo = w.FinalMemo;
    EXPECT_TRUE(memo.contains(QStringLiteral("Processing sequence:  sample.fasta")));
    EXPECT_TRUE(memo.contains(QStringLiteral("=> Searching for Upper primers...")));
    EXPECT_TRUE(memo.contains(QStringLiteral("=> Searching for primer pairs...")));
    EXPECT_TRUE(memo.contains(QStringLiteral("     %1 found!").arg(found)));
}

TEST_F(SearchThread, CancelHalfWayKeepsPairsAndStopsEveryReport)
{
    TestSearchWindow w(tmp.Path());
    WatchThreads(w);
    QSemaphore reached;
    std::atomic<bool> paused{false};
    std::atomic<int64_t> foundAtPause{-1};
    extraSetUp = [&](TPrimerWizard* t) {
        t->RunOptions.ProgressIntervalMs = 0;
        // Holds the worker in the pair stage, after the first pairs, until
        // the window has cancelled (bounded, so a fault cannot hang the run).
        t->WorkerProgressHook = [&, t](const TSearchProgress& p) {
            if (p.Stage != TSearchStage::PrimerPairs || p.Found < 1 || paused.exchange(true))
                return;
            foundAtPause = p.Found;
            reached.release();
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
            while (!t->Terminated() && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
        };
    };
    w.PSSearchExecute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reached.tryAcquire(); }, kWaitMs));
    // The worker is held now; handle what it posted before.
    QCoreApplication::processEvents();
    ASSERT_TRUE(SearchProgressForm);
    const QStringList memoAtPause = SearchProgressForm->MemoLines();
    // The pairs found so far are the worker's own: the window's list is
    // untouched, and the worker hands nothing over while it runs.
    EXPECT_EQ(w.PairList.Count(), 0);
    TPrimerPairList early;
    EXPECT_FALSE(thread->TakePairs(early));
    EXPECT_EQ(early.Count(), 0);

    // A second start meanwhile, from another window, only brings the progress
    // window forward: its list and log stay as they were.
    TestSearchWindow other(tmp.Path());
    other.PairList.Add(std::make_unique<TPrimerPairsRecord>());
    const quint64 runningId = SearchProgressForm->Id();
    other.PSSearchExecute();
    EXPECT_EQ(other.PairList.Count(), 1);
    EXPECT_EQ(other.LogEdit, nullptr);
    EXPECT_EQ(SearchProgressForm->Id(), runningId);

    // A stale request (an earlier progress window) changes nothing.
    QCoreApplication::postEvent(&w, new TSearchCancelEvent(runningId - 1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.CancelRequests == 1; }, kWaitMs));
    EXPECT_EQ(w.Done, 0);

    // Cancel pressed twice: the second request finds no current window.
    TSearchProgressForm* form = SearchProgressForm;
    QTest::mouseClick(form->BtnCancel, Qt::LeftButton);
    form->BtnCancelClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.CancelRequests == 3; }, kWaitMs));
    EXPECT_EQ(w.Done, 1);
    EXPECT_EQ(SearchProgressForm, nullptr);

    // The pairs found before the cancel are handed over and shown.
    EXPECT_TRUE(w.Handed);
    EXPECT_EQ(w.PairList.Count(), foundAtPause.load());
    EXPECT_TRUE(w.FinalLog.endsWith(QStringLiteral("\n\nSearch canceled by user!\n\n")) ||
                w.FinalLog.endsWith(QStringLiteral("\n\nSearch canceled by user!\n")))
        << w.FinalLog.right(80).toStdString();
    EXPECT_TRUE(w.FinalLog.contains(QStringLiteral("Lower primer search:")));
    EXPECT_FALSE(w.FinalLog.contains(QStringLiteral("Primer pair search:")));
    EXPECT_EQ(w.FinalMemo, memoAtPause);

    // Nothing arrives afterwards: once the thread has freed itself and every
    // posted call has been handled, the old log and memo are unchanged.
    const int searchesDone = w.Done;
    EXPECT_TRUE(QTest::qWaitFor([&] { return thread.isNull(); }, kWaitMs));
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.OldLog);
    ASSERT_TRUE(w.OldProgress);
    EXPECT_EQ(w.OldLog->toPlainText(), w.FinalLog);
    EXPECT_EQ(w.OldProgress->MemoLines(), memoAtPause);
    EXPECT_EQ(w.Done, searchesDone);  // no end handler after the cancel
    EXPECT_EQ(w.PairList.Count(), foundAtPause.load());
    EXPECT_EQ(writers, std::set<QThread*>{QApplication::instance()->thread()});

    // A new search can start again.
    w.BeforeStart = nullptr;
    w.PSSearchExecute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Done == 2; }, kWaitMs));
    EXPECT_GT(w.PairList.Count(), foundAtPause.load());
}

// The log receives whole sections: a cancel that arrives while the worker is
// writing a section leaves no part of that section in the log.
TEST_F(SearchThread, CancelWhileASectionIsWrittenLeavesNoPartOfIt)
{
    TestSearchWindow w(tmp.Path());
    WatchThreads(w);
    quint64 progressId = 0;
    extraSetUp = [&](TPrimerWizard* t) {
        progressId = SearchProgressForm->Id();
        // The user's Cancel lands right after the title of the lower section.
        t->WorkerLogHook = [&w, &progressId, titled = false](const TLogStyle&, std::string_view line) mutable {
            if (titled)
                QCoreApplication::postEvent(&w, new TSearchCancelEvent(progressId));
            titled = line == "Lower primer search:";
        };
    };
    w.PSSearchExecute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Done == 1; }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return thread.isNull(); }, kWaitMs));
    QCoreApplication::processEvents();

    EXPECT_EQ(w.CancelRequests, 1);
    EXPECT_TRUE(w.FinalLog.contains(QStringLiteral("Upper primer search:")));
    EXPECT_TRUE(w.FinalLog.contains(QStringLiteral("Accepted primers")));
    EXPECT_FALSE(w.FinalLog.contains(QStringLiteral("Lower primer search:"))) << w.FinalLog.right(200).toStdString();
    EXPECT_TRUE(w.FinalLog.endsWith(QStringLiteral("\n\nSearch canceled by user!\n\n")) ||
                w.FinalLog.endsWith(QStringLiteral("\n\nSearch canceled by user!\n")))
        << w.FinalLog.right(80).toStdString();
    ASSERT_TRUE(w.OldLog);
    EXPECT_EQ(w.OldLog->toPlainText(), w.FinalLog);
}

TEST(SearchProgressForm, BarTakesAbsoluteValuesAndTheMemoItsLines)
{
    QWidget owner;
    TSearchProgressForm form(&owner);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Processing primers..."));
    EXPECT_EQ(form.BtnCancel->text(), QStringLiteral("&Cancel"));
    form.SetProgress(-200, -10, -1);
    EXPECT_EQ(form.ProgressMax(), 200);
    EXPECT_EQ(form.ProgressStep(), 10);
    EXPECT_EQ(form.ProgressPosition(), 1);
    form.StepProgress(-10);
    EXPECT_EQ(form.ProgressPosition(), 11);
    form.StepProgress(1000);
    EXPECT_EQ(form.ProgressPosition(), 200);

    form.AddLine(QStringLiteral("\r\nProcessing sequence:  a.fasta\r\n"));
    form.AddLine(QStringLiteral("=> Searching for Upper primers...\r\n"));
    form.ReplaceLastLine(QStringLiteral("     10 found!"));
    form.ReplaceLastLine(QStringLiteral("     12 found!\r\n"));
    EXPECT_EQ(form.MemoLines(),
              (QStringList{QString(), QStringLiteral("Processing sequence:  a.fasta"), QString(),
                           QStringLiteral("=> Searching for Upper primers..."), QStringLiteral("     12 found!"),
                           QString()}));
    EXPECT_EQ(form.MemoProgress->toPlainText(), form.MemoLines().join(QLatin1Char('\n')));

    // Ids are never reused, so a request of a freed window cannot match a
    // later one at the same address.
    quint64 previous = form.Id();
    for (int i = 0; i < 3; ++i) {
        auto* f = new TSearchProgressForm(&owner);
        EXPECT_GT(f->Id(), previous);
        previous = f->Id();
        delete f;
    }
}

TEST(SearchSnapshot, TakesTheFramesAndTheDocument)
{
    TempFolder tmp;
    TSearchOptionsDlg dlg(nullptr, tmp.Path());
    dlg.FramePrimerPairParams->SetSequenceLength(900);
    dlg.FramePrimerPairParams->ResetRanges();
    dlg.FramePrimerParams->SpinPrimerLowestTm->SetValue(52.4L);          // shown 52
    dlg.FramePrimerParams->SpinLowestAnnealingdG->SetValue(-4.25L);      // shown -4.3
    dlg.FramePrimerPairParams->SpinTmDifference->SetValue(2.5L);
    dlg.FramePrimerParams->CBShouldEndAT->setChecked(true);
    dlg.FramePrimerPairParams->RBUpLoPrimers->setChecked(true);
    dlg.FrameProbeParams->CBSearchTaqMans->setChecked(true);
    dlg.FrameProbeParams->CBSearchBeacons->setChecked(true);  // both: TaqMan only
    dlg.FrameProbeParams->SpinBStemLowestTm->SetValue(61);

    const TSearchParams p = dlg.SearchParams();
    EXPECT_EQ(p.PrimerLowestTm, 52);
    EXPECT_EQ(p.PrimerLowestAnnealingdG, -4.3f);
    EXPECT_EQ(p.PCRPrimersTmDifference, 2.5f);
    EXPECT_TRUE(p.PrimerShouldEndAT);
    EXPECT_FALSE(p.PrimerShouldEndGC);
    EXPECT_FALSE(p.RBBothPrimersChecked);
    EXPECT_EQ(p.PCRLowestLength, 300);
    EXPECT_EQ(p.PCRHighestLength, 600);
    EXPECT_EQ(p.PCRUpperStop, 450);
    EXPECT_EQ(p.PCRLowerStart, 450);
    EXPECT_EQ(p.PCRStop, 900);
    EXPECT_TRUE(p.CBSearchTaqMans);
    EXPECT_FALSE(p.CBSearchBeacons);
    EXPECT_EQ(p.BStemLowestTm, 61);
    EXPECT_EQ(p.PrimerCountLimit, 100);
    dlg.FrameProbeParams->CBSearchTaqMans->setChecked(false);
    EXPECT_TRUE(dlg.SearchParams().CBSearchBeacons);

    // Strings and concentrations from the searched document; Tm method and
    // fixed primer from the active one (with both fixed, the lower wins).
    TPrimerMolInfo mol, active;
    mol.SetSequence("ACGTACGTAC");
    mol.NaConc = 70;
    mol.DNAConc = 300;
    mol.Temperature = 30;
    active.TmMethod = 1;
    active.UpperFixed = true;
    active.UpperPrimer = "AAAACCCCGGGGTTTTAAAA";
    active.LowerFixed = true;
    active.LowerPrimer = "TTTTGGGGCCCCAAAATTTT";
    active.LowerPrimerRev = "TTTTAAAACCCCGGGGTTTT";
    active.LowerPos = 40;
    active.LowerLength = 20;
    TSearchParams q;
    TSearchOptionsDlg::ReadDocumentParams(q, mol, active);
    EXPECT_EQ(q.SeqText, "ACGTACGTAC");
    EXPECT_EQ(q.ComplText, mol.Complement);
    EXPECT_EQ(q.NaConc, 70);
    EXPECT_EQ(q.DNAConc, 300);
    EXPECT_EQ(q.Temperature, 30);
    EXPECT_EQ(q.TmMethod, 1);
    EXPECT_TRUE(q.Fixed.HasFixed);
    EXPECT_EQ(q.Fixed.FixedKind, 2);
    EXPECT_EQ(q.Fixed.FixedSeq, "TTTTGGGGCCCCAAAATTTT");
    EXPECT_EQ(q.Fixed.FixedPos, 40);
    active.LowerFixed = false;
    TSearchOptionsDlg::ReadDocumentParams(q, mol, active);
    EXPECT_EQ(q.Fixed.FixedKind, 1);
    active.UpperFixed = false;
    TSearchOptionsDlg::ReadDocumentParams(q, mol, active);
    EXPECT_FALSE(q.Fixed.HasFixed);
    EXPECT_EQ(q.Fixed.FixedPos, -1);
}

} // namespace
