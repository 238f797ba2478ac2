// Line printing of a text pane: the page arithmetic shared by the print
// preview of the primer-design program and the results printing of the
// analysis program, as a pure function of the lines, the printer's
// resolution and page size, the font size, the width of a text in the
// printer font and the chosen range.
//
// Every line of the pane is printed in one font, drawn at PrintLeftMargin;
// a line wider than the page goes on over further printed lines. Each page
// carries "Page %d" and a rule at its foot. All quantities are printer
// pixels.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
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

// Pages needed for `lineCount` printed lines: ⌈lineCount / linesPerPage⌉
// (0 for no lines). The print dialog offers 1 .. max(1, this), counted from
// PrintedLineCount.
int PrintPageCount(size_t lineCount, const PrintMetrics& metrics);

// The width in printer pixels of a text without tabs, drawn in the printer
// font from the start of a printed line.
using TextWidth = std::function<int(std::string_view)>;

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
    // Measures the printed text; lines wider than pageWidth - leftMargin
    // are wrapped. Without it every line is one printed line.
    TextWidth textWidth;
};

struct PrintedLine {
    std::string text;
    size_t sourceLine = 0;  // index of the pane line it comes from, from 0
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

// The characters (UTF-8 sequences) of a text: its width in columns of the
// fixed-pitch printer font. A byte that starts no valid sequence counts as
// one character.
size_t CharCount(std::string_view text);

// Tabs become blanks up to the next multiple of 8 columns, every character
// (UTF-8 sequence) one column: the printer font is fixed-pitch.
std::string ExpandTabs(std::string_view text);

// Whether lines i, i + 1 and i + 2 are the three rows of a dimer or loop
// picture: rows of one length in characters, followed by the picture's
// " dG: " line.
bool IsPictureAt(std::span<const std::string> lines, size_t i);

// The printed lines of lines [first, end), x and y not set. A line that
// fits `width` as `textWidth` measures it (its trailing blanks left aside)
// is one printed line, exactly as it is. A wider line goes on over as many
// further printed lines as it needs, its tabs expanded: it breaks after the
// last word that fits, the blanks at the break dropped (also blanks that
// indent the line), so that no number or word is cut in two and a sequence
// that fits a line of its own prints whole on one; a word longer than the
// width is broken character by character where the line is full. Each
// piece starts at the left margin, without a mark. The three rows of a
// picture that does not fit are wrapped together, character by character
// at one column, so that the rows stay aligned: the first piece of each
// row, then, after an empty line, the next piece of each, and so on, in as
// few turns of even widths as the width allows. A piece holds at least one
// character, however narrow the width. Without `textWidth` every line is
// one printed line.
std::vector<PrintedLine> WrapLines(std::span<const std::string> lines, size_t first, size_t end, int width,
                                   const TextWidth& textWidth);

// How many printed lines the lines give on this page, all of them printed.
size_t PrintedLineCount(std::span<const std::string> lines, const PageSetup& setup);

// Lays out the lines of `range` in printed lines (WrapLines, at the page
// width right of the left margin). Every page but the last is full, and no
// page is without lines; a range that selects no line gives no page.
// Page numbers count printed lines, as the print dialog's page count does:
// page k of a range holds what sheet k of all pages holds. Page ranges are
// clamped to the pages that exist; a selection (of pane lines) beyond the
// last line is clamped to it.
Pagination Paginate(std::span<const std::string> lines, const PageSetup& setup,
                    const PrintRange& range);

} // namespace zv
