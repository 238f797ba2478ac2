/*
 * Runs the upper or lower primer stage of a search. SearchPrimers either records the fixed primer
 * of that kind as the only candidate, or hands the stage's window to ScanPrimers. ScanPrimers
 * splits the window into chunks, scans each with ScanPrimerChunk and appends each chunk's
 * candidates to the stage's list. ScanPrimerChunk tries every length at every start position on
 * the sense text (upper) or the complement (lower). Each candidate passes an ordered chain of
 * filters, and only the first filter that rejects it is counted. Statistics, the final progress,
 * the log entry and FinishStage are reached only when the stage is not terminated.
 */
#include "search/SearchEngine.h"

#include "thermo/molpri32.h"

#include <algorithm>

namespace zv::search {

using thermo::TDimerScreen;

void TSearchEngine::SearchPrimers(bool upper)
{
    if (Terminated())
        return;
    ResetCounters();
    TCandList& list = upper ? upper_ : lower_;
    const TSearchStage stage = upper ? TSearchStage::UpperPrimers : TSearchStage::LowerPrimers;
    // These are references into w_, so the fixed branch overwrites the stage's window with 1..1,
    // and any later stage reading w_ sees that window.
    int32_t& from = upper ? w_.UpperFrom : w_.LowerFrom;
    int32_t& to = upper ? w_.UpperTo : w_.LowerTo;

    // FixedKind 1 is an upper primer and 2 a lower one. A fixed primer of this stage's kind
    // replaces the whole scan, and the stage counts exactly one candidate.
    if (p_.Fixed.HasFixed && p_.Fixed.FixedKind == (upper ? 1 : 2)) {
        from = to = 1;
        st_.Found = 1;
        st_.TotalTheoretical = 1;
        st_.TotalActual = 1;
        ProgressAddLine(stage, 1, upper ? "=> Defining Fixed Upper primer...\r\n"
                                        : "=> Defining Fixed Lower primer...\r\n");
        const std::string& fs = p_.Fixed.FixedSeq;
        // FixedOther fills the slot that R fills for a scanned candidate, so a fixed lower
        // primer's Tm is taken from it, as a scanned lower primer's Tm is taken from R.
        const float tm = SearchCalcTm(upper ? std::string_view(fs) : std::string_view(p_.Fixed.FixedOther), p_);
        const float gc = static_cast<float>(static_cast<long double>(CountGC(fs)) / fs.size() * 100);
        list.Add(p_.Fixed.FixedPos, p_.Fixed.FixedLen, tm, gc, true, fs, p_.Fixed.FixedOther);
        ProgressShowFound();
    } else {
        // The window holds to - from + 1 start positions, and 0 when it is empty (to < from).
        const int64_t span = std::max<int64_t>(0, int64_t{to} - from + 1);
        ProgressAddLine(stage, span, upper ? "=> Searching for Upper primers...\r\n"
                                           : "=> Searching for Lower primers...\r\n");
        // Every length from the lowest to the highest at each of max_ positions; e.g. lengths
        // 18..22 give 5 * max_.
        st_.TotalTheoretical = (int64_t{p_.PrimerHighestLength} - p_.PrimerLowestLength + 1) * max_;
        // On termination the stage returns before the final progress, the log entry and
        // FinishStage.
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
    // The indexes are made ready once, before any chunk runs, and only when a uniqueness check is
    // on.
    if (p_.CBUniqPrimer || p_.CBUniqTail)
        EnsureIndexes();
    // Start positions below 1 are raised to 1. Each chunk is scanned into its own TPrimerChunk and
    // then appended to list, with PrimerCountLimit passed as the candidate limit.
    return ScanInChunks<TPrimerChunk>(
        std::max<int64_t>(from, 1), to, p_.PrimerCountLimit,
        [this, upper](int64_t a, int64_t b, int64_t limit, TPrimerChunk& out, TScanScratch& scratch) {
            ScanPrimerChunk(upper, a, b, limit, out, scratch);
        },
        [&list](TPrimerChunk& chunk) { list.Append(chunk.items); });
}

void TSearchEngine::ScanPrimerChunk(bool upper, int64_t from, int64_t to, int64_t limit, TPrimerChunk& out,
                                    TScanScratch& scratch) const
{
    // A lower primer is read on the complement at the same positions; R, the stretch reversed, is
    // the other form it is tested and stored in.
    const std::string_view text = upper ? Seq() : Compl();
    const int64_t seqLen = static_cast<int64_t>(Seq().size());
    const int64_t textLen = static_cast<int64_t>(text.size());
    // Lengths below 1 are raised to 1. When hi < lo no candidate exists, and the loop below only
    // polls for termination.
    const int32_t lo = std::max(1, p_.PrimerLowestLength);
    const int32_t hi = p_.PrimerHighestLength;
    const float dgLimit = p_.PrimerLowestAnnealingdG;
    const float tailDgLimit = p_.PrimerLowestAnnealingTaildG;
    const bool nearestNeighbour = p_.TmMethod == 2;
    // Strands of up to 32 bases go to the screens packed from the stretch.
    const bool packed = hi <= 32;
    // The screens and the Tm scanner are built once per chunk, not once per candidate.
    const TDimerScreen dgScreen(p_.Temperature, dgLimit), tailScreen(p_.Temperature, tailDgLimit);
    const TNNTmScanner tmScanner(p_.NaConc, p_.DNAConc);
    // The bounds as the single-precision values are compared with them.
    const auto lowTm = static_cast<float>(p_.PrimerLowestTm), highTm = static_cast<float>(p_.PrimerHighestTm);
    const auto lowTailGC = static_cast<float>(p_.PrimerLowestTailGC);
    const auto highTailGC = static_cast<float>(p_.PrimerHigestTailGC);
    const auto lowGC = static_cast<float>(p_.PrimerLowestGC), highGC = static_cast<float>(p_.PrimerHighestGC);
    TStageStats& st = out.st;
    std::string& rev = scratch.rev;
    rev.reserve(static_cast<std::size_t>(std::max(hi, 1)));
    TStretchFacts& facts = scratch.facts;
    // G+C percentages in single precision by (characters, G+C count), as
    // each candidate would compute them.
    const std::size_t width = static_cast<std::size_t>(std::max(hi, 0)) + 1;
    std::vector<float>& percent = scratch.percent;
    percent.assign(width * width, 0.0f);
    // percent[n * width + c] is c / n * 100; e.g. n = 20 and c = 9 give 45.0f. Row 0 stays zero
    // and is only reached through the k > 0 guard.
    for (std::size_t n = 1; n < width; ++n)
        for (std::size_t c = 0; c <= n; ++c)
            percent[n * width + c] = static_cast<float>(static_cast<long double>(c) / static_cast<int32_t>(n) * 100);
    if (hi >= lo) {
        // Every window of the stretch lies in [from - 1, to - 1 + hi) and on
        // the text.
        facts.Build(text, std::min(from - 1, textLen), std::clamp<int64_t>(to - 1 + hi, std::min(from - 1, textLen), textLen),
                    p_.PrimerHighestRepeat);
        // The lower stage's backward sums are set up once from the complement for lengths up to
        // hi, while upper sums restart at each start position.
        if (nearestNeighbour && !upper)
            scratch.backward.Init(text, hi);
    }

    for (int64_t pos = from; pos <= to; ++pos) {
        // Every tenth position records the chunk's found count so far in out.steps.
        if (pos % 10 == 0)
            out.steps.push_back(st.Found);
        if (hi < lo) {
            if (Terminated()) {
                out.terminated = true;
                return;
            }
            continue;
        }
        // start is the 0-based index of the 1-based position pos.
        const int64_t start = pos - 1;
        // The forward scanner is reset at each start, so Sums(len) for the lengths below reads
        // from this start.
        if (nearestNeighbour && upper && start < textLen)
            scratch.forward.Reset(text.data() + start);
        // Lengths grow at a fixed start, so once one runs past the end, every longer one does too
        // and the loop breaks. E.g. with 100 bases, position 80 allows lengths up to 20.
        for (int32_t len = lo; len <= hi; ++len) {
            if (Terminated()) {
                out.terminated = true;
                return;
            }
            // A candidate ends at or before the second-to-last base.
            if (seqLen < pos + len || textLen < pos + len - 1)
                break;
            // A stretch with a character that is not a base is skipped without being counted in
            // TotalActual or in any rejection.
            if (!facts.AllBases(start, len))
                continue;
            ++st.TotalActual;
            const std::string_view P = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(len));
            // The filters run in a fixed order, and each rejection is counted once, under the
            // first filter that fails.
            if (facts.HasRepeat(start, len)) {
                ++st.Rej[RejRepeats];
                continue;
            }
            // The 3' end is P's last character for an upper primer, and P's first character, which
            // is R's last, for a lower one.
            const char end3 = upper ? P[static_cast<std::size_t>(len) - 1] : P[0];
            if (p_.PrimerShouldEndGC && (end3 == 'T' || end3 == 'A')) {
                ++st.Rej[RejEndGC];
                continue;
            }
            if (p_.PrimerShouldEndAT && (end3 == 'G' || end3 == 'C')) {
                ++st.Rej[RejEndAT];
                continue;
            }
            bool haveRev = false;
            // R is built into the shared scratch.rev at most once per candidate, and only when a
            // later step asks for it; haveRev starts false for each candidate.
            auto R = [&]() -> std::string_view {
                if (!haveRev) {
                    ReverseInto(P, rev);
                    haveRev = true;
                }
                return rev;
            };
            // The Tm of P (upper) or of R (lower).
            float tm;
            if (!nearestNeighbour) {
                tm = SearchCalcTm(upper ? P : R(), p_);
            } else {
                const TNNTmScanner::Sums& sums =
                    upper ? scratch.forward.Sums(len) : scratch.backward.Sums(start, len);
                // Most candidates lie clearly outside the window: the exact
                // Tm only for those near or inside it.
                if (tmScanner.SurelyOutside(sums, lowTm, highTm)) {
                    ++st.Rej[RejTm];
                    continue;
                }
                tm = tmScanner.Tm(sums);
            }
            // The exact Tm, or the one from SearchCalcTm, is checked against the same
            // single-precision bounds.
            if (tm < lowTm || tm > highTm) {
                ++st.Rej[RejTm];
                continue;
            }
            // The 3'-tail: the last characters of P (upper) or of R (lower).
            const int32_t k = std::clamp(p_.PrimerTailLength, 0, len);
            // For an upper primer the tail is P's last k characters. For a lower one, R's last k
            // characters are P's first k, so the count reads [start, start + k) on the complement.
            const int32_t tailGCCount = upper ? facts.GC(start + len - k, start + len) : facts.GC(start, start + k);
            // A percentage in single precision, as the whole-primer GC, so
            // that a tail of exactly 60 % (3 of 5) meets a bound of 60.
            const float tailGC = k > 0 ? percent[static_cast<std::size_t>(k) * width + static_cast<std::size_t>(tailGCCount)]
                                       : 0.0f;
            if (p_.CB3tailGCChecked && (tailGC < lowTailGC || tailGC > highTailGC)) {
                ++st.Rej[RejTailGC];
                continue;
            }
            // The whole-primer GC is always checked; e.g. 9 G+C in 20 characters gives 45.0,
            // inside the default 40..70.
            const float gc = percent[static_cast<std::size_t>(len) * width + static_cast<std::size_t>(facts.GC(start, start + len))];
            if (gc < lowGC || gc > highGC) {
                ++st.Rej[RejGC];
                continue;
            }
            if (p_.CBLowestAcceptedTaildGChecked) {
                // The 3'-tail of P (upper) or of R (lower) against the other.
                bool below;
                // The packed path compares the same strands as the text path: for an upper primer,
                // P's last t characters against R; for a lower one, R's last t characters (P's
                // first t reversed) against P.
                if (packed) {
                    const int32_t t = std::clamp(p_.PrimerTaildGLength, 0, len);
                    below = upper ? tailScreen.Below(facts.Packed(start + len - t, t), facts.PackedReverse(start, len))
                                  : tailScreen.Below(facts.PackedReverse(start, t), facts.Packed(start, len));
                } else {
                    const std::string_view T =
                        upper ? Tail(P, p_.PrimerTaildGLength) : Tail(R(), p_.PrimerTaildGLength);
                    below = tailScreen.Below(T, upper ? R() : P);
                }
                if (below) {
                    ++st.Rej[RejTailDG];
                    continue;
                }
            }
            // The whole primer is screened against its reverse: P against R for an upper primer, R
            // against P for a lower one.
            if (p_.CBLowestAccepteddGChecked) {
                bool below;
                if (packed)
                    below = upper ? dgScreen.Below(facts.Packed(start, len), facts.PackedReverse(start, len))
                                  : dgScreen.Below(facts.PackedReverse(start, len), facts.Packed(start, len));
                else
                    below = upper ? dgScreen.Below(P, R()) : dgScreen.Below(R(), P);
                if (below) {
                    ++st.Rej[RejDG];
                    continue;
                }
            }
            if (p_.CBUniqPrimer) {
                // P elsewhere on its own strand, or R on the other one; the
                // stretches are [1 .. pos-1] and [pos+1 .. end].
                std::string& b = scratch.complBuf;
                const bool again = upper
                                       ? (OccursInSeq(P, pos - 1, pos + 1) || OccursInCompl(R(), pos - 1, pos + 1, b))
                                       : (OccursInCompl(P, pos - 1, pos + 1, b) || OccursInSeq(R(), pos - 1, pos + 1));
                if (again) {
                    ++st.Rej[RejUniq];
                    continue;
                }
            }
            if (p_.CBUniqTail && TailPrimesElsewhere(upper, P, R(), pos, len, scratch.complBuf)) {
                ++st.Rej[RejTailUniq];
                continue;
            }
            // A scanned candidate is stored with the fixed flag false, with P and R in the slots a
            // fixed primer fills with FixedSeq and FixedOther.
            out.items.Add(static_cast<int32_t>(pos), len, tm, gc, false, P, R());
            ++st.Found;
            // Reaching the limit ends this chunk at once and sets limitMet for ScanInChunks.
            if (st.Found >= limit) {
                out.limitMet = true;
                return;
            }
        }
    }
}

} // namespace zv::search
