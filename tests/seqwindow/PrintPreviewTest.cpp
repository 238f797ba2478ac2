// The print preview: its two sources (results report, log file), font size,
// line status, save as rich or plain text, and printing through the print
// dialog into a PDF read back with pdftotext.
#include "ReportTestSupport.h"

#include "platform/NumberFormat.h"
#include "platform/Rtf.h"
#include "platform/qt/LinePrinter.h"
#include "platform/qt/PrintSetupDriver.h"
#include "platform/qt/Prompts.h"
#include "seqwindow/PrintPreview.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace zv;
using namespace zv::reporttest;

namespace {

// Returns every byte of the file at `path`; the save tests use it to check whether a saved file's
// contents look like rich text.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Each test builds one rig before its window. `scoped` takes the address of `prompts`, so
// `prompts` must be declared first: it is then built before `scoped` and destroyed after it. While
// the rig lives, every message the window raises lands in `prompts.requests` instead of on screen,
// and `results` receives the name the window saves under.
struct PreviewRig {
    // Runs after the members are built but before any window exists, so numbers formatted later,
    // for example in the report, use a dot whatever the system's setting.
    PreviewRig() { SetDecimalSeparator('.'); }
    RecordingPrompter prompts;
    ScopedPrompter scoped{&prompts};
    QTemporaryDir dir;
    QString results;
    // The fixture from `PlacedDoc`: 150 bases with an upper primer, a lower primer and a TaqMan
    // probe placed, so the report has all its sections.
    std::unique_ptr<TPrimerMolInfo> mol = PlacedDoc();
};

// Picks the entry by its text, as a user would. `setCurrentIndex` alone does not emit `activated`,
// which Qt sends only for user choices, so the signal is emitted here to run the window's handler.
// The size must be in the list: otherwise `findText` gives -1 and the combo box ends up with no
// selection.
void SelectFontSize(TFormPrintPreview& w, int size)
{
    QComboBox* box = w.CBFontSize();
    const int index = box->findText(QString::number(size));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Puts the caret at the start of the line (from 0).
void CaretToLine(QTextEdit* edit, int line)
{
    // Block numbers count from 0, and a cursor built on a block sits at that block's first
    // position.
    QTextCursor c(edit->document()->findBlockByNumber(line));
    edit->setTextCursor(c);
}

// The text a tool bar shows for one of its items.
QString ItemText(QToolBar* bar, QAction* a)
{
    // A label shows its own text and a combo box has no caption of its own, so it is named by its
    // object name in brackets, for example "[CBFontSize]". A plain action shows its action text.
    QWidget* w = bar->widgetForAction(a);
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* box = qobject_cast<QComboBox*>(w))
        return QStringLiteral("[") + box->objectName() + QStringLiteral("]");
    return a->text();
}

} // namespace

// Checks the fixed layout: window size and buttons, the editor's font and scroll bars, the tool
// bar items in order, the one status panel, the context menu with its shortcuts, and the options
// of the print and save dialogs.
TEST(PrintPreview, WindowItemsCaptionsAndShortcuts)
{
    PreviewRig rig;
    // The last argument `false` means no print at once: the print timer stays idle (see
    // `PrintNowStartsTheTimer`).
    TFormPrintPreview w(nullptr, *rig.mol, kHeader, &rig.results, false);
    EXPECT_EQ(w.size(), QSize(476, 695));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);

    QTextEdit* edit = w.REPrintPreview();
    EXPECT_EQ(edit->objectName(), QStringLiteral("REPrintPreview"));
    EXPECT_EQ(edit->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(edit->font().pixelSize(), 11);
    EXPECT_EQ(edit->lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_EQ(edit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // The tool bar, left to right.
    const auto bars = w.findChildren<QToolBar*>();
    // There is only one tool bar, so `front()` below is the one that holds the commands.
    ASSERT_EQ(bars.size(), 1);
    QStringList items;
    // Separators are skipped, so the expected string lists only the items. "  Font size", with its
    // leading blanks, is the text of a label.
    for (QAction* a : bars.front()->actions())
        if (!a->isSeparator())
            items << ItemText(bars.front(), a);
    EXPECT_EQ(items.join(QLatin1Char('|')).toStdString(),
              "Print|Save as...|Undo|Cut|Copy|Paste|  Font size|[CBFontSize]|Close");
    EXPECT_EQ(w.PrintAction()->objectName(), QStringLiteral("PrintDialogExecute"));
    EXPECT_EQ(w.SaveAsAction()->objectName(), QStringLiteral("TBSaveAs"));
    EXPECT_EQ(w.CloseAction()->objectName(), QStringLiteral("TBClose"));
    EXPECT_FALSE(w.CBFontSize()->isEditable());  // a drop-down list

    // One status panel, 100 wide.
    const auto labels = w.StatusBar()->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->text(), QStringLiteral("  Line:"));
    EXPECT_GE(labels.front()->minimumWidth(), 100);

    // The editor's context menu with its shortcuts.
    w.show();
    // The window must be exposed before the context menu can pop up; the line status test below
    // also needs the editor visible.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QStringList menu;
    // The menu's `exec` blocks in its own event loop. `WhileOpen`'s 10 ms timer fires inside that
    // loop, reads the entries, then closes the menu so the emit returns. Each entry is recorded as
    // "text|shortcut", and a separator as "-".
    const bool opened = WhileOpen<QMenu>(
        [&] { emit edit->customContextMenuRequested(QPoint(10, 10)); },
        [&](QMenu* m) {
            for (QAction* a : m->actions())
                menu << (a->isSeparator() ? QStringLiteral("-")
                                          : a->text() + QStringLiteral("|") + a->shortcut().toString());
        });
    ASSERT_TRUE(opened);
    EXPECT_EQ(menu.join(QLatin1Char(',')).toStdString(),
              "&Undo|Alt+Backspace,-,Cu&t|Ctrl+X,&Copy|Ctrl+C,&Paste|Ctrl+V,&Delete|Del,-,Select &All|Ctrl+A");

    // The print dialog offers printing to a file, page numbers and the
    // selection.
    w.ExecPrintDialog = [&](QPrintDialog& dialog) {
        // `ExecPrintDialog` takes the place of the dialog's `exec`. Returning false acts as
        // Cancel, so `PrintDialogExecuteClick` below returns false.
        EXPECT_TRUE(dialog.testOption(QAbstractPrintDialog::PrintToFile));
        EXPECT_TRUE(dialog.testOption(QAbstractPrintDialog::PrintPageRange));
        EXPECT_TRUE(dialog.testOption(QAbstractPrintDialog::PrintSelection));
        EXPECT_EQ(dialog.minPage(), 1);
        EXPECT_EQ(dialog.fromPage(), 1);
        // The page range is preset to the whole document, from page 1 to the last page.
        EXPECT_EQ(dialog.toPage(), dialog.maxPage());
        return false;
    };
    EXPECT_FALSE(w.PrintDialogExecuteClick());

    // The save dialog: its title, filters, default extension, overwrite
    // prompt and first name.
    const bool saved = WhileOpen<QFileDialog>([&] { EXPECT_FALSE(w.TBSaveAsClick()); },
                                              [&](QFileDialog* d) {
                                                  // `ChooseSaveFile` is not replaced here, so the real
                                                  // `QFileDialog` opens. `WhileOpen` closes it, which
                                                  // cancels the save: `TBSaveAsClick` returns false
                                                  // and `results` stays empty.
                                                  EXPECT_EQ(d->windowTitle(), QStringLiteral("Save file as..."));
                                                  EXPECT_EQ(d->nameFilters(),
                                                            (QStringList{"Rich Text Format (*.rtf)",
                                                                         "Text files (*.txt)", "All files (*.*)"}));
                                                  EXPECT_EQ(d->defaultSuffix(), QStringLiteral("rtf"));
                                                  EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
                                                  EXPECT_FALSE(d->testOption(QFileDialog::DontConfirmOverwrite));
                                                  ASSERT_FALSE(d->selectedFiles().isEmpty());
                                                  // `selectedFiles` gives an absolute path, so only
                                                  // the proposed name "Results.rtf" at its end is
                                                  // checked.
                                                  EXPECT_TRUE(d->selectedFiles().front().endsWith(
                                                      QStringLiteral("/Results.rtf")));
                                              });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(rig.results.isEmpty());
    EXPECT_TRUE(rig.prompts.requests.isEmpty());
}

// Shows the results report, checks the font size list and its default, the line status, which text
// the font size applies to, and closing.
TEST(PrintPreview, ReportWindowAndItsCommands)
{
    PreviewRig rig;
    TFormPrintPreview w(nullptr, *rig.mol, kHeader, &rig.results, false);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Print preview"));
    EXPECT_EQ(w.REPrintPreview()->toPlainText().toStdString(),
              BuildResultsReport(*rig.mol, kHeader).plainText("\n"));
    EXPECT_FALSE(w.REPrintPreview()->isReadOnly());
    EXPECT_EQ(w.CBFontSize()->currentText(), QStringLiteral("10"));
    QStringList sizes;
    for (int i = 0; i < w.CBFontSize()->count(); ++i)
        sizes << w.CBFontSize()->itemText(i);
    EXPECT_EQ(sizes, (QStringList{"8", "9", "10", "12", "14", "18"}));
    EXPECT_EQ(w.StatusText(), QStringLiteral("  Line:"));
    EXPECT_EQ(w.REPrintPreview()->textCursor().position(), 0);
    // No print was asked for at construction, so the timer does not run.
    EXPECT_FALSE(w.TimerPrintDialog()->isActive());

    // Line status: the caret's line as it stands when the key goes down.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Every tool bar command fits the window's width (none behind the
    // overflow arrow).
    const auto toolBars = w.findChildren<QToolBar*>();
    ASSERT_EQ(toolBars.size(), 1);
    // A tool bar command that does not fit the width is moved behind the overflow arrow and its
    // widget is hidden, so each widget must be visible.
    for (QAction* a : toolBars.front()->actions()) {
        if (a->isSeparator())
            continue;
        QWidget* shown = toolBars.front()->widgetForAction(a);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible()) << a->text().toStdString();
    }
    // The status shows the caret's line counted from 1, taken before the key moves it. With the
    // caret on block 4, Down gives "Line: 5" although the caret then sits on block 5. Likewise,
    // with the caret on block 8, the click at (5, 5) moves the caret to the top, yet the status
    // reads "Line: 9".
    CaretToLine(w.REPrintPreview(), 4);
    QTest::keyClick(w.REPrintPreview(), Qt::Key_Down);
    EXPECT_EQ(w.StatusText(), QStringLiteral("  Line: 5"));
    EXPECT_EQ(w.REPrintPreview()->textCursor().blockNumber(), 5);
    CaretToLine(w.REPrintPreview(), 8);
    QTest::mouseClick(w.REPrintPreview()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(w.StatusText(), QStringLiteral("  Line: 9"));

    // The report shows in the editor's own size, 8 points, whatever size
    // the drop-down offers for printing.
    for (int line : {1, 3, 5}) {
        // Moving one character to the right makes `charFormat` report the format of the line's
        // first character rather than the format at the block's start.
        QTextCursor at(w.REPrintPreview()->document()->findBlockByNumber(line));
        at.movePosition(QTextCursor::Right);
        EXPECT_EQ(at.charFormat().fontPointSize(), 8.0) << "line " << line;
    }

    // Font size: the selected text takes the chosen size.
    QTextCursor c(w.REPrintPreview()->document()->findBlockByNumber(3));
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    w.REPrintPreview()->setTextCursor(c);
    SelectFontSize(w, 14);
    EXPECT_EQ(w.FontSize(), 14);
    QTextCursor probe(w.REPrintPreview()->document()->findBlockByNumber(3));
    probe.movePosition(QTextCursor::Right);
    EXPECT_EQ(probe.charFormat().fontPointSize(), 14.0);
    QTextCursor other(w.REPrintPreview()->document()->findBlockByNumber(5));
    other.movePosition(QTextCursor::Right);
    EXPECT_EQ(other.charFormat().fontPointSize(), 8.0);

    // Close: the window ends with OK.
    w.CloseAction()->trigger();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(rig.prompts.requests.isEmpty());
}

TEST(PrintPreview, PrintNowStartsTheTimer)
{
    PreviewRig rig;
    // `true` asks for printing at once: the constructor starts a 2000 ms single timer instead of
    // opening the dialog itself.
    TFormPrintPreview w(nullptr, *rig.mol, kHeader, &rig.results, true);
    EXPECT_TRUE(w.TimerPrintDialog()->isActive());
    EXPECT_EQ(w.TimerPrintDialog()->interval(), 2000);
    int dialogs = 0;
    w.ExecPrintDialog = [&](QPrintDialog&) {
        ++dialogs;
        return false;
    };
    // Calls the timer's slot directly instead of waiting two seconds. It opens the print dialog
    // once and leaves the timer stopped.
    w.TimerPrintDialogTimer();
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(w.TimerPrintDialog()->isActive());
}

// Going by the cases, the caption depends on the log file's name: "A1B2Log.rtf" gives "Search
// log", while a lower-case "log", an upper-case ".RTF" and a missing file give "Print preview". A
// missing file also gives empty text.
TEST(PrintPreview, LogFileCaptionAndContents)
{
    PreviewRig rig;
    StyledText log;
    TextStyle bold;
    bold.bold = true;
    log.appendLine("=> Searching for upper primers...", bold);
    log.appendLine("Found: 12", TextStyle{});
    struct Case {
        const char* name;
        bool write;
        const char* caption;
    };
    const Case cases[] = {
        {"A1B2Log.rtf", true, "Search log"},
        {"A1B2log.rtf", true, "Print preview"},
        {"A1B2Log.RTF", true, "Print preview"},
        {"MissingLog.rtf", false, "Print preview"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = rig.dir.filePath(QString::fromLatin1(c.name));
        // Only the cases with `write` set create the file, so "MissingLog.rtf" does not exist when
        // the window opens.
        if (c.write)
            SaveRtfFile(path.toStdString(), log);
        TFormPrintPreview w(nullptr, path, &rig.results, false);
        EXPECT_EQ(w.windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(w.REPrintPreview()->toPlainText(),
                  c.write ? QStringLiteral("=> Searching for upper primers...\nFound: 12\n") : QString());
        EXPECT_FALSE(w.TimerPrintDialog()->isActive());
    }
    EXPECT_TRUE(rig.prompts.requests.isEmpty());
}

TEST(PrintPreview, SaveAsRichOrPlainTextRoundTrip)
{
    PreviewRig rig;
    TFormPrintPreview w(nullptr, *rig.mol, kHeader, &rig.results, false);
    const std::string report = BuildResultsReport(*rig.mol, kHeader).plainText("\n");
    QStringList offered;
    QString next;
    // Takes the place of the save dialog. It records the name offered and returns `next`; an empty
    // `next` acts as Cancel.
    w.ChooseSaveFile = [&](QWidget*, const QString& initial) {
        offered << initial;
        return next;
    };
    struct Case {
        const char* name;
        bool rtf;
    };
    // The content form follows the extension case-sensitively: ".rtf" saves rich text, while
    // ".RTF" and ".txt" save plain text.
    for (const Case& c : {Case{"Results.rtf", true}, Case{"Results.RTF", false}, Case{"Results.txt", false}}) {
        SCOPED_TRACE(c.name);
        next = rig.dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(w.TBSaveAsClick());
        // A successful save stores its full path in `results`.
        EXPECT_EQ(rig.results, next);
        const QByteArray bytes = ReadAll(next);
        EXPECT_EQ(LooksLikeRtf(bytes.toStdString()), c.rtf);
        // Both forms read back to the text shown.
        const StyledText back = LoadRichTextFile(next.toStdString());
        std::string text = back.plainText("\n");
        // Trailing line ends are trimmed on both sides, because the two forms may end with
        // different numbers of them; only the text before them must match.
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        std::string shown = report;
        while (!shown.empty() && shown.back() == '\n')
            shown.pop_back();
        EXPECT_EQ(text, shown);
        if (c.rtf) {
            // Rich text keeps the styles: the heading "Sequence" is bold.
            bool bold = false;
            // Rich text keeps the styles: the run that opens the paragraph "Sequence" must be both
            // bold and underlined.
            for (const Paragraph& p : back.paragraphs())
                if (p.text() == "Sequence")
                    bold = p.runs.front().style.bold && p.runs.front().style.underline;
            EXPECT_TRUE(bold);
        }
    }
    // Each offer is the name last saved under. The first call offers the bare "Results.rtf"; the
    // third call offers the full path saved by the second, "Results.RTF".
    EXPECT_EQ(offered.front(), QStringLiteral("Results.rtf"));
    EXPECT_EQ(offered.back(), rig.dir.filePath(QStringLiteral("Results.RTF")));

    // Cancel and a failed save keep the name.
    next.clear();
    // An empty answer cancels: no save, no message, and `results` is unchanged.
    EXPECT_FALSE(w.TBSaveAsClick());
    next = rig.dir.filePath(QStringLiteral("no/such/folder/x.rtf"));
    // The folder does not exist, so the save fails. `results` keeps "Results.txt" from the last
    // good save.
    EXPECT_FALSE(w.TBSaveAsClick());
    EXPECT_EQ(rig.results, rig.dir.filePath(QStringLiteral("Results.txt")));
    // Only the failed save raised a message, with the error icon; the cancel raised none.
    ASSERT_EQ(rig.prompts.requests.size(), 1);
    EXPECT_EQ(rig.prompts.requests[0].icon, PromptIcon::Error);
}

TEST(PrintPreview, ResultsReportPrintedToPdf)
{
    // The PDF checks need pdftotext and pdfinfo; without them the test is skipped rather than
    // failed.
    if (Tool("pdftotext").isEmpty() || Tool("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    PreviewRig rig;
    TFormPrintPreview w(nullptr, *rig.mol, kHeader, &rig.results, false);
    const QString pdf = rig.dir.filePath(QStringLiteral("all.pdf"));
    // The window's printer is set to a PDF on A4 before the dialog opens, so the dialog starts on
    // it.
    SetUpA4Pdf(w.Printer(), pdf);
    int maxPage = 0;
    w.ExecPrintDialog = [&](QPrintDialog& dialog) {
        maxPage = dialog.maxPage();
        // Sets the PDF output again on the dialog's printer and chooses all pages, as a user would
        // in the dialog, before accepting.
        ToPdf(*dialog.printer(), pdf);
        dialog.printer()->setPrintRange(QPrinter::AllPages);
        return true;
    };
    ASSERT_TRUE(w.PrintDialogExecuteClick());
    const auto text = PdfText(pdf);
    ASSERT_TRUE(text.has_value());
    // pdftotext ends each page with a form feed. `SkipEmptyParts` drops the empty piece after the
    // last one.
    const QStringList pages = text->split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    int printed = 0;
    // Each printed page carries the footer "Page N", counted from 1. Pages holding only whitespace
    // are not counted.
    for (const QString& page : pages) {
        if (page.trimmed().isEmpty())
            continue;
        ++printed;
        EXPECT_TRUE(page.contains(QStringLiteral("Page %1").arg(printed)));
    }
    EXPECT_GE(printed, 2);
    // The number of pages printed must equal the page count the dialog offered, and pdfinfo's page
    // count as well.
    EXPECT_EQ(printed, maxPage);  // the dialog's page count is what prints
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Pages")), QString::number(printed));
    // The PDF's title is the first field of the report header.
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("Zentrovia"));
    // `HoldsLine` treats runs of blanks as one, so the column spacing pdftotext adds does not
    // matter.
    for (const char* line : {"Zentrovia - 1.1.2        13.12.2026", "Filename     : fixture.fst",
                             "5'-position  : 140", "Tm(annealing)", "Strand       : Lower strand",
                             "TaqMan probe - Lower primer annealing:"})
        EXPECT_TRUE(HoldsLine(*text, QString::fromUtf8(line))) << line;
    EXPECT_TRUE(HoldsLine(*text, QStringLiteral("TaqMan       : 5\u00B4-ACTTAACCCTTAAGCGATTCACACT-3\u00B4")));
    EXPECT_TRUE(rig.prompts.requests.isEmpty());
}

TEST(PrintPreview, PageRangeSelectionAndFullPages)
{
    if (Tool("pdftotext").isEmpty() || Tool("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    PreviewRig rig;
    TFormPrintPreview w(nullptr, *rig.mol, kHeader, &rig.results, false);
    SetUpA4Pdf(w.Printer(), rig.dir.filePath(QStringLiteral("set.pdf")));
    // `linesPerPage` at 10 points for this A4 setup gives `n`; the text below fills exactly two
    // pages.
    const int n = PrintMetricsOf(w.Printer(), 10).linesPerPage;
    ASSERT_GT(n, 5);
    // Exactly two full pages of numbered lines.
    QStringList lines;
    for (int i = 0; i < 2 * n; ++i)
        lines << QStringLiteral("line %1").arg(i, 3, 10, QLatin1Char('0'));
    w.REPrintPreview()->setPlainText(lines.join(QLatin1Char('\n')));

    struct Case {
        const char* name;
        QPrinter::PrintRange range;
        int from, to;
        int pages;
        int firstLine, lastLine;
    };
    // The selection runs from line 40 to line 42.
    QTextCursor sel(w.REPrintPreview()->document()->findBlockByNumber(40));
    sel.setPosition(w.REPrintPreview()->document()->findBlockByNumber(42).position() + 2, QTextCursor::KeepAnchor);
    w.REPrintPreview()->setTextCursor(sel);
    const Case cases[] = {
        {"all", QPrinter::AllPages, 0, 0, 2, 0, 2 * n - 1},
        {"page 2", QPrinter::PageRange, 2, 2, 1, n, 2 * n - 1},
        {"selection", QPrinter::Selection, 0, 0, 1, 40, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = rig.dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        int maxPage = 0;
        w.ExecPrintDialog = [&](QPrintDialog& dialog) {
            maxPage = dialog.maxPage();
            ToPdf(*dialog.printer(), pdf);
            // The range is set on the dialog's printer, as a user would choose it in the dialog.
            dialog.printer()->setPrintRange(c.range);
            if (c.range == QPrinter::PageRange)
                dialog.printer()->setFromTo(c.from, c.to);
            return true;
        };
        ASSERT_TRUE(w.PrintDialogExecuteClick());
        // The dialog offers the page count of the whole text, 2, whatever range is then chosen.
        EXPECT_EQ(maxPage, 2);
        // No page holds only the footer.
        EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Pages")), QString::number(c.pages));
        const auto text = PdfText(pdf);
        ASSERT_TRUE(text.has_value());
        const QString first = QStringLiteral("line %1").arg(c.firstLine, 3, 10, QLatin1Char('0'));
        const QString last = QStringLiteral("line %1").arg(c.lastLine, 3, 10, QLatin1Char('0'));
        EXPECT_TRUE(text->contains(first));
        EXPECT_TRUE(text->contains(last));
        // The lines just before and just after the expected range must not print.
        if (c.firstLine > 0) {
            EXPECT_FALSE(text->contains(QStringLiteral("line %1").arg(c.firstLine - 1, 3, 10, QLatin1Char('0'))));
        }
        if (c.lastLine < 2 * n - 1) {
            EXPECT_FALSE(text->contains(QStringLiteral("line %1").arg(c.lastLine + 1, 3, 10, QLatin1Char('0'))));
        }
    }
    EXPECT_TRUE(rig.prompts.requests.isEmpty());
}

TEST(PrintPreview, FontTooLargeForThePageGivesAMessage)
{
    PreviewRig rig;
    TFormPrintPreview w(nullptr, *rig.mol, kHeader, &rig.results, false);
    // A label-sized page: eight rows of 18-point lines do not fit.
    ToPdf(w.Printer(), rig.dir.filePath(QStringLiteral("label.pdf")));
    // A 30 mm square page with no margins: eight rows of 18-point lines do not fit.
    w.Printer().setPageSize(QPageSize(QSizeF(30, 30), QPageSize::Millimeter));
    w.Printer().setPageMargins(QMarginsF(0, 0, 0, 0));
    int dialogs = 0;
    w.ExecPrintDialog = [&](QPrintDialog&) {
        ++dialogs;
        return true;
    };
    // The size is checked before the dialog opens: the hook is never called, the click returns
    // false and one message asks for a smaller font size.
    SelectFontSize(w, 18);
    EXPECT_FALSE(w.PrintDialogExecuteClick());
    EXPECT_EQ(dialogs, 0);
    ASSERT_EQ(rig.prompts.requests.size(), 1);
    EXPECT_EQ(rig.prompts.requests[0].text,
              QStringLiteral("The font size is too large for the page. Choose a smaller font size."));
}

TEST(PrintPreview, EmptyTextStillOffersOnePage)
{
    PreviewRig rig;
    // No such file exists, so the editor starts empty.
    TFormPrintPreview w(nullptr, rig.dir.filePath(QStringLiteral("NoSuchLog.rtf")), &rig.results, false);
    EXPECT_TRUE(w.REPrintPreview()->toPlainText().isEmpty());
    int minPage = 0, maxPage = 0;
    w.ExecPrintDialog = [&](QPrintDialog& dialog) {
        minPage = dialog.minPage();
        maxPage = dialog.maxPage();
        return false;
    };
    EXPECT_FALSE(w.PrintDialogExecuteClick());
    EXPECT_EQ(minPage, 1);
    // Even with no text, the dialog offers one page, from 1 to 1.
    EXPECT_EQ(maxPage, 1);
    EXPECT_TRUE(rig.prompts.requests.isEmpty());
}

// On A6, upright, the report's lines wider than the paper go on over further
// printed lines: the 30-base primer prints whole with its ends, the print
// dialog offers the pages the printed lines fill, and page 2 alone prints
// what sheet 2 of all pages holds.
TEST(PrintPreview, PrintWrapsLinesWiderThanThePaper)
{
    // On A6 paper, report lines wider than the paper continue on further printed lines; the page
    // counts and the text of page 2 are checked against that.
    if (Tool("pdftotext").isEmpty() || Tool("pdfinfo").isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    PreviewRig rig;
    auto m = LongUpperPrimerDoc();
    TFormPrintPreview w(nullptr, *m, kHeader, &rig.results, false);
    const QString all = rig.dir.filePath(QStringLiteral("all.pdf"));
    ToA6Pdf(w.Printer(), all);
    // The metrics are taken at 10 points, the default size, for the A6 printer set up above.
    const PrintMetrics metrics = PrintMetricsOf(w.Printer(), 10);
    const size_t paneLines = DocumentLines(w.REPrintPreview()->document()).size();

    int maxPage = 0;
    w.ExecPrintDialog = [&](QPrintDialog& dialog) {
        maxPage = dialog.maxPage();
        dialog.printer()->setPrintRange(QPrinter::AllPages);
        return true;
    };
    ASSERT_TRUE(w.PrintDialogExecuteClick());
    const auto text = PdfText(all);
    ASSERT_TRUE(text.has_value());
    // `Joined` drops blanks, line ends and page numbers, so a primer split over printed lines
    // reads as one string with its 5´ and 3´ ends.
    const QString joined = Joined(*text);
    EXPECT_TRUE(joined.contains(QString::fromStdString("5\u00B4-" + m->UpperPrimer + "-3\u00B4")))
        << text->toStdString();
    EXPECT_TRUE(joined.contains(QString::fromStdString("3\u00B4-" + m->UpperPrimerRev + "-5\u00B4")));
    EXPECT_TRUE(joined.contains(QStringLiteral("Tm(annealing):")));
    // More sheets than the pane's lines alone fill, and as many as offered.
    EXPECT_GT(maxPage, PrintPageCount(paneLines, metrics));
    EXPECT_EQ(PdfInfo(all, QStringLiteral("Pages")), QString::number(maxPage));
    // Without `SkipEmptyParts`, `sheets[1]` is the text of the second sheet.
    const QStringList sheets = text->split(QLatin1Char('\f'));
    ASSERT_GE(sheets.size(), 2);

    const QString second = rig.dir.filePath(QStringLiteral("page2.pdf"));
    w.ExecPrintDialog = [&](QPrintDialog& dialog) {
        ToPdf(*dialog.printer(), second);
        // Prints page 2 alone. Its text must equal what sheet 2 of the full print holds, and that
        // sheet must not be empty.
        dialog.printer()->setPrintRange(QPrinter::PageRange);
        dialog.printer()->setFromTo(2, 2);
        return true;
    };
    ASSERT_TRUE(w.PrintDialogExecuteClick());
    const auto page2 = PdfText(second);
    ASSERT_TRUE(page2.has_value());
    EXPECT_EQ(PdfInfo(second, QStringLiteral("Pages")), QStringLiteral("1"));
    EXPECT_EQ(Joined(*page2), Joined(sheets[1]));
    EXPECT_FALSE(Joined(sheets[1]).isEmpty());
    EXPECT_TRUE(rig.prompts.requests.isEmpty());
}

// A print that cannot write its file says which file and why.
TEST(PrintPreview, FailedPrintSaysWhichFileAndWhy)
{
    // A print into a file whose folder is missing must fail with one error message that names the
    // file and the missing folder.
    PreviewRig rig;
    TFormPrintPreview w(nullptr, *rig.mol, kHeader, &rig.results, false);
    SetUpA4Pdf(w.Printer(), rig.dir.filePath(QStringLiteral("set.pdf")));
    // "gone" is never created inside the temporary folder, so writing this PDF fails.
    const QString pdf = rig.dir.filePath(QStringLiteral("gone/report.pdf"));
    w.ExecPrintDialog = [&](QPrintDialog& dialog) {
        ToPdf(*dialog.printer(), pdf);
        return true;
    };
    // The click returns false because the print could not be written, even though the dialog hook
    // accepted.
    EXPECT_FALSE(w.PrintDialogExecuteClick());
    ASSERT_EQ(rig.prompts.requests.size(), 1);
    EXPECT_EQ(rig.prompts.requests[0].icon, PromptIcon::Error);
    EXPECT_TRUE(zv::printsetuptest::SaysFolderIsMissing(rig.prompts.requests[0].text, pdf,
                                                        rig.dir.filePath(QStringLiteral("gone"))))
        << rig.prompts.requests[0].text.toStdString();
}
