// Line printing of a text pane through QPrinter and QPainter: the pages laid
// out by zv::Paginate are drawn in one fixed-pitch font, a pane line wider
// than the page over as many printed lines as it needs, with "Page %d" and a
// rule at the foot of every page. Used by the print preview and by the
// analysis program's results printing.
#pragma once

#include "platform/Pagination.h"

#include <QString>

#include <memory>
#include <span>
#include <string>
#include <vector>

class QPrintDialog;
class QFont;
class QPrinter;
class QTextCursor;
class QTextDocument;
class QWidget;

namespace zv {

// The printer font: "Courier New" (or the system's fixed-pitch stand-in) at
// the given size.
QFont PrinterFont(int fontSizePt);

// Resolution and printable area of the printer, with the font size and the
// width of a text in the printer font on this printer.
PageSetup PageSetupOf(const QPrinter& printer, int fontSizePt);
PrintMetrics PrintMetricsOf(const QPrinter& printer, int fontSizePt);

// The pane's lines: one per block of the document (the panes do not wrap).
std::vector<std::string> DocumentLines(const QTextDocument* document);

// The lines from the one that holds the selection start to the one that
// holds the selection end, both inclusive; without a selection the caret's
// line.
PrintRange SelectionLines(const QTextCursor& cursor);

// Before the print dialog opens: print to file, page numbers and the
// printer's properties enabled; pages 1 to the page count of the lines (at
// least 1). The selection is offered only when `selectionOffered`;
// otherwise a range kept from an earlier selection print falls back to all
// pages, so that the dialog never opens with a selection chosen that is not
// there.
void PreparePrintDialog(QPrintDialog& dialog, size_t lineCount, const PrintMetrics& metrics,
                        bool selectionOffered = true);
// The same for the pane's `lines` printed on `printer` in the font of
// `fontSizePt`: the page count is that of their printed lines.
void PreparePrintDialog(QPrintDialog& dialog, std::span<const std::string> lines, const QPrinter& printer,
                        int fontSizePt, bool selectionOffered = true);

// The range chosen in the print dialog (all pages, page numbers or the
// selection of `cursor`).
PrintRange PrintRangeOf(const QPrinter& printer, const QTextCursor& cursor);

// Draws the pages on the printer under the job title. Returns true when
// every page was printed; false when nothing was printed because the
// pagination holds no page (the printer is not opened, no file is written),
// and false when the printer cannot be opened or a page cannot be started.
bool PrintPagination(QPrinter& printer, const Pagination& pagination, int fontSizePt,
                     const QString& jobTitle);

// Paginates the lines for this printer and prints them; the result as for
// PrintPagination.
bool PrintLines(QPrinter& printer, std::span<const std::string> lines, int fontSizePt,
                const PrintRange& range, const QString& jobTitle);

} // namespace zv
