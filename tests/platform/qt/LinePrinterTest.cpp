/*
 * Tests the line printer's Qt layer: reading a text document as lines, turning a cursor or the
 * printer's chosen range into a PrintRange, and preparing a print dialog from page metrics. They
 * also paginate lines and print them to a PDF file. The PDF tests read each file back with
 * pdftotext and check page by page which lines and footers landed where. PrintMetrics taken from
 * the printer set the lines per page, so expected page contents are derived from linesPerPage
 * rather than fixed counts.
 */
#include "platform/qt/LinePrinter.h"

#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace zv {
namespace {

// Builds count report-style lines numbered from 0, so each line can be found again by its index
// after printing.
std::vector<std::string> Lines(int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("Line " + std::to_string(i) + "\tdG : -1.5 kcal/mol");  // a tab as in the reports
    return lines;
}

TEST(LinePrinter, DocumentLinesAndSelection)
{
    QTextDocument doc;
    doc.setPlainText("zero\none\ntwo\nthree\nfour");
    EXPECT_EQ(DocumentLines(&doc), (std::vector<std::string>{"zero", "one", "two", "three", "four"}));

    struct Case { int anchor, position; size_t first, last; } cases[] = {
        {7, 7, 1, 1},     // no selection: the caret's line
        {6, 16, 1, 3},    // from "one" into "three"
        {16, 6, 1, 3},    // selected backwards
        {5, 9, 1, 2},     // ends at the start of "two": that line counts
        {0, 23, 0, 4},
    };
    for (const Case& c : cases) {
        QTextCursor cursor(&doc);
        cursor.setPosition(c.anchor);
        // KeepAnchor leaves the anchor in place and extends the selection to position; when anchor
        // is greater than position the selection runs backwards.
        cursor.setPosition(c.position, QTextCursor::KeepAnchor);
        const PrintRange r = SelectionLines(cursor);
        EXPECT_EQ(r.kind, PrintRangeKind::Selection);
        // The offsets streamed into the message tell which case failed.
        EXPECT_EQ(r.firstLine, c.first) << c.anchor << ".." << c.position;
        EXPECT_EQ(r.lastLine, c.last) << c.anchor << ".." << c.position;
    }
}

TEST(LinePrinter, DialogRangeAndPrinterRange)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const PrintMetrics m = PrintMetricsOf(printer, 10);
    // The metrics must be the same as ComputePrintMetrics gives for a 10-point font at the
    // printer's vertical DPI and page height.
    ASSERT_EQ(m.lineHeight, ComputePrintMetrics(10, printer.logicalDpiY(), printer.height()).lineHeight);

    QPrintDialog dialog(&printer);
    // Two full pages plus one line need a third page that holds only that line, hence maxPage 3.
    PreparePrintDialog(dialog, static_cast<size_t>(2 * m.linesPerPage + 1), m);
    EXPECT_EQ(dialog.minPage(), 1);
    EXPECT_EQ(dialog.maxPage(), 3);
    EXPECT_TRUE(dialog.testOption(QAbstractPrintDialog::PrintSelection));
    EXPECT_TRUE(dialog.testOption(QAbstractPrintDialog::PrintPageRange));
    EXPECT_TRUE(dialog.testOption(QAbstractPrintDialog::PrintToFile));
    EXPECT_TRUE(dialog.testOption(QAbstractPrintDialog::PrintShowPageSize));
    // Even with no lines the dialog offers one page.
    PreparePrintDialog(dialog, 0, m);
    EXPECT_EQ(dialog.maxPage(), 1);

    QTextDocument doc;
    doc.setPlainText("a\nb\nc");
    QTextCursor cursor(&doc);
    // Offset 2 is the start of "b". With no selection, a Selection range therefore yields that
    // caret line, index 1.
    cursor.setPosition(2);
    printer.setPrintRange(QPrinter::AllPages);
    EXPECT_EQ(PrintRangeOf(printer, cursor).kind, PrintRangeKind::AllPages);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    const PrintRange pages = PrintRangeOf(printer, cursor);
    EXPECT_EQ(pages.kind, PrintRangeKind::PageRange);
    EXPECT_EQ(pages.firstPage, 2);
    EXPECT_EQ(pages.lastPage, 3);
    printer.setPrintRange(QPrinter::Selection);
    const PrintRange sel = PrintRangeOf(printer, cursor);
    EXPECT_EQ(sel.kind, PrintRangeKind::Selection);
    EXPECT_EQ(sel.firstLine, 1u);
}

// A printer keeps the range of its last job. Without selected text the
// dialog neither offers the selection nor opens with it chosen; with
// selected text it offers it and keeps the printer's range.
TEST(LinePrinter, SelectionIsOfferedOnlyWhenThereIsOne)
{
    // Fixed metrics not tied to a real printer; with five lines they only affect the page count.
    const PrintMetrics m = ComputePrintMetrics(10, 600, 6000);
    struct Case {
        QPrinter::PrintRange before;
        bool selectionOffered;
        QAbstractPrintDialog::PrintRange expected;
    } cases[] = {
        {QPrinter::Selection, false, QAbstractPrintDialog::AllPages},
        {QPrinter::PageRange, false, QAbstractPrintDialog::PageRange},
        {QPrinter::Selection, true, QAbstractPrintDialog::Selection},
        {QPrinter::AllPages, true, QAbstractPrintDialog::AllPages},
    };
    for (const Case& c : cases) {
        // Labels each case as the printer's range enum times ten plus the offered flag.
        SCOPED_TRACE(static_cast<int>(c.before) * 10 + static_cast<int>(c.selectionOffered));
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrintRange(c.before);
        QPrintDialog dialog(&printer);
        PreparePrintDialog(dialog, 5, m, c.selectionOffered);
        EXPECT_EQ(dialog.testOption(QAbstractPrintDialog::PrintSelection), c.selectionOffered);
        EXPECT_TRUE(dialog.testOption(QAbstractPrintDialog::PrintPageRange));
        EXPECT_EQ(dialog.printRange(), c.expected);
        // The printer's own range must follow the dialog's; both are compared as int because the
        // enums are different types.
        EXPECT_EQ(static_cast<int>(printer.printRange()), static_cast<int>(c.expected));
    }
}

// A range that selects no line gives no page: nothing is printed, no file is
// written, and the printing says so instead of reporting success.
TEST(LinePrinter, NoPageIsReportedNotPrinted)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("none.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    const std::vector<std::string> lines = Lines(3);
    const Pagination none = Paginate(lines, PageSetupOf(printer, 10), PrintRange::Lines(7, 9));
    ASSERT_TRUE(none.pages.empty());
    EXPECT_FALSE(PrintPagination(printer, none, 10, QStringLiteral("Brellicor")));
    // An empty line list under an All range likewise prints nothing.
    EXPECT_FALSE(PrintLines(printer, {}, 10, PrintRange::All(), QStringLiteral("Brellicor")));
    // Neither failed call may leave a file behind; the one-line print below must create it.
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_TRUE(PrintLines(printer, lines, 10, PrintRange::Lines(1, 1), QStringLiteral("Brellicor")));
    EXPECT_TRUE(QFileInfo::exists(pdf));
}

class PdfPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without pdftotext the PDF output can't be read back, so every test of this fixture is
        // skipped.
        pdftotext_ = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext_.isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        ASSERT_TRUE(dir_.isValid());
    }

    // Prints to a PDF and returns the text of each page.
    QStringList printAndExtract(const std::vector<std::string>& lines, const PrintRange& range,
                                PrintMetrics& metrics)
    {
        const QString pdf = dir_.filePath("out.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        metrics = PrintMetricsOf(printer, 10);
        EXPECT_TRUE(PrintLines(printer, lines, 10, range, "Brellicor"));

        QProcess proc;
        // -layout keeps the horizontal spacing of the page, and "-" sends the text to standard
        // output; the wait allows 60 seconds.
        proc.start(pdftotext_, {"-layout", pdf, "-"});
        EXPECT_TRUE(proc.waitForFinished(60000));
        EXPECT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().toStdString();
        // Each form feed ends a page, so splitting on it gives one string per page plus a trailing
        // empty piece.
        QStringList pages = QString::fromUtf8(proc.readAllStandardOutput()).split(QChar('\f'));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();  // pdftotext ends every page with a form feed
        return pages;
    }

    // The metrics of an A4 page at 10 points in a PDF file, before anything
    // is printed.
    static PrintMetrics a4Metrics()
    {
        QPrinter probe(QPrinter::HighResolution);
        probe.setOutputFormat(QPrinter::PdfFormat);
        probe.setPageSize(QPageSize(QPageSize::A4));
        return PrintMetricsOf(probe, 10);
    }

    static bool hasLine(const QString& page, int i)
    {
        return page.contains(QRegularExpression(QStringLiteral("(^|\\n)\\s*Line %1\\s+dG : -1.5 kcal/mol").arg(i)));
    }

    QString pdftotext_;
    QTemporaryDir dir_;
};

TEST_F(PdfPrint, AllPagesFillEverySheetAndLeaveNoEmptyPage)
{
    // Measure first, then print exactly two full pages: the job must end
    // there, not with a third page holding only the footer.
    PrintMetrics m = a4Metrics();
    // More than ten lines per page keeps the index checks below apart from each other.
    const int perPage = m.linesPerPage;
    ASSERT_GT(perPage, 10);
    const std::vector<std::string> lines = Lines(2 * perPage);
    const QStringList pages = printAndExtract(lines, PrintRange::All(), m);
    // Printing must produce the same metrics as the probe, or the two-page line count would no
    // longer fill the sheets exactly.
    ASSERT_EQ(m.linesPerPage, perPage);
    ASSERT_EQ(pages.size(), 2);
    for (int k = 0; k < 2; ++k) {
        EXPECT_TRUE(pages[k].contains(QStringLiteral("Page %1").arg(k + 1))) << pages[k].toStdString();
        EXPECT_TRUE(hasLine(pages[k], k * perPage));
        EXPECT_TRUE(hasLine(pages[k], (k + 1) * perPage - 1));
        // For k = 0 this is perPage, the first line of page 2; for k = 1 it wraps to 0, the first
        // line of page 1. Each page must lack the other page's first line.
        EXPECT_FALSE(hasLine(pages[k], (k + 1) * perPage % (2 * perPage)));
        // The footer comes after the page's last line.
        EXPECT_GT(pages[k].indexOf(QStringLiteral("Page %1").arg(k + 1)),
                  pages[k].indexOf(QRegularExpression(QStringLiteral("Line %1\\s+dG").arg((k + 1) * perPage - 1))));
    }
}

TEST_F(PdfPrint, PageRangePrintsTheLinesOfThatPage)
{
    PrintMetrics m = a4Metrics();
    const int n = m.linesPerPage;
    // With n lines per page, page 2 of three holds lines n through 2n - 1, and it is the only page
    // printed.
    const QStringList pages = printAndExtract(Lines(3 * n), PrintRange::Pages(2, 2), m);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("Page 1"));  // the job's own page number
    EXPECT_TRUE(hasLine(pages[0], n));
    EXPECT_TRUE(hasLine(pages[0], 2 * n - 1));
    EXPECT_FALSE(hasLine(pages[0], n - 1));
    EXPECT_FALSE(hasLine(pages[0], 2 * n));
}

TEST_F(PdfPrint, ThreeLineReportIsOnePage)
{
    // Left unset here; printAndExtract fills it from the printer.
    PrintMetrics m;
    // A title line between two empty lines must still fit on a single page with its footer.
    const std::vector<std::string> lines = {"", "Brellicor - 1.0        12.03.2024", ""};
    const QStringList pages = printAndExtract(lines, PrintRange::All(), m);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("Brellicor - 1.0"));
    EXPECT_TRUE(pages[0].contains("Page 1"));
}

} // namespace
} // namespace zv
