// Edge cases of the stages: sequence ends, bounds, limits, fixed primers,
// probes, the counter invariant and cancellation.
#include "ReferenceSearch.h"
#include "SearchTestUtil.h"

#include "thermo/molpri32.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace zv::search;

namespace {

struct SearchRun {
    TSearchResult result;
    RecordingSink sink;
    TPrimerPairList pairs;
};

std::unique_ptr<SearchRun> Search(const TSearchParams& p)
{
    auto r = std::make_unique<SearchRun>();
    std::atomic<bool> term{false};
    TSearchRunOptions opt;
    opt.ProgressIntervalMs = 0;
    opt.KeepCandidates = true;
    r->result = RunPrimerWizard(p, term, r->sink, r->pairs, opt);
    return r;
}

int64_t Discards(const TStageStats& s)
{
    return std::accumulate(s.Rej.begin(), s.Rej.end(), int64_t{0});
}

// Only the length window and the repeat filter; every other test off.
TSearchParams Plain(const std::string& seq, int32_t len)
{
    TSearchParams p = MakeParams(seq);
    p.PrimerLowestLength = p.PrimerHighestLength = len;
    p.PrimerLowestTm = 1;
    p.PrimerHighestTm = 100;
    p.PrimerLowestGC = 0;
    p.PrimerHighestGC = 100;
    p.PrimerShouldEndGC = false;
    p.CB3tailGCChecked = false;
    p.CBLowestAccepteddGChecked = false;
    p.CBLowestAcceptedTaildGChecked = false;
    p.CBUniqTail = false;
    p.CBMinPCRLengthChecked = false;
    p.PrimerHighestRepeat = 100;
    p.TmMethod = 0;
    return p;
}

TEST(SearchStages, CandidatesEndBeforeTheLastBaseAndSkipAmbiguousBases)
{
    std::mt19937 rng(3);
    std::string seq = RandomDna(rng, 30);
    TSearchParams p = Plain(seq, 10);
    p.PCRStop = 31;  // upper window 1 .. 21: position 21 would end on base 30
    auto r = Search(p);
    EXPECT_EQ(r->result.Stages[0].TotalTheoretical, 21);
    EXPECT_EQ(r->result.Stages[0].TotalActual, 20);
    ASSERT_EQ(r->result.UpperList.size(), 20u);
    EXPECT_EQ(r->result.UpperList.back().Pos, 20);

    seq[4] = 'N';
    seq[12] = 'r';
    r = Search(Plain(seq, 10));
    // Windows covering base 5 or 13 are skipped without a count: starts 1 .. 13.
    EXPECT_EQ(r->result.Stages[0].TotalActual, 20 - 13);
    EXPECT_EQ(r->result.UpperList.front().Pos, 14);
}

TEST(SearchStages, LowerCaseLettersNeverFailTheLetterFilters)
{
    TSearchParams p = Plain("aaaaaaaaaaccccccccccggggggggggtttttttttt", 12);
    p.PrimerHighestRepeat = 4;
    p.PrimerShouldEndGC = true;
    auto r = Search(p);
    EXPECT_EQ(r->result.Stages[0].Rej[RejRepeats], 0);
    EXPECT_EQ(r->result.Stages[0].Rej[RejEndGC], 0);
    EXPECT_EQ(r->result.Stages[0].Found, r->result.Stages[0].TotalActual);
    EXPECT_GT(r->result.UpperList.front().GC, -1.0f);
}

TEST(SearchStages, TmAndGCBoundsAreInclusive)
{
    std::mt19937 rng(11);
    const std::string seq = RandomDna(rng, 200);
    TSearchParams p = Plain(seq, 20);
    auto all = Search(p);
    ASSERT_FALSE(all->result.UpperList.empty());
    const TPrimerRecord probe = all->result.UpperList[all->result.UpperList.size() / 2];
    ASSERT_EQ(probe.Tm, std::floor(probe.Tm));  // basic Tm: whole degrees
    p.PrimerLowestTm = p.PrimerHighestTm = static_cast<int32_t>(probe.Tm);
    auto r = Search(p);
    ASSERT_FALSE(r->result.UpperList.empty());
    for (const auto& c : r->result.UpperList)
        EXPECT_EQ(c.Tm, probe.Tm);
    EXPECT_EQ(r->result.Stages[0].Found + r->result.Stages[0].Rej[RejTm], r->result.Stages[0].TotalActual);

    TSearchParams g = Plain(seq, 20);
    g.PrimerLowestGC = g.PrimerHighestGC = 50;  // exactly 10 of 20
    r = Search(g);
    ASSERT_FALSE(r->result.UpperList.empty());
    for (const auto& c : r->result.UpperList)
        EXPECT_EQ(CountGC(c.Sequence), 10);

    // 3'-tail GC bounds are inclusive too: a 5-base tail with 3 G or C is
    // exactly 60 %, inside 60 .. 60. Upper tails are the last 5 bases of the
    // candidate, lower tails (the 3' end on the complement) its first 5.
    for (auto [tailLen, gcCount] : std::vector<std::pair<int32_t, int32_t>>{{5, 3}, {10, 3}, {20, 12}}) {
        TSearchParams t = Plain(seq, 20);
        t.CB3tailGCChecked = true;
        t.PrimerTailLength = tailLen;
        t.PrimerLowestTailGC = t.PrimerHigestTailGC = gcCount * 100 / tailLen;
        int64_t upperExpected = 0, lowerExpected = 0;
        for (std::size_t pos = 1; pos + 20 <= seq.size(); ++pos) {
            upperExpected += CountGC(seq.substr(pos - 1 + 20 - static_cast<std::size_t>(tailLen),
                                                static_cast<std::size_t>(tailLen))) == gcCount;
            lowerExpected += CountGC(seq.substr(pos - 1, static_cast<std::size_t>(tailLen))) == gcCount;
        }
        ASSERT_GT(upperExpected, 0);
        ASSERT_GT(lowerExpected, 0);
        r = Search(t);
        EXPECT_EQ(r->result.Stages[0].Found, upperExpected) << tailLen;
        EXPECT_EQ(r->result.Stages[1].Found, lowerExpected) << tailLen;
    }
}

// The pair filters compare the exact difference of the two singles. The
// sequence holds one upper candidate (19 G or C at 1) and one lower
// candidate (19 bases at 30 with k G): with 10 mM Na+ the salt-adjusted Tm
// of the upper primer lies above 64 and that of the lower one below 32, so
// the single nearest their difference is often not the difference itself.
// With the limit set to that single, the pair is discarded exactly when the
// single lies below the true difference.
TEST(SearchStages, PairDifferencesCompareTheExactValues)
{
    int tmRoundedDown = 0, gcRoundedDown = 0;
    for (int k = 0; k <= 3; ++k) {
        std::string lower(19, 'A');
        for (int g = 0; g < k; ++g)
            lower[static_cast<std::size_t>(2 + 3 * g)] = 'G';
        const std::string upper = "GCGCGCGCGCGCGCGCGCG";
        const std::string seq = upper + std::string(10, 'T') + lower + "T";
        TSearchParams p = Plain(seq, 19);
        p.TmMethod = 1;
        p.NaConc = 10;
        p.PrimerLowestTm = 1;
        p.PrimerHighestTm = 100;
        p.RBBothPrimersChecked = false;
        p.PCRUpperStart = 1;
        p.PCRUpperStop = 20;  // upper window 1 .. 1
        p.PCRLowerStart = 30;
        p.PCRLowerStop = 49;  // lower window 30 .. 30
        p.PCRPrimersLengthDifference = 0;

        // The values the primer stages store: Tm of the upper primer and of
        // the lower primer 5'->3' (composition only), GC = count / 19 * 100.
        const float upperTm = CalcSaltTm(upper, 10);
        const float lowerTm = CalcSaltTm(lower, 10);
        const float upperGC = 100.0f;
        const float lowerGC = static_cast<float>(static_cast<long double>(k) / 19 * 100);
        ASSERT_GE(upperTm, 64.0f);
        ASSERT_LT(lowerTm, 32.0f);

        SCOPED_TRACE("k = " + std::to_string(k));
        {
            const long double exact = static_cast<long double>(upperTm) - lowerTm;
            TSearchParams q = p;
            q.CBGCDifferenceChecked = false;
            q.PCRPrimersTmDifference = static_cast<float>(exact);
            const bool discard = exact > q.PCRPrimersTmDifference;
            tmRoundedDown += discard;
            auto r = Search(q);
            ASSERT_EQ(r->result.Stages[4].TotalActual, 1);
            EXPECT_EQ(r->result.Stages[4].Rej[RejTmDiff], discard ? 1 : 0);
            EXPECT_EQ(r->pairs.Count(), discard ? 0 : 1);
        }
        {
            const long double exact = static_cast<long double>(upperGC) - lowerGC;
            TSearchParams q = p;
            q.PCRPrimersTmDifference = 100;
            q.PCRPrimersGCDifference = static_cast<float>(exact);
            const bool discard = exact > q.PCRPrimersGCDifference;
            gcRoundedDown += discard;
            auto r = Search(q);
            ASSERT_EQ(r->result.Stages[4].TotalActual, 1);
            EXPECT_EQ(r->result.Stages[4].Rej[RejGCDiff], discard ? 1 : 0);
            EXPECT_EQ(r->pairs.Count(), discard ? 0 : 1);
        }
    }
    // The table holds cases where the single lies below the true difference.
    EXPECT_GT(tmRoundedDown, 0);
    EXPECT_GT(gcRoundedDown, 0);
}

TEST(SearchStages, RepeatRunsOfTheLimitAreDiscarded)
{
    TSearchParams p = Plain("ACGTAAAGCTTTCGACCCAGTGGG", 12);
    p.PrimerHighestRepeat = 4;
    auto r = Search(p);
    EXPECT_EQ(r->result.Stages[0].Rej[RejRepeats], 0);  // longest run is three
    p.SeqText = "ACGTAAAAGCTTTCGACCCAGTGG";
    p.ComplText = ComplementText(p.SeqText);
    r = Search(p);
    EXPECT_GT(r->result.Stages[0].Rej[RejRepeats], 0);
    for (const auto& c : r->result.UpperList)
        EXPECT_EQ(c.Sequence.find("AAAA"), std::string::npos);
}

TEST(SearchStages, CounterInvariantHoldsInEveryStage)
{
    std::mt19937 rng(5);
    TSearchParams p = MakeParams(RandomDna(rng, 3000));
    p.CBUniqPrimer = true;
    p.PCRLowestLength = 100;
    p.PCRHighestLength = 400;
    p.PrimerPairCountLimit = 100000;
    auto r = Search(p);
    for (int s : {0, 1}) {
        const TStageStats& st = r->result.Stages[static_cast<std::size_t>(s)];
        EXPECT_TRUE(st.Completed);
        EXPECT_EQ(st.Found + Discards(st), st.TotalActual) << "stage " << s;
    }
    const TStageStats& pairs = r->result.Stages[4];
    EXPECT_GT(pairs.Found, 0);
    EXPECT_EQ(pairs.Found + Discards(pairs), pairs.TotalActual);
    for (int32_t i = 0; i < r->pairs.Count(); ++i) {
        const auto& rec = *r->pairs.Items(i);
        EXPECT_GT(rec.ProductLength, 100);
        EXPECT_LT(rec.ProductLength, 400);
        EXPECT_EQ(rec.PairNumber, i);
    }

    p.CBSearchTaqMans = true;
    p.TProbeLowestTm = 2;
    p.TProbeHighestTm = 12;
    r = Search(p);
    const TStageStats& probes = r->result.Stages[2];
    EXPECT_GT(probes.Found, 0);
    EXPECT_EQ(probes.Found + Discards(probes), probes.TotalActual);
}

TEST(SearchStages, ProductLimitsAreStrict)
{
    std::mt19937 rng(8);
    TSearchParams p = MakeParams(RandomDna(rng, 1500));
    p.PCRLowestLength = 100;
    p.PCRHighestLength = 1200;
    auto wide = Search(p);
    ASSERT_GT(wide->pairs.Count(), 0);
    const int32_t product = wide->pairs.Items(0)->ProductLength;
    auto contains = [&](const SearchRun& run) {
        for (int32_t i = 0; i < run.pairs.Count(); ++i)
            if (run.pairs.Items(i)->UpperPos == wide->pairs.Items(0)->UpperPos &&
                run.pairs.Items(i)->LowerPos == wide->pairs.Items(0)->LowerPos &&
                run.pairs.Items(i)->LowerLength == wide->pairs.Items(0)->LowerLength)
                return true;
        return false;
    };
    for (auto [low, high, kept] : std::vector<std::tuple<int32_t, int32_t, bool>>{
             {product - 1, product + 1, true}, {product, 1200, false}, {100, product, false}}) {
        TSearchParams q = p;
        q.PCRLowestLength = low;
        q.PCRHighestLength = high;
        q.PCRStart = 1;
        // Keep the windows of the wide search so the same candidates exist.
        q.RBBothPrimersChecked = false;
        const TSearchWindows w = wide->result.Windows;
        q.PCRUpperStart = w.UpperFrom;
        q.PCRUpperStop = w.UpperTo + q.PrimerLowestLength;
        q.PCRLowerStart = w.LowerFrom;
        q.PCRLowerStop = w.LowerTo + q.PrimerLowestLength;
        EXPECT_EQ(contains(*Search(q)), kept) << low << " " << high;
    }
}

TEST(SearchStages, CountLimitsStopRightAfterTheAcceptingCandidate)
{
    std::mt19937 rng(9);
    TSearchParams p = MakeParams(RandomDna(rng, 6000));
    p.CBMinPCRLengthChecked = false;
    p.CBMaxPCRLengthChecked = false;
    p.PrimerCountLimit = 100;
    p.PrimerPairCountLimit = 100;
    auto r = Search(p);
    const TStageStats& up = r->result.Stages[0];
    EXPECT_EQ(up.Found, 100);
    EXPECT_LT(up.TotalActual, 5 * 6000);
    // The last accepted candidate was the last one examined: every start
    // before it with all five lengths (18 .. 22), then its own lengths up to
    // its length.
    const TPrimerRecord& last = r->result.UpperList.back();
    EXPECT_EQ(up.TotalActual, int64_t{last.Pos - 1} * 5 + (last.Length - 18 + 1));
    EXPECT_EQ(up.Found + Discards(up), up.TotalActual);
    EXPECT_EQ(r->pairs.Count(), 100);
    auto has = [&](const std::string& l) {
        return std::count(r->sink.logLines.begin(), r->sink.logLines.end(), l);
    };
    EXPECT_EQ(has("B--|Maximum primer count exceeded!  100"), 2);
    EXPECT_EQ(has("B--|Maximum primer pair count exceeded!  100"), 1);
}

TEST(SearchStages, FixedPrimerOnAndOffTheSequence)
{
    std::mt19937 rng(12);
    TSearchParams p = MakeParams(RandomDna(rng, 1200));
    p.PCRLowestLength = 100;
    p.PCRHighestLength = 900;
    p.CBLowestAcceptedTaildGChecked = false;
    p.CBLowestAccepteddGChecked = false;
    p.PCRPrimersTmDifference = 100;
    p.CBGCDifferenceChecked = false;
    p.PCRPrimersLengthDifference = 100;
    const std::string lower = p.ComplText.substr(999, 20);
    p.Fixed = SelectFixedPrimer(TFixedPrimerSource{true, "ACGT", "TGCA", 5, 4, true, lower,
                                                   std::string(lower.rbegin(), lower.rend()), 1000, 20});
    ASSERT_EQ(p.Fixed.FixedKind, 2);  // both fixed: the lower one wins
    auto r = Search(p);
    const TStageStats& low = r->result.Stages[1];
    EXPECT_EQ(low.Found, 1);
    EXPECT_EQ(low.TotalActual, 1);
    EXPECT_EQ(low.TotalTheoretical, 1);
    EXPECT_EQ(r->result.Windows.LowerFrom, 1);
    EXPECT_EQ(r->result.Windows.LowerTo, 1);
    ASSERT_GT(r->pairs.Count(), 0);
    for (int32_t i = 0; i < r->pairs.Count(); ++i) {
        const auto& rec = *r->pairs.Items(i);
        EXPECT_TRUE(rec.LowerFixed);
        EXPECT_FALSE(rec.UpperFixed);
        EXPECT_EQ(rec.LowerPos, 1000);
        EXPECT_EQ(rec.ProductLength, 1020 - rec.UpperPos);
    }

    // Off the sequence: product filters off, one region, products -1, no
    // overlap test.
    p.Fixed = TFixedPrimerRecord{true, "ACGTTGCAGGCTAGCTAGGA", "AGGATCGATCGGACGTTGCA", -1, 20, 1};
    p.RBBothPrimersChecked = false;
    r = Search(p);
    EXPECT_EQ(r->result.Stages[4].Rej[RejShort], 0);
    EXPECT_EQ(r->result.Stages[4].Rej[RejLong], 0);
    ASSERT_GT(r->pairs.Count(), 0);
    EXPECT_EQ(r->pairs.Count(), static_cast<int32_t>(std::min<std::size_t>(r->result.LowerList.size(), 1000)));
    for (int32_t i = 0; i < r->pairs.Count(); ++i) {
        EXPECT_EQ(r->pairs.Items(i)->ProductLength, -1);
        EXPECT_EQ(r->pairs.Items(i)->UpperPos, -1);
        EXPECT_TRUE(r->pairs.Items(i)->UpperFixed);
    }
    EXPECT_EQ(r->result.Windows.LowerFrom, 1);  // one region, no minimum product
}

TEST(SearchStages, FixedFlagWithoutPrimerTextIsNoFixedPrimer)
{
    std::mt19937 rng(13);
    TSearchParams p = MakeParams(RandomDna(rng, 800));
    p.PCRLowestLength = 100;
    p.PCRHighestLength = 700;
    TSearchParams none = p;
    p.Fixed = TFixedPrimerRecord{true, "", "", -1, 0, 1};
    auto fixedRun = Search(p);
    auto plain = Search(none);
    EXPECT_EQ(fixedRun->result.Stages, plain->result.Stages);
    EXPECT_EQ(fixedRun->pairs.Count(), plain->pairs.Count());
    for (const auto& c : fixedRun->result.UpperList)
        EXPECT_FALSE(c.Sequence.empty());
    EXPECT_EQ(fixedRun->sink.logLines, plain->sink.logLines);
}

TEST(SearchStages, TailLengthsLongerThanTheCandidateUseItsLength)
{
    std::mt19937 rng(14);
    TSearchParams p = Plain(RandomDna(rng, 600), 20);
    p.CB3tailGCChecked = true;
    p.PrimerTailLength = 100;
    p.PrimerLowestTailGC = 40;
    p.PrimerHigestTailGC = 60;
    p.PrimerLowestGC = 40;
    p.PrimerHighestGC = 60;
    auto r = Search(p);
    // The tail is the whole primer, so the tail test decides and the GC test
    // never fires.
    EXPECT_GT(r->result.Stages[0].Found, 0);
    EXPECT_GT(r->result.Stages[0].Rej[RejTailGC], 0);
    EXPECT_EQ(r->result.Stages[0].Rej[RejGC], 0);

    TSearchParams u = Plain(RandomDna(rng, 600), 20);
    u.SeqText.replace(400, 20, u.SeqText.substr(100, 20));
    u.ComplText = ComplementText(u.SeqText);
    u.CBUniqTail = true;
    u.UniqTailLength = 100;
    std::atomic<bool> term{false};
    RecordingSink a, b;
    TPrimerPairList pa, pb;
    TSearchRunOptions opt;
    opt.KeepCandidates = true;
    const TSearchResult fast = RunPrimerWizard(u, term, a, pa, opt);
    const TSearchResult ref = RunReferenceSearch(u, term, b, pb);
    EXPECT_GT(fast.Stages[0].Rej[RejTailUniq], 0);
    EXPECT_EQ(fast.Stages, ref.Stages);
}

TEST(SearchStages, ProbesNearTheEndAndEmptySequencesStayInRange)
{
    std::mt19937 rng(15);
    TSearchParams p = MakeParams(RandomDna(rng, 120));
    p.CBSearchTaqMans = true;
    p.CBMinPCRLengthChecked = false;
    p.PrimerLowestLength = 10;
    p.PrimerHighestLength = 10;
    p.TProbeLowestLength = 10;
    p.TProbeHighestLength = 60;  // probes run past the end
    p.TProbeLowestTm = -40;      // let short (but not empty) probes through
    p.TProbeHighestTm = 60;
    p.TProbeLowestGC = 0;
    p.TProbeHighestGC = 100;
    p.TProbeShouldNotBeginG = true;
    p.PCRStop = 400;             // windows far past the sequence
    auto r = Search(p);
    const TSearchResult& res = r->result;
    EXPECT_GT(res.Stages[2].TotalActual, 0);
    EXPECT_GT(res.ProbeList.size(), 0u);
    for (const auto& pr : res.ProbeList) {
        EXPECT_GT(pr.Length, 0);
        EXPECT_LE(pr.Pos + pr.Length - 1, 120);
        EXPECT_EQ(static_cast<int32_t>(pr.Sequence.size()), pr.Length);
    }
    std::atomic<bool> term{false};
    RecordingSink rs;
    TPrimerPairList rp;
    const TSearchResult ref = RunReferenceSearch(p, term, rs, rp);
    EXPECT_EQ(res.Stages, ref.Stages);

    TSearchParams empty = MakeParams("");
    empty.CBSearchTaqMans = true;
    empty.CBUniqPrimer = true;
    empty.PCRStop = 100;
    r = Search(empty);
    EXPECT_EQ(r->result.CandidatesExamined, 0);
    EXPECT_EQ(r->pairs.Count(), 0);
}

TEST(SearchStages, TaqManPairsNeedAPlaceableProbe)
{
    std::mt19937 rng(16);
    TSearchParams p = MakeParams(RandomDna(rng, 1500));
    p.PCRLowestLength = 80;
    p.PCRHighestLength = 300;
    p.CBSearchTaqMans = true;
    p.TProbeLowestTm = 2;
    p.TProbeHighestTm = 12;
    p.TProbeMaxPrimerProbeGap = 50;
    p.PrimerPairCountLimit = 10000;
    auto r = Search(p);
    ASSERT_GT(r->pairs.Count(), 1);
    for (int32_t i = 0; i < r->pairs.Count(); ++i) {
        const auto& rec = *r->pairs.Items(i);
        ASSERT_TRUE(rec.HasTaqMan());
        EXPECT_LT(rec.UpperPos + rec.UpperLength, rec.TaqManPos);
        EXPECT_LT(rec.TaqManPos + rec.TaqManLength, rec.LowerPos);
        EXPECT_LE(rec.TaqManPos - (rec.UpperPos + rec.UpperLength), 50);
        EXPECT_LE(rec.LowerPos - (rec.TaqManPos + rec.TaqManLength), 50);
    }
    // Beacons alone: every combination is examined, nothing is added.
    p.CBSearchTaqMans = false;
    p.CBSearchBeacons = true;
    r = Search(p);
    EXPECT_EQ(r->pairs.Count(), 0);
    EXPECT_GT(r->result.Stages[4].TotalActual, 0);
    EXPECT_EQ(r->result.Stages[4].Found, 0);
    EXPECT_TRUE(r->result.Stages[4].Completed);
}

// A probe is screened against each primer as the two anneal: the probe
// 5'->3' facing the primer 3'->5'. An antisense probe is stored as its
// stretch of the complement text, 3'->5', and must be read reversed.
TEST(SearchStages, ProbeDimersWithThePrimersAreReadAntiparallelOnBothStrands)
{
    auto reversed = [](std::string s) { return std::string(s.rbegin(), s.rend()); };
    std::mt19937 rng(159);
    const std::string base = RandomDna(rng, 110);
    // Upper primer 1..20, probe site 25..48, lower primer site 55..74.
    const std::string upper = base.substr(0, 20);
    const std::string lowerSite = base.substr(54, 20);
    const std::string x = upper.substr(3, 14);      // a stretch of the upper primer
    const std::string z = lowerSite.substr(3, 14);  // a stretch of the lower site, sense
    struct Case {
        const char* planted;
        std::string stretch;  // written into the probe site on the sense strand
        bool antisenseListed, senseListed;
    };
    const Case cases[] = {
        // The antisense probe (the site's reverse complement) holds the
        // reverse complement of the upper primer's stretch: a dimer.
        {"upper stretch", x, false, true},
        // Only the parallel reading pairs with the upper primer.
        {"upper stretch reversed", reversed(x), true, true},
        // The sense probe holds the reverse complement: a dimer.
        {"upper stretch reverse complement", reversed(ComplementText(x)), true, false},
        // The antisense probe holds the lower site's stretch, which the lower
        // primer holds reverse complemented: a dimer.
        {"lower stretch reverse complement", reversed(ComplementText(z)), false, true},
        // Only the parallel reading pairs with the lower primer.
        {"lower stretch complement", ComplementText(z), true, true},
        // The sense probe holds the reverse complement of the lower primer.
        {"lower stretch", z, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.planted);
        std::string seq = base;
        seq.replace(29, c.stretch.size(), c.stretch);
        TSearchParams p = Plain(seq, 20);
        p.RBBothPrimersChecked = false;
        p.PCRUpperStart = 1;
        p.PCRUpperStop = 70;   // probes start up to 31
        p.PCRLowerStart = 50;
        p.PCRLowerStop = 110;
        p.CBMaxPCRLengthChecked = false;
        p.PCRPrimersTmDifference = 100;
        p.CBGCDifferenceChecked = false;
        p.CBLowestAccepteddGChecked = true;
        p.PrimerLowestAnnealingdG = -10;
        p.PrimerPairCountLimit = 1000000;
        p.CBSearchTaqMans = true;
        p.TProbeLowestLength = p.TProbeHighestLength = 24;
        p.TProbeLowestTm = p.TProbeHighestTm = 30;
        p.TProbeLowestGC = 0;
        p.TProbeHighestGC = 100;
        p.TProbeHighestRepeat = 100;
        p.TProbeShouldNotBeginG = false;
        p.TProbeMaxPrimerProbeGap = 100;
        auto r = Search(p);
        // Both probes on the site are found; the primers pair.
        int32_t probesAtSite = 0;
        for (const auto& pr : r->result.ProbeList)
            probesAtSite += pr.Pos == 25;
        ASSERT_EQ(probesAtSite, 2);
        bool pairListed = false, listed[2] = {false, false};
        for (int32_t i = 0; i < r->pairs.Count(); ++i) {
            const auto& rec = *r->pairs.Items(i);
            if (rec.UpperPos != 1 || rec.LowerPos != 55)
                continue;
            pairListed = true;
            if (rec.TaqManPos == 25)
                listed[rec.TaqManStrand > 0] = true;
        }
        ASSERT_TRUE(pairListed);
        EXPECT_EQ(listed[0], c.antisenseListed);
        EXPECT_EQ(listed[1], c.senseListed);

        std::atomic<bool> term{false};
        RecordingSink rs;
        TPrimerPairList rp;
        EXPECT_EQ(RunReferenceSearch(p, term, rs, rp).Stages, r->result.Stages);
    }
}

// A qPCR design on a 3.2 kb template with the default limits: every listed
// probe, rebuilt from its place and strand and read as it is ordered, stays
// above the annealing limit with both primers, and probes on both strands
// are listed.
TEST(SearchStages, AQPCRSearchListsNoProbeThatAnnealsToItsPrimers)
{
    auto reversed = [](std::string s) { return std::string(s.rbegin(), s.rend()); };
    std::mt19937 rng(2024);
    TSearchParams p = MakeParams(RandomDna(rng, 3200));
    p.PCRStart = 1;
    p.PCRStop = 3200;
    p.PrimerLowestTm = 58;
    p.PrimerHighestTm = 62;
    p.PCRLowestLength = 70;
    p.PCRHighestLength = 200;
    p.CBSearchTaqMans = true;
    p.TProbeLowestLength = 20;
    p.TProbeHighestLength = 30;
    p.TProbeLowestTm = 6;
    p.TProbeHighestTm = 10;
    p.PrimerPairCountLimit = 1000000;  // every combination, not the first primers' only
    auto r = Search(p);
    ASSERT_GT(r->pairs.Count(), 0);
    const std::string& seq = p.SeqText;
    int32_t strands[2] = {0, 0}, breaking = 0;
    std::string first;
    for (int32_t i = 0; i < r->pairs.Count(); ++i) {
        const auto& rec = *r->pairs.Items(i);
        ASSERT_TRUE(rec.HasTaqMan());
        const std::string site = seq.substr(static_cast<std::size_t>(rec.TaqManPos - 1),
                                            static_cast<std::size_t>(rec.TaqManLength));
        const std::string probe = rec.TaqManStrand < 0 ? reversed(ComplementText(site)) : site;
        const std::string upper = seq.substr(static_cast<std::size_t>(rec.UpperPos - 1),
                                             static_cast<std::size_t>(rec.UpperLength));
        const std::string lower = reversed(ComplementText(seq.substr(static_cast<std::size_t>(rec.LowerPos - 1),
                                                                     static_cast<std::size_t>(rec.LowerLength))));
        // Each primer 5'->3' is handed to the screen reversed.
        for (const std::string& primer : {upper, lower}) {
            const float dG = CalcMinDimerDG(probe, reversed(primer), p.Temperature, -100);
            if (dG < p.PrimerLowestAnnealingdG && breaking++ == 0)
                first = "record " + std::to_string(i) + ": probe " + probe + " with primer " + primer + " at " +
                        std::to_string(dG);
        }
        ++strands[rec.TaqManStrand > 0];
    }
    EXPECT_EQ(breaking, 0) << "first: " << first;
    EXPECT_GT(strands[0], 0);
    EXPECT_GT(strands[1], 0);
}

// Cancels when the given stage reports its n-th step.
struct CancellingSink : RecordingSink {
    std::atomic<bool>* flag = nullptr;
    TSearchStage stage;
    int after = 1;
    TPrimerPairList* pairs = nullptr;
    int32_t pairsAtCancel = -1;
    void ProgressShowFound(const TSearchProgress& p, std::string_view line) override
    {
        RecordingSink::ProgressShowFound(p, line);
        if (p.Stage == stage && --after == 0) {
            flag->store(true);
            pairsAtCancel = pairs->Count();
        }
    }
};

TEST(SearchStages, CancelStopsTheStageWithoutClosingLines)
{
    std::mt19937 rng(17);
    TSearchParams p = MakeParams(RandomDna(rng, 3000));
    p.CBMinPCRLengthChecked = false;
    p.CBMaxPCRLengthChecked = false;
    p.PrimerPairCountLimit = 10000;
    for (TSearchStage stage : {TSearchStage::UpperPrimers, TSearchStage::LowerPrimers, TSearchStage::PrimerPairs}) {
        std::atomic<bool> term{false};
        CancellingSink sink;
        TPrimerPairList pairs;
        sink.flag = &term;
        sink.stage = stage;
        sink.after = 3;
        sink.pairs = &pairs;
        TSearchRunOptions opt;
        opt.ProgressIntervalMs = 0;
        const TSearchResult r = RunPrimerWizard(p, term, sink, pairs, opt);
        EXPECT_TRUE(r.Cancelled);
        const int s = stage == TSearchStage::UpperPrimers ? 0 : stage == TSearchStage::LowerPrimers ? 1 : 4;
        // The cancelled stage and every later one are not completed.
        for (int later = s; later < 5; ++later)
            EXPECT_FALSE(r.Stages[static_cast<std::size_t>(later)].Completed) << "stage " << later;
        // The last progress call is the step that cancelled; no final line.
        ASSERT_FALSE(sink.calls.empty());
        EXPECT_EQ(sink.calls.back().rfind("show|", 0), 0u);
        EXPECT_EQ(pairs.Count(), sink.pairsAtCancel);
        if (stage == TSearchStage::PrimerPairs) {
            EXPECT_GT(pairs.Count(), 0);
        }
        // The log ends with the last completed stage's closing line.
        if (stage == TSearchStage::UpperPrimers)
            EXPECT_TRUE(sink.logLines.empty());
        else
            EXPECT_EQ(sink.logLines.empty() ? "" : sink.logLines.back(), "B--|");
    }
}

TEST(SearchStages, CancelStopsAStageScannedOnSeveralThreads)
{
    // Long enough for several stretches; the cancel comes in the second one.
    std::mt19937 rng(23);
    TSearchParams p = MakeParams(RandomDna(rng, 20000));
    p.PrimerCountLimit = 10000;
    for (TSearchStage stage : {TSearchStage::UpperPrimers, TSearchStage::LowerPrimers}) {
        std::atomic<bool> term{false};
        CancellingSink sink;
        TPrimerPairList pairs;
        sink.flag = &term;
        sink.stage = stage;
        sink.after = 450;
        sink.pairs = &pairs;
        TSearchRunOptions opt;
        opt.ProgressIntervalMs = 0;
        opt.Threads = 3;
        const TSearchResult r = RunPrimerWizard(p, term, sink, pairs, opt);
        EXPECT_TRUE(r.Cancelled);
        const int s = stage == TSearchStage::UpperPrimers ? 0 : 1;
        for (int later = s; later < 5; ++later)
            EXPECT_FALSE(r.Stages[static_cast<std::size_t>(later)].Completed) << "stage " << later;
        // The step that cancelled is the last call; nothing was appended.
        ASSERT_FALSE(sink.calls.empty());
        EXPECT_EQ(sink.calls.back().rfind("show|", 0), 0u);
        EXPECT_EQ(pairs.Count(), 0);
    }
}

TEST(SearchStages, ProgressIsPublishedAtABoundedRate)
{
    std::mt19937 rng(18);
    TSearchParams p = MakeParams(RandomDna(rng, 2000));
    std::atomic<bool> term{false};
    RecordingSink sink;
    TPrimerPairList pairs;
    TSearchProgressState state;
    TSearchRunOptions opt;
    opt.ProgressIntervalMs = 3600 * 1000;
    opt.Progress = &state;
    const TSearchResult r = RunPrimerWizard(p, term, sink, pairs, opt);
    for (const auto& c : sink.calls)
        EXPECT_NE(c.rfind("show|", 0), 0u) << c;
    EXPECT_EQ(state.Stage.load(), static_cast<int32_t>(TSearchStage::PrimerPairs));
    EXPECT_EQ(state.Found.load(), r.Stages[4].Found);
    EXPECT_EQ(state.Maximum.load(), 10 * r.Stages[0].Found);
}

TEST(SearchStages, SnapshotConversions)
{
    EXPECT_EQ(TSearchParams::SpinToInt(55.9L), 55);
    EXPECT_EQ(TSearchParams::SpinToInt(-4.5L), -4);
    EXPECT_THROW(TSearchParams::SpinToInt(3e9L), std::range_error);
    EXPECT_EQ(TSearchParams::SpinToSingle(0.1L), 0.1f);
    const TFixedPrimerRecord none = SelectFixedPrimer(TFixedPrimerSource{});
    EXPECT_FALSE(none.HasFixed);
    EXPECT_EQ(none.FixedPos, -1);
    EXPECT_EQ(none.FixedKind, 0);
    const TFixedPrimerRecord up = SelectFixedPrimer(TFixedPrimerSource{true, "ACGT", "TGCA", 7, 4, false, "", "", -1, 0});
    EXPECT_EQ(up.FixedKind, 1);
    EXPECT_EQ(up.FixedSeq, "ACGT");
    EXPECT_EQ(up.FixedOther, "TGCA");
    EXPECT_EQ(up.FixedPos, 7);

    TSearchParams p;
    p.TmMethod = 7;
    EXPECT_EQ(SearchCalcTm("ACGTACGTAC", p), -1.0f);
    p.TmMethod = 0;
    EXPECT_EQ(SearchCalcTm("", p), -1.0f);
    EXPECT_EQ(SearchCalcTm("ACGTACGTAC", p), 30.0f);
}

} // namespace
