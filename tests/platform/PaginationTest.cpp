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
const PageSetup kSmall{72, 612, 168, 10, PrintLeftMargin, {}};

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
        {600, 4800, 6600, 10, PrintLeftMargin, {}},
        {300, 2400, 3300, 8, PrintLeftMargin, {}},
        {1200, 9600, 13200, 14, PrintLeftMargin, {}},
        {72, 595, 842, 18, PrintLeftMargin, {}},
        {96, 794, 1123, 9, PrintLeftMargin, {}},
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

// A fixed-pitch font of 10 pixels a character, as the printer's width
// function measures it.
int Width10(std::string_view text)
{
    int chars = 0;
    for (unsigned char c : text)
        chars += (c & 0xC0) != 0x80;  // UTF-8 lead bytes
    return 10 * chars;
}

std::vector<std::string> Texts(const std::vector<PrintedLine>& printed)
{
    std::vector<std::string> texts;
    for (const PrintedLine& line : printed)
        texts.push_back(line.text);
    return texts;
}

TEST(Pagination, ExpandTabsToEightColumnStops)
{
    struct Case { const char* in; const char* out; } cases[] = {
        {"no tabs", "no tabs"},
        {"\tx", "        x"},
        {"dG\t: -1.5", "dG      : -1.5"},
        {"12345678\tx", "12345678        x"},
        {"5\u00B4-\tA", "5\u00B4-     A"},  // ´ is one column
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandTabs(c.in), c.out) << c.in;
}

// A line wider than the width goes on over further printed lines: after
// the last word that fits, or where the line is full within a word longer
// than a line, without losing a character but the blanks at a break; a
// line that fits stays as it is, tabs and trailing blanks included.
TEST(Pagination, WrapsLinesWiderThanTheWidth)
{
    struct Case {
        const char* name;
        std::string line;
        int width;
        std::vector<std::string> printed;
    } cases[] = {
        {"fits", "Tm (NN)       : 58.3 \u00BA" "C", 250, {"Tm (NN)       : 58.3 \u00BA" "C"}},
        {"exactly full", "0123456789", 100, {"0123456789"}},
        {"one character over", "0123456789A", 100, {"0123456789", "A"}},
        {"30-base primer: the sequence whole on a line of its own",
         "Sequence      : 5\u00B4-TGAAGTCGCTTAAGCAATCAGGCTTAGCCA-3\u00B4", 360,
         {"Sequence      :", "5\u00B4-TGAAGTCGCTTAAGCAATCAGGCTTAGCCA-3\u00B4"}},
        {"its other strand: the indent is dropped",
         "                3\u00B4-ACTTCAGCGAATTCGTTAGTCCGAATCGGT-5\u00B4", 360,
         {"3\u00B4-ACTTCAGCGAATTCGTTAGTCCGAATCGGT-5\u00B4"}},
        {"a sequence longer than a line, broken where full",
         "Sequence      : 5\u00B4-TGAAGTCGCTTAAGCAATCAGGCTTAGCCA-3\u00B4", 300,
         {"Sequence      :", "5\u00B4-TGAAGTCGCTTAAGCAATCAGGCTTAG", "CCA-3\u00B4"}},
        {"a number is not cut", "Tm(annealing) : 52.6 \u00BA" "C", 180, {"Tm(annealing) :", "52.6 \u00BA" "C"}},
        {"the blank at the break is dropped", "absorbance of 1 at 260 nm is 2.94 \u00B5M", 270,
         {"absorbance of 1 at 260 nm", "is 2.94 \u00B5M"}},
        {"a blank right after a full line", "0123456789 AB", 100, {"0123456789", "AB"}},
        {"three printed lines", std::string(25, 'A'), 100, {std::string(10, 'A'), std::string(10, 'A'), "AAAAA"}},
        {"trailing blanks that do not fit stay", "0123456789      ", 100, {"0123456789      "}},
        {"trailing blanks of a wrapped line are not continued", "0123456789AB         ", 100,
         {"0123456789", "AB"}},
        {"tab kept when it fits", "a\tb", 100, {"a\tb"}},
        {"tab expanded when wrapped", "ab\tcdefghijk", 100, {"ab", "cdefghijk"}},
        {"empty line", "", 100, {""}},
        {"a width narrower than one character", "AB C", 5, {"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = {"<", c.line, ">"};
        const std::vector<PrintedLine> printed = WrapLines(lines, 0, lines.size(), c.width, Width10);
        std::vector<std::string> expected = {"<"};
        expected.insert(expected.end(), c.printed.begin(), c.printed.end());
        expected.push_back(">");
        EXPECT_EQ(Texts(printed), expected);
        for (size_t k = 1; k + 1 < printed.size(); ++k)
            EXPECT_EQ(printed[k].sourceLine, 1u);
        EXPECT_EQ(printed.back().sourceLine, 2u);
        for (const PrintedLine& line : printed) {
            const std::string text = ExpandTabs(line.text);
            EXPECT_LE(Width10(text.substr(0, text.find_last_not_of(' ') + 1)), std::max(c.width, 10)) << text;
        }
    }
    // Without a width function nothing is wrapped.
    const std::vector<std::string> wide = {std::string(500, 'G')};
    EXPECT_EQ(Texts(WrapLines(wide, 0, 1, 100, nullptr)), wide);
}

// The three rows of a dimer picture wrap together: one piece of each row in
// turn, so that the bases of a piece stay over their markers and partners;
// an empty line parts the turns. A picture that fits stays as it is, and
// rows without the picture's dG line wrap one by one.
TEST(Pagination, WrapsAPictureRowsTogether)
{
    const std::vector<std::string> lines = {
        "5'-TTACGGATCCGT-3'   ",
        "     ||||||||||      ",
        "   3'-TGCCTAGGCATT-5'",
        " dG: -9",
        "",
    };
    EXPECT_TRUE(IsPictureAt(lines, 0));
    EXPECT_FALSE(IsPictureAt(lines, 1));
    const std::vector<std::string> rows(lines.begin(), lines.begin() + 3);
    EXPECT_FALSE(IsPictureAt(rows, 0));  // no dG line

    struct Case {
        int width;
        std::vector<std::string> printed;
    } cases[] = {
        {210, lines},
        // Two turns; the second as wide as the first, not 9 characters
        // after 12.
        {120, {"5'-TTACGGAT", "     ||||||", "   3'-TGCCT", "",
               "CCGT-3'", "||||", "AGGCATT-5'",
               " dG: -9", ""}},
        {80, {"5'-TTAC", "     ||", "   3'-T", "",
              "GGATCCG", "|||||||", "GCCTAGG", "",
              "T-3'", "|", "CATT-5'",
              " dG: -9", ""}},
        // The bottom row one character over: two turns as wide as each
        // other, not 20 characters and 1.
        {200, {"5'-TTACGGAT", "     ||||||", "   3'-TGCCT", "",
               "CCGT-3'", "||||", "AGGCATT-5'",
               " dG: -9", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const std::vector<PrintedLine> printed = WrapLines(lines, 0, lines.size(), c.width, Width10);
        EXPECT_EQ(Texts(printed), c.printed);
        // Each row put together from its pieces is the row without its
        // trailing blanks.
        for (size_t r = 0; r < 3 && c.width < 210; ++r) {
            std::string joined;
            for (const PrintedLine& line : printed)
                if (line.sourceLine == r)
                    joined += line.text;
            EXPECT_EQ(joined, lines[r].substr(0, lines[r].find_last_not_of(' ') + 1)) << "row " << r;
        }
    }
    EXPECT_EQ(Texts(WrapLines(rows, 0, rows.size(), 120, Width10)),
              (std::vector<std::string>{"5'-TTACGGATC", "CGT-3'", "||||||||||", "3'-TGCCTAGGC", "ATT-5'"}));
}

// Pages, page ranges and footers count printed lines: a wrapped line takes
// the rows it needs, the page count is that of the printed lines, and page
// k of a range is sheet k of all pages, also where a line goes on over a
// page break. A selection prints its pane lines whole.
TEST(Pagination, PagesCountPrintedLines)
{
    // 5 lines a page; 20 characters fit right of the margin.
    PageSetup setup = kSmall;
    setup.pageWidth = PrintLeftMargin + 200;
    setup.textWidth = Width10;
    std::vector<std::string> lines = Lines(12);
    lines[3] = std::string(45, 'C');  // three printed lines: rows 3, 4, 5
    lines[7] = std::string(30, 'T');  // two
    const size_t printedCount = 12 + 2 + 1;
    EXPECT_EQ(PrintedLineCount(lines, setup), printedCount);

    const Pagination all = Paginate(lines, setup, PrintRange::All());
    ASSERT_EQ(static_cast<int>(all.pages.size()), PrintPageCount(printedCount, all.metrics));
    ASSERT_EQ(all.pages.size(), 3u);
    EXPECT_EQ(all.pages[0].lines[3].text, std::string(20, 'C'));
    EXPECT_EQ(all.pages[0].lines[4].text, std::string(20, 'C'));
    EXPECT_EQ(all.pages[1].lines[0].text, std::string(5, 'C'));  // goes on over the page break
    EXPECT_EQ(all.pages[1].lines[0].sourceLine, 3u);
    EXPECT_EQ(all.pages[1].lines[0].y, 3 * 14);
    EXPECT_EQ(all.pages[2].lines.back().text, "line 11");
    EXPECT_EQ(all.pages[2].footer.text, "Page 3");
    for (const PrintedPage& page : all.pages)
        for (const PrintedLine& line : page.lines)
            EXPECT_EQ(line.x, PrintLeftMargin);

    for (int k = 1; k <= 3; ++k) {
        const Pagination one = Paginate(lines, setup, PrintRange::Pages(k, k));
        ASSERT_EQ(one.pages.size(), 1u) << "page " << k;
        EXPECT_EQ(one.pages[0].lines, all.pages[static_cast<size_t>(k - 1)].lines) << "page " << k;
    }
    EXPECT_TRUE(Paginate(lines, setup, PrintRange::Pages(4, 4)).pages.empty());

    const Pagination sel = Paginate(lines, setup, PrintRange::Lines(3, 3));
    ASSERT_EQ(sel.pages.size(), 1u);
    EXPECT_EQ(Texts(sel.pages[0].lines),
              (std::vector<std::string>{std::string(20, 'C'), std::string(20, 'C'), std::string(5, 'C')}));

    // Lines that all fit print exactly as without wrapping.
    const std::vector<std::string> narrow = Lines(12);
    PageSetup plain = setup;
    plain.textWidth = nullptr;
    for (const PrintRange& range : {PrintRange::All(), PrintRange::Pages(2, 3), PrintRange::Lines(4, 9)}) {
        const Pagination wrapped = Paginate(narrow, setup, range);
        const Pagination unwrapped = Paginate(narrow, plain, range);
        ASSERT_EQ(wrapped.pages.size(), unwrapped.pages.size());
        for (size_t k = 0; k < wrapped.pages.size(); ++k) {
            EXPECT_EQ(wrapped.pages[k].lines, unwrapped.pages[k].lines);
            EXPECT_EQ(wrapped.pages[k].footer, unwrapped.pages[k].footer);
        }
    }
}

} // namespace
} // namespace zv
