/*
 * Runs one search on a TSearchEngine: Execute computes the search windows, calls the upper, lower,
 * TaqMan, beacon and pair stages in that order, then totals the stage counters and, on request,
 * copies the candidate lists into the result. The progress methods keep the current stage, its
 * maximum and a step count, mirror them into the optional atomic progress state and throttle calls
 * to the sink. ScanInChunks cuts a stage's start positions into fixed stretches that worker
 * threads scan ahead while the calling thread merges them strictly in order, so counts, progress
 * lines and items match a single scan from the stage's start.
 */
#include "search/SearchEngine.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

namespace zv::search {

TSearchEngine::TSearchEngine(const TSearchParams& params, const std::atomic<bool>& terminated, TSearchSink& sink,
                             TPrimerPairList& pairs, const TSearchRunOptions& options)
    : p_(EffectiveSearchParams(params)), term_(terminated), sink_(sink), pairs_(pairs),
      opt_(options), log_(p_, sink)
{
}

TSearchResult TSearchEngine::Execute()
{
    ProgressAddLine(TSearchStage::Setup, 2, ProcessingLine(p_.FileName));
    // The stages read w_, and res_.Windows is copied only after they run, so it holds the windows
    // as the stages left them.
    w_ = ComputeSearchWindows(p_);
    SearchUpperPrimers();
    SearchLowerPrimers();
    SearchTaqManProbes();
    SearchBeacons();
    SearchPrimerPairs();
    res_.Windows = w_;
    res_.Cancelled = Terminated();
    // A slot that FinishStage never wrote keeps its zeroed counters and adds nothing.
    for (const auto& s : res_.Stages)
        res_.CandidatesExamined += s.TotalActual;
    if (opt_.KeepCandidates) {
        ExportPrimers(upper_, res_.UpperList);
        ExportPrimers(lower_, res_.LowerList);
        for (const TProbe& pr : probes_) {
            res_.ProbeList.push_back(TTaqManRecord{std::string(ProbeSeq(pr)), pr.Length, pr.Pos, pr.Strand, 0,
                                                   pr.Tm, pr.GC});
        }
    }
    // Moving res_ out leaves the engine's result empty, so Execute gives a full result only once
    // per engine.
    return std::move(res_);
}

// ---- progress
void TSearchEngine::ProgressAddLine(TSearchStage stage, int64_t maximum, const std::string& line)
{
    stage_ = stage;
    // The maximum is made non-negative and fitted into int32, e.g. -5 becomes 5 and 3000000000
    // becomes 2147483647.
    max_ = static_cast<int32_t>(std::clamp<int64_t>(std::llabs(maximum), 0, std::numeric_limits<int32_t>::max()));
    steps_ = 0;
    // Position starts at 1, or at 0 when the maximum is 0.
    TSearchProgress p{stage_, max_, std::min<int32_t>(1, max_), st_.Found};
    Publish(p);
    sink_.ProgressAddLine(p, line);
    // Resetting the clock here means a ProgressShowFound within the interval after a new stage
    // sends nothing to the sink.
    lastShow_ = std::chrono::steady_clock::now();
}

TSearchProgress TSearchEngine::Current() const
{
    // Each step moves the position by 10, capped at the maximum: with max_ 25, two steps give 21
    // and three give 25.
    const int64_t pos = std::min<int64_t>(1 + 10 * steps_, max_);
    return TSearchProgress{stage_, max_, static_cast<int32_t>(std::max<int64_t>(pos, 0)), st_.Found};
}

void TSearchEngine::Publish(const TSearchProgress& p)
{
    if (!opt_.Progress)
        return;
    // The four relaxed stores are separate, so a reader may see fields from two different updates
    // together.
    opt_.Progress->Stage.store(static_cast<int32_t>(p.Stage), std::memory_order_relaxed);
    opt_.Progress->Maximum.store(p.Maximum, std::memory_order_relaxed);
    opt_.Progress->Position.store(p.Position, std::memory_order_relaxed);
    opt_.Progress->Found.store(p.Found, std::memory_order_relaxed);
}

void TSearchEngine::ProgressShowFound()
{
    // The step is counted and published even when the sink call below is skipped by the interval.
    ++steps_;
    const TSearchProgress p = Current();
    Publish(p);
    if (opt_.ProgressIntervalMs > 0) {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastShow_ < std::chrono::milliseconds(opt_.ProgressIntervalMs))
            return;
        lastShow_ = now;
    }
    sink_.ProgressShowFound(p, FoundLine(st_.Found, false));
}

void TSearchEngine::ProgressShowFoundFinal()
{
    const TSearchProgress p = Current();
    Publish(p);
    sink_.ProgressShowFoundFinal(p, FoundLine(st_.Found, true));
}

void TSearchEngine::FinishStage(int index)
{
    st_.Completed = true;
    res_.Stages[static_cast<std::size_t>(index)] = st_;
}

std::string_view TSearchEngine::ProbeSeq(const TProbe& pr) const
{
    // Pos is 1-based; a position past the text gives an empty view, and substr cuts a length that
    // runs past the end.
    std::string_view t = pr.Strand < 0 ? Compl() : Seq();
    const std::size_t at = static_cast<std::size_t>(pr.Pos - 1);
    return at >= t.size() ? std::string_view() : t.substr(at, static_cast<std::size_t>(pr.Length));
}

std::string_view TSearchEngine::ProbeFivePrime(const TProbe& pr) const
{
    // Sense probes already read 5'->3' in the text; only antisense ones need the reversed
    // complement.
    if (pr.Strand >= 0)
        return ProbeSeq(pr);
    // The stretch [at, at + n) of the complement text, reversed, is the
    // stretch [size - at - n, size - at) of the reversed text.
    const std::size_t size = complReversed_.size();
    const std::size_t at = static_cast<std::size_t>(pr.Pos - 1);
    if (at >= size)
        return {};
    // Example: size 10, at 2, length 4 gives n 4 and the stretch [4, 8) of the reversed text.
    const std::size_t n = std::min(static_cast<std::size_t>(pr.Length), size - at);
    return std::string_view(complReversed_).substr(size - at - n, n);
}

void TSearchEngine::ExportPrimers(const TCandList& list, std::vector<TPrimerRecord>& out) const
{
    for (const TCand& c : list.items)
        out.push_back(TPrimerRecord{c.Fixed, std::string(list.Seq(c)), std::string(list.Rev(c)), c.Pos, c.Length,
                                    0, c.Tm, c.GC});
}

// ---- stretches of a stage on several threads

namespace {

// Start positions per stretch: small enough that a stage stopped by its
// count limit scans little beyond it, large enough to keep the threads busy.
constexpr int64_t kChunkPositions = 4096;

} // namespace

int TSearchEngine::Threads() const
{
    if (opt_.Threads > 0)
        return opt_.Threads;
    // hardware_concurrency may report 0; the clamp then gives one thread.
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

template <typename Chunk>
bool TSearchEngine::ScanInChunks(int64_t first, int64_t last, int64_t limit,
                                 const std::function<void(int64_t, int64_t, int64_t, Chunk&, TScanScratch&)>& scan,
                                 const std::function<void(Chunk&)>& take)
{
    if (last < first)
        return true;
    // Example: first 1, last 10000 gives 3 stretches: 1-4096, 4097-8192 and 8193-10000.
    const int64_t count = (last - first) / kChunkPositions + 1;
    auto bounds = [&](int64_t i) {
        const int64_t a = first + i * kChunkPositions;
        return std::pair<int64_t, int64_t>(a, std::min(last, a + kChunkPositions - 1));
    };
    // A finished stretch joins the stage: its progress steps are replayed
    // with the stage's count, then its counters and items are added. A
    // cancel seen after a step ends the stage there, as a scan from the
    // stage's start tests the flag right after each step. False then.
    auto merge = [&](Chunk& c) {
        const int64_t base = st_.Found;
        // Each entry of c.steps is a found count relative to the stretch's start, so base turns it
        // into the stage's count.
        for (int64_t found : c.steps) {
            st_.Found = base + found;
            ProgressShowFound();
            if (Terminated())
                return false;
        }
        st_.Found = base + c.st.Found;
        st_.TotalActual += c.st.TotalActual;
        for (std::size_t k = 0; k < st_.Rej.size(); ++k)
            st_.Rej[k] += c.st.Rej[k];
        take(c);
        return !c.terminated;
    };

    const int threads = Threads();
    TScanScratch scratch;
    if (threads <= 1 || count <= 1) {
        for (int64_t i = 0; i < count; ++i) {
            Chunk c;
            const auto [a, b] = bounds(i);
            // On one thread the scan gets what remains of the limit, so it can stop at the exact
            // place and set limitMet.
            scan(a, b, limit - st_.Found, c, scratch);
            if (!merge(c))
                return false;
            if (c.limitMet)
                return true;
        }
        return true;
    }

    // Workers scan stretches a bounded way ahead of the merge; the merge
    // takes them in order on this thread.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::unique_ptr<Chunk>> done(static_cast<std::size_t>(count));
    int64_t next = 0, merged = 0;
    bool stop = false;
    std::exception_ptr error;
    // Workers wait once they are this many stretches ahead of the merge, which bounds how many
    // finished stretches are held at once.
    const int64_t ahead = 4 * int64_t{threads};
    auto worker = [&] {
        TScanScratch own;
        for (;;) {
            int64_t i;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return stop || next >= count || next < merged + ahead; });
                if (stop || next >= count)
                    return;
                i = next++;
            }
            auto c = std::make_unique<Chunk>();
            try {
                const auto [a, b] = bounds(i);
                // A worker does not know how many earlier stretches found, so it scans with the
                // whole limit and may overshoot; the merge handles that case.
                scan(a, b, limit, *c, own);
            } catch (...) {
                // Only the first exception is kept; the stretch is marked terminated so its merge
                // returns false and the loop stops.
                std::lock_guard lock(mutex);
                if (!error)
                    error = std::current_exception();
                c->terminated = true;
            }
            {
                std::lock_guard lock(mutex);
                done[static_cast<std::size_t>(i)] = std::move(c);
            }
            changed.notify_all();
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(worker);

    bool completed = true;
    for (int64_t i = 0; i < count; ++i) {
        std::unique_ptr<Chunk> c;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return done[static_cast<std::size_t>(i)] != nullptr; });
            c = std::move(done[static_cast<std::size_t>(i)]);
            // Advancing merged lets waiting workers take further stretches.
            merged = i + 1;
        }
        changed.notify_all();
        // The limit would be reached within this stretch, so the worker's overshooting result is
        // dropped.
        if (st_.Found + c->st.Found >= limit) {
            // The limit falls inside this stretch: it is scanned again with
            // what remains of the limit, so that it stops where one scan from
            // the stage's start would have stopped.
            Chunk exact;
            const auto [a, b] = bounds(i);
            scan(a, b, limit - st_.Found, exact, scratch);
            completed = merge(exact);
            break;
        }
        if (!merge(*c)) {
            completed = false;
            break;
        }
    }
    {
        std::lock_guard lock(mutex);
        // Stop is set under the lock so no worker misses it; all threads are joined before the
        // locals they use go away and before the error is rethrown.
        stop = true;
    }
    changed.notify_all();
    for (std::thread& t : pool)
        t.join();
    if (error)
        std::rethrow_exception(error);
    return completed;
}

// The template is defined only in this file, so the two chunk types it is used with are
// instantiated here.
template bool TSearchEngine::ScanInChunks<TPrimerChunk>(
    int64_t, int64_t, int64_t, const std::function<void(int64_t, int64_t, int64_t, TPrimerChunk&, TScanScratch&)>&,
    const std::function<void(TPrimerChunk&)>&);
template bool TSearchEngine::ScanInChunks<TProbeChunk>(
    int64_t, int64_t, int64_t, const std::function<void(int64_t, int64_t, int64_t, TProbeChunk&, TScanScratch&)>&,
    const std::function<void(TProbeChunk&)>&);

TSearchResult RunPrimerWizard(const TSearchParams& params, const std::atomic<bool>& terminated, TSearchSink& sink,
                              TPrimerPairList& pairs, const TSearchRunOptions& options)
{
    // The engine lives only for this call; the sink, the flag and the pair list are the caller's.
    TSearchEngine engine(params, terminated, sink, pairs, options);
    return engine.Execute();
}

} // namespace zv::search
