// The graph page of a sequence window on long sequences (offscreen).
//
//   OpenAndFirstPaint/N: open a FASTA file of N bases into a document, hand
//                        it to the graph page and paint every box once.
//   PointerMove/N:       one pointer move over the graph and the repaint it
//                        causes (overlay over the cached profile).
//   ScrollStep/N:        one step of the scroll bar and the repaint of
//                        strip, overview, profile and axis boxes.
//   LengthChange/N:      a new upper primer length (profiles read anew) and
//                        the repaint.
#include "controls/PaintBoxMouseOver.h"
#include "documents/MolInfo.h"
#include "documents/seqio.h"
#include "seqwindow/SeqGraphPanel.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <unistd.h>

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

std::string FastaFile(std::size_t n)
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("zv-seqview-bench-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".fst"))
                                 .string();
    if (!std::filesystem::exists(path)) {
        TSeqRecord rec;
        rec.Name = "benchmark sequence";
        rec.Sequence = RandomBases(n);
        rec.Length = static_cast<int32_t>(n);
        WriteFastaFile(path, rec);
    }
    return path;
}

// Paints what is scheduled, as the event loop does.
void Flush() { QApplication::processEvents(); }

struct Page {
    TPrimerMolInfo mol;
    zv::seqview::TSeqGraphPanel panel;
    explicit Page(std::size_t n)
    {
        panel.resize(1200, 480);
        panel.show();
        mol.OpenFromFile(FastaFile(n));
        panel.SetDocument(&mol);
        mol.SetUpperPrimer(false, 1001, "", 20);
        mol.SetLowerPrimer(false, 1200, "", 20);
        panel.SetScrollPosition(static_cast<int>(n / 2));
        Flush();
    }
};

void OpenAndFirstPaint(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::string path = FastaFile(n);
    for (auto _ : state) {
        TPrimerMolInfo mol;
        zv::seqview::TSeqGraphPanel panel;
        panel.resize(1200, 480);
        panel.show();
        mol.OpenFromFile(path);
        panel.SetDocument(&mol);
        panel.repaint();
        Flush();
        benchmark::DoNotOptimize(panel.View().GraphMax);
        state.PauseTiming();
        panel.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenAndFirstPaint)->Arg(10'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(5);

void PointerMove(benchmark::State& state)
{
    Page page(static_cast<std::size_t>(state.range(0)));
    TPBMouseOver* box = page.panel.PaintBoxTemps;
    int x = 20;
    for (auto _ : state) {
        x = x >= 1000 ? 20 : x + 7;
        const QPointF at(x, 40);
        QMouseEvent move(QEvent::MouseMove, at, box->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(box, &move);
        Flush();
    }
}
BENCHMARK(PointerMove)->Arg(10'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

void ScrollStep(benchmark::State& state)
{
    Page page(static_cast<std::size_t>(state.range(0)));
    int step = 1;
    for (auto _ : state) {
        const int pos = page.panel.ScrollPosition();
        if (pos >= page.panel.ScrollMaximum() || pos <= page.panel.ScrollMinimum())
            step = -step;
        page.panel.SetScrollPosition(pos + step);
        Flush();
    }
}
BENCHMARK(ScrollStep)->Arg(10'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

void LengthChange(benchmark::State& state)
{
    Page page(static_cast<std::size_t>(state.range(0)));
    int length = 20;
    for (auto _ : state) {
        length = length == 20 ? 21 : 20;
        page.mol.SetUpperPrimer(false, 1001, "", length);
        page.panel.RepaintGraph();
        page.panel.RepaintStrip();
        Flush();
    }
}
BENCHMARK(LengthChange)->Arg(10'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
        if (entry.path().filename().string().rfind("zv-seqview-bench-" + std::to_string(::getpid()), 0) == 0)
            std::filesystem::remove(entry.path());
    return 0;
}
