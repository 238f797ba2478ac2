/*
 * Prepares the pane's lines and pages for printing: trailing blank lines are dropped, and for a
 * page range each footer is numbered from the range's first page.
 */
#include "analysis/core/ResultsPrinting.h"

#include <algorithm>

namespace zv::analysis {

void DropTrailingBlankLines(std::vector<std::string>& lines)
{
    auto blank = [](const std::string& line) {
        return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
    };
    while (!lines.empty() && blank(lines.back()))
        lines.pop_back();
}

void NumberPagesInDocument(Pagination& pagination, const PrintRange& range)
{
    if (range.kind != PrintRangeKind::PageRange)
        return;
    // A first page below 1 counts as 1; with first page 2, sheets 0 and 1 print "Page 2" and "Page
    // 3".
    const int first = std::max(1, range.firstPage);
    for (size_t k = 0; k < pagination.pages.size(); ++k) {
        PrintedPage& page = pagination.pages[k];
        page.number = first + static_cast<int>(k);
        page.footer.text = "Page " + std::to_string(page.number);
    }
}

} // namespace zv::analysis
