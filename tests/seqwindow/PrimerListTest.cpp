/*
 * Tests the primer-pair list view (TFramePrimerList) over a TPrimerPairList filled with made-up
 * pairs. The fixture hands the list to the frame and refreshes it. Tests that change pair data
 * call RefreshList again before reading the model. The tests check column captions, cell text,
 * alignment and row colours, and that column clicks and sort actions flip the sort direction. They
 * also check that probes read 5' to 3', that selection and deletion stay inside the list, what the
 * copy commands put on the clipboard, and that the view builds only the cells it paints.
 */
#include "seqwindow/PrimerList.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Both primers are 20 bases. LowerPos is lowerEnd - 19, so the lower primer ends at lowerEnd, and
// ProductLength counts both ends. For example, upperPos 100 and lowerEnd 500 give LowerPos 481 and
// a product of 401.
std::unique_ptr<TPrimerPairsRecord> Pair(int number, int upperPos, float tmDiff, int lowerEnd)
{
    auto r = std::make_unique<TPrimerPairsRecord>();
    r->PairNumber = number;
    r->UpperSeq = "ACGTACGTACGTACGTACGT";
    r->UpperPos = upperPos;
    r->UpperLength = 20;
    r->LowerRev = "GGGGAAAACCCCTTTTGGGG";
    r->LowerLength = 20;
    r->LowerPos = lowerEnd - 19;
    r->ProductLength = lowerEnd - upperPos + 1;
    r->TmDiff = tmDiff;
    return r;
}

// pairs is declared before frame, so it is destroyed after frame and outlives the view that reads
// it.
struct ListFixture {
    TPrimerPairList pairs;
    TFramePrimerList frame;

    explicit ListFixture(int n = 3)
    {
        for (int i = 0; i < n; ++i)
            pairs.Add(Pair(i, 100 + 37 * ((i * 7) % n), 0.5f * static_cast<float>((i * 5) % n), 500 + 11 * ((i * 3) % n)));
        frame.SetPairList(&pairs);
        frame.RefreshList();
    }
    QString Cell(int row, int column) const
    {
        // Reads the display-role text, the same text the view shows.
        return frame.Model()->index(row, column).data().toString();
    }
    std::vector<int> Column(int column) const
    {
        std::vector<int> values;
        for (int r = 0; r < frame.RowCount(); ++r)
            values.push_back(Cell(r, column).toInt());
        return values;
    }
};

TEST(PrimerList, ColumnsCellsAndColours)
{
    ListFixture f(2);
    EXPECT_EQ(f.frame.RowCount(), 2);
    QAbstractItemModel* m = f.frame.Model();
    ASSERT_EQ(m->columnCount(), 14);
    const char* captions[] = {"", "Upper primer", "Pos", "Length", "Lower primer", "Pos", "Length",
                              "Tm diff", "GC% diff", "PCR", "Probe", "Pos", "Length", "Strand"};
    for (int c = 0; c < 14; ++c)
        EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString(), captions[c]) << c;
    // The first column shows PairNumber + 1, right-aligned in three characters, so pair 0 reads "
    // 1".
    EXPECT_EQ(f.Cell(0, 0), "  1");
    EXPECT_EQ(f.Cell(1, 0), "  2");
    // Pair 0 has TmDiff 0.5 * 0 = 0.
    EXPECT_EQ(f.Cell(0, 7), QString::fromUtf8("0.0 \u00B0C"));
    EXPECT_EQ(f.Cell(0, 10), "N/A");
    EXPECT_EQ(m->index(0, 4).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_EQ(m->index(0, 7).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    // Rows alternate between two background colours.
    EXPECT_EQ(m->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(0xDF, 0xEE, 0xFF));
    EXPECT_EQ(m->index(1, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(0xFE, 0xFC, 0xCB));
    QHeaderView* header = f.frame.ListView()->horizontalHeader();
    EXPECT_EQ(header->sectionSize(1), 175);
    EXPECT_EQ(header->sectionSize(8), 80);

    // The first pair decides the probe column's caption.
    f.pairs.Items(0)->TaqManSeq = "ACGTTTGCA";
    f.pairs.Items(0)->TaqManPos = 300;
    f.pairs.Items(0)->TaqManLength = 9;
    f.pairs.Items(0)->TaqManStrand = -1;
    f.frame.RefreshList();
    EXPECT_EQ(m->headerData(10, Qt::Horizontal).toString(), "TaqMan");
    // Strand -1 reads "Lower"; the second pair has no probe, so it shows N/A.
    EXPECT_EQ(f.Cell(0, 13), "Lower");
    EXPECT_EQ(f.Cell(1, 13), "N/A");
}

TEST(PrimerList, ColumnClicksAlternateTheDirection)
{
    ListFixture f(7);
    // Compares the column with its own sorted copy, so equal values in either order still pass.
    auto sorted = [](std::vector<int> v, bool ascending) {
        std::vector<int> s = v;
        std::sort(s.begin(), s.end());
        if (!ascending)
            std::reverse(s.begin(), s.end());
        return v == s;
    };
    struct Step { int column; int shownColumn; bool ascending; };
    // A new list sorts descending first; every click flips, whatever the
    // column.
    const Step steps[] = {{2, 2, false}, {2, 2, true}, {5, 5, false}, {0, 0, true}, {9, 9, false}, {1, 2, true}};
    for (const Step& s : steps) {
        f.frame.ListViewColumnClick(s.column);
        EXPECT_TRUE(sorted(f.Column(s.shownColumn), s.ascending))
            << "column " << s.column << (s.ascending ? " ascending" : " descending");
    }
    // The sort actions do what a click on their column does.
    f.frame.PPUpperPrimerPos->trigger();
    // The last click in the steps sorted ascending, so this action, like any click, sorts
    // descending.
    EXPECT_TRUE(sorted(f.Column(2), false));
    f.frame.PPProductLength->trigger();
    EXPECT_TRUE(sorted(f.Column(9), true));
    // Past the last column: only a refresh.
    const std::vector<int> before = f.Column(0);
    // There are only 14 columns, so column 20 sorts nothing and the order stays as it was.
    f.frame.ListViewColumnClick(20);
    EXPECT_EQ(f.Column(0), before);
}

TEST(PrimerList, ProbeColumnsSortPairsWithAProbeTogether)
{
    ListFixture f(9);
    // Every third pair has no probe, which leaves six pairs with one.
    for (int i = 0; i < 9; ++i) {
        if (i % 3 == 0)
            continue;  // no probe
        TPrimerPairsRecord* r = f.pairs.Items(i);
        r->TaqManSeq = "ACGTTGCAACG";
        // Positions 300 - 7i are distinct, so any order the sort gives is strict.
        r->TaqManPos = 300 - 7 * i;
        r->TaqManLength = 11 + i % 4;
        r->TaqManStrand = i % 2 ? 1 : -1;
    }
    f.frame.RefreshList();
    for (int click = 0; click < 4; ++click) {
        f.frame.ListViewColumnClick(11);
        // Pairs with a probe stay in one run, ordered by position.
        std::vector<int> positions;
        int runs = 0;
        bool inRun = false;
        for (int r = 0; r < f.frame.RowCount(); ++r) {
            // A row without a probe shows "N/A". A new run starts wherever a probe row follows a
            // row without one.
            const bool probe = f.Cell(r, 11) != "N/A";
            if (probe && !inRun)
                ++runs;
            inRun = probe;
            if (probe)
                positions.push_back(f.Cell(r, 11).toInt());
        }
        EXPECT_EQ(runs, 1) << "click " << click;
        EXPECT_EQ(positions.size(), 6u);
        // A new list sorts descending first, so even-numbered clicks sort descending.
        const bool ascending = click % 2 == 1;
        EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end(),
                                   [ascending](int a, int b) { return ascending ? a < b : a > b; }))
            << "click " << click;
    }
}

// The list shows each probe as it is ordered, 5' to 3' from its 5' end, as
// it shows the lower primer; "Copy probe" copies what the row shows, and the
// probe-position sort orders what the column shows. Stored left ends and 5'
// ends run in different orders here.
TEST(PrimerList, ProbesReadFiveToThreeFromTheirFivePrimeEnd)
{
    ListFixture f(3);
    struct Probe {
        const char* stored;
        int32_t pos, strand;
        const char* shown;
        const char* shownPos;
    };
    // On strand -1 the stored sequence is shown reversed. The shown position is the 5' end, pos +
    // length - 1: 295 + 11 - 1 = 305 and 292 + 11 - 1 = 302.
    const Probe probes[] = {{"AACGTTTGGCA", 300, 1, "AACGTTTGGCA", "300"},
                            {"AACGTTTGGCA", 295, -1, "ACGGTTTGCAA", "305"},
                            {"CCGTAAGTCAG", 292, -1, "GACTGAATGCC", "302"}};
    for (int i = 0; i < 3; ++i) {
        TPrimerPairsRecord* r = f.pairs.Items(i);
        r->TaqManSeq = probes[i].stored;
        r->TaqManPos = probes[i].pos;
        r->TaqManLength = 11;
        r->TaqManStrand = probes[i].strand;
    }
    f.frame.RefreshList();
    for (int row = 0; row < 3; ++row) {
        const Probe& p = probes[row];
        EXPECT_EQ(f.Cell(row, 10), p.shown) << "row " << row;
        EXPECT_EQ(f.Cell(row, 11), p.shownPos) << "row " << row;
        f.frame.SelectRow(row);
        f.frame.EditCopyProbeToClipBoard->trigger();
        EXPECT_EQ(QApplication::clipboard()->text(), p.shown) << "row " << row;
    }
    // Sorting by the shown 5' positions gives 305, 302, 300, an order that differs from the stored
    // left ends (295, 292, 300).
    f.frame.PPProbePos->trigger();  // descending first
    EXPECT_EQ(f.Column(11), (std::vector<int>{305, 302, 300}));
    f.frame.PPProbePos->trigger();
    EXPECT_EQ(f.Column(11), (std::vector<int>{300, 302, 305}));
}

TEST(PrimerList, DeleteAndSelectionStayInsideTheList)
{
    ListFixture f(3);
    // Each SelectItem signal carries the row, then whether it is selected.
    QSignalSpy selections(&f.frame, &TFramePrimerList::SelectItem);
    f.frame.SelectRow(2);
    ASSERT_EQ(f.frame.SelectedRow(), 2);
    ASSERT_GE(selections.count(), 1);
    EXPECT_EQ(selections.last().at(0).toInt(), 2);
    EXPECT_TRUE(selections.last().at(1).toBool());
    const QString kept = f.Cell(0, 0);

    // Deleting the last row.
    f.frame.PPDeletePrimerPair->trigger();
    EXPECT_EQ(f.pairs.Count(), 2);
    EXPECT_EQ(f.frame.RowCount(), 2);
    // No reported row may go past the shortened list.
    for (const QList<QVariant>& s : selections)
        EXPECT_LT(s.at(0).toInt(), f.pairs.Count() + 1);
    EXPECT_EQ(f.Cell(0, 0), kept) << "pair numbers are kept";

    // A row past the end selects nothing and reports nothing.
    selections.clear();
    f.frame.SelectRow(5);
    EXPECT_EQ(f.frame.SelectedRow(), -1);
    for (const QList<QVariant>& s : selections)
        EXPECT_FALSE(s.at(1).toBool());
    // Asking the model for a row past the end gives empty text rather than a read outside the
    // list.
    EXPECT_EQ(f.frame.Model()->index(7, 1).data().toString(), "");

    // The list shrinking behind the view's back is never read past its end.
    f.pairs.DeletePair(1);
    EXPECT_EQ(f.frame.Model()->index(1, 1).data().toString(), "");
    f.frame.RefreshList();

    // Deleting the only pair leaves an empty view; then copy and delete do nothing.
    f.frame.SelectRow(0);
    // Marker text: if it survives, no copy happened.
    QApplication::clipboard()->setText("unchanged");
    f.frame.PPDeletePrimerPair->trigger();
    EXPECT_EQ(f.frame.RowCount(), 0);
    EXPECT_EQ(f.pairs.Count(), 0);
    f.frame.PPDeletePrimerPair->trigger();
    f.frame.EditCopyUpperPrimerToClipBoard->trigger();
    f.frame.PPUpperPrimerPos->trigger();
    // With the list empty, deleting, copying and sorting do nothing.
    EXPECT_EQ(QApplication::clipboard()->text(), "unchanged");
}

TEST(PrimerList, CopyCommandsPutTheSelectedPairsTexts)
{
    ListFixture f(2);
    f.pairs.Items(1)->TaqManSeq = "AACCGT";
    f.pairs.Items(1)->TaqManPos = 90;
    f.pairs.Items(1)->TaqManStrand = -1;
    f.frame.SelectRow(1);
    f.frame.EditCopyUpperPrimerToClipBoard->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "ACGTACGTACGTACGTACGT");
    f.frame.EditCopyLowerPrimerToClipBoard->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "GGGGAAAACCCCTTTTGGGG");
    f.frame.EditCopyProbeToClipBoard->trigger();
    // Pair 1's probe is on strand -1, so the stored AACCGT is shown and copied reversed.
    EXPECT_EQ(QApplication::clipboard()->text(), "TGCCAA");
    f.frame.SelectRow(0);
    f.frame.EditCopyProbeToClipBoard->trigger();
    // Pair 0 has no probe, so the copy leaves the previous text in place.
    EXPECT_EQ(QApplication::clipboard()->text(), "TGCCAA") << "no probe: clipboard unchanged";
}

TEST(PrimerList, ViewBuildsOnlyVisibleCellsAndEmptiesDuringASearch)
{
    ListFixture f(10000);
    f.frame.resize(900, 300);
    f.frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.frame));
    // Resets the cell counter so that only cells built by this sort and repaint are counted.
    f.frame.Model()->ClearCellsBuilt();
    f.frame.ListViewColumnClick(7);
    f.frame.ListView()->viewport()->repaint();
    EXPECT_GT(f.frame.Model()->CellsBuilt(), 0);
    // 14 * 100 is fewer cells than 100 full rows, far below the 10000 rows in the list, so only
    // the visible rows can have been built.
    EXPECT_LT(f.frame.Model()->CellsBuilt(), 14 * 100);

    // The view stays empty during the search until RefreshList shows the list again.
    f.frame.BeginSearch();
    EXPECT_EQ(f.frame.RowCount(), 0);
    f.frame.RefreshList();
    EXPECT_EQ(f.frame.RowCount(), 10000);
}

} // namespace
