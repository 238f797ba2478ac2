#include "search/SearchEngine.h"

#include "thermo/molpri32.h"

#include <algorithm>

namespace zv::search {

void TSearchEngine::SearchTaqManProbes()
{
    if (Terminated())
        return;
    ResetCounters();
    ProgressAddLine(TSearchStage::TaqManProbes, std::max<int64_t>(0, int64_t{w_.UpperTo} - w_.UpperFrom),
                    "=> Searching for TaqMan probes...\r\n");
    st_.TotalTheoretical = (int64_t{p_.TProbeHighestLength} - p_.TProbeLowestLength + 1) * max_ * 2;
    if (p_.CBSearchTaqMans && !ScanProbes())
        return;
    ProgressShowFoundFinal();
    log_.LogTaqManStats(st_);
    FinishStage(2);
}

bool TSearchEngine::ScanProbes()
{
    const int64_t L = p_.PrimerLowestLength;
    const int64_t first = int64_t{w_.UpperFrom} + L - 1;
    const int64_t last = int64_t{w_.UpperTo} - L + 1;
    const int32_t lo = std::max(1, p_.TProbeLowestLength);
    const int32_t hi = p_.TProbeHighestLength;
    const int64_t tmLo = int64_t{p_.PrimerLowestTm} + p_.TProbeLowestTm;
    const int64_t tmHi = int64_t{p_.PrimerHighestTm} + p_.TProbeHighestTm;
    const float dgLimit = p_.PrimerLowestAnnealingdG;
    TWindowFacts seqFacts, complFacts;
    std::string q, qrev;

    for (int64_t r = std::max<int64_t>(first, 1); r <= last; ++r) {
        if (r % 10 == 0)
            ProgressShowFound();
        if (hi < lo) {
            if (Terminated())
                return false;
            continue;
        }
        seqFacts.Scan(Seq(), r - 1, hi, p_.TProbeHighestRepeat);
        complFacts.Scan(Compl(), r - 1, hi, p_.TProbeHighestRepeat);
        for (int32_t s = lo; s <= hi; ++s) {
            if (Terminated())
                return false;
            for (int strand = -1; strand <= 1; strand += 2) {
                const bool anti = strand < 0;
                const TWindowFacts& f = anti ? complFacts : seqFacts;
                const std::string_view text = anti ? Compl() : Seq();
                const int32_t qlen = std::min(s, f.length);
                // The stretch as it lies on its text; the probe Q reads
                // it reversed on the antisense strand.
                const std::string_view c =
                    qlen > 0 ? text.substr(static_cast<std::size_t>(r - 1), static_cast<std::size_t>(qlen))
                             : std::string_view();
                ++st_.TotalActual;
                if (f.HasRepeat(qlen)) {
                    ++st_.Rej[RejRepeats];
                    continue;
                }
                bool haveQ = false;
                auto Q = [&]() -> std::string_view {
                    if (!anti)
                        return c;
                    if (!haveQ) {
                        ReverseInto(c, q);
                        haveQ = true;
                    }
                    return q;
                };
                if (!f.AllBases(qlen) && CountUnresolved(Q()) > 0)
                    continue;
                const char first5 = qlen > 0 ? (anti ? c[static_cast<std::size_t>(qlen) - 1] : c[0]) : '\0';
                if (p_.TProbeShouldNotBeginG && first5 == 'G') {
                    ++st_.Rej[RejEndGC];
                    continue;
                }
                const float tm = SearchCalcTm(Q(), p_);
                if (tm < tmLo || tm > tmHi) {
                    ++st_.Rej[RejTm];
                    continue;
                }
                const int32_t gcCount = f.GC(0, qlen);
                const float gc = static_cast<float>(static_cast<long double>(gcCount) / s * 100);
                if (gc < p_.TProbeLowestGC || gc > p_.TProbeHighestGC) {
                    ++st_.Rej[RejGC];
                    continue;
                }
                if (p_.CBLowestAccepteddGChecked) {
                    std::string_view qr = c;  // Q reversed
                    if (!anti) {
                        ReverseInto(c, qrev);
                        qr = qrev;
                    }
                    if (CalcMinDimerDG(Q(), qr, p_.Temperature, dgLimit) < dgLimit) {
                        ++st_.Rej[RejDG];
                        continue;
                    }
                }
                const float recGC =
                    qlen > 0 ? static_cast<float>(static_cast<long double>(gcCount) / qlen * 100) : 0.0f;
                probes_.push_back(TProbe{static_cast<int32_t>(r), qlen, strand, tm, recGC});
                if (r != 0)
                    ++st_.Found;
            }
        }
    }
    return true;
}

} // namespace zv::search
