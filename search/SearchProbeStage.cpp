/*
 * Runs the TaqMan probe stage, which reads the upper and lower candidate lists and so follows both
 * primer stages. SearchTaqManProbes sets up the stage and, only when TaqMan probes are asked for,
 * calls ScanProbes. ScanProbes scans the upper-primer window, narrowed by the lowest primer
 * length, in chunks, and keeps the probes that fit between an upper and a lower candidate.
 * ScanProbeChunk tries every probe length on both strands at each start, filtering by repeats,
 * unresolved characters, a 5' G, Tm, GC and self-dimer dG. With the search off, the stage still
 * logs and finishes with zero found.
 */
#include "search/SearchEngine.h"

#include "thermo/molpri32.h"

#include <algorithm>
#include <limits>

namespace zv::search {

using thermo::TDimerScreen;

void TSearchEngine::SearchTaqManProbes()
{
    if (Terminated())
        return;
    ResetCounters();
    // The span is UpperTo - UpperFrom, without the + 1 that the primer stages add.
    ProgressAddLine(TSearchStage::TaqManProbes, std::max<int64_t>(0, int64_t{w_.UpperTo} - w_.UpperFrom),
                    "=> Searching for TaqMan probes...\r\n");
    // Every length at each of max_ positions, on two strands; e.g. lengths 18..22 give 10 * max_.
    st_.TotalTheoretical = (int64_t{p_.TProbeHighestLength} - p_.TProbeLowestLength + 1) * max_ * 2;
    // On termination the stage returns before the final progress, the log entry and FinishStage.
    if (p_.CBSearchTaqMans && !ScanProbes())
        return;
    ProgressShowFoundFinal();
    log_.LogTaqManStats(st_);
    FinishStage(2);
}

bool TSearchEngine::ScanProbes()
{
    // The window is narrowed by the lowest primer length, not by a probe length; e.g. UpperFrom 1,
    // UpperTo 500 and L 18 scan starts 18 to 483.
    const int64_t L = p_.PrimerLowestLength;
    const int64_t first = int64_t{w_.UpperFrom} + L - 1;
    const int64_t last = int64_t{w_.UpperTo} - L + 1;
    // The pair stage only looks at probes that start after some upper
    // primer's end and end before some lower primer's start: only those are
    // kept (all of them when the candidates are handed out).
    int64_t keepAfter = std::numeric_limits<int64_t>::max(), keepBefore = std::numeric_limits<int64_t>::min();
    for (const TCand& u : upper_.items)
        keepAfter = std::min<int64_t>(keepAfter, int64_t{u.Pos} + u.Length);
    for (const TCand& l : lower_.items)
        keepBefore = std::max<int64_t>(keepBefore, l.Pos);
    const bool keepAll = opt_.KeepCandidates;
    return ScanInChunks<TProbeChunk>(
        std::max<int64_t>(first, 1), last, std::numeric_limits<int64_t>::max(),
        [this](int64_t a, int64_t b, int64_t, TProbeChunk& out, TScanScratch& scratch) {
            ScanProbeChunk(a, b, out, scratch);
        },
        [&](TProbeChunk& chunk) {
            for (const TProbe& pr : chunk.items)
                if (keepAll || (pr.Pos > keepAfter && int64_t{pr.Pos} + pr.Length < keepBefore))
                    probes_.push_back(pr);
        });
}

void TSearchEngine::ScanProbeChunk(int64_t from, int64_t to, TProbeChunk& out, TScanScratch& scratch) const
{
    const int32_t lo = std::max(1, p_.TProbeLowestLength);
    const int32_t hi = p_.TProbeHighestLength;
    // The bounds as the single-precision values are compared with them.
    const auto tmLo = static_cast<float>(int64_t{p_.PrimerLowestTm} + p_.TProbeLowestTm);
    const auto tmHi = static_cast<float>(int64_t{p_.PrimerHighestTm} + p_.TProbeHighestTm);
    const auto gcLo = static_cast<float>(p_.TProbeLowestGC), gcHi = static_cast<float>(p_.TProbeHighestGC);
    const float dgLimit = p_.PrimerLowestAnnealingdG;
    const bool nearestNeighbour = p_.TmMethod == 2;
    const bool packed = hi <= 32;
    const TDimerScreen dgScreen(p_.Temperature, dgLimit);
    const TNNTmScanner tmScanner(p_.NaConc, p_.DNAConc);
    const int64_t seqLen = static_cast<int64_t>(Seq().size());
    const int64_t complLen = static_cast<int64_t>(Compl().size());
    TStageStats& st = out.st;
    // G+C percentages in single precision by (characters, G+C count).
    const std::size_t width = static_cast<std::size_t>(std::max(hi, 0)) + 1;
    std::vector<float>& percent = scratch.percent;
    percent.assign(width * width, 0.0f);
    for (std::size_t n = 1; n < width; ++n)
        for (std::size_t c = 0; c <= n; ++c)
            percent[n * width + c] = static_cast<float>(static_cast<long double>(c) / static_cast<int32_t>(n) * 100);
    std::string& q = scratch.q;
    std::string& qrev = scratch.qrev;
    q.reserve(static_cast<std::size_t>(std::max(hi, 1)));
    qrev.reserve(static_cast<std::size_t>(std::max(hi, 1)));
    if (hi >= lo) {
        // Repeat and base facts are built for both texts over the stretch this chunk can read.
        scratch.facts.Build(Seq(), std::min(from - 1, seqLen),
                            std::clamp<int64_t>(to - 1 + hi, std::min(from - 1, seqLen), seqLen), p_.TProbeHighestRepeat);
        scratch.complFacts.Build(Compl(), std::min(from - 1, complLen),
                                 std::clamp<int64_t>(to - 1 + hi, std::min(from - 1, complLen), complLen),
                                 p_.TProbeHighestRepeat);
        // Antisense sums come from backward sums set up once over the complement; sense sums
        // restart at each start below.
        if (nearestNeighbour)
            scratch.complBackward.Init(Compl(), hi);
    }

    for (int64_t r = from; r <= to; ++r) {
        if (r % 10 == 0)
            out.steps.push_back(st.Found);
        if (hi < lo) {
            if (Terminated()) {
                out.terminated = true;
                return;
            }
            continue;
        }
        const int64_t start = r - 1;
        // Characters available from the start on each text, at most hi.
        const int32_t seqAvail = start >= seqLen ? 0 : static_cast<int32_t>(std::min<int64_t>(hi, seqLen - start));
        const int32_t complAvail =
            start >= complLen ? 0 : static_cast<int32_t>(std::min<int64_t>(hi, complLen - start));
        if (nearestNeighbour && seqAvail > 0)
            scratch.forward.Reset(Seq().data() + start);
        // Each (length, strand) pair counts as one try in TotalActual, even when the stretch is
        // cut short or empty.
        for (int32_t s = lo; s <= hi; ++s) {
            if (Terminated()) {
                out.terminated = true;
                return;
            }
            for (int strand = -1; strand <= 1; strand += 2) {
                const bool anti = strand < 0;
                const TStretchFacts& f = anti ? scratch.complFacts : scratch.facts;
                const std::string_view text = anti ? Compl() : Seq();
                // qlen is s cut to what the text holds, so near the end several values of s test
                // the same shorter stretch.
                const int32_t qlen = std::min(s, anti ? complAvail : seqAvail);
                // The stretch as it lies on its text; the probe Q reads it
                // reversed on the antisense strand.
                const std::string_view c =
                    qlen > 0 ? text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(qlen))
                             : std::string_view();
                ++st.TotalActual;
                if (qlen > 0 && f.HasRepeat(start, qlen)) {
                    ++st.Rej[RejRepeats];
                    continue;
                }
                bool haveQ = false;
                // On the antisense strand Q is c reversed into scratch.q, built at most once per
                // try.
                auto Q = [&]() -> std::string_view {
                    if (!anti)
                        return c;
                    if (!haveQ) {
                        ReverseInto(c, q);
                        haveQ = true;
                    }
                    return q;
                };
                // Unresolved characters drop a stretch without any rejection count; they are
                // counted only when the facts report a character that is not a base.
                if (qlen > 0 && !f.AllBases(start, qlen) && CountUnresolved(Q()) > 0)
                    continue;
                // The 5' end is Q's first character: c[0] on the sense strand and c's last
                // character on the antisense one. A G there is counted under RejEndGC.
                const char first5 = qlen > 0 ? (anti ? c[static_cast<std::size_t>(qlen) - 1] : c[0]) : '\0';
                if (p_.TProbeShouldNotBeginG && first5 == 'G') {
                    ++st.Rej[RejEndGC];
                    continue;
                }
                float tm;
                // An empty stretch goes to SearchCalcTm, which gives -1 for empty text, so it
                // fails any Tm window whose lower bound is above -1.
                if (!nearestNeighbour || qlen == 0) {
                    tm = SearchCalcTm(Q(), p_);
                } else {
                    const TNNTmScanner::Sums& sums =
                        anti ? scratch.complBackward.Sums(start, qlen) : scratch.forward.Sums(qlen);
                    if (tmScanner.SurelyOutside(sums, tmLo, tmHi)) {
                        ++st.Rej[RejTm];
                        continue;
                    }
                    tm = tmScanner.Tm(sums);
                }
                if (tm < tmLo || tm > tmHi) {
                    ++st.Rej[RejTm];
                    continue;
                }
                // The GC filter divides by s, while the stored recGC divides by qlen. They differ
                // only when the text cut the stretch short; e.g. 9 G+C with s = 20 and qlen = 15
                // give 45.0 against 60.0.
                const int32_t gcCount = qlen > 0 ? f.GC(start, start + qlen) : 0;
                const float gc = percent[static_cast<std::size_t>(s) * width + static_cast<std::size_t>(gcCount)];
                if (gc < gcLo || gc > gcHi) {
                    ++st.Rej[RejGC];
                    continue;
                }
                // The primer dG check box and limit also govern this probe self-dimer check.
                if (p_.CBLowestAccepteddGChecked) {
                    // Q against Q reversed.
                    bool below;
                    if (packed) {
                        // On the antisense strand PackedReverse(start, qlen) is Q and Packed is
                        // its reverse; on the sense strand the roles swap.
                        below = anti ? dgScreen.Below(f.PackedReverse(start, qlen), f.Packed(start, qlen))
                                     : dgScreen.Below(f.Packed(start, qlen), f.PackedReverse(start, qlen));
                    } else {
                        // On the antisense strand c already is Q reversed; on the sense strand the
                        // reverse is built in scratch.qrev.
                        std::string_view qr = c;
                        if (!anti) {
                            ReverseInto(c, qrev);
                            qr = qrev;
                        }
                        below = dgScreen.Below(Q(), qr);
                    }
                    if (below) {
                        ++st.Rej[RejDG];
                        continue;
                    }
                }
                const float recGC =
                    qlen > 0 ? percent[static_cast<std::size_t>(qlen) * width + static_cast<std::size_t>(gcCount)] : 0.0f;
                // Each passing try is stored with its 1-based start, its actual length, its strand
                // (-1 antisense, +1 sense), its Tm and its GC.
                out.items.push_back(TProbe{static_cast<int32_t>(r), qlen, strand, tm, recGC});
                if (r != 0)
                    ++st.Found;
            }
        }
    }
}

} // namespace zv::search
