#include "search/PPList.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::unique_ptr<TPrimerPairsRecord> Rec(int32_t number, int32_t product, int32_t lowerPos, int32_t lowerLen,
                                        int32_t probePos = 0, int32_t probeLen = 0, int32_t strand = 0)
{
    auto r = std::make_unique<TPrimerPairsRecord>();
    r->PairNumber = number;
    r->ProductLength = product;
    r->LowerPos = lowerPos;
    r->LowerLength = lowerLen;
    r->TmDiff = static_cast<float>(number % 3);
    if (probePos > 0) {
        r->TaqManSeq = "ACGTACGTACGTACGTAC";
        r->TaqManPos = probePos;
        r->TaqManLength = probeLen;
        r->TaqManStrand = strand;
    }
    return r;
}

std::vector<int32_t> Numbers(const TPrimerPairList& l)
{
    std::vector<int32_t> n;
    for (int32_t i = 0; i < l.Count(); ++i)
        n.push_back(l.Items(i)->PairNumber);
    return n;
}

TEST(PPList, SortAlternatesDirectionWhateverTheKey)
{
    TPrimerPairList l;
    l.Add(Rec(0, 500, 100, 20));
    l.Add(Rec(1, 300, 130, 18));
    l.Add(Rec(2, 400, 110, 22));
    l.SortBy(0);  // a new list sorts descending first
    EXPECT_EQ(Numbers(l), (std::vector<int32_t>{2, 1, 0}));
    l.SortBy(0);
    EXPECT_EQ(Numbers(l), (std::vector<int32_t>{0, 1, 2}));
    l.SortBy(3);  // descending again
    EXPECT_EQ(Numbers(l), (std::vector<int32_t>{0, 2, 1}));
    l.SortBy(11);  // no sort, only the direction flips
    EXPECT_EQ(Numbers(l), (std::vector<int32_t>{0, 2, 1}));
    EXPECT_FALSE(l.SortAscending);
    l.SortBy(5);  // descending by the lower primer's last base: 147, 131, 119
    EXPECT_EQ(Numbers(l), (std::vector<int32_t>{1, 2, 0}));
}

TEST(PPList, ProbeKeysAreATotalOrder)
{
    TPrimerPairList l;
    l.Add(Rec(0, 1, 1, 1));               // no probe
    l.Add(Rec(1, 1, 1, 1, 300, 20, 1));
    l.Add(Rec(2, 1, 1, 1, 250, 22, -1));
    l.Add(Rec(3, 1, 1, 1));               // no probe
    l.Add(Rec(4, 1, 1, 1, 280, 18, 1));
    l.SortAscending = true;
    l.SortBy(8);  // ascending: probes by position, then the pairs without
    EXPECT_EQ(Numbers(l), (std::vector<int32_t>{2, 4, 1, 0, 3}));
    l.SortAscending = true;
    l.SortBy(9);
    EXPECT_EQ(Numbers(l), (std::vector<int32_t>{4, 1, 2, 0, 3}));
    l.SortBy(10);  // descending is the mirror
    EXPECT_EQ(Numbers(l), (std::vector<int32_t>{0, 3, 4, 1, 2}));
    // A probe at position 1 does not count as a probe for these keys (its
    // position must be above 1): it sorts with the pairs without one.
    l.Add(Rec(5, 1, 1, 1, 1, 30, 1));
    l.SortAscending = true;
    l.SortBy(9);
    EXPECT_EQ(Numbers(l)[0], 4);
    EXPECT_EQ(Numbers(l)[1], 1);
    EXPECT_EQ(Numbers(l)[2], 2);
    EXPECT_EQ(TPrimerPairList::CompareAscending(9, *l.Items(3), *l.Items(4)), 0);
    EXPECT_EQ(TPrimerPairList::CompareAscending(9, *l.Items(4), *l.Items(5)), 0);
    for (int key = 8; key <= 10; ++key)
        for (int32_t i = 0; i < l.Count(); ++i)
            for (int32_t j = 0; j < l.Count(); ++j)
                EXPECT_EQ(TPrimerPairList::CompareAscending(key, *l.Items(i), *l.Items(j)),
                          -TPrimerPairList::CompareAscending(key, *l.Items(j), *l.Items(i)));
}

// The probe-position key orders by the probe's 5' end, the position the list
// shows: the leftmost base of a sense probe, the rightmost of an antisense
// one. The fixture's left ends run in the other order.
TEST(PPList, ProbePositionKeyFollowsTheFivePrimeEnd)
{
    TPrimerPairList l;
    l.Add(Rec(0, 1, 1, 1, 300, 20, 1));   // 5' end 300
    l.Add(Rec(1, 1, 1, 1, 290, 20, -1));  // 5' end 309
    l.Add(Rec(2, 1, 1, 1, 280, 15, -1));  // 5' end 294
    l.Add(Rec(3, 1, 1, 1, 296, 20, 1));   // 5' end 296
    l.SortAscending = true;
    l.SortBy(8);
    EXPECT_EQ(Numbers(l), (std::vector<int32_t>{2, 3, 0, 1}));
    l.SortBy(8);
    EXPECT_EQ(Numbers(l), (std::vector<int32_t>{1, 0, 3, 2}));
    EXPECT_EQ(l.Items(0)->TaqMan5EndPos(), 309);
}

TEST(PPList, NotANumberSortsConsistently)
{
    TPrimerPairList l;
    for (int i = 0; i < 40; ++i) {
        auto r = Rec(i, 1, 1, 1);
        r->TmDiff = (i % 4 == 0) ? std::nanf("") : static_cast<float>(i % 7);
        l.Add(std::move(r));
    }
    l.SortAscending = true;
    l.SortBy(1);
    for (int32_t i = 0; i < 30; ++i)
        EXPECT_FALSE(std::isnan(l.Items(i)->TmDiff));
    for (int32_t i = 30; i < 40; ++i)
        EXPECT_TRUE(std::isnan(l.Items(i)->TmDiff));
}

TEST(PPList, DeleteKeepsNumbersAndIgnoresBadIndexes)
{
    TPrimerPairList l;
    for (int i = 0; i < 4; ++i)
        l.Add(Rec(i, 1, 1, 1));
    l.DeletePair(1);
    EXPECT_EQ(Numbers(l), (std::vector<int32_t>{0, 2, 3}));
    l.DeletePair(7);
    l.DeletePair(-1);
    EXPECT_EQ(Numbers(l), (std::vector<int32_t>{0, 2, 3}));
    l.ClearPairs();
    EXPECT_EQ(l.Count(), 0);
    l.SortBy(0);  // empty: only the direction flips
    EXPECT_TRUE(l.SortAscending);
}

// A search's own list handed to the window: the records move over in their
// order, the same records (no copies), and the window's list keeps its
// place in the alternation of sort directions.
TEST(PPList, TakeRecordsMovesThemInOrderAndKeepsTheDirection)
{
    TPrimerPairList window, found;
    window.SortAscending = true;
    window.Add(Rec(9, 1, 1, 1));
    for (int i = 0; i < 3; ++i)
        found.Add(Rec(i, 1, 1, 1));
    const TPrimerPairsRecord* second = found.Items(1);
    window.TakeRecords(found);
    EXPECT_EQ(Numbers(window), (std::vector<int32_t>{9, 0, 1, 2}));
    EXPECT_EQ(window.Items(2), second);
    EXPECT_EQ(found.Count(), 0);
    EXPECT_TRUE(window.SortAscending);
    EXPECT_FALSE(found.SortAscending);
    window.TakeRecords(window);
    EXPECT_EQ(window.Count(), 4);
}

TEST(PPList, ShortTextsAreCutAt99Characters)
{
    TPrimerPairsRecord r;
    r.UpperSeq = std::string(120, 'A');
    EXPECT_EQ(r.UpperSeq.size(), 99u);
    EXPECT_FALSE(r.HasTaqMan());
    r.TaqManSeq = "ACGT";
    EXPECT_FALSE(r.HasTaqMan());
    r.TaqManPos = 5;
    EXPECT_TRUE(r.HasTaqMan());
}

} // namespace
