#include "search/SearchEngine.h"

#include "thermo/molpri32.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace zv::search {

using thermo::DimerBelow;

void TSearchEngine::SearchPrimerPairs()
{
    if (Terminated())
        return;
    ResetCounters();
    // The probe screen reads antisense probes from here (ProbeFivePrime).
    if (p_.CBSearchTaqMans && p_.CBLowestAccepteddGChecked)
        complReversed_.assign(Compl().rbegin(), Compl().rend());
    const std::size_t nU = upper_.items.size(), nL = lower_.items.size();
    st_.TotalActual = static_cast<int64_t>(nU) * static_cast<int64_t>(nL);
    ProgressAddLine(TSearchStage::PrimerPairs, 10 * static_cast<int64_t>(nU), "=> Searching for primer pairs...\r\n");
    if (!ScanPairs())
        return;
    ProgressShowFoundFinal();
    log_.LogPairSearch(st_, w_);
    FinishStage(4);
}

// The pair filters in the order they are counted: product length, Tm, GC
// and length differences, then the 3'-tail and the whole annealing of the
// two primers.
bool TSearchEngine::PairPasses(const TCand& U, const TCand& L)
{
    const int64_t product = int64_t{L.Pos} + L.Length - U.Pos;
    if (p_.CBMinPCRLengthChecked) {
        if (product <= p_.PCRLowestLength) {
            ++st_.Rej[RejShort];
            return false;
        }
    } else if (!fixedOffSequence_ && product <= int64_t{U.Length} + L.Length) {
        ++st_.Rej[RejShort];
        return false;
    }
    if (p_.CBMaxPCRLengthChecked && product >= p_.PCRHighestLength) {
        ++st_.Rej[RejLong];
        return false;
    }
    // Differences of singles are compared exactly (a double holds them),
    // not rounded back to a single.
    if (std::fabs(double{U.Tm} - double{L.Tm}) > p_.PCRPrimersTmDifference) {
        ++st_.Rej[RejTmDiff];
        return false;
    }
    if (p_.CBGCDifferenceChecked && std::fabs(double{U.GC} - double{L.GC}) > p_.PCRPrimersGCDifference) {
        ++st_.Rej[RejGCDiff];
        return false;
    }
    if (std::abs(int64_t{U.Length} - L.Length) > p_.PCRPrimersLengthDifference) {
        ++st_.Rej[RejLenDiff];
        return false;
    }
    const std::string_view uSeq = upper_.Seq(U), uRev = upper_.Rev(U);
    const std::string_view lSeq = lower_.Seq(L), lRev = lower_.Rev(L);
    if (p_.CBLowestAcceptedTaildGChecked) {
        const float lim = p_.PrimerLowestAnnealingTaildG;
        if (DimerBelow(Tail(uSeq, p_.PrimerTaildGLength), lSeq, p_.Temperature, lim) ||
            DimerBelow(Tail(lRev, p_.PrimerTaildGLength), uRev, p_.Temperature, lim)) {
            ++st_.Rej[RejTailDG];
            return false;
        }
    }
    if (p_.CBLowestAccepteddGChecked &&
        DimerBelow(uSeq, lSeq, p_.Temperature, p_.PrimerLowestAnnealingdG)) {
        ++st_.Rej[RejDG];
        return false;
    }
    return true;
}

// A probe fits between the primers when it starts after the upper primer
// ends and ends before the lower primer starts, its Tm lies in the window
// above the primers', both gaps stay within the limit and it anneals to
// neither primer.
bool TSearchEngine::AddForCombination(const TCand& U, const TCand& L, std::size_t firstProbe)
{
    if (p_.CBSearchTaqMans) {
        const float tmMin = std::min(U.Tm, L.Tm), tmMax = std::max(U.Tm, L.Tm);
        const int64_t upperEnd = int64_t{U.Pos} + U.Length;
        const float lim = p_.PrimerLowestAnnealingdG;
        // Probes lie in position order; only those that start after the
        // upper primer and before the lower primer can be placed.
        for (std::size_t i = firstProbe; i < probes_.size(); ++i) {
            const TProbe& pr = probes_[i];
            if (pr.Pos >= L.Pos)
                break;
            if (!(upperEnd < pr.Pos && int64_t{pr.Pos} + pr.Length < L.Pos))
                continue;
            // Offset plus probe Tm exactly, not rounded to a single.
            if (p_.TProbeLowestTm + double{pr.Tm} < tmMin || p_.TProbeHighestTm + double{pr.Tm} < tmMax) {
                ++st_.Rej[RejProbeTm];
                continue;
            }
            const int64_t gapUp = pr.Pos - upperEnd;
            const int64_t gapLo = int64_t{L.Pos} - (int64_t{pr.Pos} + pr.Length);
            if (gapUp > p_.TProbeMaxPrimerProbeGap || gapLo > p_.TProbeMaxPrimerProbeGap) {
                ++st_.Rej[RejGap];
                continue;
            }
            if (p_.CBLowestAccepteddGChecked) {
                // The screen reads the probe 5'->3' against each primer
                // 3'->5': the upper primer's reverse and the lower primer as
                // it lies on the sense strand.
                const std::string_view ps = ProbeFivePrime(pr);
                if (DimerBelow(ps, upper_.Rev(U), p_.Temperature, lim) ||
                    DimerBelow(ps, lower_.Seq(L), p_.Temperature, lim)) {
                    ++st_.Rej[RejProbeDG];
                    continue;
                }
            }
            if (!AddPrimerPair(U, L, &pr))
                return false;
        }
    } else if (!p_.CBSearchBeacons) {
        if (!AddPrimerPair(U, L, nullptr))
            return false;
    }
    return true;
}

bool TSearchEngine::ScanPairs()
{
    const auto& U = upper_.items;
    const auto& Ls = lower_.items;
    const std::size_t nL = Ls.size();
    if (nL == 0) {
        // No combinations; the loop over the upper primers still steps
        // nothing (the step comes with the last lower primer).
        return !Terminated();
    }
    // Lower candidates lie in position order; the product filters then
    // discard a leading and a trailing run of them per upper primer,
    // which are counted without testing them one by one.
    const bool sorted = std::is_sorted(Ls.begin(), Ls.end(),
                                       [](const TCand& a, const TCand& b) { return a.Pos < b.Pos; });
    int64_t minLen = std::numeric_limits<int64_t>::max(), maxLen = std::numeric_limits<int64_t>::min();
    for (const TCand& c : Ls) {
        minLen = std::min<int64_t>(minLen, c.Length);
        maxLen = std::max<int64_t>(maxLen, c.Length);
    }
    const bool shortTest = p_.CBMinPCRLengthChecked || !fixedOffSequence_;
    auto firstWhere = [&](auto pred) {
        return static_cast<std::size_t>(
            std::partition_point(Ls.begin(), Ls.end(), [&](const TCand& c) { return !pred(c); }) - Ls.begin());
    };

    for (const TCand& u : U) {
        std::size_t a = 0, b = nL;
        if (sorted) {
            // [0, a): product too short (or primers overlapping) for sure.
            // [b, nL): passes the short test for sure and is too long.
            if (shortTest) {
                if (p_.CBMinPCRLengthChecked) {
                    const int64_t lim = int64_t{u.Pos} + p_.PCRLowestLength;
                    a = firstWhere([&](const TCand& c) { return int64_t{c.Pos} + maxLen > lim; });
                    b = firstWhere([&](const TCand& c) { return int64_t{c.Pos} + minLen > lim; });
                } else {
                    const int64_t lim = int64_t{u.Pos} + u.Length;
                    a = b = firstWhere([&](const TCand& c) { return int64_t{c.Pos} > lim; });
                }
            }
            if (p_.CBMaxPCRLengthChecked) {
                const int64_t lim = int64_t{u.Pos} + p_.PCRHighestLength;
                b = std::max(b, firstWhere([&](const TCand& c) { return int64_t{c.Pos} + minLen >= lim; }));
            } else {
                b = nL;
            }
        }
        if (Terminated())
            return false;
        st_.Rej[RejShort] += static_cast<int64_t>(a);
        std::size_t firstProbe = 0;
        if (p_.CBSearchTaqMans) {
            const int64_t upperEnd = int64_t{u.Pos} + u.Length;
            firstProbe = static_cast<std::size_t>(
                std::partition_point(probes_.begin(), probes_.end(),
                                     [&](const TProbe& pr) { return pr.Pos <= upperEnd; }) -
                probes_.begin());
        }
        bool stop = false;
        for (std::size_t i = a; i < b; ++i) {
            if (i + 1 == nL)
                ProgressShowFound();
            if (Terminated())
                return false;
            const TCand& l = Ls[i];
            if (!PairPasses(u, l))
                continue;
            if (!AddForCombination(u, l, firstProbe))
                return false;
            if (st_.Found >= p_.PrimerPairCountLimit) {
                stop = true;
                break;
            }
        }
        if (stop)
            break;
        if (b < nL || a == nL) {
            // The last lower primer lies in a counted run.
            st_.Rej[RejLong] += static_cast<int64_t>(nL - b);
            ProgressShowFound();
        }
    }
    return true;
}

bool TSearchEngine::AddPrimerPair(const TCand& U, const TCand& L, const TProbe* pr)
{
    // After a cancel the window may already read the list: append nothing.
    if (Terminated())
        return false;
    auto rec = std::make_unique<TPrimerPairsRecord>();
    rec->UpperSeq = upper_.Seq(U);
    rec->UpperRev = upper_.Rev(U);
    rec->UpperPos = U.Pos;
    rec->UpperLength = U.Length;
    rec->UpperExtra = 0;
    rec->UpperTm = U.Tm;
    rec->UpperGC = U.GC;
    rec->UpperFixed = U.Fixed;
    rec->LowerSeq = lower_.Seq(L);
    rec->LowerRev = lower_.Rev(L);
    rec->LowerPos = L.Pos;
    rec->LowerLength = L.Length;
    rec->LowerExtra = 0;
    rec->LowerTm = L.Tm;
    rec->LowerGC = L.GC;
    rec->LowerFixed = L.Fixed;
    rec->PairNumber = pairs_.Count();
    rec->ProductLength = fixedOffSequence_ ? -1 : static_cast<int32_t>(int64_t{L.Pos} + L.Length - U.Pos);
    rec->TmDiff = std::fabs(U.Tm - L.Tm);
    rec->GCDiff = std::fabs(U.GC - L.GC);
    if (p_.CBSearchTaqMans && pr) {
        rec->TaqManSeq = ProbeSeq(*pr);
        rec->TaqManLength = pr->Length;
        rec->TaqManPos = pr->Pos;
        rec->TaqManStrand = pr->Strand;
        rec->TaqManExtra = 0;
        rec->TaqManTm = pr->Tm;
        rec->TaqManGC = pr->GC;
    }
    pairs_.Add(std::move(rec));
    ++st_.Found;
    return true;
}

} // namespace zv::search
