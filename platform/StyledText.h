// The styled-text model behind every rich-text pane of both programs
// (reports, search logs, results): paragraphs of runs of text, each run with
// its own character attributes, each paragraph with its indents.
//
// Plain C++; the windows render it into a QTextEdit, the RTF writer saves it
// and the RTF reader loads what the programs wrote.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

struct TextStyle {
    std::string font = "Courier New";  // family name
    int sizePt = 10;                   // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    uint32_t color = 0x000000;         // 0xRRGGBB

    bool operator==(const TextStyle&) const = default;
};

struct TextRun {
    std::string text;  // UTF-8, no line breaks (a tab is kept as '\t')
    TextStyle style;

    bool operator==(const TextRun&) const = default;
};

struct Paragraph {
    std::vector<TextRun> runs;
    int firstIndentTwips = 0;  // first line, relative to the left indent
    int leftIndentTwips = 0;

    bool operator==(const Paragraph&) const = default;
    std::string text() const;
    // Adds text (no line breaks) at the end; text in the style of the last
    // run extends that run, so a paragraph holds no empty or split runs.
    void append(std::string_view text, const TextStyle& style);
};

class StyledText {
public:
    // Appends text in the given style at the end, as typing would: "\r\n",
    // "\n" or "\r" ends the current paragraph and starts a new one, which
    // takes over the indents of the paragraph it follows.
    void append(std::string_view text, const TextStyle& style);
    // Appends text followed by a line break.
    void appendLine(std::string_view text, const TextStyle& style);
    // Indents of the paragraph being written (the last one).
    void setIndents(int firstIndentTwips, int leftIndentTwips);

    void clear();
    bool empty() const;

    // The last paragraph is the one being written; a text that ends with a
    // line break therefore ends in an empty paragraph.
    const std::vector<Paragraph>& paragraphs() const { return paragraphs_; }
    std::vector<Paragraph>& paragraphs() { return paragraphs_; }

    // The whole text with `eol` between paragraphs (none after the last).
    std::string plainText(std::string_view eol = "\n") const;

    bool operator==(const StyledText&) const = default;

private:
    std::vector<Paragraph> paragraphs_;
};

// Character attributes of the report lines of both programs ("Courier New",
// 10 points unless a report sets its own size).
inline TextStyle ReportRegularStyle() { return TextStyle{}; }  // black, regular
inline TextStyle ReportHeaderStyle()                            // grey (128, 128, 128), bold
{
    TextStyle s;
    s.bold = true;
    s.color = 0x808080;
    return s;
}
inline TextStyle ReportHeadingStyle()  // bold and underlined
{
    TextStyle s;
    s.bold = true;
    s.underline = true;
    return s;
}
inline TextStyle ReportSubheadingStyle()  // underlined
{
    TextStyle s;
    s.underline = true;
    return s;
}

} // namespace zv
