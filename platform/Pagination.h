// Line printing of a text pane: the page arithmetic shared by the print
// preview of the primer-design program and the results printing of the
// analysis program, as a pure function of the lines, the printer's
// resolution and page size, the font size and the chosen range.
//
// Every line of the pane is one printed line in one font, drawn at
// PrintLeftMargin; each page carries "Page %d" and a rule at its foot.
// All quantities are printer pixels.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace zv {

// x of every printed line, in printer pixels.
inline constexpr int PrintLeftMargin = 250;

// number × numerator / denominator, computed wide and rounded half away
// from zero; -1 when the denominator is 0.
int MulDiv(int number, int numerator, int denominator);

struct PrintMetrics {
    int lineHeight = 1;    // h: the font height with two 20 % leadings
    int linesPerPage = 1;  // printed lines per page, for every range kind
};

// The line height h is the font size in device pixels (|MulDiv(size, dpiY,
// 72)|), grown twice by a fifth of itself, each time rounded down to whole
// pixels (a leading above and below the text). The lines of a page occupy
// rows 3 .. linesPerPage + 2 (y = row × h) and stay clear of the footer:
// linesPerPage is the page height over h, rounded down, less 7, at least 1.
PrintMetrics ComputePrintMetrics(int fontSizePt, int dpiY, int pageHeight);

// Pages needed for `lineCount` lines: ⌈lineCount / linesPerPage⌉ (0 for
// no lines). The print dialog offers 1 .. max(1, this).
int PrintPageCount(size_t lineCount, const PrintMetrics& metrics);

enum class PrintRangeKind { AllPages, PageRange, Selection };

struct PrintRange {
    PrintRangeKind kind = PrintRangeKind::AllPages;
    int firstPage = 1;     // PageRange: pages counted from 1, both inclusive
    int lastPage = 1;
    size_t firstLine = 0;  // Selection: lines counted from 0, both inclusive
    size_t lastLine = 0;

    static PrintRange All() { return {}; }
    static PrintRange Pages(int first, int last)
    {
        return {PrintRangeKind::PageRange, first, last, 0, 0};
    }
    static PrintRange Lines(size_t first, size_t last)
    {
        return {PrintRangeKind::Selection, 1, 1, first, last};
    }
};

struct PageSetup {
    int dpiY = 600;          // vertical pixels per inch of the printer
    int pageWidth = 0;       // printable area, pixels
    int pageHeight = 0;
    int fontSizePt = 10;
    int leftMargin = PrintLeftMargin;
};

struct PrintedLine {
    std::string text;
    size_t sourceLine = 0;  // index of the pane line, from 0
    int x = 0;
    int y = 0;              // top of the line

    bool operator==(const PrintedLine&) const = default;
};

// "Page %d" drawn centred between left and right with its top at `top`;
// a rule from ruleLeft to ruleRight at ruleY.
struct PageFooter {
    std::string text;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int ruleY = 0;
    int ruleLeft = 0;
    int ruleRight = 0;

    bool operator==(const PageFooter&) const = default;
};

struct PrintedPage {
    int number = 1;  // page of the print job, from 1
    std::vector<PrintedLine> lines;
    PageFooter footer;
};

struct Pagination {
    PrintMetrics metrics;
    std::vector<PrintedPage> pages;  // empty: nothing to print
};

// Lays out the lines of `range`. Every page but the last is full, and no
// page is without lines; a range that selects no line gives no page.
// Page ranges are clamped to the pages that exist; a selection beyond the
// last line is clamped to it.
Pagination Paginate(std::span<const std::string> lines, const PageSetup& setup,
                    const PrintRange& range);

} // namespace zv
