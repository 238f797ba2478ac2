/*
 * Searches a sequence for PCR primers and TaqMan probes by plain enumeration. It tries every start
 * position and length for upper primers, lower primers and probes, runs each candidate through a
 * fixed order of tests, and counts each rejection under its reason. It then pairs every upper
 * primer with every lower one, and with each probe that fits between them when probes are
 * searched, appending accepted pairs to the caller's list. Execute sets the search windows and
 * runs the four stages in order; the stages share the windows, the candidate lists and one stats
 * record st, which each stage resets and then stores in res.Stages. The terminate flag is checked
 * inside the loops, and a stage that returns on it stores no stats.
 */
#include "ReferenceSearch.h"

#include "thermo/molpri32.h"

#include <algorithm>
#include <cmath>

using namespace zv::search;

namespace {

// Copy(S, index, count) on 1-based positions, cut at the end of S.
std::string Copy(const std::string& s, int64_t index, int64_t count)
{
    // Empty for an index below 1 or past the end, or for a count of 0 or less; substr cuts the
    // count at the end, so Copy("ACGT", 3, 5) gives "GT".
    if (index < 1 || count <= 0 || index > static_cast<int64_t>(s.size()))
        return {};
    return s.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
}

std::string Reversed(const std::string& s)
{
    return std::string(s.rbegin(), s.rend());
}

std::string LastChars(const std::string& s, int64_t k)
{
    // k is clamped to 0..size: a negative k gives "" and a k beyond the size gives all of s.
    k = std::clamp<int64_t>(k, 0, static_cast<int64_t>(s.size()));
    return s.substr(s.size() - static_cast<std::size_t>(k));
}

// Whether x occurs as a whole inside s[a .. b].
bool OccursIn(const std::string& s, const std::string& x, int64_t a, int64_t b)
{
    // 1-based inclusive bounds, clamped to the string; an empty x or an empty range gives false.
    // OccursIn("ACGTAC", "AC", 2, 6) searches "CGTAC" and finds "AC" at its end.
    a = std::max<int64_t>(a, 1);
    b = std::min<int64_t>(b, static_cast<int64_t>(s.size()));
    if (x.empty() || b < a)
        return false;
    return s.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a + 1)).find(x) != std::string::npos;
}

bool HasRepeat(const std::string& p, int32_t n)
{
    // A run length of 0 or less turns the test off; only upper-case bases are looked for.
    // HasRepeat("AAAT", 3) is true through "AAA".
    if (n <= 0)
        return false;
    for (char c : {'A', 'T', 'C', 'G'})
        if (p.find(std::string(static_cast<std::size_t>(n), c)) != std::string::npos)
            return true;
    return false;
}

bool OnlyBases(const std::string& p)
{
    // Both cases pass; any other character, such as N, rejects a primer candidate before it is
    // counted in TotalActual.
    return std::all_of(p.begin(), p.end(), [](char c) { return std::string_view("ACGTacgt").find(c) != std::string_view::npos; });
}

// Holds one search run. Execute is meant to be called once, because the candidate lists only ever
// grow.
class Reference {
public:
    // log is built from p and sink, so both must be declared before log, as they are.
    Reference(const TSearchParams& params, const std::atomic<bool>& terminated, TSearchSink& out,
              TPrimerPairList& pairList)
        : p(EffectiveSearchParams(params)), term(terminated), sink(out), pairs(pairList), log(p, sink)
    {
    }

    TSearchResult Execute()
    {
        ProgressMax = 2;
        ProgressText = ProcessingLine(p.FileName);
        stage = TSearchStage::Setup;
        ProgressAddLine();
        // Regions.
        const int64_t L = p.PrimerLowestLength;
        // Separate ranges: each window's last start is its stop minus the shortest primer length,
        // for example stop 500 with shortest length 18 gives 482.
        if (!p.RBBothPrimersChecked) {
            UpperFrom = p.PCRUpperStart;
            UpperTo = p.PCRUpperStop - L;
            LowerFrom = p.PCRLowerStart;
            LowerTo = p.PCRLowerStop - L;
        } else {
            // One range for both primers: a minimum product length ends the upper starts that much
            // earlier and begins the lower starts that much later. PCRStart 1, PCRStop 1000,
            // minimum 100 and shortest length 18 give upper 1..882 and lower 101..982.
            UpperFrom = p.PCRStart;
            UpperTo = p.CBMinPCRLengthChecked ? p.PCRStop - p.PCRLowestLength - L : p.PCRStop - L;
            LowerFrom = p.CBMinPCRLengthChecked ? p.PCRStart + p.PCRLowestLength : p.PCRStart;
            LowerTo = p.PCRStop - L;
        }
        // The order matters: a fixed primer rewrites its window to 1..1 before the probe stage
        // reads the upper window, and pairing needs all three lists.
        SearchUpperPrimers();
        SearchLowerPrimers();
        SearchTaqManProbes();
        SearchPrimerPairs();
        // Taken after all stages, so the windows include any change a fixed primer made.
        res.Windows = TSearchWindows{static_cast<int32_t>(UpperFrom), static_cast<int32_t>(UpperTo),
                                     static_cast<int32_t>(LowerFrom), static_cast<int32_t>(LowerTo)};
        res.Cancelled = term.load();
        // Sums TotalActual over all stage slots; a slot is written only when its stage finishes.
        for (const auto& s : res.Stages)
            res.CandidatesExamined += s.TotalActual;
        res.UpperList = UpperList;
        res.LowerList = LowerList;
        res.ProbeList = ProbeList;
        return res;
    }

private:
    bool Terminated() const { return term.load(); }

    void ProgressAddLine()
    {
        steps = 0;
        sink.ProgressAddLine(Progress(), ProgressText);
    }
    TSearchProgress Progress() const
    {
        // The position is 1 + 10 * steps, clamped to 0..ProgressMax: after 3 ShowFound calls with
        // ProgressMax 200 it is 31.
        return TSearchProgress{stage, static_cast<int32_t>(ProgressMax),
                               static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(1 + 10 * steps, ProgressMax))),
                               st.Found};
    }
    void ProgressShowFound()
    {
        ++steps;
        sink.ProgressShowFound(Progress(), "     " + std::to_string(st.Found) + " found!");
    }
    void ProgressShowFoundFinal()
    {
        sink.ProgressShowFoundFinal(Progress(), "     " + std::to_string(st.Found) + " found!\r\n");
    }

    float CalcTm(const std::string& s) const { return SearchCalcTm(s, p); }

    void SearchUpperPrimers() { SearchPrimers(true); }
    void SearchLowerPrimers() { SearchPrimers(false); }

    void SearchPrimers(bool upper)
    {
        if (Terminated())
            return;
        // The one stats record is shared by all stages; this reset makes it describe the current
        // stage only.
        st = TStageStats{};
        stage = upper ? TSearchStage::UpperPrimers : TSearchStage::LowerPrimers;
        // References, so the fixed-primer branch writes into the window members that later stages
        // read.
        int64_t& From = upper ? UpperFrom : LowerFrom;
        int64_t& To = upper ? UpperTo : LowerTo;
        auto& list = upper ? UpperList : LowerList;
        // Upper primers come from the sequence and are checked for uniqueness against the
        // complement; lower primers the other way round.
        const std::string& own = upper ? p.SeqText : p.ComplText;
        const std::string& other = upper ? p.ComplText : p.SeqText;

        // FixedKind 1 fixes the upper primer and 2 the lower; the fixed one replaces the scan with
        // one record and sets the window to 1..1.
        if (p.Fixed.HasFixed && p.Fixed.FixedKind == (upper ? 1 : 2)) {
            From = To = 1;
            st.Found = 1;
            ProgressMax = 1;
            st.TotalTheoretical = 1;
            st.TotalActual = 1;
            ProgressText = upper ? "=> Defining Fixed Upper primer...\r\n" : "=> Defining Fixed Lower primer...\r\n";
            ProgressAddLine();
            TPrimerRecord r;
            r.Fixed = true;
            r.Sequence = p.Fixed.FixedSeq;
            r.Reverse = p.Fixed.FixedOther;
            r.Pos = p.Fixed.FixedPos;
            r.Length = p.Fixed.FixedLen;
            r.Extra = 0;
            // The lower primer's Tm comes from FixedOther, just as the scan takes a lower primer's
            // Tm from its reversed text.
            r.Tm = CalcTm(upper ? p.Fixed.FixedSeq : p.Fixed.FixedOther);
            r.GC = static_cast<float>(static_cast<long double>(CountGC(p.Fixed.FixedSeq)) /
                                      static_cast<int64_t>(p.Fixed.FixedSeq.size()) * 100);
            list.push_back(r);
            ProgressShowFound();
        } else {
            // The number of start positions in the window, and 0 when To is below From.
            ProgressMax = std::max<int64_t>(0, To - From + 1);
            ProgressText = upper ? "=> Searching for Upper primers...\r\n" : "=> Searching for Lower primers...\r\n";
            ProgressAddLine();
            // Lengths times starts: lengths 18..22 over 100 starts give 500.
            st.TotalTheoretical = (int64_t{p.PrimerHighestLength} - p.PrimerLowestLength + 1) * ProgressMax;
            bool done = false;
            for (int64_t pos = From; pos <= To && !done; ++pos) {
                // A window computed from a short range can begin at 0 or below.
                if (pos < 1)
                    continue;  // no candidate starts before the first base
                if (pos % 10 == 0)
                    ProgressShowFound();
                for (int64_t len = std::max(1, p.PrimerLowestLength); len <= p.PrimerHighestLength; ++len) {
                    if (Terminated())
                        return;
                    // SeqText must extend past the candidate: with 100 bases, start 83 and length
                    // 18 (bases 83..100) is skipped.
                    if (static_cast<int64_t>(p.SeqText.size()) < pos + len)
                        continue;
                    // own must hold the whole candidate, bases pos..pos+len-1.
                    if (static_cast<int64_t>(own.size()) < pos + len - 1)
                        continue;
                    const std::string P = Copy(own, pos, len);
                    const std::string R = Reversed(P);
                    if (!OnlyBases(P))
                        continue;
                    // From here every rejection is counted under one reason, and the order of the
                    // tests decides which reason a candidate gets.
                    ++st.TotalActual;
                    // 1 repeats
                    if (HasRepeat(P, p.PrimerHighestRepeat)) {
                        ++st.Rej[RejRepeats];
                        continue;
                    }
                    // The 3' end: the last character of P for an upper primer and the first for a
                    // lower one.
                    const char end3 = upper ? P[P.size() - 1] : P[0];
                    if (p.PrimerShouldEndGC && (end3 == 'T' || end3 == 'A')) {
                        ++st.Rej[RejEndGC];
                        continue;
                    }
                    if (p.PrimerShouldEndAT && (end3 == 'G' || end3 == 'C')) {
                        ++st.Rej[RejEndAT];
                        continue;
                    }
                    // A lower primer's Tm is taken on R, the reversed text.
                    const float Tm = upper ? CalcTm(P) : CalcTm(R);
                    if (Tm < static_cast<float>(p.PrimerLowestTm) || Tm > static_cast<float>(p.PrimerHighestTm)) {
                        ++st.Rej[RejTm];
                        continue;
                    }
                    // The tail length is clamped to 0..len; the tail is the last tl characters of
                    // P for an upper primer and of R for a lower one.
                    const int64_t tl = std::min<int64_t>(std::max(p.PrimerTailLength, 0), len);
                    const std::string tail = LastChars(upper ? P : R, tl);
                    // A percentage in single precision, as the whole-primer GC:
                    // 3 of 5 is exactly 60, inside a bound of 60.
                    const float TailGC =
                        tl > 0 ? static_cast<float>(static_cast<long double>(CountGC(tail)) / tl * 100) : 0.0f;
                    if (p.CB3tailGCChecked && (TailGC < static_cast<float>(p.PrimerLowestTailGC) || TailGC > static_cast<float>(p.PrimerHigestTailGC))) {
                        ++st.Rej[RejTailGC];
                        continue;
                    }
                    // GC percent in single precision against float bounds: 9 of 20 gives 45.0.
                    const float GC = static_cast<float>(static_cast<long double>(CountGC(P)) / len * 100);
                    if (GC < static_cast<float>(p.PrimerLowestGC) || GC > static_cast<float>(p.PrimerHighestGC)) {
                        ++st.Rej[RejGC];
                        continue;
                    }
                    if (p.CBLowestAcceptedTaildGChecked) {
                        const std::string T = LastChars(upper ? P : R, p.PrimerTaildGLength);
                        const std::string& S = upper ? R : P;
                        // The primer's tail is paired against the whole text of the opposite
                        // direction; a minimum dG below the limit rejects it.
                        if (CalcMinDimerDG(T, S, p.Temperature, p.PrimerLowestAnnealingTaildG) <
                            p.PrimerLowestAnnealingTaildG) {
                            ++st.Rej[RejTailDG];
                            continue;
                        }
                    }
                    if (p.CBLowestAccepteddGChecked) {
                        const std::string& A = upper ? P : R;
                        const std::string& B = upper ? R : P;
                        if (CalcMinDimerDG(A, B, p.Temperature, p.PrimerLowestAnnealingdG) < p.PrimerLowestAnnealingdG) {
                            ++st.Rej[RejDG];
                            continue;
                        }
                    }
                    if (p.CBUniqPrimer) {
                        // An occurrence counts only when it lies wholly inside 1..pos-1 or inside
                        // pos+1..end, in either strand's text.
                        if (OccursIn(own, P, 1, pos - 1) || OccursIn(own, P, pos + 1, static_cast<int64_t>(own.size())) ||
                            OccursIn(other, R, 1, pos - 1) ||
                            OccursIn(other, R, pos + 1, static_cast<int64_t>(other.size()))) {
                            ++st.Rej[RejUniq];
                            continue;
                        }
                    }
                    if (p.CBUniqTail) {
                        // U is capped at the length; 0 or less skips the test.
                        const int64_t U = std::min<int64_t>(p.UniqTailLength, len);
                        if (U > 0) {
                            // Upper: the last U of P at T0 = pos + len - U;
                            // lower: P[1 .. U] at T0 = pos.
                            const int64_t T0 = upper ? pos + len - U : pos;
                            const std::string tailP = upper ? LastChars(P, U) : Copy(P, 1, U);
                            const std::string tailR = upper ? Copy(R, 1, U) : LastChars(R, U);
                            // The second range starts at T0 + 2, so a copy that starts at T0 + 1
                            // is not seen; one in the first range must end before T0.
                            if (OccursIn(own, tailP, 1, T0 - 1) ||
                                OccursIn(own, tailP, T0 + 2, static_cast<int64_t>(own.size())) ||
                                OccursIn(other, tailR, 1, T0 - 1) ||
                                OccursIn(other, tailR, T0 + 2, static_cast<int64_t>(other.size()))) {
                                ++st.Rej[RejTailUniq];
                                continue;
                            }
                        }
                    }
                    list.push_back(TPrimerRecord{false, P, R, static_cast<int32_t>(pos), static_cast<int32_t>(len), 0, Tm, GC});
                    ++st.Found;
                    // Reaching PrimerCountLimit stops both loops through done and the break.
                    if (st.Found >= p.PrimerCountLimit) {
                        done = true;
                        break;
                    }
                }
            }
        }
        // The final count and log line also follow a scan cut short by the limit, but never a
        // return on termination.
        ProgressShowFoundFinal();
        if (upper)
            log.LogUpperPrimerStats(st);
        else
            log.LogLowerPrimerStats(st);
        st.Completed = true;
        // Slots 0 and 1 hold the upper and lower stats; probes use slot 2 and pairs slot 4.
        res.Stages[upper ? 0 : 1] = st;
    }

    void SearchTaqManProbes()
    {
        if (Terminated())
            return;
        st = TStageStats{};
        stage = TSearchStage::TaqManProbes;
        // Probe progress spans the upper window's width, UpperTo - UpperFrom, one less than its
        // number of starts.
        ProgressMax = std::max<int64_t>(0, UpperTo - UpperFrom);
        ProgressText = "=> Searching for TaqMan probes...\r\n";
        ProgressAddLine();
        // Lengths times width times the two strands.
        st.TotalTheoretical = (int64_t{p.TProbeHighestLength} - p.TProbeLowestLength + 1) * ProgressMax * 2;
        // Without the probe search the stage still stores and logs empty stats.
        if (p.CBSearchTaqMans) {
            // Probe starts run from UpperFrom + L - 1 to UpperTo - L + 1, with L the shortest
            // primer length: window 1..482 with L 18 gives 18..465.
            for (int64_t r = UpperFrom + p.PrimerLowestLength - 1; r <= UpperTo - p.PrimerLowestLength + 1; ++r) {
                if (r < 1)
                    continue;
                if (r % 10 == 0)
                    ProgressShowFound();
                for (int64_t s = std::max(1, p.TProbeLowestLength); s <= p.TProbeHighestLength; ++s) {
                    if (Terminated())
                        return;
                    for (int strand : {-1, 1}) {
                        // An antisense probe comes from the complement and is tested reversed; the
                        // record keeps the text as read.
                        const std::string stored = strand < 0 ? Copy(p.ComplText, r, s) : Copy(p.SeqText, r, s);
                        const std::string Q = strand < 0 ? Reversed(stored) : stored;
                        ++st.TotalActual;
                        if (HasRepeat(Q, p.TProbeHighestRepeat)) {
                            ++st.Rej[RejRepeats];
                            continue;
                        }
                        // Unresolved letters reject without a reason count, after the repeat test
                        // has counted the candidate.
                        if (CountUnresolved(Q) > 0)
                            continue;
                        // Only the first letter of the tested text counts, which for an antisense
                        // probe is the last character read.
                        if (p.TProbeShouldNotBeginG && !Q.empty() && Q[0] == 'G') {
                            ++st.Rej[RejEndGC];
                            continue;
                        }
                        const float Tm = CalcTm(Q);
                        // The probe bounds are offsets on the primer bounds: primers 58..62 with
                        // offsets 8..10 allow 66..72.
                        if (Tm < static_cast<float>(p.PrimerLowestTm + p.TProbeLowestTm) ||
                            Tm > static_cast<float>(p.PrimerHighestTm + p.TProbeHighestTm)) {
                            ++st.Rej[RejTm];
                            continue;
                        }
                        const float GC = static_cast<float>(static_cast<long double>(CountGC(Q)) / s * 100);
                        if (GC < static_cast<float>(p.TProbeLowestGC) || GC > static_cast<float>(p.TProbeHighestGC)) {
                            ++st.Rej[RejGC];
                            continue;
                        }
                        if (p.CBLowestAccepteddGChecked &&
                            CalcMinDimerDG(Q, Reversed(Q), p.Temperature, p.PrimerLowestAnnealingdG) <
                                p.PrimerLowestAnnealingdG) {
                            ++st.Rej[RejDG];
                            continue;
                        }
                        TTaqManRecord rec;
                        rec.Sequence = stored;
                        rec.Length = static_cast<int32_t>(Q.size());
                        rec.Pos = static_cast<int32_t>(r);
                        rec.Strand = strand;
                        rec.Extra = 0;
                        rec.Tm = Tm;
                        rec.GC = Q.empty() ? 0.0f
                                           : static_cast<float>(static_cast<long double>(CountGC(Q)) / rec.Length * 100);
                        ProbeList.push_back(rec);
                        // r is at least 1 here, so every stored probe counts as found.
                        if (rec.Pos != 0)
                            ++st.Found;
                    }
                }
            }
        }
        ProgressShowFoundFinal();
        log.LogTaqManStats(st);
        st.Completed = true;
        res.Stages[2] = st;
    }

    void SearchPrimerPairs()
    {
        if (Terminated())
            return;
        st = TStageStats{};
        stage = TSearchStage::PrimerPairs;
        // The full product of the list sizes, set before the loops whatever limits or termination
        // later do.
        st.TotalActual = static_cast<int64_t>(UpperList.size()) * static_cast<int64_t>(LowerList.size());
        // Ten units per upper primer, since ShowFound runs once per upper primer (at its last
        // lower one) and moves the position by 10.
        ProgressMax = 10 * static_cast<int64_t>(UpperList.size());
        ProgressText = "=> Searching for primer pairs...\r\n";
        ProgressAddLine();
        // FixedPos -1 marks a fixed primer with no place in the sequence: it skips the product
        // test against the two primer lengths and gets product length -1.
        const bool offSeq = p.Fixed.HasFixed && p.Fixed.FixedPos == -1;
        bool done = false;
        for (const TPrimerRecord& U : UpperList) {
            if (done)
                break;
            for (std::size_t li = 0; li < LowerList.size(); ++li) {
                const TPrimerRecord& L = LowerList[li];
                if (li + 1 == LowerList.size())
                    ProgressShowFound();
                if (Terminated())
                    return;
                // From the upper start to the lower end: U.Pos 100, L.Pos 380 and L.Length 20 give
                // 300.
                const int64_t product = int64_t{L.Pos} + L.Length - U.Pos;
                // With a minimum, the product must be longer than it; without one, longer than the
                // two primers together.
                if (p.CBMinPCRLengthChecked && product <= p.PCRLowestLength) {
                    ++st.Rej[RejShort];
                    continue;
                }
                if (!p.CBMinPCRLengthChecked && !offSeq && product <= int64_t{U.Length} + L.Length) {
                    ++st.Rej[RejShort];
                    continue;
                }
                // A product equal to PCRHighestLength is rejected as well.
                if (p.CBMaxPCRLengthChecked && product >= p.PCRHighestLength) {
                    ++st.Rej[RejLong];
                    continue;
                }
                // Differences and sums of singles are compared exactly, not
                // rounded back to a single.
                if (std::fabs(static_cast<long double>(U.Tm) - L.Tm) > p.PCRPrimersTmDifference) {
                    ++st.Rej[RejTmDiff];
                    continue;
                }
                if (p.CBGCDifferenceChecked &&
                    std::fabs(static_cast<long double>(U.GC) - L.GC) > p.PCRPrimersGCDifference) {
                    ++st.Rej[RejGCDiff];
                    continue;
                }
                // A length difference equal to the limit passes.
                if (std::abs(U.Length - L.Length) > p.PCRPrimersLengthDifference) {
                    ++st.Rej[RejLenDiff];
                    continue;
                }
                if (p.CBLowestAcceptedTaildGChecked) {
                    const float lim = p.PrimerLowestAnnealingTaildG;
                    // The upper primer's tail against the lower sequence, then the lower reversed
                    // tail against the upper reverse; either failure counts one RejTailDG.
                    if (CalcMinDimerDG(LastChars(U.Sequence, p.PrimerTaildGLength), L.Sequence, p.Temperature, lim) < lim) {
                        ++st.Rej[RejTailDG];
                        continue;
                    }
                    if (CalcMinDimerDG(LastChars(L.Reverse, p.PrimerTaildGLength), U.Reverse, p.Temperature, lim) < lim) {
                        ++st.Rej[RejTailDG];
                        continue;
                    }
                }
                if (p.CBLowestAccepteddGChecked &&
                    CalcMinDimerDG(U.Sequence, L.Sequence, p.Temperature, p.PrimerLowestAnnealingdG) <
                        p.PrimerLowestAnnealingdG) {
                    ++st.Rej[RejDG];
                    continue;
                }
                // With probes, one record is added for each probe that passes, so a pair can
                // appear several times; with neither probes nor beacons it is added once without a
                // probe, and with beacons alone nothing is added here.
                if (p.CBSearchTaqMans) {
                    for (const TTaqManRecord& Pr : ProbeList) {
                        // The probe must lie strictly between the primers with at least one base
                        // on each side: an upper primer at 100, 20 long, needs a probe start of
                        // 121 or more.
                        if (!(U.Pos + U.Length < Pr.Pos && Pr.Pos + Pr.Length < L.Pos))
                            continue;
                        // Each offset plus the probe Tm must reach the primers: primers 60 and 62,
                        // probe 55 and offsets 5..8 give 60 and 63, so the probe passes.
                        if (p.TProbeLowestTm + static_cast<long double>(Pr.Tm) < std::min(U.Tm, L.Tm) ||
                            p.TProbeHighestTm + static_cast<long double>(Pr.Tm) < std::max(U.Tm, L.Tm)) {
                            ++st.Rej[RejProbeTm];
                            continue;
                        }
                        const int64_t gapUp = Pr.Pos - (int64_t{U.Pos} + U.Length);
                        const int64_t gapLo = L.Pos - (int64_t{Pr.Pos} + Pr.Length);
                        if (gapUp > p.TProbeMaxPrimerProbeGap || gapLo > p.TProbeMaxPrimerProbeGap) {
                            ++st.Rej[RejGap];
                            continue;
                        }
                        if (p.CBLowestAccepteddGChecked) {
                            const float lim = p.PrimerLowestAnnealingdG;
                            // The probe 5'->3': an antisense probe's stored text reversed.
                            const std::string probe = Pr.Strand < 0
                                                          ? std::string(Pr.Sequence.rbegin(), Pr.Sequence.rend())
                                                          : Pr.Sequence;
                            if (CalcMinDimerDG(probe, U.Reverse, p.Temperature, lim) < lim ||
                                CalcMinDimerDG(probe, L.Sequence, p.Temperature, lim) < lim) {
                                ++st.Rej[RejProbeDG];
                                continue;
                            }
                        }
                        // False only on termination, and returning then skips this stage's final
                        // stats.
                        if (!AddPrimerPair(U, L, &Pr))
                            return;
                    }
                }
                if (!p.CBSearchTaqMans && !p.CBSearchBeacons) {
                    if (!AddPrimerPair(U, L, nullptr))
                        return;
                }
                // Checked only after each lower primer, so the probes of one pair can take the
                // count past the limit.
                if (st.Found >= p.PrimerPairCountLimit) {
                    done = true;
                    break;
                }
            }
        }
        ProgressShowFoundFinal();
        log.LogPairSearch(st, res.Windows = TSearchWindows{static_cast<int32_t>(UpperFrom), static_cast<int32_t>(UpperTo),
                                                            static_cast<int32_t>(LowerFrom), static_cast<int32_t>(LowerTo)});
        st.Completed = true;
        res.Stages[4] = st;
    }

    bool AddPrimerPair(const TPrimerRecord& U, const TPrimerRecord& L, const TTaqManRecord* Pr)
    {
        if (Terminated())
            return false;
        auto rec = std::make_unique<TPrimerPairsRecord>();
        rec->UpperSeq = U.Sequence;
        rec->UpperRev = U.Reverse;
        rec->UpperPos = U.Pos;
        rec->UpperLength = U.Length;
        rec->UpperExtra = U.Extra;
        rec->UpperTm = U.Tm;
        rec->UpperGC = U.GC;
        rec->UpperFixed = U.Fixed;
        rec->LowerSeq = L.Sequence;
        rec->LowerRev = L.Reverse;
        rec->LowerPos = L.Pos;
        rec->LowerLength = L.Length;
        rec->LowerExtra = L.Extra;
        rec->LowerTm = L.Tm;
        rec->LowerGC = L.GC;
        rec->LowerFixed = L.Fixed;
        // The list's count before adding, so numbers continue from any pairs already in the
        // caller's list.
        rec->PairNumber = pairs.Count();
        rec->ProductLength = (p.Fixed.HasFixed && p.Fixed.FixedPos == -1) ? -1 : L.Pos + L.Length - U.Pos;
        // Float differences here, while the pair test compared them in long double.
        rec->TmDiff = std::fabs(U.Tm - L.Tm);
        rec->GCDiff = std::fabs(U.GC - L.GC);
        // Pr is non-null here, since only the probe path passes a probe.
        if (p.CBSearchTaqMans) {
            rec->TaqManSeq = Pr->Sequence;
            rec->TaqManLength = Pr->Length;
            rec->TaqManPos = Pr->Pos;
            rec->TaqManStrand = Pr->Strand;
            rec->TaqManExtra = Pr->Extra;
            rec->TaqManTm = Pr->Tm;
            rec->TaqManGC = Pr->GC;
        }
        pairs.Add(std::move(rec));
        ++st.Found;
        return true;
    }

    const TSearchParams p;
    const std::atomic<bool>& term;
    TSearchSink& sink;
    TPrimerPairList& pairs;
    TSearchLogWriter log;

    // 1-based start windows, set by Execute and rewritten by a fixed primer.
    int64_t UpperFrom = 0, UpperTo = 0, LowerFrom = 0, LowerTo = 0;
    int64_t ProgressMax = 0;
    std::string ProgressText;
    TSearchStage stage = TSearchStage::Setup;
    // ShowFound calls since the last progress line.
    int64_t steps = 0;
    TStageStats st;
    TSearchResult res;
    std::vector<TPrimerRecord> UpperList, LowerList;
    std::vector<TTaqManRecord> ProbeList;
};

} // namespace

// Appends the accepted pairs to pairs and returns the stage stats, windows and candidate lists.
TSearchResult RunReferenceSearch(const TSearchParams& params, const std::atomic<bool>& terminated, TSearchSink& sink,
                                 TPrimerPairList& pairs)
{
    Reference r(params, terminated, sink, pairs);
    return r.Execute();
}
