// The fast engine against the literal reference on random sequences: the
// same records in the same order, the same counters, the same progress calls
// and the same log text.
#include "ReferenceSearch.h"
#include "SearchTestUtil.h"

#include <gtest/gtest.h>

using namespace zv::search;

namespace {

// Runs `compareAt` for every index of two lists of the same length, with the
// index in the trace; stops at the first index that differs.
template <typename F>
void ExpectSameEach(std::size_t na, std::size_t nb, const char* what, F compareAt)
{
    ASSERT_EQ(na, nb);
    for (std::size_t i = 0; i < na; ++i) {
        SCOPED_TRACE(std::string(what) + " " + std::to_string(i));
        compareAt(i);
        if (::testing::Test::HasFailure())
            return;
    }
}

void ExpectSamePairs(const TPrimerPairList& a, const TPrimerPairList& b)
{
    ExpectSameEach(static_cast<std::size_t>(a.Count()), static_cast<std::size_t>(b.Count()), "pair", [&](std::size_t i) {
        const TPrimerPairsRecord& x = *a.Items(static_cast<int32_t>(i));
        const TPrimerPairsRecord& y = *b.Items(static_cast<int32_t>(i));
        EXPECT_EQ(x.UpperFixed, y.UpperFixed);
        EXPECT_EQ(x.UpperSeq.view(), y.UpperSeq.view());
        EXPECT_EQ(x.UpperRev.view(), y.UpperRev.view());
        EXPECT_EQ(x.UpperPos, y.UpperPos);
        EXPECT_EQ(x.UpperLength, y.UpperLength);
        EXPECT_EQ(x.UpperTm, y.UpperTm);
        EXPECT_EQ(x.UpperGC, y.UpperGC);
        EXPECT_EQ(x.LowerFixed, y.LowerFixed);
        EXPECT_EQ(x.LowerSeq.view(), y.LowerSeq.view());
        EXPECT_EQ(x.LowerRev.view(), y.LowerRev.view());
        EXPECT_EQ(x.LowerPos, y.LowerPos);
        EXPECT_EQ(x.LowerLength, y.LowerLength);
        EXPECT_EQ(x.LowerTm, y.LowerTm);
        EXPECT_EQ(x.LowerGC, y.LowerGC);
        EXPECT_EQ(x.PairNumber, y.PairNumber);
        EXPECT_EQ(x.ProductLength, y.ProductLength);
        EXPECT_EQ(x.TmDiff, y.TmDiff);
        EXPECT_EQ(x.GCDiff, y.GCDiff);
        EXPECT_EQ(x.TaqManSeq.view(), y.TaqManSeq.view());
        EXPECT_EQ(x.TaqManLength, y.TaqManLength);
        EXPECT_EQ(x.TaqManPos, y.TaqManPos);
        EXPECT_EQ(x.TaqManStrand, y.TaqManStrand);
        EXPECT_EQ(x.TaqManTm, y.TaqManTm);
        EXPECT_EQ(x.TaqManGC, y.TaqManGC);
    });
}

void ExpectSamePrimers(const std::vector<TPrimerRecord>& a, const std::vector<TPrimerRecord>& b)
{
    ExpectSameEach(a.size(), b.size(), "primer", [&](std::size_t i) {
        EXPECT_EQ(a[i].Fixed, b[i].Fixed);
        EXPECT_EQ(a[i].Sequence, b[i].Sequence);
        EXPECT_EQ(a[i].Reverse, b[i].Reverse);
        EXPECT_EQ(a[i].Pos, b[i].Pos);
        EXPECT_EQ(a[i].Length, b[i].Length);
        EXPECT_EQ(a[i].Tm, b[i].Tm);
        EXPECT_EQ(a[i].GC, b[i].GC);
    });
}

void ExpectSameProbes(const std::vector<TTaqManRecord>& a, const std::vector<TTaqManRecord>& b)
{
    ExpectSameEach(a.size(), b.size(), "probe", [&](std::size_t i) {
        EXPECT_EQ(a[i].Sequence, b[i].Sequence);
        EXPECT_EQ(a[i].Pos, b[i].Pos);
        EXPECT_EQ(a[i].Length, b[i].Length);
        EXPECT_EQ(a[i].Strand, b[i].Strand);
        EXPECT_EQ(a[i].Tm, b[i].Tm);
        EXPECT_EQ(a[i].GC, b[i].GC);
    });
}

// A random sequence with repeated stretches, reverse-complement copies and
// a few N, so that the uniqueness tests have something to find.
std::string TestSequence(std::mt19937& rng, std::size_t n, bool lowerCase, bool withN)
{
    std::string s = RandomDna(rng, n);
    std::uniform_int_distribution<std::size_t> pos(0, n - 40);
    for (int i = 0; i < 6; ++i) {
        const std::size_t from = pos(rng), to = pos(rng);
        std::string piece = s.substr(from, 12 + rng() % 20);
        if (i % 2) {
            std::string rc(piece.rbegin(), piece.rend());
            piece = ComplementText(rc);
        }
        s.replace(to, piece.size(), piece);
    }
    if (withN)
        for (int i = 0; i < 3; ++i)
            s[pos(rng)] = 'N';
    if (lowerCase)
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

struct Case {
    std::size_t length;
    bool sameRegion;
    bool taqMan;
    int fixed;  // 0 none, 1 upper on the sequence, 2 lower on the sequence, 3 upper off the sequence, 4 empty text
    bool uniqPrimer;
    bool minProduct;
    uint8_t tmMethod;
    int32_t countLimit;
    bool lowerCase;
};

TSearchParams ParamsFor(const Case& c, std::mt19937& rng)
{
    TSearchParams p = MakeParams(TestSequence(rng, c.length, c.lowerCase, true));
    p.PrimerLowestTm = 48;
    p.PrimerHighestTm = 66;
    p.PrimerLowestGC = 35;
    p.PrimerHighestGC = 70;
    p.PrimerLowestTailGC = 30;
    p.PrimerHigestTailGC = 80;
    p.PrimerLowestLength = 17;
    p.PrimerHighestLength = 22;
    p.RBBothPrimersChecked = c.sameRegion;
    p.CBUniqPrimer = c.uniqPrimer;
    p.CBUniqTail = true;
    p.UniqTailLength = 8;
    p.CBMinPCRLengthChecked = c.minProduct;
    p.PCRLowestLength = static_cast<int32_t>(c.length / 5);
    p.PCRHighestLength = static_cast<int32_t>(c.length * 3 / 4);
    p.PCRPrimersTmDifference = 5.0f;
    p.PCRPrimersGCDifference = 15.0f;
    p.PrimerCountLimit = c.countLimit;
    p.PrimerPairCountLimit = 400;
    p.TmMethod = c.tmMethod;
    p.CBSearchTaqMans = c.taqMan;
    p.TProbeLowestLength = 18;
    p.TProbeHighestLength = 24;
    p.TProbeLowestTm = 2;
    p.TProbeHighestTm = 12;
    p.TProbeLowestGC = 30;
    p.TProbeHighestGC = 75;
    p.TProbeMaxPrimerProbeGap = 60;
    p.PrimerShouldEndGC = (rng() % 3) != 0;
    p.PrimerShouldEndAT = !p.PrimerShouldEndGC && (rng() % 2);
    const std::string& s = p.SeqText;
    switch (c.fixed) {
    case 1:
        p.Fixed = TFixedPrimerRecord{true, s.substr(40, 20), std::string(s.rbegin() + static_cast<long>(s.size() - 60), s.rend() - 40), 41, 20, 1};
        break;
    case 2: {
        const std::string lower = p.ComplText.substr(c.length - 80, 21);
        p.Fixed = TFixedPrimerRecord{true, lower, std::string(lower.rbegin(), lower.rend()),
                                     static_cast<int32_t>(c.length - 79), 21, 2};
        break;
    }
    case 3:
        p.Fixed = TFixedPrimerRecord{true, "ACGTGCTAGCTAGGCTAGCA", "ACGATCGGATCGATCGTGCA", -1, 20, 1};
        break;
    case 4:
        p.Fixed = TFixedPrimerRecord{true, "", "", -1, 0, 2};
        break;
    default:
        break;
    }
    return p;
}

// Runs the fast engine and the reference on one snapshot and expects the same
// counters, windows, candidates, pairs, progress calls and log; returns the
// reference's result.
TSearchResult ExpectSameSearch(const TSearchParams& p, int32_t threads = 0, bool keepCandidates = true)
{
    std::atomic<bool> term{false};
    RecordingSink fastSink, refSink;
    TPrimerPairList fastPairs, refPairs;
    TSearchRunOptions opt;
    opt.ProgressIntervalMs = 0;
    opt.KeepCandidates = keepCandidates;
    opt.Threads = threads;
    const TSearchResult fast = RunPrimerWizard(p, term, fastSink, fastPairs, opt);
    TSearchResult ref = RunReferenceSearch(p, term, refSink, refPairs);
    for (std::size_t s = 0; s < fast.Stages.size(); ++s) {
        SCOPED_TRACE("stage " + std::to_string(s));
        EXPECT_EQ(fast.Stages[s], ref.Stages[s]);
    }
    EXPECT_EQ(fast.Windows, ref.Windows);
    EXPECT_EQ(fast.CandidatesExamined, ref.CandidatesExamined);
    if (keepCandidates) {
        ExpectSamePrimers(fast.UpperList, ref.UpperList);
        ExpectSamePrimers(fast.LowerList, ref.LowerList);
        ExpectSameProbes(fast.ProbeList, ref.ProbeList);
    }
    ExpectSamePairs(fastPairs, refPairs);
    EXPECT_EQ(fastSink.calls, refSink.calls);
    EXPECT_EQ(fastSink.logLines, refSink.logLines);
    return ref;
}

TEST(SearchDifferential, FastEngineMatchesTheLiteralStages)
{
    const Case cases[] = {
        {300, true, false, 0, true, true, 2, 2500, false},
        {600, true, true, 0, false, true, 2, 2500, false},
        {600, false, true, 0, true, true, 0, 2500, false},
        {900, false, false, 0, true, false, 1, 2500, false},
        {900, true, false, 1, false, true, 2, 2500, false},
        {900, true, true, 2, true, true, 2, 2500, false},
        {700, true, false, 3, false, true, 2, 2500, false},
        {700, false, true, 4, true, true, 2, 2500, false},
        {1200, true, false, 0, true, false, 2, 25, false},
        {1200, true, true, 0, false, true, 2, 40, false},
        {500, true, false, 0, true, true, 0, 2500, true},
        {1500, false, true, 1, true, true, 1, 2500, false},
        {2000, true, false, 0, true, true, 2, 2500, false},
        {2000, false, true, 0, false, false, 2, 300, false},
    };
    std::mt19937 rng(20240517);
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(index++));
        ExpectSameSearch(ParamsFor(c, rng));
        if (HasFailure())
            return;
    }
}

// The uniqueness index must agree with the literal search also when the
// complement text is not the exact complement of the sequence.
TEST(SearchDifferential, UniquenessWithAnIndependentComplementText)
{
    std::mt19937 rng(7);
    TSearchParams p = MakeParams(TestSequence(rng, 800, false, false));
    for (std::size_t i = 0; i < p.ComplText.size(); i += 37)
        p.ComplText[i] = 'N';
    p.ComplText.replace(100, 30, p.SeqText.substr(300, 30));
    p.PrimerLowestTm = 45;
    p.PrimerHighestTm = 70;
    p.CBUniqPrimer = true;
    p.CBUniqTail = true;
    p.UniqTailLength = 6;
    p.PCRLowestLength = 100;
    p.PCRHighestLength = 600;
    const TSearchResult ref = ExpectSameSearch(p);
    EXPECT_GT(ref.Stages[0].Rej[RejTailUniq] + ref.Stages[1].Rej[RejTailUniq], 0);
}

// Long sequences are scanned in stretches, on several threads: the merge in
// order must give what one scan from the start gives, also when a count
// limit is met inside a later stretch, and on one thread as on several.
TEST(SearchDifferential, StretchesOnSeveralThreadsMatchTheLiteralStages)
{
    const Case cases[] = {
        {10000, true, false, 0, false, true, 2, 4000, false},
        {10000, true, true, 0, false, true, 2, 900, false},
        {9000, false, true, 0, false, false, 1, 2500, false},
        {9000, true, false, 0, false, true, 0, 3000, false},
    };
    std::mt19937 rng(99);
    int index = 0;
    for (const Case& c : cases) {
        TSearchParams p = ParamsFor(c, rng);
        // The literal uniqueness tests read the whole sequence per candidate;
        // the shorter tests above cover them.
        p.CBUniqTail = index % 2 == 1;
        p.UniqTailLength = 12;
        // Short products keep the probes between two primers few.
        p.PCRLowestLength = 150;
        p.PCRHighestLength = 450;
        for (int32_t threads : {1, 3}) {
            SCOPED_TRACE("case " + std::to_string(index) + " threads " + std::to_string(threads));
            const TSearchResult r = ExpectSameSearch(p, threads);
            EXPECT_GT(r.UpperList.size() + r.LowerList.size(), 0u);
            // Without handing out the candidates the engine keeps only the
            // probes the pair stage can place: the same pairs and counters.
            ExpectSameSearch(p, threads, false);
            if (HasFailure())
                return;
        }
        ++index;
    }
}

} // namespace
