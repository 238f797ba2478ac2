// Zentrovia's panels and the sequence entry window.
//
//   EntryKeyPress/N:    one typed base in the middle of an N-base sequence in
//                       the entry window, until pane, gutter and status are
//                       up to date and the pane is painted.
//   EntryPaste/N:       N bases pasted into the middle of a 1 Mb sequence.
//   EntryScroll:        the 1 Mb sequence scrolled to another place.
//   DimersInfo:         the dimers panel's figures for a 30-base primer pair
//                       with a probe (plain C++).
//   DimersShow/changed: the dimers panel shown for the pair after one primer
//                       moved a base (what a step key does); /0 for an
//                       unchanged document.
//   ListSort/key:       10,000 pairs sorted by one key, the view refreshed
//                       and painted (only the visible cells are built).
#include "controls/SeqEdit.h"
#include "seqwindow/Dimers.h"
#include "seqwindow/InsertSeq.h"
#include "seqwindow/PrimerList.h"
#include "seqwindow/core/DimersInfo.h"

#include <QTableView>

#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QScrollBar>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

QString Bases(qsizetype n)
{
    static const char kBases[] = "ACGT";
    QString s(n, QLatin1Char('A'));
    unsigned x = 42;
    for (qsizetype i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        s[i] = QLatin1Char(kBases[(x >> 16) & 3]);
    }
    return s;
}

// The entry window shown with an N-base sequence, the caret in the middle,
// every part of the text laid out.
struct EntryWindow {
    TInsertSeqForm form;
    explicit EntryWindow(qsizetype n)
    {
        form.show();
        form.SeqEdit->SetText(Bases(n));
        TSeqMemo* pane = form.SeqEdit->MemoS();
        pane->document()->documentLayout()->documentSize();
        QTextCursor c = pane->textCursor();
        c.setPosition(static_cast<int>(n / 2));
        pane->setTextCursor(c);
        pane->ensureCursorVisible();
        QApplication::processEvents();
    }
    TSeqMemo* Pane() const { return form.SeqEdit->MemoS(); }
};

void EntryKeyPress(benchmark::State& state)
{
    EntryWindow w(state.range(0));
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
        QApplication::sendEvent(w.Pane(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
        QApplication::sendEvent(w.Pane(), &release);
        w.Pane()->viewport()->repaint();
    }
}
BENCHMARK(EntryKeyPress)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void EntryPaste(benchmark::State& state)
{
    EntryWindow w(1000000);
    QApplication::clipboard()->setText(Bases(state.range(0)).toLower());
    for (auto _ : state) {
        w.Pane()->paste();
        w.Pane()->viewport()->repaint();
        state.PauseTiming();
        w.Pane()->undo();
        QApplication::clipboard()->setText(Bases(state.range(0)).toLower());
        state.ResumeTiming();
    }
}
BENCHMARK(EntryPaste)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void EntryScroll(benchmark::State& state)
{
    EntryWindow w(1000000);
    QScrollBar* bar = w.Pane()->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        bar->setValue((bar->maximum() / 97) * (++step % 97));
        w.Pane()->viewport()->repaint();
    }
}
BENCHMARK(EntryScroll)->Unit(benchmark::kMillisecond);

std::string PairSequence()
{
    const QString s = Bases(2000);
    return s.toStdString();
}

void DimersInfo(benchmark::State& state)
{
    TPrimerMolInfo mol;
    mol.SetSequence(PairSequence());
    mol.SetUpperPrimer(false, 101, "", 30);
    mol.SetLowerPrimer(false, 601, "", 30);
    mol.SetTaqMan(301, 25, -1);
    for (auto _ : state)
        benchmark::DoNotOptimize(zv::DimersInfo(mol));
}
BENCHMARK(DimersInfo)->Unit(benchmark::kMicrosecond);

void DimersShow(benchmark::State& state)
{
    TPrimerMolInfo mol;
    mol.SetSequence(PairSequence());
    mol.SetUpperPrimer(false, 101, "", 30);
    mol.SetLowerPrimer(false, 601, "", 30);
    mol.SetTaqMan(301, 25, -1);
    TFrameDimers frame;
    frame.resize(900, 300);
    frame.show();
    frame.ShowMolInfo(mol);
    QApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        if (state.range(0)) {
            state.PauseTiming();
            mol.SetUpperPrimer(false, 101 + (++step % 2), "", 30);
            state.ResumeTiming();
        }
        frame.ShowMolInfo(mol);
    }
}
BENCHMARK(DimersShow)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void ListSort(benchmark::State& state)
{
    TPrimerPairList pairs;
    unsigned x = 11;
    auto next = [&x] {
        x = x * 1103515245u + 12345u;
        return (x >> 8) & 0xFFFF;
    };
    for (int i = 0; i < 10000; ++i) {
        auto r = std::make_unique<TPrimerPairsRecord>();
        r->PairNumber = i;
        r->UpperSeq = "ACGTACGTACGTACGTACGT";
        r->UpperPos = static_cast<int>(next() % 5000) + 1;
        r->UpperLength = 18 + static_cast<int>(next() % 8);
        r->LowerRev = "GGGGAAAACCCCTTTTGGGG";
        r->LowerLength = 18 + static_cast<int>(next() % 8);
        r->LowerPos = r->UpperPos + 100 + static_cast<int>(next() % 900);
        r->ProductLength = r->LowerPos + r->LowerLength - r->UpperPos;
        r->TmDiff = static_cast<float>(next() % 500) / 100.0f;
        r->GCDiff = static_cast<float>(next() % 2000) / 100.0f;
        if (next() % 2) {
            r->TaqManSeq = "ACGTTGCAACGTTGCAACGTT";
            r->TaqManPos = r->UpperPos + 30 + static_cast<int>(next() % 50);
            r->TaqManLength = 20 + static_cast<int>(next() % 6);
            r->TaqManStrand = next() % 2 ? 1 : -1;
        }
        pairs.Add(std::move(r));
    }
    TFramePrimerList frame;
    frame.SetPairList(&pairs);
    frame.resize(1000, 400);
    frame.show();
    frame.RefreshList();
    QApplication::processEvents();
    const int column = static_cast<int>(state.range(0));
    long long cells = 0;
    for (auto _ : state) {
        frame.Model()->ClearCellsBuilt();
        frame.ListViewColumnClick(column);
        frame.ListView()->viewport()->repaint();
        cells = frame.Model()->CellsBuilt();
    }
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(ListSort)->DenseRange(0, 13)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
