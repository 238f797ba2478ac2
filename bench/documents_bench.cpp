// Opening and saving sequence documents.
//
//   OpenFasta/N:        read, filter, complement and fire the document events
//                       for a FASTA file of N bases (60 a line).
//   ProjectSaveLoad/N:  save a document of N bases with two primers to a
//                       project file and open it again.
//   IniWriteSection/N:  write N keys into one section in memory and save.
#include "documents/MolInfo.h"
#include "documents/seqio.h"
#include "platform/IniFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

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

std::string TempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("zv-bench-" + std::to_string(::getpid()) + "-" + name)).string();
}

void OpenFasta(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::string path = TempPath("open.fst");
    TSeqRecord rec;
    rec.Name = "benchmark sequence";
    rec.Sequence = RandomBases(n);
    rec.Length = static_cast<int32_t>(n);
    WriteFastaFile(path, rec);
    int events = 0;
    for (auto _ : state) {
        TPrimerMolInfo doc;
        doc.OnChange.subscribe([&](TMolInfo&) { ++events; });
        doc.OpenFromFile(path);
        benchmark::DoNotOptimize(doc.SeqLength);
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}
BENCHMARK(OpenFasta)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

void ProjectSaveLoad(benchmark::State& state)
{
    const auto n = static_cast<int32_t>(state.range(0));
    const std::string path = TempPath("project.zvx");
    TPrimerMolInfo doc;
    doc.SetSequence(RandomBases(static_cast<std::size_t>(n)));
    doc.SetUpperPrimer(false, 101, "", 20);
    doc.SetLowerPrimer(true, n - 200, "", 22);
    for (auto _ : state) {
        doc.SaveToFile(path);
        TPrimerMolInfo back;
        back.OpenFromFile(path);
        benchmark::DoNotOptimize(back.SeqLength);
    }
    std::filesystem::remove(path);
}
BENCHMARK(ProjectSaveLoad)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void IniWriteSection(benchmark::State& state)
{
    const auto n = static_cast<int>(state.range(0));
    const std::string path = TempPath("section.ini");
    const std::string value(50, 'A');
    for (auto _ : state) {
        zv::IniFile ini(path);
        ini.Load();
        ini.EraseSection("Sequence");
        for (int i = 0; i < n; ++i)
            ini.WriteString("Sequence", "Line" + std::to_string(i), value);
        ini.Save();
    }
    std::filesystem::remove(path);
}
BENCHMARK(IniWriteSection)->Arg(20'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
