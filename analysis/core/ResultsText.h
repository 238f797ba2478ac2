// The text of the results pane: the styled-text model of a report with the
// editing the pane offers (typing, cut, paste, delete, bold, italic,
// underline, undo), the text between two places and the forward find.
// Plain C++, so a report of millions of lines is built and searched without
// a window; the pane only draws the lines in view.
#pragma once

#include "platform/StyledText.h"

#include <compare>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::analysis {

// A place in the text: a paragraph and a byte offset in its UTF-8 text,
// always at the start of a character.
struct TTextPos {
    size_t Para = 0;
    size_t Offset = 0;
    auto operator<=>(const TTextPos&) const = default;
};

enum class TStyleFlag { Bold, Italic, Underline };

class TResultsText {
public:
    TResultsText();

    // Replaces the whole content; the undo history is cleared.
    void Reset(StyledText text);
    const StyledText& Text() const { return text_; }

    size_t ParagraphCount() const { return text_.paragraphs().size(); }
    const Paragraph& At(size_t para) const { return text_.paragraphs()[para]; }
    size_t ParagraphLength(size_t para) const;
    std::string ParagraphText(size_t para) const { return At(para).text(); }
    // The longest paragraph in bytes (for the width of the scroll range).
    size_t LongestParagraph() const { return longest_; }

    TTextPos Start() const { return {}; }
    TTextPos End() const;
    TTextPos Clamp(TTextPos pos) const;
    // One character forward or back, across paragraph ends.
    TTextPos Next(TTextPos pos) const;
    TTextPos Previous(TTextPos pos) const;
    // Characters before pos in its paragraph (a column on screen) and back.
    size_t Column(TTextPos pos) const;
    TTextPos AtColumn(size_t para, size_t column) const;

    // The text from a to b, paragraphs joined by "\n".
    std::string TextBetween(TTextPos a, TTextPos b) const;
    // The style of the character before pos (the one typing continues).
    TextStyle StyleAt(TTextPos pos) const;

    // Removes [a, b) and inserts text there ("\r\n", "\n" and "\r" start
    // paragraphs) in the style typing continues; one undo step. Returns the
    // place behind the inserted text.
    TTextPos Replace(TTextPos a, TTextPos b, std::string_view text);
    // Turns the attribute on over [a, b), or off when the first character
    // of the range has it; one undo step.
    void ToggleStyle(TTextPos a, TTextPos b, TStyleFlag flag);

    bool CanUndo() const { return !undo_.empty(); }
    // Takes back the last step; the range it touched is returned as a
    // selection (anchor, caret).
    bool Undo(TTextPos& anchor, TTextPos& caret);

    // The first occurrence of needle at or after from, within one paragraph.
    // Without case sensitivity ASCII and Latin-1 letters match in either case.
    std::optional<TTextPos> Find(std::string_view needle, TTextPos from, bool caseSensitive) const;
    // The place `length` bytes of text after pos (on the same paragraph).
    static TTextPos Advance(TTextPos pos, size_t bytes) { return {pos.Para, pos.Offset + bytes}; }

private:
    struct Step {
        size_t First = 0;               // first paragraph replaced
        std::vector<Paragraph> Old;     // the paragraphs as they were
        size_t NewCount = 0;            // paragraphs that stand there now
        TTextPos Anchor, Caret;         // selection to restore
    };
    // Replaces paragraphs [first, first + count) by `fresh`, keeping the
    // old ones for undo.
    void Splice(size_t first, size_t count, std::vector<Paragraph> fresh, TTextPos anchor, TTextPos caret);
    void Measure(const Paragraph& p);

    StyledText text_;
    std::vector<Step> undo_;
    size_t longest_ = 0;
};

// Paragraph helpers shared by the edits: the part of a paragraph from byte
// a to byte b, with its runs and indents.
Paragraph ParagraphSlice(const Paragraph& p, size_t a, size_t b);
// Appends the runs of `tail` to `head` (merging equal styles).
void AppendParagraph(Paragraph& head, const Paragraph& tail);

} // namespace zv::analysis
