// The sequence window's report texts.
//
//   PropertyReports:      all six property reports of a document with a
//                         30-base primer pair and a TaqMan probe.
//   ResultsReport/N:      the results report of a document whose PCR
//                         product is N bases long.
#include "documents/MolInfo.h"
#include "seqwindow/core/ReportTexts.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

std::string RandomBases(std::size_t n)
{
    std::mt19937 rng(42);
    static const char kBases[] = "ACGT";
    std::string s(n, 'A');
    for (char& c : s)
        c = kBases[rng() & 3];
    return s;
}

const zv::TReportHeader kHeader{"Zentrovia", "1.1.2", "13.12.2026"};

void PropertyReports(benchmark::State& state)
{
    TPrimerMolInfo m;
    m.SetSequence(RandomBases(1000));
    m.SetUpperPrimer(false, 101, "", 30);
    m.SetLowerPrimer(false, 801, "", 30);
    m.SetTaqMan(401, 25, -1);
    for (auto _ : state) {
        zv::TPropertyReports r = zv::BuildPropertyReports(m, kHeader);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(PropertyReports)->Unit(benchmark::kMicrosecond);

void ResultsReport(benchmark::State& state)
{
    const auto n = static_cast<int32_t>(state.range(0));
    TPrimerMolInfo m;
    m.SetSequence(RandomBases(static_cast<std::size_t>(n) + 200));
    m.SetUpperPrimer(false, 101, "", 25);
    m.SetLowerPrimer(false, 101 + n - 25, "", 25);
    m.SetTaqMan(1001, 25, 1);
    if (m.ProductLength != n)
        state.SkipWithError("the product is not of the asked length");
    for (auto _ : state) {
        zv::StyledText r = zv::BuildResultsReport(m, kHeader);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(ResultsReport)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
