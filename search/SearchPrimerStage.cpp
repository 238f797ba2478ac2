#include "search/SearchEngine.h"

#include "thermo/molpri32.h"

#include <algorithm>

namespace zv::search {

void TSearchEngine::SearchPrimers(bool upper)
{
    if (Terminated())
        return;
    ResetCounters();
    TCandList& list = upper ? upper_ : lower_;
    const TSearchStage stage = upper ? TSearchStage::UpperPrimers : TSearchStage::LowerPrimers;
    int32_t& from = upper ? w_.UpperFrom : w_.LowerFrom;
    int32_t& to = upper ? w_.UpperTo : w_.LowerTo;

    if (p_.Fixed.HasFixed && p_.Fixed.FixedKind == (upper ? 1 : 2)) {
        from = to = 1;
        st_.Found = 1;
        st_.TotalTheoretical = 1;
        st_.TotalActual = 1;
        ProgressAddLine(stage, 1, upper ? "=> Defining Fixed Upper primer...\r\n"
                                        : "=> Defining Fixed Lower primer...\r\n");
        const std::string& fs = p_.Fixed.FixedSeq;
        const float tm = SearchCalcTm(upper ? std::string_view(fs) : std::string_view(p_.Fixed.FixedOther), p_);
        const float gc = static_cast<float>(static_cast<long double>(CountGC(fs)) / fs.size() * 100);
        list.Add(p_.Fixed.FixedPos, p_.Fixed.FixedLen, tm, gc, true, fs, p_.Fixed.FixedOther);
        ProgressShowFound();
    } else {
        const int64_t span = std::max<int64_t>(0, int64_t{to} - from + 1);
        ProgressAddLine(stage, span, upper ? "=> Searching for Upper primers...\r\n"
                                           : "=> Searching for Lower primers...\r\n");
        st_.TotalTheoretical = (int64_t{p_.PrimerHighestLength} - p_.PrimerLowestLength + 1) * max_;
        if (!ScanPrimers(upper, list, from, to))
            return;
    }
    ProgressShowFoundFinal();
    if (upper)
        log_.LogUpperPrimerStats(st_);
    else
        log_.LogLowerPrimerStats(st_);
    FinishStage(upper ? 0 : 1);
}

// The candidate loops of a primer stage; false when terminated.
bool TSearchEngine::ScanPrimers(bool upper, TCandList& list, int64_t from, int64_t to)
{
    const std::string_view text = upper ? Seq() : Compl();
    const int64_t seqLen = static_cast<int64_t>(Seq().size());
    const int64_t textLen = static_cast<int64_t>(text.size());
    const int32_t lo = std::max(1, p_.PrimerLowestLength);
    const int32_t hi = p_.PrimerHighestLength;
    const float dgLimit = p_.PrimerLowestAnnealingdG;
    const float tailDgLimit = p_.PrimerLowestAnnealingTaildG;
    TWindowFacts facts;
    std::string rev;
    rev.reserve(static_cast<std::size_t>(std::max(hi, 1)));

    for (int64_t pos = std::max<int64_t>(from, 1); pos <= to; ++pos) {
        if (pos % 10 == 0)
            ProgressShowFound();
        if (hi < lo) {
            if (Terminated())
                return false;
            continue;
        }
        const int64_t start = pos - 1;
        facts.Scan(text, start, hi, p_.PrimerHighestRepeat);
        for (int32_t len = lo; len <= hi; ++len) {
            if (Terminated())
                return false;
            // A candidate ends at or before the second-to-last base.
            if (seqLen < pos + len || textLen < pos + len - 1)
                break;
            if (!facts.AllBases(len))
                continue;
            ++st_.TotalActual;
            const std::string_view P = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(len));
            if (facts.HasRepeat(len)) {
                ++st_.Rej[RejRepeats];
                continue;
            }
            const char end3 = upper ? P[static_cast<std::size_t>(len) - 1] : P[0];
            if (p_.PrimerShouldEndGC && (end3 == 'T' || end3 == 'A')) {
                ++st_.Rej[RejEndGC];
                continue;
            }
            if (p_.PrimerShouldEndAT && (end3 == 'G' || end3 == 'C')) {
                ++st_.Rej[RejEndAT];
                continue;
            }
            bool haveRev = false;
            auto R = [&]() -> std::string_view {
                if (!haveRev) {
                    ReverseInto(P, rev);
                    haveRev = true;
                }
                return rev;
            };
            const float tm = SearchCalcTm(upper ? P : R(), p_);
            if (tm < p_.PrimerLowestTm || tm > p_.PrimerHighestTm) {
                ++st_.Rej[RejTm];
                continue;
            }
            // The 3'-tail: the last characters of P (upper) or of R (lower).
            const int32_t k = std::clamp(p_.PrimerTailLength, 0, len);
            const int32_t tailGCCount = upper ? facts.GC(len - k, len) : facts.GC(0, k);
            // A percentage in single precision, as the whole-primer GC, so
            // that a tail of exactly 60 % (3 of 5) meets a bound of 60.
            const float tailGC =
                k > 0 ? static_cast<float>(static_cast<long double>(tailGCCount) / k * 100) : 0.0f;
            if (p_.CB3tailGCChecked && (tailGC < p_.PrimerLowestTailGC || tailGC > p_.PrimerHigestTailGC)) {
                ++st_.Rej[RejTailGC];
                continue;
            }
            const float gc = static_cast<float>(static_cast<long double>(facts.GC(0, len)) / len * 100);
            if (gc < p_.PrimerLowestGC || gc > p_.PrimerHighestGC) {
                ++st_.Rej[RejGC];
                continue;
            }
            if (p_.CBLowestAcceptedTaildGChecked) {
                const std::string_view T = upper ? Tail(P, p_.PrimerTaildGLength) : Tail(R(), p_.PrimerTaildGLength);
                const std::string_view S = upper ? R() : P;
                if (CalcMinDimerDG(T, S, p_.Temperature, tailDgLimit) < tailDgLimit) {
                    ++st_.Rej[RejTailDG];
                    continue;
                }
            }
            if (p_.CBLowestAccepteddGChecked) {
                const float dg = upper ? CalcMinDimerDG(P, R(), p_.Temperature, dgLimit)
                                       : CalcMinDimerDG(R(), P, p_.Temperature, dgLimit);
                if (dg < dgLimit) {
                    ++st_.Rej[RejDG];
                    continue;
                }
            }
            if (p_.CBUniqPrimer) {
                EnsureIndexes();
                // P elsewhere on its own strand, or R on the other one;
                // the stretches are [1 .. pos-1] and [pos+1 .. end].
                const bool again = upper ? (OccursInSeq(P, pos - 1, pos + 1) || OccursInCompl(R(), pos - 1, pos + 1))
                                         : (OccursInCompl(P, pos - 1, pos + 1) || OccursInSeq(R(), pos - 1, pos + 1));
                if (again) {
                    ++st_.Rej[RejUniq];
                    continue;
                }
            }
            if (p_.CBUniqTail && TailPrimesElsewhere(upper, P, R(), pos, len)) {
                ++st_.Rej[RejTailUniq];
                continue;
            }
            list.Add(static_cast<int32_t>(pos), len, tm, gc, false, P, R());
            ++st_.Found;
            if (st_.Found >= p_.PrimerCountLimit)
                return true;
        }
    }
    return true;
}

} // namespace zv::search
