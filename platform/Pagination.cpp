#include "platform/Pagination.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace zv {

namespace {

// The first printed row of a page; rows 0 to 2 are the page's top margin.
constexpr int kFirstRow = 3;
// Rows of a page not used for lines: the three top rows, and four rows
// above the footer (lines per page = page height / h, rounded down, − 7).
constexpr int kRowsReserved = 7;

// Byte offsets of the characters of a UTF-8 text, and its size at the end.
// A byte that does not start a valid sequence counts as one character.
std::vector<size_t> CharStarts(std::string_view text)
{
    std::vector<size_t> starts;
    starts.reserve(text.size() + 1);
    size_t i = 0;
    while (i < text.size()) {
        starts.push_back(i);
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t len = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        for (size_t k = 1; k < len; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                len = 1;
                break;
            }
        }
        i += len;
    }
    starts.push_back(text.size());
    return starts;
}

std::string_view WithoutTrailingBlanks(std::string_view text)
{
    const size_t end = text.find_last_not_of(" \t\r");
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// A line as it is broken: its characters, tabs expanded, without trailing
// blanks.
struct BrokenText {
    std::string text;
    std::vector<size_t> starts;

    explicit BrokenText(std::string_view line)
        : text(WithoutTrailingBlanks(ExpandTabs(line))), starts(CharStarts(text))
    {
    }
    size_t chars() const { return starts.size() - 1; }
    bool blank(size_t k) const { return text[starts[k]] == ' '; }
    std::string piece(size_t from, size_t count) const
    {
        from = std::min(from, chars());
        count = std::min(count, chars() - from);
        return text.substr(starts[from], starts[from + count] - starts[from]);
    }
    // The most characters from `from` that fit the width, at least one
    // (0 only at the end).
    size_t fitting(size_t from, int width, const TextWidth& textWidth) const
    {
        size_t lo = 1;  // always taken
        size_t hi = chars() - std::min(from, chars());
        if (hi <= 1)
            return hi;
        while (lo < hi) {
            const size_t mid = lo + (hi - lo + 1) / 2;
            if (textWidth(std::string_view(piece(from, mid))) <= width)
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo;
    }
};

bool Fits(std::string_view line, int width, const TextWidth& textWidth)
{
    const std::string expanded = ExpandTabs(line);
    const std::string_view visible = WithoutTrailingBlanks(expanded);
    return visible.empty() || textWidth(visible) <= width;
}

void WrapLine(const std::string& line, size_t source, int width, const TextWidth& textWidth,
              std::vector<PrintedLine>& out)
{
    if (Fits(line, width, textWidth)) {
        out.push_back(PrintedLine{line, source, 0, 0});
        return;
    }
    const BrokenText broken(line);
    for (size_t from = 0; from < broken.chars();) {
        size_t end = from + broken.fitting(from, width, textWidth);
        size_t next = end;
        if (end < broken.chars()) {
            // A word that does not fit goes on whole to the next line: the
            // break is at the last blank of the piece, and the blanks there
            // are dropped (a piece of blanks alone is not printed). A word
            // longer than a line is broken where the line is full.
            for (size_t j = end; j > from; --j) {
                if (broken.blank(j)) {
                    end = j;
                    while (end > from && broken.blank(end - 1))
                        --end;
                    next = j;
                    while (next < broken.chars() && broken.blank(next))
                        ++next;
                    break;
                }
            }
        }
        if (end > from)
            out.push_back(PrintedLine{broken.piece(from, end - from), source, 0, 0});
        from = next;
    }
}

// The three rows of a picture at `first`: piece by piece, one piece of each
// row in turn, the pieces of one turn of one width, an empty line between
// the turns. The turns are as few as the width allows and as wide as each
// other, so that no turn is left with the last few characters alone.
void WrapPicture(std::span<const std::string> lines, size_t first, int width, const TextWidth& textWidth,
                 std::vector<PrintedLine>& out)
{
    const auto rows = lines.subspan(first, 3);
    if (std::all_of(rows.begin(), rows.end(), [&](const std::string& row) { return Fits(row, width, textWidth); })) {
        for (size_t r = 0; r < rows.size(); ++r)
            out.push_back(PrintedLine{rows[r], first + r, 0, 0});
        return;
    }
    const BrokenText broken[3] = {BrokenText(rows[0]), BrokenText(rows[1]), BrokenText(rows[2])};
    const size_t longest = std::max({broken[0].chars(), broken[1].chars(), broken[2].chars()});
    // The most characters a turn from `from` holds: up to where the first
    // row that goes on is full.
    auto capacity = [&](size_t from) {
        size_t count = longest - from;
        for (const BrokenText& row : broken) {
            const size_t fit = row.fitting(from, width, textWidth);
            if (from + fit < row.chars())
                count = std::min(count, fit);
        }
        return count;
    };
    size_t turns = 0;
    for (size_t from = 0; from < longest; from += capacity(from))
        ++turns;
    for (size_t from = 0, left = turns; from < longest; left = std::max<size_t>(left, 2) - 1) {
        const size_t share = (longest - from + left - 1) / left;
        const size_t count = std::min(capacity(from), share);
        if (from > 0)
            out.push_back(PrintedLine{std::string(), first + 2, 0, 0});
        for (size_t r = 0; r < 3; ++r)
            out.push_back(PrintedLine{broken[r].piece(from, count), first + r, 0, 0});
        from += count;
    }
}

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

size_t CharCount(std::string_view text) { return CharStarts(text).size() - 1; }

std::string ExpandTabs(std::string_view text)
{
    if (text.find('\t') == std::string_view::npos)
        return std::string(text);
    std::string out;
    size_t column = 0;
    const std::vector<size_t> starts = CharStarts(text);
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
        const std::string_view c = text.substr(starts[k], starts[k + 1] - starts[k]);
        if (c == "\t") {
            const size_t blanks = 8 - column % 8;
            out.append(blanks, ' ');
            column += blanks;
        } else {
            out += c;
            ++column;
        }
    }
    return out;
}

bool IsPictureAt(std::span<const std::string> lines, size_t i)
{
    if (i + 3 >= lines.size() || lines[i + 3].rfind(" dG: ", 0) != 0)
        return false;
    const size_t length = CharCount(lines[i]);
    return length > 0 && CharCount(lines[i + 1]) == length && CharCount(lines[i + 2]) == length;
}

std::vector<PrintedLine> WrapLines(std::span<const std::string> lines, size_t first, size_t end, int width,
                                   const TextWidth& textWidth)
{
    std::vector<PrintedLine> out;
    end = std::min(end, lines.size());
    for (size_t i = first; i < end;) {
        if (!textWidth) {
            out.push_back(PrintedLine{lines[i], i, 0, 0});
            ++i;
        } else if (i + 3 <= end && IsPictureAt(lines, i)) {
            WrapPicture(lines, i, width, textWidth, out);
            i += 3;
        } else {
            WrapLine(lines[i], i, width, textWidth, out);
            ++i;
        }
    }
    return out;
}

size_t PrintedLineCount(std::span<const std::string> lines, const PageSetup& setup)
{
    return WrapLines(lines, 0, lines.size(), setup.pageWidth - setup.leftMargin, setup.textWidth).size();
}

Pagination Paginate(std::span<const std::string> lines, const PageSetup& setup,
                    const PrintRange& range)
{
    Pagination result;
    result.metrics = ComputePrintMetrics(setup.fontSizePt, setup.dpiY, setup.pageHeight);
    const int h = result.metrics.lineHeight;
    const size_t perPage = static_cast<size_t>(result.metrics.linesPerPage);
    const int width = setup.pageWidth - setup.leftMargin;

    // The printed lines of the range.
    std::vector<PrintedLine> printed;
    switch (range.kind) {
    case PrintRangeKind::AllPages:
        printed = WrapLines(lines, 0, lines.size(), width, setup.textWidth);
        break;
    case PrintRangeKind::PageRange: {
        std::vector<PrintedLine> all = WrapLines(lines, 0, lines.size(), width, setup.textWidth);
        const int pageCount = PrintPageCount(all.size(), result.metrics);
        const int from = std::max(1, range.firstPage);
        const int to = std::min(pageCount, range.lastPage);
        if (from > to)
            return result;
        const size_t first = static_cast<size_t>(from - 1) * perPage;
        const size_t end = std::min(all.size(), static_cast<size_t>(to) * perPage);
        printed.assign(std::make_move_iterator(all.begin() + static_cast<std::ptrdiff_t>(first)),
                       std::make_move_iterator(all.begin() + static_cast<std::ptrdiff_t>(end)));
        break;
    }
    case PrintRangeKind::Selection: {
        const size_t a = std::min(range.firstLine, range.lastLine);
        const size_t b = std::max(range.firstLine, range.lastLine);
        if (a >= lines.size())
            return result;
        printed = WrapLines(lines, a, std::min(lines.size(), b + 1), width, setup.textWidth);
        break;
    }
    }

    for (size_t k = 0; k < printed.size(); ++k) {
        if (k % perPage == 0) {
            PrintedPage page;
            page.number = static_cast<int>(result.pages.size()) + 1;
            page.footer = MakeFooter(page.number, setup, h);
            result.pages.push_back(std::move(page));
        }
        PrintedLine& line = printed[k];
        line.x = setup.leftMargin;
        line.y = (kFirstRow + static_cast<int>(k % perPage)) * h;
        result.pages.back().lines.push_back(std::move(line));
    }
    return result;
}

} // namespace zv
