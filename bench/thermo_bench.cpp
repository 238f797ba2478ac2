// Hot paths of the thermodynamics routines: the dimer screen that the search
// runs for every candidate and pair, and the dimer text of the reports.
#include "thermo/molpri32.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string Oligo(uint32_t seed, int len)
{
    std::string s;
    for (int i = 0; i < len; ++i) {
        seed = seed * 1664525u + 1013904223u;
        s.push_back("ACGT"[(seed >> 16) & 3]);
    }
    return s;
}

void BM_CalcMinDimerDG(benchmark::State& state)
{
    const int len = static_cast<int>(state.range(0));
    const std::string a = Oligo(1, len), b = Oligo(2, len);
    const std::string rb(b.rbegin(), b.rend());
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcMinDimerDG(a, rb, 25, -100.0f));
}
BENCHMARK(BM_CalcMinDimerDG)->Arg(20)->Arg(30);

void BM_GetDimersText(benchmark::State& state)
{
    const std::string a = Oligo(3, 25), b = Oligo(4, 25);
    std::string text;
    for (auto _ : state) {
        GetDimersText(a, b, 25, text, -3.0f);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_GetDimersText);

void BM_GetLoopsText(benchmark::State& state)
{
    const std::string a = Oligo(5, 25);
    std::string text;
    for (auto _ : state) {
        GetLoopsText(a, 25, text, -1.0f);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_GetLoopsText);

} // namespace

BENCHMARK_MAIN();
