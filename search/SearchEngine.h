// The search engine behind RunPrimerWizard: one object per search that runs
// the stages in order over its own copy of the parameters. Its methods are
// spread over the files of the stages.
#pragma once

#include "search/KmerIndex.h"
#include "search/PrimerWizThread.h"
#include "search/SearchCandidates.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::search {

// Working buffers of one thread scanning candidates.
struct TScanScratch {
    std::string rev, q, qrev, complBuf;
    TStretchFacts facts, complFacts;
    TForwardTm forward, complForward;
    TBackwardTm backward, complBackward;
    std::vector<float> percent;
};

// What the scan of one stretch of start positions found: its counters, its
// accepted candidates in order, the accepted count at every progress step
// (every start position divisible by 10), and whether it met the count limit
// or the cancel.
template <typename Items>
struct TChunkResult {
    TStageStats st;
    Items items;
    std::vector<int64_t> steps;
    bool limitMet = false;
    bool terminated = false;
};
using TPrimerChunk = TChunkResult<TCandList>;
using TProbeChunk = TChunkResult<std::vector<TProbe>>;

class TSearchEngine {
public:
    TSearchEngine(const TSearchParams& params, const std::atomic<bool>& terminated, TSearchSink& sink,
                  TPrimerPairList& pairs, const TSearchRunOptions& options);

    TSearchResult Execute();

private:
    bool Terminated() const { return term_.load(std::memory_order_relaxed); }

    // -- progress --
    void ProgressAddLine(TSearchStage stage, int64_t maximum, const std::string& line);
    TSearchProgress Current() const;
    void Publish(const TSearchProgress& p);
    void ProgressShowFound();
    void ProgressShowFoundFinal();

    void ResetCounters() { st_ = TStageStats{}; }
    void FinishStage(int index);

    // -- texts --
    std::string_view Seq() const { return p_.SeqText; }
    std::string_view Compl() const { return p_.ComplText; }
    // The probe as stored: a sense probe 5'->3', an antisense probe as its
    // stretch of the complement text, i.e. 3'->5' along the sense strand.
    std::string_view ProbeSeq(const TProbe& pr) const;
    // The probe as it is ordered, 5'->3', on either strand: an antisense
    // probe is read from the reversed complement text, which the pair stage
    // builds when it screens probes.
    std::string_view ProbeFivePrime(const TProbe& pr) const;

    void ExportPrimers(const TCandList& list, std::vector<TPrimerRecord>& out) const;

    // -- uniqueness --
    // Searches in the complement text go to the sense text's index with the
    // query complemented, as long as the complement text is the exact
    // position-by-position complement of the sense text (the document keeps
    // it so); otherwise the complement text gets an index of its own.
    void EnsureIndexes();
    bool OccursInSeq(std::string_view q, int64_t end1, int64_t start2) const;
    bool OccursInCompl(std::string_view q, int64_t end1, int64_t start2, std::string& buffer) const;

    // -- stages --
    void SearchUpperPrimers() { SearchPrimers(true); }
    void SearchLowerPrimers() { SearchPrimers(false); }

    void SearchPrimers(bool upper);

    // The candidate loops of a primer stage; false when terminated.
    bool ScanPrimers(bool upper, TCandList& list, int64_t from, int64_t to);
    // The candidates of the start positions from .. to, stopping when
    // `limit` are accepted. Reads only what no other thread writes.
    void ScanPrimerChunk(bool upper, int64_t from, int64_t to, int64_t limit, TPrimerChunk& out,
                         TScanScratch& scratch) const;

    // The 3'-tail uniqueness test, with U = UniqTailLength (at most the
    // candidate's length).
    // Upper primer: the tail is the last U characters of P, starting at
    // T0 = pos + len - U on the sequence; it must not occur in
    // SeqText[1 .. T0-1] or SeqText[T0+2 .. end], and its reverse (the first
    // U characters of R) not in ComplText[1 .. T0-1] or ComplText[T0+2 .. end].
    // Lower primer, the same rule on the other strand: its 3'-tail is
    // P[1 .. U] of the complement-strand candidate, starting at T0 = pos; it
    // must not occur in ComplText[1 .. T0-1] or ComplText[T0+2 .. end], and
    // its reverse (the last U characters of R) not in SeqText[1 .. T0-1] or
    // SeqText[T0+2 .. end].
    bool TailPrimesElsewhere(bool upper, std::string_view P, std::string_view R, int64_t pos, int32_t len,
                             std::string& buffer) const;

    void SearchTaqManProbes();

    bool ScanProbes();
    void ScanProbeChunk(int64_t from, int64_t to, TProbeChunk& out, TScanScratch& scratch) const;

    // Scans the start positions first .. last in stretches, on the threads of
    // the run when there are several, and merges the stretches in order:
    // replays their progress steps and adds their counters. `scan` fills a
    // stretch's result (with the count limit it is given); `take` keeps its
    // items. Stops once `limit` candidates are accepted. False when
    // terminated.
    template <typename Chunk>
    bool ScanInChunks(int64_t first, int64_t last, int64_t limit,
                      const std::function<void(int64_t, int64_t, int64_t, Chunk&, TScanScratch&)>& scan,
                      const std::function<void(Chunk&)>& take);
    int Threads() const;

    void SearchBeacons() {}

    void SearchPrimerPairs();

    // The pair filters for one combination, counting the first one it fails:
    // product length, Tm, GC and length differences, 3'-tail and whole
    // annealing of the two primers. True when it passes all of them.
    bool PairPasses(const TCand& U, const TCand& L);

    // Adds the pairs of a combination that passed the pair filters: one per
    // fitting TaqMan probe when probes are searched, else the pair alone
    // (none when beacons are searched). False when terminated.
    bool AddForCombination(const TCand& U, const TCand& L, std::size_t firstProbe);

    bool ScanPairs();

    bool AddPrimerPair(const TCand& U, const TCand& L, const TProbe* pr);

    const TSearchParams p_;
    const std::atomic<bool>& term_;
    TSearchSink& sink_;
    TPrimerPairList& pairs_;
    const TSearchRunOptions opt_;
    TSearchLogWriter log_;
    const bool fixedOffSequence_ = p_.Fixed.HasFixed && p_.Fixed.FixedPos == -1;

    TSearchWindows w_;
    TStageStats st_;
    TSearchResult res_;
    TCandList upper_, lower_;
    std::vector<TProbe> probes_;
    std::string complReversed_;

    TSearchStage stage_ = TSearchStage::Setup;
    int32_t max_ = 0;
    int64_t steps_ = 0;
    std::chrono::steady_clock::time_point lastShow_{};

    bool indexReady_ = false;
    bool complIsComplement_ = true;
    TKmerIndex seqIndex_, complIndex_;
};

} // namespace zv::search
