// Zentrovia's panels and the sequence entry window.
//
//   EntryKeyPress/N:    one typed base in the middle of an N-base sequence in
//                       the entry window, until pane, gutter and status are
//                       up to date and the pane is painted.
//   EntryPaste/N:       N bases pasted into the middle of a 1 Mb sequence.
//   EntryScroll:        the 1 Mb sequence scrolled to another place.
#include "controls/SeqEdit.h"
#include "seqwindow/InsertSeq.h"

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
