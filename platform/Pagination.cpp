#include "platform/Pagination.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace zv {

namespace {

// The first printed row of a page; rows 0 to 2 are the page's top margin.
constexpr int kFirstRow = 3;
// Rows of a page not used for lines: the three top rows, and four rows
// above the footer (lines per page = page height / h, rounded down, − 7).
constexpr int kRowsReserved = 7;

PageFooter MakeFooter(int pageNumber, const PageSetup& setup, int h)
{
    PageFooter f;
    f.text = "Page " + std::to_string(pageNumber);
    f.left = h;
    f.right = setup.pageWidth;
    f.top = setup.pageHeight - 2 * h;
    f.bottom = setup.pageHeight - h;
    f.ruleY = f.top - 2;
    f.ruleLeft = 0;
    f.ruleRight = setup.pageWidth;
    return f;
}

} // namespace

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const int64_t product = static_cast<int64_t>(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const uint64_t a = static_cast<uint64_t>(product < 0 ? -product : product);
    const uint64_t d = static_cast<uint64_t>(std::llabs(static_cast<long long>(denominator)));
    const uint64_t q = (a + d / 2) / d;
    if (q > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        return -1;
    return negative ? -static_cast<int>(q) : static_cast<int>(q);
}

PrintMetrics ComputePrintMetrics(int fontSizePt, int dpiY, int pageHeight)
{
    PrintMetrics m;
    int h = std::abs(MulDiv(fontSizePt, dpiY, 72));
    h = h + (2 * h) / 10;
    h = h + (2 * h) / 10;
    m.lineHeight = std::max(1, h);
    m.linesPerPage = std::max(1, pageHeight / m.lineHeight - kRowsReserved);
    return m;
}

int PrintPageCount(size_t lineCount, const PrintMetrics& metrics)
{
    const size_t per = static_cast<size_t>(std::max(1, metrics.linesPerPage));
    return static_cast<int>((lineCount + per - 1) / per);
}

Pagination Paginate(std::span<const std::string> lines, const PageSetup& setup,
                    const PrintRange& range)
{
    Pagination result;
    result.metrics = ComputePrintMetrics(setup.fontSizePt, setup.dpiY, setup.pageHeight);
    const int h = result.metrics.lineHeight;
    const size_t perPage = static_cast<size_t>(result.metrics.linesPerPage);
    if (lines.empty())
        return result;

    // The lines [first, end) to print.
    size_t first = 0;
    size_t end = lines.size();
    switch (range.kind) {
    case PrintRangeKind::AllPages:
        break;
    case PrintRangeKind::PageRange: {
        const int pageCount = PrintPageCount(lines.size(), result.metrics);
        const int from = std::max(1, range.firstPage);
        const int to = std::min(pageCount, range.lastPage);
        if (from > to)
            return result;
        first = static_cast<size_t>(from - 1) * perPage;
        end = std::min(lines.size(), static_cast<size_t>(to) * perPage);
        break;
    }
    case PrintRangeKind::Selection: {
        const size_t a = std::min(range.firstLine, range.lastLine);
        const size_t b = std::max(range.firstLine, range.lastLine);
        if (a >= lines.size())
            return result;
        first = a;
        end = std::min(lines.size(), b + 1);
        break;
    }
    }

    for (size_t i = first; i < end; ++i) {
        if ((i - first) % perPage == 0) {
            PrintedPage page;
            page.number = static_cast<int>(result.pages.size()) + 1;
            page.footer = MakeFooter(page.number, setup, h);
            result.pages.push_back(std::move(page));
        }
        const int row = kFirstRow + static_cast<int>((i - first) % perPage);
        result.pages.back().lines.push_back(PrintedLine{lines[i], i, setup.leftMargin, row * h});
    }
    return result;
}

} // namespace zv
