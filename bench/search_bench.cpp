// The whole search on reproducible random sequences (fixed seed) of 10 kb,
// 100 kb and 1 Mb:
//   Defaults  - the parameters of a new installation, one region over the
//               whole sequence (product 300-1000)
//   TaqMan    - TaqMan probes on, probe Tm offsets 5-10, product 100-300
//   MaxCounts - 10000 primers per strand and 10000 pairs
//   WholeScan - no count limit on the primers, so every candidate of the
//               whole sequence is examined, and the first 5 pairs that pass
// Reports wall time, candidates examined, pairs found and the process's peak
// resident memory. Run by hand:  search_bench --benchmark_counters_tabular=true
//
// "search_bench --run N S [reach]" runs one search of scenario S on the
// N-base sequence as a whole process and prints what it did: with "reach"
// the stretch it examined (the last base an accepted candidate reaches when a
// count limit stopped the scan, else N), candidates examined, primers, probes
// and pairs. The comparison script uses
// it together with "--sequence N". SEARCH_BENCH_THREADS=T runs it on T
// scanning threads.
#include "search/PrimerWizThread.h"
#include "thermo/molpri32.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <thread>

using namespace zv::search;

namespace {

std::string RandomSequence(std::size_t n)
{
    std::mt19937 rng(1234567);
    std::uniform_int_distribution<int> d(0, 3);
    static const char bases[] = "ACGT";
    std::string s(n, 'A');
    for (char& c : s)
        c = bases[d(rng)];
    return s;
}

enum Scenario { Defaults = 0, TaqMan = 1, MaxCounts = 2, WholeScan = 3 };

TSearchParams Params(std::size_t n, int scenario)
{
    TSearchParams p;
    p.SeqText = RandomSequence(n);
    ComplementSeq(p.SeqText, p.ComplText);
    p.FileName = "random.fasta";
    p.LogDateTime = [] { return std::string(); };
    p.PCRStart = 1;
    p.PCRStop = static_cast<int32_t>(n);
    if (scenario == TaqMan) {
        p.CBSearchTaqMans = true;
        p.TProbeLowestTm = 5;
        p.TProbeHighestTm = 10;
        p.PCRLowestLength = 100;
        p.PCRHighestLength = 300;
    }
    if (scenario == MaxCounts) {
        p.PrimerCountLimit = 10000;
        p.PrimerPairCountLimit = 10000;
    }
    if (scenario == WholeScan) {
        p.PrimerCountLimit = std::numeric_limits<int32_t>::max();
        p.PrimerPairCountLimit = 5;
    }
    return p;
}

long PeakRssKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void BM_Search(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const TSearchParams p = Params(n, static_cast<int>(state.range(1)));
    std::atomic<bool> term{false};
    TSearchSink sink;
    int64_t candidates = 0, pairsFound = 0;
    for (auto _ : state) {
        TPrimerPairList pairs;
        const TSearchResult r = RunPrimerWizard(p, term, sink, pairs);
        candidates = r.CandidatesExamined;
        pairsFound = pairs.Count();
        benchmark::DoNotOptimize(pairsFound);
    }
    state.counters["candidates"] = static_cast<double>(candidates);
    state.counters["pairs"] = static_cast<double>(pairsFound);
    state.counters["peak_MB"] = static_cast<double>(PeakRssKb()) / 1024.0;
}

} // namespace

BENCHMARK(BM_Search)
    ->ArgNames({"bases", "scenario"})
    ->ArgsProduct({{10'000, 100'000, 1'000'000}, {Defaults, TaqMan, MaxCounts, WholeScan}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// "search_bench --sequence N" prints the N-base sequence of the benchmarks
// (for the comparison script); anything else runs the benchmarks.
int main(int argc, char** argv)
{
    if ((argc == 4 || argc == 5) && std::string(argv[1]) == "--run") {
        const auto n = static_cast<std::size_t>(std::stoul(argv[2]));
        const TSearchParams p = Params(n, std::stoi(argv[3]));
        std::atomic<bool> term{false};
        TSearchSink sink;
        TPrimerPairList pairs;
        TSearchRunOptions options;
        // The candidate lists only when the stretch is asked for ("reach"):
        // keeping them costs memory the search itself does not need.
        options.KeepCandidates = argc == 5 && std::string(argv[4]) == "reach";
        // SEARCH_BENCH_THREADS sets the scanning threads (default: one per
        // processor).
        if (const char* threads = std::getenv("SEARCH_BENCH_THREADS"))
            options.Threads = std::atoi(threads);
        const auto start = std::chrono::steady_clock::now();
        const TSearchResult r = RunPrimerWizard(p, term, sink, pairs, options);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        int64_t reach = 0;
        for (const auto* list : {&r.UpperList, &r.LowerList})
            for (const TPrimerRecord& c : *list)
                reach = std::max<int64_t>(reach, int64_t{c.Pos} + c.Length - 1);
        // A stage that met its count limit stopped early; otherwise every
        // candidate of the sequence was examined.
        const bool stopped = r.Stages[0].Found >= p.PrimerCountLimit || r.Stages[1].Found >= p.PrimerCountLimit;
        std::printf("examined=%lld candidates=%lld upper=%zu lower=%zu probes=%zu pairs=%d threads=%d search_s=%.3f\n",
                    static_cast<long long>(stopped ? reach : static_cast<int64_t>(n)),
                    static_cast<long long>(r.CandidatesExamined), r.UpperList.size(), r.LowerList.size(),
                    r.ProbeList.size(), pairs.Count(), options.Threads > 0 ? options.Threads
                                                           : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)), seconds);
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--sequence") {
        std::fputs(RandomSequence(static_cast<std::size_t>(std::stoul(argv[2]))).c_str(), stdout);
        std::fputc('\n', stdout);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
