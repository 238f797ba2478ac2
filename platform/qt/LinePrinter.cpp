/*
 * Turns a text pane into printed pages. DocumentLines and SelectionLines read the lines and the
 * selected range from the pane's document. PageSetupOf measures the printer so that Paginate can
 * lay the lines out, and PrintPagination draws the result. PreparePrintDialog bounds the dialog's
 * page numbers with the same measures, so the pages a user picks there are the pages PrintLines
 * later prints; PrintRangeOf reads that choice back.
 */
#include "platform/qt/LinePrinter.h"

#include <QPrintDialog>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace zv {

QFont PrinterFont(int fontSizePt)
{
    QFont font(QStringLiteral("Courier New"));
    // The typewriter hint lets Qt choose a fixed-pitch font when Courier New is not installed.
    font.setStyleHint(QFont::TypeWriter);
    // A point size must be positive; a size of 0 or below prints at 1 pt.
    font.setPointSize(std::max(1, fontSizePt));
    return font;
}

PageSetup PageSetupOf(const QPrinter& printer, int fontSizePt)
{
    PageSetup setup;
    setup.dpiY = printer.logicalDpiY();
    setup.pageWidth = printer.width();
    setup.pageHeight = printer.height();
    setup.fontSizePt = fontSizePt;
    setup.leftMargin = PrintLeftMargin;
    // Measuring on the printer gives widths in printer pixels, the same unit as pageWidth.
    const QFontMetricsF metrics(PrinterFont(fontSizePt), &printer);
    // The lambda keeps its own copy of the metrics, so it stays usable after this function
    // returns; ceil rounds up, so 10.2 pixels counts as 11 and a line is never thought narrower
    // than it draws.
    setup.textWidth = [metrics](std::string_view text) {
        return static_cast<int>(
            std::ceil(metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))));
    };
    return setup;
}

PrintMetrics PrintMetricsOf(const QPrinter& printer, int fontSizePt)
{
    return ComputePrintMetrics(fontSizePt, printer.logicalDpiY(), printer.height());
}

std::vector<std::string> DocumentLines(const QTextDocument* document)
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(document->blockCount()));
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QString text = block.text();
        // A soft line break inside a block becomes a space, so each block stays one line; embedded
        // objects have no text and are dropped.
        text.replace(QChar::LineSeparator, QLatin1Char(' '));
        text.remove(QChar::ObjectReplacementCharacter);
        lines.push_back(text.toStdString());
    }
    return lines;
}

PrintRange SelectionLines(const QTextCursor& cursor)
{
    const QTextDocument* document = cursor.document();
    if (document == nullptr)
        return PrintRange::Lines(0, 0);
    const int first = document->findBlock(cursor.selectionStart()).blockNumber();
    const int last = document->findBlock(cursor.selectionEnd()).blockNumber();
    return PrintRange::Lines(static_cast<size_t>(std::max(0, first)), static_cast<size_t>(std::max(0, last)));
}

void PreparePrintDialog(QPrintDialog& dialog, size_t lineCount, const PrintMetrics& metrics,
                        bool selectionOffered)
{
    // The printer's properties (paper, orientation, margins) stay on offer.
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile |
                                                       QAbstractPrintDialog::PrintPageRange |
                                                       QAbstractPrintDialog::PrintShowPageSize;
    if (selectionOffered)
        options |= QAbstractPrintDialog::PrintSelection;
    dialog.setOptions(options);
    // The printer keeps the range of its last job.
    if (!selectionOffered && dialog.printRange() == QAbstractPrintDialog::Selection)
        dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    // An empty pane still counts one page, so the dialog's range 1..1 stays valid.
    const int pages = std::max(1, PrintPageCount(lineCount, metrics));
    dialog.setMinMax(1, pages);
    dialog.setFromTo(1, pages);
}

void PreparePrintDialog(QPrintDialog& dialog, std::span<const std::string> lines, const QPrinter& printer,
                        int fontSizePt, bool selectionOffered)
{
    const PageSetup setup = PageSetupOf(printer, fontSizePt);
    // Counting printed lines (wide lines split) rather than pane lines keeps this page count equal
    // to what Paginate makes with the same setup.
    PreparePrintDialog(dialog, PrintedLineCount(lines, setup),
                       ComputePrintMetrics(setup.fontSizePt, setup.dpiY, setup.pageHeight), selectionOffered);
}

PrintRange PrintRangeOf(const QPrinter& printer, const QTextCursor& cursor)
{
    switch (printer.printRange()) {
    case QPrinter::Selection:
        return SelectionLines(cursor);
    case QPrinter::PageRange:
        // A from-page of 0 means no range was typed. A missing to-page prints the from-page alone,
        // so 3 to 0 gives pages 3..3.
        if (printer.fromPage() > 0)
            return PrintRange::Pages(printer.fromPage(), printer.toPage() > 0 ? printer.toPage() : printer.fromPage());
        return PrintRange::All();
    case QPrinter::AllPages:
    // The dialog does not offer the current page, so it prints everything.
    case QPrinter::CurrentPage:
        break;
    }
    return PrintRange::All();
}

bool PrintPagination(QPrinter& printer, const Pagination& pagination, int fontSizePt,
                     const QString& jobTitle)
{
    // Returning before painter.begin means no job is started and no file is created.
    if (pagination.pages.empty())
        return false;
    printer.setDocName(jobTitle);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setFont(PrinterFont(fontSizePt));
    // Pen width 0 draws a one-device-pixel line for the footer rule.
    painter.setPen(QPen(Qt::black, 0));
    const int h = pagination.metrics.lineHeight;
    const int width = printer.width();
    for (size_t k = 0; k < pagination.pages.size(); ++k) {
        // Each page after the first needs newPage; if it fails, the painter is ended so the job
        // closes.
        if (k > 0 && !printer.newPage()) {
            painter.end();
            return false;
        }
        const PrintedPage& page = pagination.pages[k];
        for (const PrintedLine& line : page.lines) {
            // The box runs to the right edge of the printable area, at least 1 pixel wide; tabs
            // are expanded because drawText does not align them.
            painter.drawText(QRect(line.x, line.y, std::max(1, width - line.x), h),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                             QString::fromStdString(ExpandTabs(line.text)));
        }
        const PageFooter& f = page.footer;
        painter.drawText(QRect(f.left, f.top, std::max(1, f.right - f.left), std::max(1, f.bottom - f.top)),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                         QString::fromStdString(f.text));
        painter.drawLine(f.ruleLeft, f.ruleY, f.ruleRight, f.ruleY);
    }
    // end() reports whether the job finished, so a failure at the last step still returns false.
    return painter.end();
}

bool PrintLines(QPrinter& printer, std::span<const std::string> lines, int fontSizePt,
                const PrintRange& range, const QString& jobTitle)
{
    const Pagination pagination = Paginate(lines, PageSetupOf(printer, fontSizePt), range);
    return PrintPagination(printer, pagination, fontSizePt, jobTitle);
}

} // namespace zv
