// Brellicor at scale: the window with hundreds of primers.
//
//   MultiplexAllShown/N:  "Multiplex all" on N primers, from the command to
//                         the report shown in the pane (thread, hand-over,
//                         model into the view). Counter peak_rss_mb: the
//                         process's peak resident memory.
//   OpenProject/N:        opening a project of N primers (panels, partner
//                         boxes, action states).
//   ScrollStep:           one page down in the 500-primer report, painted.
//   FindStep:             one press of Find ("annealing") in that report.
//   SaveResults/0, /1:    saving that report as text and as RTF.
//   ReplaceReport:        a one-primer report replacing that report.
//
// Runs under the offscreen platform unless a display is set.
#include "analysis/Main.h"
#include "analysis/PrimerInsert.h"
#include "platform/NumberFormat.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <random>

namespace {

using zv::analysis::TMainQuorinForm;

// Reads VmHWM, the peak resident size in kB, from the process status file and returns it in MB;
// returns 0 when the file or line is missing.
long PeakRssMb()
{
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6)) / 1024;
    return 0;
}

QStringList RandomPrimers(int n)
{
    // A fixed seed gives the same primers on every run, so results compare between runs.
    std::mt19937 rng(2024);
    QStringList out;
    for (int i = 0; i < n; ++i) {
        QString s;
        // Lengths are 18 to 25: 18 plus rng() % 8.
        const int length = 18 + static_cast<int>(rng() % 8);
        for (int k = 0; k < length; ++k)
            s += QLatin1Char("ACGT"[rng() & 3]);
        out << s;
    }
    return out;
}

QString Home()
{
    // Static, so the directory, the ZENTROVIA_HOME variable and the Config.ini with fixed settings
    // are made once and last until the process ends.
    static QTemporaryDir dir;
    static bool ready = false;
    if (!ready) {
        ready = true;
        qputenv("ZENTROVIA_HOME", dir.path().toUtf8());
        QFile config(dir.path() + QStringLiteral("/Config.ini"));
        config.open(QIODevice::WriteOnly);
        config.write("[Application]\nAppversion=bench\n[Analyze]\nTemp=25\nTailLength=7\nDNAConc=250\n"
                     "SaltConc=50\ndGLimit=2\nMaxPrimerLength=100\n");
    }
    return dir.path() + QLatin1Char('/');
}

QString ProjectOf(int n)
{
    const QString path = Home() + QStringLiteral("bench-%1.qrw").arg(n);
    // The file is written only when missing, so benchmarks with the same n share one project;
    // primer i gets keys Primer<i> and PrimerName<i> with the name P<i+1>.
    if (!QFile::exists(path)) {
        QByteArray text = "[Params]\nTailLength=7\nSaltConc=50\nDNAConc=250\n[Multiplex]\n";
        const QStringList seqs = RandomPrimers(n);
        for (int i = 0; i < n; ++i)
            text += "Primer" + QByteArray::number(i) + "=" + seqs[i].toLatin1() + "\nPrimerName" +
                    QByteArray::number(i) + "=P" + QByteArray::number(i + 1) + "\n";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
    return path;
}

std::unique_ptr<TMainQuorinForm> Window()
{
    // Home() runs before the window is built, so the variable and config already exist;
    // processEvents lets the shown window settle before timing.
    Home();
    auto w = std::make_unique<TMainQuorinForm>();
    w->resize(1000, 800);
    w->show();
    QCoreApplication::processEvents();
    return w;
}

void WaitForReport(TMainQuorinForm& w)
{
    // Pumps the event loop in waits of up to 50 ms while the report runs, then once more so the
    // hand-over to the pane is processed.
    while (w.ReportRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::processEvents();
}

void OpenProject(benchmark::State& state)
{
    const QString path = ProjectOf(static_cast<int>(state.range(0)));
    auto w = Window();
    for (auto _ : state) {
        w->OpenProject(path);
        QCoreApplication::processEvents();
    }
    state.counters["panels"] = static_cast<double>(w->PrimerPanels().size());
}
BENCHMARK(OpenProject)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

TMainQuorinForm& ReportWindow()
{
    // The 500-primer report is built once, untimed, and shared by ScrollStep, FindStep,
    // SaveResults and ReplaceReport.
    static std::unique_ptr<TMainQuorinForm> w;
    if (!w) {
        w = Window();
        w->OpenProject(ProjectOf(500));
        w->AnalyzeAllMultiplexPrimersExecute();
        WaitForReport(*w);
    }
    return *w;
}

void MultiplexAllShown(benchmark::State& state)
{
    auto w = Window();
    w->OpenProject(ProjectOf(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        w->AnalyzeAllMultiplexPrimersExecute();
        WaitForReport(*w);
        w->ResultsPane()->viewport()->repaint();
    }
    state.counters["lines"] = static_cast<double>(w->ResultsPane()->Model().ParagraphCount());
    state.counters["peak_rss_mb"] = static_cast<double>(PeakRssMb());
}
BENCHMARK(MultiplexAllShown)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);

void ScrollStep(benchmark::State& state)
{
    TMainQuorinForm& w = ReportWindow();
    QScrollBar* bar = w.ResultsPane()->verticalScrollBar();
    int page = 0;
    for (auto _ : state) {
        // Each step jumps by pageStep × 997, wrapped into the scroll range; max(1, …) avoids a
        // remainder by zero when nothing scrolls.
        bar->setValue((page++ * bar->pageStep() * 997) % std::max(1, bar->maximum()));
        w.ResultsPane()->viewport()->repaint();
    }
}
BENCHMARK(ScrollStep)->Unit(benchmark::kMicrosecond);

void FindStep(benchmark::State& state)
{
    TMainQuorinForm& w = ReportWindow();
    w.ResultsPane()->MoveCaretToStart();
    for (auto _ : state) {
        // When no further match is found the caret returns to the start, so the next press finds
        // the first occurrence again.
        if (!w.FindInResults(QStringLiteral("annealing")))
            w.ResultsPane()->MoveCaretToStart();
        w.ResultsPane()->viewport()->repaint();
    }
}
BENCHMARK(FindStep)->Unit(benchmark::kMicrosecond);

void SaveResults(benchmark::State& state)
{
    TMainQuorinForm& w = ReportWindow();
    const bool rtf = state.range(0) == 1;
    const QString path = Home() + (rtf ? QStringLiteral("results.rtf") : QStringLiteral("results.txt"));
    // The save dialog is replaced by a function returning the fixed path, so saving runs without a
    // prompt.
    w.FileDialogs.saveFile = [path](QWidget*, const QString&, const QString&, const QString&, const QString&) {
        return path;
    };
    for (auto _ : state)
        w.FileResultsSaveAsExecute();
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK(SaveResults)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void ReplaceReport(benchmark::State& state)
{
    // A small report replacing the 500-primer one: the old model goes.
    TMainQuorinForm& w = ReportWindow();
    for (auto _ : state) {
        // Only the one-primer properties report is timed; the 500-primer report is rebuilt
        // untimed, so each iteration again replaces the large report.
        w.PrimerPanels()[0]->PropertiesButton()->click();
        state.PauseTiming();
        w.AnalyzeAllMultiplexPrimersExecute();
        WaitForReport(w);
        state.ResumeTiming();
    }
}
BENCHMARK(ReplaceReport)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    // Falls back to the offscreen platform only when neither a display nor a platform is set.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object must exist before any benchmark creates a window.
    QApplication app(argc, argv);
    zv::SetDecimalSeparator('.');
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
