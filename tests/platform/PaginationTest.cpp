#include "platform/Pagination.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

std::vector<std::string> Lines(size_t count)
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < count; ++i)
        lines.push_back("line " + std::to_string(i));
    return lines;
}

TEST(Pagination, MulDivRoundsHalfAwayFromZero)
{
    struct Case { int a, b, c, expected; } cases[] = {
        {10, 600, 72, 83},   // 83.33
        {11, 600, 72, 92},   // 91.67
        {10, 96, 72, 13},    // 13.33
        {9, 96, 72, 12},     // exact
        {1, 1, 2, 1},        // half up
        {-1, 1, 2, -1},      // half away from zero
        {5, -3, 2, -8},      // -7.5
        {3, 1, 0, -1},       // no denominator
        {2000000000, 2000000000, 1, -1},  // does not fit
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Pagination, MetricsFromResolutionFontSizeAndPageHeight)
{
    struct Case { int sizePt, dpiY, pageHeight, h, perPage; } cases[] = {
        {10, 600, 6600, 118, 48},  // 83 -> 99 -> 118; 6600 div 118 = 55
        {10, 300, 3300, 60, 48},   // 42 -> 50 -> 60
        {8, 72, 792, 10, 72},      // 8 -> 9 -> 10
        {18, 600, 6600, 216, 23},  // 150 -> 180 -> 216; 30 rows
        {10, 1200, 13200, 240, 48}, // 167 -> 200 -> 240
        {12, 96, 1056, 22, 41},    // 16 -> 19 -> 22; 48 rows
        {10, 600, 500, 118, 1},    // page smaller than the margins: still 1
        {0, 600, 6600, 1, 6593},   // no font size: h is at least 1
    };
    for (const Case& c : cases) {
        const PrintMetrics m = ComputePrintMetrics(c.sizePt, c.dpiY, c.pageHeight);
        EXPECT_EQ(m.lineHeight, c.h) << c.sizePt << "pt " << c.dpiY << "dpi";
        EXPECT_EQ(m.linesPerPage, c.perPage) << c.sizePt << "pt " << c.dpiY << "dpi";
    }
}

// 10 pt at 72 dpi: h = 14; a page of 168 pixels holds 168 div 14 - 7 = 5 lines.
const PageSetup kSmall{72, 612, 168, 10, PrintLeftMargin};

TEST(Pagination, RangesFromATable)
{
    struct Case {
        const char* name;
        size_t lineCount;
        PrintRange range;
        std::vector<size_t> firstLines;  // source line of each page's first line
        std::vector<size_t> counts;      // lines on each page
    } cases[] = {
        {"three-line report", 3, PrintRange::All(), {0}, {3}},
        {"all, exactly two pages", 10, PrintRange::All(), {0, 5}, {5, 5}},
        {"all, one line over", 11, PrintRange::All(), {0, 5, 10}, {5, 5, 1}},
        {"page 2 to 2", 12, PrintRange::Pages(2, 2), {5}, {5}},
        {"pages 2 to 5 of 3", 12, PrintRange::Pages(2, 5), {5, 10}, {5, 2}},
        {"pages 0 to 1", 12, PrintRange::Pages(0, 1), {0}, {5}},
        {"page beyond the text", 12, PrintRange::Pages(4, 4), {}, {}},
        {"pages reversed", 12, PrintRange::Pages(3, 2), {}, {}},
        {"selection far down", 40, PrintRange::Lines(33, 39), {33, 38}, {5, 2}},
        {"selection reversed", 12, PrintRange::Lines(7, 3), {3}, {5}},
        {"selection of one line", 12, PrintRange::Lines(4, 4), {4}, {1}},
        {"selection past the end", 12, PrintRange::Lines(10, 30), {10}, {2}},
        {"selection beyond the text", 12, PrintRange::Lines(20, 25), {}, {}},
        {"no lines", 0, PrintRange::All(), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = Lines(c.lineCount);
        const Pagination p = Paginate(lines, kSmall, c.range);
        EXPECT_EQ(p.metrics.lineHeight, 14);
        EXPECT_EQ(p.metrics.linesPerPage, 5);
        ASSERT_EQ(p.pages.size(), c.counts.size());
        for (size_t k = 0; k < p.pages.size(); ++k) {
            const PrintedPage& page = p.pages[k];
            EXPECT_EQ(page.number, static_cast<int>(k) + 1);
            EXPECT_EQ(page.footer.text, "Page " + std::to_string(k + 1));
            ASSERT_EQ(page.lines.size(), c.counts[k]);  // never an empty page
            EXPECT_EQ(page.lines.front().sourceLine, c.firstLines[k]);
            for (size_t j = 0; j < page.lines.size(); ++j) {
                const PrintedLine& line = page.lines[j];
                EXPECT_EQ(line.sourceLine, c.firstLines[k] + j);
                EXPECT_EQ(line.text, lines[line.sourceLine]);
                EXPECT_EQ(line.x, PrintLeftMargin);
                EXPECT_EQ(line.y, static_cast<int>(3 + j) * 14);  // rows 3, 4, ...
            }
        }
    }
}

TEST(Pagination, FooterGeometry)
{
    const std::vector<std::string> lines = Lines(1);
    const Pagination p = Paginate(lines, kSmall, PrintRange::All());
    ASSERT_EQ(p.pages.size(), 1u);
    const PageFooter& f = p.pages[0].footer;
    EXPECT_EQ(f.text, "Page 1");
    EXPECT_EQ(f.left, 14);
    EXPECT_EQ(f.right, 612);
    EXPECT_EQ(f.top, 168 - 28);
    EXPECT_EQ(f.bottom, 168 - 14);
    EXPECT_EQ(f.ruleY, 168 - 28 - 2);
    EXPECT_EQ(f.ruleLeft, 0);
    EXPECT_EQ(f.ruleRight, 612);
}

// One lines-per-page value throughout: the page count the print dialog
// offers is the number of sheets an all-pages print uses, page k of a range
// prints the same lines as sheet k of all pages, and no line reaches the
// footer's rule.
TEST(Pagination, OneLinesPerPageValueThroughout)
{
    const PageSetup setups[] = {
        {600, 4800, 6600, 10, PrintLeftMargin},
        {300, 2400, 3300, 8, PrintLeftMargin},
        {1200, 9600, 13200, 14, PrintLeftMargin},
        {72, 595, 842, 18, PrintLeftMargin},
        {96, 794, 1123, 9, PrintLeftMargin},
    };
    for (const PageSetup& s : setups) {
        SCOPED_TRACE(std::to_string(s.dpiY) + " dpi, " + std::to_string(s.fontSizePt) + " pt");
        const PrintMetrics m = ComputePrintMetrics(s.fontSizePt, s.dpiY, s.pageHeight);
        for (size_t count : {size_t(1), size_t(m.linesPerPage), size_t(m.linesPerPage) + 1,
                             size_t(3 * m.linesPerPage), size_t(3 * m.linesPerPage) - 1}) {
            const std::vector<std::string> lines = Lines(count);
            const Pagination all = Paginate(lines, s, PrintRange::All());
            ASSERT_EQ(static_cast<int>(all.pages.size()), PrintPageCount(count, m)) << count << " lines";
            for (int k = 1; k <= PrintPageCount(count, m); ++k) {
                const Pagination one = Paginate(lines, s, PrintRange::Pages(k, k));
                ASSERT_EQ(one.pages.size(), 1u);
                EXPECT_EQ(one.pages[0].lines, all.pages[k - 1].lines);
            }
            for (const PrintedPage& page : all.pages) {
                ASSERT_FALSE(page.lines.empty());
                EXPECT_LE(page.lines.back().y + m.lineHeight, page.footer.ruleY);
            }
        }
    }
}

} // namespace
} // namespace zv
