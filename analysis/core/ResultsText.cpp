/*
 * Keeps a report as paragraphs of styled runs, addressed by (paragraph, byte offset) places that
 * nearly every method first passes through Clamp. Each edit rebuilds the touched paragraphs from
 * ParagraphSlice and AppendParagraph and hands them to Splice, which moves the replaced paragraphs
 * into an undo step; Undo puts the last step's paragraphs back. The constructor and Reset leave at
 * least one paragraph, which End and AtColumn rely on when they take ParagraphCount() - 1. Find
 * searches one paragraph at a time, and FindIn does the case-folding match.
 */
#include "analysis/core/ResultsText.h"

#include <algorithm>

namespace zv::analysis {

namespace {

// UTF-8 continuation bytes have the pattern 10xxxxxx, so skipping them moves whole characters.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Folds one character for a search without case: ASCII letters, and the
// Latin-1 letters of U+00C0..U+00DE (two bytes C3 80..C3 9E, × excluded)
// to their small forms. `s` is the text from the character on; returns the
// folded code point and sets `len` to its byte length.
uint32_t FoldAt(std::string_view s, size_t& len)
{
    const auto c = static_cast<unsigned char>(s[0]);
    if (c < 0x80) {
        len = 1;
        return (c >= 'A' && c <= 'Z') ? c + 32u : c;
    }
    // For lead byte C3 the code point is 0xC0 plus the low six bits of the second byte, e.g. C3 89
    // gives 0xC9, which folds to 0xE9.
    if (c == 0xC3 && s.size() >= 2) {
        len = 2;
        uint32_t cp = 0xC0u + (static_cast<unsigned char>(s[1]) & 0x3Fu);
        // The upper bound 0xDE folds to 0xFE.
        if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)
            cp += 0x20;
        return cp;
    }
    // Any other character is taken with its continuation bytes as raw bytes, with the top bit set
    // so it can never equal a folded value below 0x100.
    len = 1;
    while (len < s.size() && IsContinuation(static_cast<unsigned char>(s[len])))
        ++len;
    uint32_t raw = 0;
    for (size_t i = 0; i < len; ++i)
        raw = (raw << 8) | static_cast<unsigned char>(s[i]);
    return 0x80000000u | raw;  // compared exactly
}

// Walks needle and hay one character at a time, each by its own byte length; fails when hay ends
// before the needle is used up or two folded characters differ.
bool MatchFoldedAt(std::string_view hay, size_t at, std::string_view needle)
{
    size_t h = at, n = 0;
    while (n < needle.size()) {
        if (h >= hay.size())
            return false;
        size_t lh = 0, ln = 0;
        if (FoldAt(hay.substr(h), lh) != FoldAt(needle.substr(n), ln))
            return false;
        h += lh;
        n += ln;
    }
    return true;
}

// The needle must not be empty, since needle[0] is read; Find checks this before calling.
std::optional<size_t> FindIn(std::string_view hay, size_t from, std::string_view needle, bool caseSensitive)
{
    // Rejects a start past the end and a needle longer than what remains, which also keeps
    // hay.size() - from from underflowing.
    if (from > hay.size() || needle.size() > hay.size() - from)
        return std::nullopt;
    if (caseSensitive) {
        const size_t p = hay.find(needle, from);
        return p == std::string_view::npos ? std::nullopt : std::optional<size_t>(p);
    }
    // Candidate starts are filtered cheaply: when the needle begins with an ASCII letter only
    // bytes equal to it ignoring bit 0x20 are tried, e.g. 'A' and 'a' for needle "Ann"; otherwise
    // every byte that starts a character is tried.
    const auto first = static_cast<unsigned char>(needle[0]);
    const bool asciiLetter = (first | 0x20) >= 'a' && (first | 0x20) <= 'z';
    for (size_t i = from; i < hay.size(); ++i) {
        const auto c = static_cast<unsigned char>(hay[i]);
        if (asciiLetter ? (c | 0x20) != (first | 0x20) : IsContinuation(c))
            continue;
        if (MatchFoldedAt(hay, i, needle))
            return i;
    }
    return std::nullopt;
}

void SetFlag(TextStyle& s, TStyleFlag flag, bool on)
{
    switch (flag) {
    case TStyleFlag::Bold: s.bold = on; break;
    case TStyleFlag::Italic: s.italic = on; break;
    case TStyleFlag::Underline: s.underline = on; break;
    }
}

bool GetFlag(const TextStyle& s, TStyleFlag flag)
{
    switch (flag) {
    case TStyleFlag::Bold: return s.bold;
    case TStyleFlag::Italic: return s.italic;
    case TStyleFlag::Underline: return s.underline;
    }
    return false;
}

} // namespace

// Tracks `at` as the byte where each run starts and keeps the overlap of [a, b) with each run,
// e.g. runs "ab" and "cde" sliced 1..4 give "b" and "cd"; an empty range gives a paragraph with no
// runs but the same indents.
Paragraph ParagraphSlice(const Paragraph& p, size_t a, size_t b)
{
    Paragraph out;
    out.firstIndentTwips = p.firstIndentTwips;
    out.leftIndentTwips = p.leftIndentTwips;
    size_t at = 0;
    for (const TextRun& run : p.runs) {
        const size_t end = at + run.text.size();
        const size_t from = std::max(a, at), to = std::min(b, end);
        if (from < to)
            out.append(std::string_view(run.text).substr(from - at, to - from), run.style);
        at = end;
    }
    return out;
}

void AppendParagraph(Paragraph& head, const Paragraph& tail)
{
    for (const TextRun& run : tail.runs)
        head.append(run.text, run.style);
}

// Starts with one empty paragraph so that a last paragraph exists from the beginning.
TResultsText::TResultsText() { text_.paragraphs().emplace_back(); }

void TResultsText::Reset(StyledText text)
{
    text_ = std::move(text);
    // An empty text gets one empty paragraph for the same reason as the constructor.
    if (text_.paragraphs().empty())
        text_.paragraphs().emplace_back();
    undo_.clear();
    longest_ = 0;
    for (const Paragraph& p : text_.paragraphs())
        Measure(p);
}

// Only ever raises longest_; shortened or removed paragraphs never lower it, so after edits it is
// at least the real longest length.
void TResultsText::Measure(const Paragraph& p)
{
    size_t n = 0;
    for (const TextRun& r : p.runs)
        n += r.text.size();
    longest_ = std::max(longest_, n);
}

size_t TResultsText::ParagraphLength(size_t para) const
{
    size_t n = 0;
    for (const TextRun& r : At(para).runs)
        n += r.text.size();
    return n;
}

TTextPos TResultsText::End() const
{
    const size_t last = ParagraphCount() - 1;
    return {last, ParagraphLength(last)};
}

// A paragraph past the end maps to End(), an offset past its paragraph to that paragraph's end,
// e.g. {2, 99} on a 3-byte paragraph 2 gives {2, 3}.
TTextPos TResultsText::Clamp(TTextPos pos) const
{
    if (pos.Para >= ParagraphCount())
        return End();
    pos.Offset = std::min(pos.Offset, ParagraphLength(pos.Para));
    return pos;
}

TTextPos TResultsText::Next(TTextPos pos) const
{
    pos = Clamp(pos);
    const std::string t = ParagraphText(pos.Para);
    // At a paragraph end the next place is the start of the following paragraph; at the end of the
    // text the place stays.
    if (pos.Offset >= t.size())
        return pos.Para + 1 < ParagraphCount() ? TTextPos{pos.Para + 1, 0} : pos;
    // Steps over one lead byte and its continuation bytes: from offset 0 before "é" (C3 A9) it
    // lands on 2.
    size_t o = pos.Offset + 1;
    while (o < t.size() && IsContinuation(static_cast<unsigned char>(t[o])))
        ++o;
    return {pos.Para, o};
}

TTextPos TResultsText::Previous(TTextPos pos) const
{
    pos = Clamp(pos);
    // At a paragraph start the place moves to the end of the previous paragraph; at the start of
    // the text it stays.
    if (pos.Offset == 0)
        return pos.Para > 0 ? TTextPos{pos.Para - 1, ParagraphLength(pos.Para - 1)} : pos;
    const std::string t = ParagraphText(pos.Para);
    // Steps back over continuation bytes until it reaches the character's lead byte.
    size_t o = pos.Offset - 1;
    while (o > 0 && IsContinuation(static_cast<unsigned char>(t[o])))
        --o;
    return {pos.Para, o};
}

size_t TResultsText::Column(TTextPos pos) const
{
    pos = Clamp(pos);
    const std::string t = ParagraphText(pos.Para);
    // Counts lead bytes before the offset: in "aéb" offset 3 is column 2.
    size_t col = 0;
    for (size_t i = 0; i < pos.Offset; ++i)
        if (!IsContinuation(static_cast<unsigned char>(t[i])))
            ++col;
    return col;
}

TTextPos TResultsText::AtColumn(size_t para, size_t column) const
{
    // A paragraph past the end is taken as the last one; a column past the text gives the
    // paragraph's length, e.g. column 2 in "aéb" gives offset 3.
    para = std::min(para, ParagraphCount() - 1);
    const std::string t = ParagraphText(para);
    size_t col = 0, i = 0;
    while (i < t.size() && col < column) {
        ++i;
        while (i < t.size() && IsContinuation(static_cast<unsigned char>(t[i])))
            ++i;
        ++col;
    }
    return {para, i};
}

std::string TResultsText::TextBetween(TTextPos a, TTextPos b) const
{
    a = Clamp(a);
    b = Clamp(b);
    if (b < a)
        std::swap(a, b);
    std::string out;
    for (size_t p = a.Para; p <= b.Para; ++p) {
        const std::string t = ParagraphText(p);
        const size_t from = p == a.Para ? a.Offset : 0;
        const size_t to = p == b.Para ? b.Offset : t.size();
        // Paragraphs between the ends contribute their whole text; each but the last is followed
        // by one "\n".
        out.append(t, from, to - from);
        if (p != b.Para)
            out += '\n';
    }
    return out;
}

TextStyle TResultsText::StyleAt(TTextPos pos) const
{
    pos = Clamp(pos);
    const Paragraph& p = At(pos.Para);
    if (p.runs.empty()) {
        // An empty line continues the style of the text before it.
        for (size_t q = pos.Para; q-- > 0;)
            if (!At(q).runs.empty())
                return At(q).runs.back().style;
        return TextStyle{};
    }
    // The run holding the byte just before pos wins: offset > at and <= run end means that at a
    // run boundary the earlier run's style is returned.
    size_t at = 0;
    for (const TextRun& run : p.runs) {
        if (pos.Offset > at && pos.Offset <= at + run.text.size())
            return run.style;
        at += run.text.size();
    }
    // Offset 0 has no character before it, so the first run's style is used.
    return p.runs.front().style;
}

void TResultsText::Splice(size_t first, size_t count, std::vector<Paragraph> fresh, TTextPos anchor, TTextPos caret)
{
    auto& paras = text_.paragraphs();
    Step step;
    step.First = first;
    step.NewCount = fresh.size();
    step.Anchor = anchor;
    step.Caret = caret;
    // The replaced paragraphs are moved into the step before they are overwritten or erased, so
    // Undo can reinsert them.
    step.Old.assign(std::make_move_iterator(paras.begin() + static_cast<std::ptrdiff_t>(first)),
                    std::make_move_iterator(paras.begin() + static_cast<std::ptrdiff_t>(first + count)));
    for (const Paragraph& p : fresh)
        Measure(p);
    // With equal counts the new paragraphs are moved into the old slots; otherwise the range is
    // erased and the new ones inserted.
    if (fresh.size() == count) {
        std::move(fresh.begin(), fresh.end(), paras.begin() + static_cast<std::ptrdiff_t>(first));
    } else {
        paras.erase(paras.begin() + static_cast<std::ptrdiff_t>(first),
                    paras.begin() + static_cast<std::ptrdiff_t>(first + count));
        paras.insert(paras.begin() + static_cast<std::ptrdiff_t>(first), std::make_move_iterator(fresh.begin()),
                     std::make_move_iterator(fresh.end()));
    }
    undo_.push_back(std::move(step));
}

TTextPos TResultsText::Replace(TTextPos a, TTextPos b, std::string_view text)
{
    a = Clamp(a);
    b = Clamp(b);
    if (b < a)
        std::swap(a, b);
    // Inserted text takes the style of the character before a, so typing continues the preceding
    // style.
    const TextStyle style = StyleAt(a);
    // Head is a's paragraph up to a and tail is b's paragraph from b; each line break closes head
    // as a paragraph and starts a new one with the same indents. Inserting "x\ny" at {0, 2} of
    // "abcd" gives "abx" and "ycd" and returns {1, 1}.
    Paragraph head = ParagraphSlice(At(a.Para), 0, a.Offset);
    const Paragraph tail = ParagraphSlice(At(b.Para), b.Offset, ParagraphLength(b.Para));
    std::vector<Paragraph> fresh;
    size_t start = 0;
    TTextPos end{a.Para, a.Offset};
    while (true) {
        const size_t brk = text.find_first_of("\r\n", start);
        const std::string_view piece = text.substr(start, brk == std::string_view::npos ? text.npos : brk - start);
        head.append(piece, style);
        end.Offset += piece.size();
        if (brk == std::string_view::npos)
            break;
        size_t next = brk + 1;
        // A CR directly followed by LF is one break; a lone CR or LF also starts a paragraph.
        if (text[brk] == '\r' && next < text.size() && text[next] == '\n')
            ++next;
        Paragraph fresh_line;
        fresh_line.firstIndentTwips = head.firstIndentTwips;
        fresh_line.leftIndentTwips = head.leftIndentTwips;
        fresh.push_back(std::move(head));
        head = std::move(fresh_line);
        ++end.Para;
        end.Offset = 0;
        start = next;
    }
    AppendParagraph(head, tail);
    fresh.push_back(std::move(head));
    // All paragraphs from a to b are replaced in one step, recording a and b as the selection Undo
    // restores.
    Splice(a.Para, b.Para - a.Para + 1, std::move(fresh), a, b);
    return end;
}

void TResultsText::ToggleStyle(TTextPos a, TTextPos b, TStyleFlag flag)
{
    a = Clamp(a);
    b = Clamp(b);
    if (b < a)
        std::swap(a, b);
    if (a == b)
        return;
    // The first character decides: StyleAt(Next(a)) is the style of the character right after a;
    // if it has the flag the whole range loses it, otherwise the whole range gains it.
    const bool on = !GetFlag(StyleAt(Next(a)), flag);
    std::vector<Paragraph> fresh;
    for (size_t p = a.Para; p <= b.Para; ++p) {
        const Paragraph& old = At(p);
        const size_t len = ParagraphLength(p);
        const size_t from = p == a.Para ? a.Offset : 0;
        const size_t to = p == b.Para ? b.Offset : len;
        // Each paragraph is rebuilt as its text before the range, the range with the flag set, and
        // its text after.
        Paragraph out = ParagraphSlice(old, 0, from);
        Paragraph middle = ParagraphSlice(old, from, to);
        for (TextRun& run : middle.runs) {
            TextStyle s = run.style;
            SetFlag(s, flag, on);
            out.append(run.text, s);
        }
        AppendParagraph(out, ParagraphSlice(old, to, len));
        fresh.push_back(std::move(out));
    }
    Splice(a.Para, b.Para - a.Para + 1, std::move(fresh), a, b);
}

bool TResultsText::Undo(TTextPos& anchor, TTextPos& caret)
{
    if (undo_.empty())
        return false;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    auto& paras = text_.paragraphs();
    const auto first = paras.begin() + static_cast<std::ptrdiff_t>(step.First);
    // The step's NewCount paragraphs are removed and its old ones reinserted; steps are taken back
    // last first, so the stored indices still match the text.
    paras.erase(first, first + static_cast<std::ptrdiff_t>(step.NewCount));
    paras.insert(paras.begin() + static_cast<std::ptrdiff_t>(step.First), std::make_move_iterator(step.Old.begin()),
                 std::make_move_iterator(step.Old.end()));
    anchor = Clamp(step.Anchor);
    caret = Clamp(step.Caret);
    return true;
}

std::optional<TTextPos> TResultsText::Find(std::string_view needle, TTextPos from, bool caseSensitive) const
{
    // An empty needle finds nothing, which also keeps FindIn from reading needle[0] of an empty
    // string.
    if (needle.empty())
        return std::nullopt;
    from = Clamp(from);
    std::string joined;
    for (size_t p = from.Para; p < ParagraphCount(); ++p) {
        const Paragraph& para = At(p);
        std::string_view hay;
        // A one-run paragraph is searched in place, several runs are joined into a reused string,
        // and a paragraph without runs has no text to search.
        if (para.runs.size() == 1) {
            hay = para.runs.front().text;
        } else if (para.runs.empty()) {
            continue;
        } else {
            joined = para.text();
            hay = joined;
        }
        // Only the starting paragraph is searched from from.Offset; a match never spans two
        // paragraphs.
        if (const auto hit = FindIn(hay, p == from.Para ? from.Offset : 0, needle, caseSensitive))
            return TTextPos{p, *hit};
    }
    return std::nullopt;
}

} // namespace zv::analysis
