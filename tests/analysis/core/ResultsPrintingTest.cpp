// Which lines of the results pane are printed and the numbers the sheets'
// footers carry.
#include "analysis/core/ResultsPrinting.h"

#include <gtest/gtest.h>

namespace zv::analysis {
namespace {

// 600 dpi, 10 points: 3,000 pixels high gives a few lines a page.
const PageSetup kSetup{600, 4800, 3000, 10, PrintLeftMargin, {}};

std::vector<std::string> Report(size_t lines, size_t trailingEmpty)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < lines; ++i)
        out.push_back("line " + std::to_string(i));
    for (size_t i = 0; i < trailingEmpty; ++i)
        out.push_back(i % 2 ? "  " : "");
    return out;
}

TEST(ResultsPrinting, NoSheetHoldsOnlyItsFooter)
{
    const int perPage = ComputePrintMetrics(10, 600, 3000).linesPerPage;
    ASSERT_GE(perPage, 2);
    // The last text line ends a sheet exactly; the empty lines behind it
    // would fill one more.
    std::vector<std::string> lines = Report(static_cast<size_t>(perPage), static_cast<size_t>(perPage) + 1);
    DropTrailingBlankLines(lines);
    ASSERT_EQ(lines.size(), static_cast<size_t>(perPage));
    const Pagination p = Paginate(lines, kSetup, PrintRange::All());
    ASSERT_EQ(p.pages.size(), 1u);
    EXPECT_EQ(PrintPageCount(lines.size(), p.metrics), 1);

    std::vector<std::string> blank = Report(0, 4);
    DropTrailingBlankLines(blank);
    EXPECT_TRUE(blank.empty());
    std::vector<std::string> inner = {"a", "", "b"};
    DropTrailingBlankLines(inner);
    EXPECT_EQ(inner.size(), 3u);  // empty lines inside the report stay
}

TEST(ResultsPrinting, PageRangeFootersCarryTheDocumentsPageNumbers)
{
    const std::vector<std::string> lines = Report(100, 0);
    struct Case {
        PrintRange range;
        std::vector<int> numbers;
    };
    const int perPage = ComputePrintMetrics(10, 600, 3000).linesPerPage;
    const int pages = (100 + perPage - 1) / perPage;
    ASSERT_GE(pages, 4);
    const Case cases[] = {
        {PrintRange::Pages(2, 2), {2}},
        {PrintRange::Pages(3, 4), {3, 4}},
        {PrintRange::Pages(0, 1), {1}},
        {PrintRange::All(), {}},               // every sheet from 1
        {PrintRange::Lines(50, 51), {1}},      // a selection counts its sheets
    };
    for (const Case& c : cases) {
        Pagination p = Paginate(lines, kSetup, c.range);
        NumberPagesInDocument(p, c.range);
        std::vector<int> expected = c.numbers;
        if (expected.empty())
            for (int k = 1; k <= pages; ++k)
                expected.push_back(k);
        ASSERT_EQ(p.pages.size(), expected.size());
        for (size_t k = 0; k < p.pages.size(); ++k) {
            EXPECT_EQ(p.pages[k].number, expected[k]);
            EXPECT_EQ(p.pages[k].footer.text, "Page " + std::to_string(expected[k]));
        }
    }
}

} // namespace
} // namespace zv::analysis
