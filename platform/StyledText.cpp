/*
 * Builds and reads the styled-text model: StyledText::append splits incoming text at line breaks
 * and hands each piece to Paragraph::append, which extends the last run when the style matches.
 * Text always goes to the last paragraph, which append and setIndents create when there is none.
 */
#include "platform/StyledText.h"

namespace zv {

std::string Paragraph::text() const
{
    std::string out;
    for (const TextRun& run : runs)
        out += run.text;
    return out;
}

void Paragraph::append(std::string_view text, const TextStyle& style)
{
    // Skipping empty text keeps runs free of empty strings.
    if (text.empty())
        return;
    if (!runs.empty() && runs.back().style == style)
        runs.back().text.append(text);
    else
        runs.push_back(TextRun{std::string(text), style});
}

void StyledText::append(std::string_view text, const TextStyle& style)
{
    if (paragraphs_.empty())
        paragraphs_.emplace_back();
    size_t start = 0;
    // Using <= keeps a trailing break meaningful: for "a\n" the break opens a second paragraph,
    // start becomes 2, find returns npos and the empty remainder adds nothing, leaving an empty
    // last paragraph.
    while (start <= text.size()) {
        size_t brk = text.find_first_of("\r\n", start);
        if (brk == std::string_view::npos) {
            paragraphs_.back().append(text.substr(start), style);
            break;
        }
        paragraphs_.back().append(text.substr(start, brk - start), style);
        size_t next = brk + 1;
        if (text[brk] == '\r' && next < text.size() && text[next] == '\n')
            ++next;  // CR LF is one break
        Paragraph fresh;
        fresh.firstIndentTwips = paragraphs_.back().firstIndentTwips;
        fresh.leftIndentTwips = paragraphs_.back().leftIndentTwips;
        paragraphs_.push_back(std::move(fresh));
        start = next;
    }
}

void StyledText::appendLine(std::string_view text, const TextStyle& style)
{
    append(text, style);
    append("\n", style);
}

void StyledText::setIndents(int firstIndentTwips, int leftIndentTwips)
{
    if (paragraphs_.empty())
        paragraphs_.emplace_back();
    paragraphs_.back().firstIndentTwips = firstIndentTwips;
    paragraphs_.back().leftIndentTwips = leftIndentTwips;
}

void StyledText::clear()
{
    paragraphs_.clear();
}

bool StyledText::empty() const
{
    for (const Paragraph& para : paragraphs_)
        if (!para.runs.empty())
            return false;
    // A lone line break leaves two empty paragraphs, which counts as not empty.
    return paragraphs_.size() <= 1;
}

std::string StyledText::plainText(std::string_view eol) const
{
    std::string out;
    for (size_t i = 0; i < paragraphs_.size(); ++i) {
        if (i > 0)
            out.append(eol);
        for (const TextRun& run : paragraphs_[i].runs)
            out += run.text;
    }
    return out;
}

} // namespace zv
