// The result list's commands against the window's search and placement:
// sorting, selecting and deleting while a search writes its pairs, and the
// pair placed after a delete.
#include "ChildWinTestHost.h"

#include "search/ui/PrimerWizard.h"
#include "search/ui/ProgressForm.h"
#include "seqwindow/ChildWin.h"
#include "seqwindow/Dimers.h"
#include "seqwindow/PrimerList.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace zv::search;

namespace {

using namespace childwintest;

const bool kHomeSet = SetTestHome();
constexpr int kWaitMs = 60000;

class ResultListCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kHomeSet);
        WriteFile(TestHome() + QStringLiteral("Config.ini"),
                  "[Analyse]\nNaConc=60\nDNAConc=300\nTmMethod=1\nGraphMethod=0\nBasesFromEnd=6\n");
        WriteFile(TestHome() + QStringLiteral("Defaults.ini"), kSearchDefaults);
    }
    void TearDown() override
    {
        delete window.data();
        delete SearchProgressForm.data();
    }

    TChildFormSeq* ShownWindow(const std::string& sequence)
    {
        auto* w = new TChildFormSeq(&host);
        window = w;
        w->resize(1000, 700);
        w->Mol().SetSequence(sequence);
        w->Mol().ChangeFileName("/data/seqs/sample.fasta");
        w->Mol().Modified = false;
        w->Mol().Stored = true;
        w->ActionStateUpdateUpdate();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }

    // A click on a column header of the result list, as the user makes it.
    static void ClickHeader(TFramePrimerList* list, int column)
    {
        QHeaderView* header = list->ListView()->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    TestHost host;
    zv::RecordingPrompter prompts;
    zv::ScopedPrompter scoped{&prompts};
    QPointer<TChildFormSeq> window;
};

// The user sorts by the headers and the menu, selects and deletes while the
// worker is adding pairs (held once in the pair stage, then running free).
// The list view stays empty and nothing is placed meanwhile; when the search
// ends, or is cancelled while held, the window holds exactly the pairs the
// search found, in the order found, and shows and places the first.
TEST_F(ResultListCommands, SortDeleteAndSelectWhileTheSearchWritesLeaveItsPairsWhole)
{
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled while held" : "run to the end");
        TChildFormSeq* w = ShownWindow(RandomSequence(900, 7));
        TFramePrimerList* list = w->PrimerList();
        QSemaphore held;
        std::atomic<bool> once{false}, release{false};
        std::atomic<int64_t> foundAtHold{-1};
        int64_t found = -1;
        w->BeforeSearchStart = [&](TPrimerWizard* t) {
            t->RunOptions.ProgressIntervalMs = 0;
            t->WorkerProgressHook = [&, t](const TSearchProgress& p) {
                if (p.Stage != TSearchStage::PrimerPairs || p.Found < 1 || once.exchange(true))
                    return;
                foundAtHold = p.Found;
                held.release();
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
                while (!release && !t->Terminated() && std::chrono::steady_clock::now() < until)
                    std::this_thread::yield();
            };
            QObject::connect(t, &TPrimerWizard::OnTerminate,
                             [&found](TPrimerWizard* sender) { found = sender->Result().Stages[4].Found; });
        };
        int column = 0;
        auto commands = [&] {
            ClickHeader(list, column);
            column = (column + 1) % 14;
            list->PPTmDifference->trigger();
            list->SelectRow(0);
            list->PPDeletePrimerPair->trigger();
            list->SelectRow(1);
        };

        w->PSSearchExecute();
        ASSERT_TRUE(QTest::qWaitFor([&] { return held.tryAcquire(); }, kWaitMs));
        for (int i = 0; i < 14; ++i)
            commands();
        EXPECT_EQ(list->RowCount(), 0);
        EXPECT_EQ(list->SelectedRow(), -1);
        EXPECT_EQ(w->PairList().Count(), 0);
        EXPECT_EQ(w->Mol().UpperPos, -1);

        if (cancel) {
            ASSERT_TRUE(SearchProgressForm);
            QTest::mouseClick(SearchProgressForm->BtnCancel, Qt::LeftButton);
        } else {
            release = true;
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (!w->SearchRunning())
                    return true;
                commands();
                return false;
            },
            kWaitMs));

        if (cancel)
            found = foundAtHold;
        ASSERT_GT(found, 0);
        const TPrimerPairList& pairs = w->PairList();
        ASSERT_EQ(pairs.Count(), found);
        for (int32_t i = 0; i < pairs.Count(); ++i)
            ASSERT_EQ(pairs.Items(i)->PairNumber, i) << "pairs in the order found, none missing";
        EXPECT_EQ(list->RowCount(), found);
        EXPECT_EQ(list->SelectedRow(), 0);
        EXPECT_EQ(w->Mol().UpperPos, pairs.Items(0)->UpperPos);
        EXPECT_EQ(w->Mol().LowerPos, pairs.Items(0)->LowerPos);
        delete w;
        delete SearchProgressForm.data();
    }
}

// After Delete, the row the list highlights is the pair on the sequence and
// in the dimers panel: for the first, a middle and the last row of a list
// sorted after a real search.
TEST_F(ResultListCommands, DeleteLeavesTheHighlightedRowAndThePlacedPairTheSame)
{
    TChildFormSeq* w = ShownWindow(RandomSequence(600, 7));
    TFramePrimerList* list = w->PrimerList();
    w->PSSearchExecute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->SearchRunning(); }, kWaitMs));
    ASSERT_GT(w->PairList().Count(), 10);
    ClickHeader(list, 7);  // by Tm difference
    ClickHeader(list, 2);  // then by the upper primer's position

    enum Which { First, Middle, Last };
    for (const Which which : {First, Middle, Last, Middle, First, Last}) {
        const TPrimerPairList& pairs = w->PairList();
        const int count = pairs.Count();
        const int row = which == First ? 0 : which == Middle ? count / 2 : count - 1;
        SCOPED_TRACE(testing::Message() << "row " << row << " of " << count);
        list->SelectRow(row);
        ASSERT_EQ(list->SelectedRow(), row);
        const int32_t deleted = pairs.Items(row)->PairNumber;
        const int32_t neighbour = pairs.Items(row == count - 1 ? row - 1 : row + 1)->PairNumber;

        list->PPDeletePrimerPair->trigger();
        QCoreApplication::processEvents();

        ASSERT_EQ(pairs.Count(), count - 1);
        ASSERT_EQ(list->RowCount(), count - 1);
        for (int32_t i = 0; i < pairs.Count(); ++i)
            ASSERT_NE(pairs.Items(i)->PairNumber, deleted);
        const int shown = list->SelectedRow();
        ASSERT_GE(shown, 0);
        const TPrimerPairsRecord& r = *pairs.Items(shown);
        EXPECT_EQ(r.PairNumber, neighbour) << "the highlight moves to the next row, or the previous for the last";
        EXPECT_EQ(list->Model()->index(shown, 0).data().toString(), QStringLiteral("  %1").arg(neighbour + 1));

        const TPrimerMolInfo& m = w->Mol();
        EXPECT_EQ(m.UpperPos, r.UpperPos);
        EXPECT_EQ(m.UpperLength, r.UpperLength);
        EXPECT_EQ(m.LowerPos, r.LowerPos);
        EXPECT_EQ(m.LowerLength, r.LowerLength);
        const TFrameDimers* d = w->Dimers();
        EXPECT_EQ(d->LabelUpperPos->text(), QStringLiteral(":  %1").arg(r.UpperPos));
        EXPECT_EQ(d->LabelLowerPos->text(), QStringLiteral(":  %1").arg(r.LowerPos + r.LowerLength - 1));
    }
}

// The same at the list alone: every pair the list reports as selected is
// read at once, as the window does, and the last one read is the pair of the
// highlighted row after the delete.
TEST(ResultListDelete, TheLastReportedSelectionIsTheHighlightedPair)
{
    for (const int n : {2, 3, 7}) {
        for (int row = 0; row < n; ++row) {
            SCOPED_TRACE(testing::Message() << "row " << row << " of " << n);
            TPrimerPairList pairs;
            for (int i = 0; i < n; ++i) {
                auto r = std::make_unique<TPrimerPairsRecord>();
                r->PairNumber = i;
                r->UpperPos = 10 * (n - i);
                pairs.Add(std::move(r));
            }
            TFramePrimerList frame;
            frame.SetPairList(&pairs);
            frame.RefreshList();
            frame.ListViewColumnClick(2);  // descending upper position: finding order reversed, then
            frame.ListViewColumnClick(2);  // ascending
            int32_t placed = -1;
            QObject::connect(&frame, &TFramePrimerList::SelectItem, [&](int at, bool) {
                ASSERT_LT(at, pairs.Count());
                placed = pairs.Items(at)->PairNumber;
            });
            frame.SelectRow(row);
            frame.PPDeletePrimerPair->trigger();
            const int shown = frame.SelectedRow();
            ASSERT_GE(shown, 0);
            EXPECT_EQ(placed, pairs.Items(shown)->PairNumber);
        }
    }
}

} // namespace
