/*
 * Converts between StyledText and RTF. WriteRtf makes two passes over the runs: the first gathers
 * each distinct font name and 24-bit colour into the tables, and the second writes the runs,
 * emitting only the character words that differ from the last run written. RtfReader walks the
 * source once, keeping a stack of GroupState that each opened group copies from its parent.
 * Characters and control words go to the body text, the font table, the colour table or nowhere,
 * depending on the group's destination. Loading picks RTF or plain text from the leading bytes;
 * plain text is read as UTF-8 if valid and as Windows-1252 otherwise.
 */
#include "platform/Rtf.h"

#include "platform/TextCodec.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

namespace zv {

namespace {

// ---------------------------------------------------------------------------
// Characters

// The Windows-1252 byte of a code point, if the code page defines one (the
// C1 controls that stand for the undefined bytes do not count).
std::optional<unsigned char> UnicodeToCp1252(char32_t cp)
{
    // Below 0x80 and from 0xA0 to 0xFF a code point equals its Windows-1252 byte, so it is
    // returned as is.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<unsigned char>(cp);
    // Only code points from 0x100 up can sit on the bytes 0x80..0x9F, so those 32 bytes are
    // searched. A code point from 0x80 to 0x9F falls through to nullopt.
    if (cp >= 0x100)
        for (unsigned byte = 0x80; byte < 0xA0; ++byte)
            if (Cp1252ToUnicode(static_cast<unsigned char>(byte)) == cp)
                return static_cast<unsigned char>(byte);
    return std::nullopt;
}

// Decodes one UTF-8 sequence at `pos`; nothing for an invalid one (the
// caller then takes one byte).
std::optional<char32_t> DecodeUtf8(std::string_view s, size_t& pos)
{
    // The caller must ensure pos < s.size(); pos advances only when a whole valid sequence is
    // accepted.
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int len;
    char32_t cp;
    char32_t min;
    // The lead byte gives the length and its payload bits: 110xxxxx is 2 bytes, 1110xxxx is 3 and
    // 11110xxx is 4. A continuation byte or 0xF8 and above is rejected here.
    if ((b0 & 0xE0) == 0xC0) {
        len = 2; cp = b0 & 0x1F; min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3; cp = b0 & 0x0F; min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4; cp = b0 & 0x07; min = 0x10000;
    } else {
        return std::nullopt;
    }
    // A sequence cut off by the end of the text is invalid rather than read past the end.
    if (pos + len > s.size())
        return std::nullopt;
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[pos + k]);
        if ((b & 0xC0) != 0x80)
            return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below the minimum 0x80), values above U+10FFFF
    // and UTF-16 surrogate code points.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    pos += len;
    return cp;
}

// ---------------------------------------------------------------------------
// Writer

void AppendHexByte(std::string& out, unsigned char byte)
{
    // Writes the RTF hex escape \'hh in lower-case digits.
    static const char digits[] = "0123456789abcdef";
    out += "\\'";
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
}

void AppendUnicodeEscape(std::string& out, char32_t unit)
{
    // \uN takes a signed 16-bit number; "?" is the fallback for readers that
    // do not know \u (one character, as \uc1 announces).
    int value = static_cast<int>(unit);
    if (value > 32767)
        value -= 65536;
    out += "\\u";
    out += std::to_string(value);
    out += '?';
}

// Escapes UTF-8 text for the body or a table of an ANSI RTF document. In a
// table a tab and the ';' that would end the entry are written as \'hh.
void AppendEscaped(std::string& out, std::string_view text, bool inTable = false)
{
    size_t pos = 0;
    while (pos < text.size()) {
        std::optional<char32_t> decoded = DecodeUtf8(text, pos);
        char32_t cp;
        if (decoded) {
            cp = *decoded;
        } else {
            cp = 0xFFFD;  // a stray byte of a broken UTF-8 text
            ++pos;
        }
        // These three are RTF syntax characters and are made literal by a backslash.
        if (cp == '\\' || cp == '{' || cp == '}') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (inTable && (cp == '\t' || cp == ';')) {
            AppendHexByte(out, static_cast<unsigned char>(cp));
        } else if (cp == '\t') {
            out += "\\tab ";
        } else if (cp >= 0x20 && cp < 0x7F) {
            // Control characters other than tab are not caught here; UnicodeToCp1252 maps them to
            // themselves, so a newline is written \'0a.
            out += static_cast<char>(cp);
        } else if (std::optional<unsigned char> ansi = UnicodeToCp1252(cp)) {
            AppendHexByte(out, *ansi);
        } else if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            AppendUnicodeEscape(out, 0xD800 + (v >> 10));
            AppendUnicodeEscape(out, 0xDC00 + (v & 0x3FF));
        } else {
            AppendUnicodeEscape(out, cp);
        }
    }
}

// Linear find-or-append. The index of a value never changes once added, so the writer's second
// pass finds the indices the first pass assigned.
size_t IndexOf(std::vector<std::string>& list, const std::string& value)
{
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end())
        return static_cast<size_t>(it - list.begin());
    list.push_back(value);
    return list.size() - 1;
}

size_t IndexOf(std::vector<uint32_t>& list, uint32_t value)
{
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end())
        return static_cast<size_t>(it - list.begin());
    list.push_back(value);
    return list.size() - 1;
}

// ---------------------------------------------------------------------------
// Reader

struct CharState {
    // The character format a group carries; equality lets currentStyle reuse a style built for an
    // identical state.
    int font = -1;       // index into the font table; -1: the default font
    int sizeHalfPt = 24; // RTF's default, 12 points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int color = 0;       // index into the colour table

    bool operator==(const CharState&) const = default;
};

struct ParaState {
    int firstIndent = 0;
    int leftIndent = 0;
};

// Where a group's characters go: the body, nowhere, the font table or the colour table.
enum class Dest { Text, Skip, FontTable, ColorTable };

// openGroup copies the parent's GroupState, so formatting set inside a group ends when that group
// closes.
struct GroupState {
    CharState chars;
    ParaState para;
    int uc = 1;          // fallback characters after \uN
    Dest dest = Dest::Text;
    bool star = false;   // \* seen: the group's destination may be skipped
};

// A control word from this set turns its group into a Skip destination, so all text up to the
// group's closing brace is dropped.
const std::unordered_set<std::string_view>& SkippedDestinations()
{
    static const std::unordered_set<std::string_view> names = {
        "aftncn", "aftnsep", "aftnsepc", "annotation", "atnauthor", "atndate",
        "atnid", "atnparent", "atnref", "atntime", "atrfend", "atrfstart",
        "author", "background", "bkmkend", "bkmkstart", "buptim", "colorschememapping",
        "comment", "company", "creatim", "datafield", "datastore", "do",
        "doccomm", "docvar", "dptxbxtext", "factoidname", "falt", "fchars",
        "ffdeftext", "ffentrymcr", "ffexitmcr", "ffformat", "ffhelptext",
        "ffl", "ffname", "ffstattext", "filetbl", "fldinst", "fname",
        "footer", "footerf", "footerl", "footerr", "footnote", "formfield",
        "ftncn", "ftnsep", "ftnsepc", "generator", "gridtbl", "header",
        "headerf", "headerl", "headerr", "hl", "hlfr", "hlinkbase", "hlloc",
        "hlsrc", "hsv", "info", "keycode", "keywords", "latentstyles",
        "lchars", "levelnumbers", "leveltext", "lfolevel", "linkval",
        "list", "listlevel", "listname", "listoverride", "listoverridetable",
        "listpicture", "liststylename", "listtable", "listtext", "lsdlockedexcept",
        "macc", "maccPr", "mmathPr", "manager", "nextfile", "nonshppict",
        "objalias", "objclass", "objdata", "object", "objname", "objsect",
        "objtime", "oldcprops", "oldpprops", "oldsprops", "oldtprops",
        "operator", "panose", "password", "passwordhash", "pgdsctbl", "pict",
        "pn", "pnseclvl", "pntext", "pntxta", "pntxtb", "printim", "private",
        "propname", "protend", "protstart", "protusertbl", "pxe", "result",
        "revtbl", "revtim", "rsidtbl", "rxe", "shp", "shpgrp", "shpinst",
        "shppict", "shprslt", "shptxt", "sn", "sp", "staticval", "stylesheet",
        "subject", "sv", "svb", "tc", "template", "themedata", "title", "txe",
        "ud", "userprops", "wgrffmtfilter", "windowcaption", "writereservation",
        "writereservhash", "xe", "xform", "xmlattrname", "xmlattrvalue",
        "xmlclose", "xmlname", "xmlnstbl", "xmlopen"};
    return names;
}

// Meant for a single call of run(): the state it leaves in its fields is not reset afterwards.
class RtfReader {
public:
    explicit RtfReader(std::string_view rtf) : src_(rtf) {}

    StyledText run()
    {
        // Everything before the first "{" and after the group it opens is
        // not part of the document.
        pos_ = src_.find('{');
        if (pos_ == std::string_view::npos)
            return std::move(out_);
        while (pos_ < src_.size()) {
            const char c = src_[pos_];
            // A backslash also skips the byte after it, so an escaped brace does not change the
            // count. When the count returns to 0, parsing goes on in the group at the depth limit.
            if (excessDepth_ > 0) {
                // Groups nested deeper than any real document are skipped
                // whole, without keeping a state for each of them.
                if (c == '{')
                    ++excessDepth_;
                else if (c == '}')
                    --excessDepth_;
                else if (c == '\\')
                    ++pos_;
                ++pos_;
                continue;
            }
            if (c == '{') {
                ++pos_;
                openGroup();
            } else if (c == '}') {
                ++pos_;
                if (closeGroup())
                    break;
            } else if (c == '\\') {
                ++pos_;
                controlSequence();
            } else if (c == '\r' || c == '\n') {
                ++pos_;
            } else {
                // A plain byte of the source is text in Windows-1252.
                ++pos_;
                if (!stack_.empty())
                    character(Cp1252ToUnicode(static_cast<unsigned char>(c)), c);
            }
        }
        // The innermost open group supplies the indents of the last paragraph.
        if (!stack_.empty())
            finishDocument(stack_.back());  // a document cut short
        return std::move(out_);
    }

private:
    GroupState& state() { return stack_.back(); }

    void openGroup()
    {
        skipFallback_ = 0;
        if (stack_.size() >= kMaxDepth) {
            excessDepth_ = 1;
            return;
        }
        if (stack_.empty())
            stack_.push_back(GroupState{});
        else
            stack_.push_back(state());
        // \* applies only to the group it starts, so a copied flag is cleared.
        state().star = false;
    }

    // Returns true when the outermost group closed.
    bool closeGroup()
    {
        skipFallback_ = 0;
        if (stack_.empty())
            return false;
        // A font entry still pending when its group closes is committed, so an entry without a
        // closing ';' is kept.
        if (state().dest == Dest::FontTable)
            commitFontName();
        if (stack_.size() == 1) {
            finishDocument(state());
            stack_.pop_back();
            return true;
        }
        stack_.pop_back();
        return false;
    }

    void controlSequence()
    {
        if (pos_ >= src_.size())
            return;
        const char c = src_[pos_];
        if (!IsAlpha(c)) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        const size_t start = pos_;
        // At most 32 letters form the word; any further letters are left to the main loop as text.
        while (pos_ < src_.size() && IsAlpha(src_[pos_]) && pos_ - start < 32)
            ++pos_;
        const std::string_view word = src_.substr(start, pos_ - start);
        std::optional<int> param;
        bool negative = false;
        // '-' is a sign only when a digit follows it.
        if (pos_ < src_.size() && src_[pos_] == '-' && pos_ + 1 < src_.size() && IsDigit(src_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        if (pos_ < src_.size() && IsDigit(src_[pos_])) {
            // Every digit is read; a number beyond the int range stops at
            // its bound, as the writer never writes one.
            constexpr int64_t kMax = std::numeric_limits<int>::max();
            int64_t value = 0;
            while (pos_ < src_.size() && IsDigit(src_[pos_])) {
                // The value saturates: \fs99999999999 reads as 2147483647, and a negative one as
                // -2147483647.
                value = std::min(kMax, value * 10 + (src_[pos_] - '0'));
                ++pos_;
            }
            param = static_cast<int>(negative ? -value : value);
        }
        // One blank after a control word only delimits it and is not text.
        if (pos_ < src_.size() && src_[pos_] == ' ')
            ++pos_;  // the delimiting blank belongs to the control word
        if (!stack_.empty())
            controlWord(word, param);
    }

    void controlSymbol(char c)
    {
        if (stack_.empty())
            return;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            character(static_cast<unsigned char>(c), c);
            break;
        case '\'': {
            int value = 0;
            int digits = 0;
            // Takes up to two hex digits, so \'4 followed by a non-hex byte reads 0x04. \' with no
            // hex digit produces nothing.
            while (digits < 2 && pos_ < src_.size() && HexValue(src_[pos_]) >= 0) {
                value = value * 16 + HexValue(src_[pos_]);
                ++pos_;
                ++digits;
            }
            if (digits == 0)
                break;
            // An escaped byte in the font table always goes into the name, even ';' or a tab. This
            // matches AppendEscaped's table mode, which escapes those two.
            if (state().dest == Dest::FontTable && !consumeFallback()) {
                // An escaped character is part of the name, ';' and tab too.
                AppendUtf8(fontName_, Cp1252ToUnicode(static_cast<unsigned char>(value)));
                break;
            }
            character(Cp1252ToUnicode(static_cast<unsigned char>(value)), static_cast<char>(value));
            break;
        }
        case '~':
            character(0x00A0, '\xA0');
            break;
        case '_':
            character('-', '-');
            break;
        case '*':
            state().star = true;
            break;
        // A backslash before a raw line end acts as \par in the body.
        case '\r':
        case '\n':
            skipFallback_ = 0;
            if (state().dest == Dest::Text)
                endParagraph();
            break;
        default:  // \- (optional hyphen), \: and others show nothing
            skipFallback_ = 0;
            break;
        }
    }

    void controlWord(std::string_view word, std::optional<int> param)
    {
        GroupState& st = state();
        // The \* flag is read and cleared first, so it affects only the word right after it.
        const bool star = st.star;
        st.star = false;
        // The fallback of a \uN is plain characters; a control word ends it.
        skipFallback_ = 0;

        // The count of raw bytes after \bin is jumped over, so binary bytes are never read as
        // syntax. A missing or non-positive count skips nothing.
        if (word == "bin") {  // binary data: skipped in every destination
            const size_t count = param && *param > 0 ? static_cast<size_t>(*param) : 0;
            pos_ = std::min(src_.size(), pos_ + count);
            return;
        }
        // fonttbl and colortbl are tested before the \* check, so they are always read.
        if (word == "fonttbl") {
            st.dest = Dest::FontTable;
            fontName_.clear();
            return;
        }
        if (word == "colortbl") {
            st.dest = Dest::ColorTable;
            colorPending_ = false;
            pendingColor_ = 0;
            return;
        }
        if (star || SkippedDestinations().count(word)) {
            st.dest = Dest::Skip;
            return;
        }
        // The default font changes what the cached style resolves to, so the cache is dropped.
        if (word == "deff") {
            defaultFont_ = param.value_or(0);
            styleFor_.reset();
            return;
        }
        if (word == "uc") {
            st.uc = std::clamp(param.value_or(1), 0, 10);
            return;
        }

        switch (st.dest) {
        case Dest::Skip:
            return;
        case Dest::FontTable:
            // \fN ends the previous entry and starts one for font N.
            if (word == "f") {
                commitFontName();
                fontNumber_ = param.value_or(0);
            } else if (word == "tab") {
                fontName_ += '\t';
            } else if (word == "u" && param) {
                unicode(*param);
            }
            return;
        case Dest::ColorTable:
            // Each component replaces its own byte of 0xRRGGBB. \red255\green128 gives 0xFF8000,
            // with blue 0 until set.
            if (word == "red" || word == "green" || word == "blue") {
                const uint32_t v = static_cast<uint32_t>(std::clamp(param.value_or(0), 0, 255));
                const int shift = word == "red" ? 16 : word == "green" ? 8 : 0;
                pendingColor_ = (pendingColor_ & ~(0xFFu << shift)) | (v << shift);
                colorPending_ = true;
            }
            return;
        case Dest::Text:
            break;
        }

        CharState& ch = st.chars;
        // \b and \b1 turn bold on; \b0 turns it off. The same holds for \i and the underline
        // words.
        const bool on = param.value_or(1) != 0;
        if (word == "par" || word == "line") {
            // An LF character that follows must start a new break, not be taken as the second half
            // of a CR LF.
            lastWasCr_ = false;
            endParagraph();
        } else if (word == "tab") {
            addText("\t");
        } else if (word == "u") {
            if (param)
                unicode(*param);
        } else if (word == "pard") {
            st.para = ParaState{};
            // Paragraph words mark the body as begun, so a document holding only \pard still gives
            // one empty paragraph.
            started_ = true;
        } else if (word == "plain") {
            ch = CharState{};
        } else if (word == "fi") {
            st.para.firstIndent = param.value_or(0);
            started_ = true;
        } else if (word == "li") {
            st.para.leftIndent = param.value_or(0);
            started_ = true;
        } else if (word == "b") {
            ch.bold = on;
        } else if (word == "i") {
            ch.italic = on;
        } else if (word == "ulnone") {
            ch.underline = false;
        } else if (word == "ul" || word == "uld" || word == "uldash" || word == "uldashd"
                   || word == "uldashdd" || word == "uldb" || word == "ulth" || word == "ulw"
                   || word == "ulwave" || word == "ulhwave" || word == "ululdbwave"
                   || word == "ulldash" || word == "ulthd" || word == "ulthdash") {
            ch.underline = on;
        } else if (word == "cf") {
            // A negative colour index falls back to entry 0.
            ch.color = std::max(0, param.value_or(0));
        } else if (word == "fs") {
            // Up to the largest even number, the largest size the writer writes.
            if (param.value_or(0) > 0)
                ch.sizeHalfPt = std::min(*param, std::numeric_limits<int>::max() - 1);
        } else if (word == "f") {
            ch.font = param.value_or(0);
        } else if (const char32_t cp = SpecialCharacter(word)) {
            special(cp);
        }  // other words carry formatting we do not keep
    }

    // The character a symbol word stands for; 0 for any other word.
    static char32_t SpecialCharacter(std::string_view word)
    {
        // The space words are all read as an ordinary blank.
        static constexpr std::pair<std::string_view, char32_t> kSymbols[] = {
            {"lquote", 0x2018}, {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
            {"bullet", 0x2022}, {"endash", 0x2013}, {"emdash", 0x2014},    {"enspace", ' '},
            {"emspace", ' '},   {"qmspace", ' '},
        };
        for (const auto& [name, cp] : kSymbols)
            if (name == word)
                return cp;
        return 0;
    }

    // A character of the text (already as a code point); `byte` is its
    // Windows-1252 form for the font and colour tables.
    void character(char32_t cp, char byte)
    {
        if (consumeFallback())
            return;
        switch (state().dest) {
        case Dest::Text:
            textCharacter(cp);
            break;
        case Dest::FontTable:
            if (byte == ';')
                commitFontName();
            else
                AppendUtf8(fontName_, cp);
            break;
        case Dest::ColorTable:
            // An entry with no component (as in the writer's leading ";") is stored as 0. This
            // keeps the entry indices in line with \cf numbers.
            if (byte == ';') {
                colors_.push_back(colorPending_ ? pendingColor_ : 0);
                // The colour table changed, so a cached style may hold a wrong colour.
                styleFor_.reset();
                colorPending_ = false;
                pendingColor_ = 0;
            }
            break;
        case Dest::Skip:
            break;
        }
    }

    // A character of the body. A line or paragraph break given as a
    // character (\'0d, \'0a, \u13, \u10, ...) ends the paragraph as \par
    // does: runs hold no line breaks. CR LF is one break.
    void textCharacter(char32_t cp)
    {
        const bool afterCr = lastWasCr_;
        lastWasCr_ = cp == '\r';
        // CR, U+2028 and U+2029 always end the paragraph. An LF ends it only when it does not
        // follow a CR, so CR LF gives one break and the LF is dropped below.
        if (cp == '\r' || cp == 0x2028 || cp == 0x2029 || (cp == '\n' && !afterCr)) {
            endParagraph();
            return;
        }
        if (cp == '\n')
            return;
        std::string utf8;
        AppendUtf8(utf8, cp);
        addText(utf8);
    }

    void special(char32_t cp)
    {
        std::string utf8;
        AppendUtf8(utf8, cp);
        addText(utf8);
    }

    void unicode(int value)
    {
        // Negative values are the signed form of a 16-bit unit: -3 + 65536 is 0xFFFD.
        char32_t unit = static_cast<char32_t>(value < 0 ? value + 65536 : value) & 0xFFFF;
        const int fallback = state().uc;
        // A high surrogate waits for its low half; its fallback characters are still skipped.
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            highSurrogate_ = unit;
            skipFallback_ = fallback;
            return;
        }
        char32_t cp = unit;
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            cp = highSurrogate_ ? 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00) : 0xFFFD;
        }
        highSurrogate_ = 0;
        skipFallback_ = fallback;
        if (cp == 0)
            return;
        if (state().dest == Dest::Text) {
            textCharacter(cp);
        } else if (state().dest == Dest::FontTable) {
            AppendUtf8(fontName_, cp);
        }
    }

    // True when the character at hand is the fallback of a \uN and is dropped.
    bool consumeFallback()
    {
        if (skipFallback_ > 0) {
            --skipFallback_;
            return true;
        }
        return false;
    }

    void commitFontName()
    {
        // Trim blanks; the name ends at ';'.
        size_t b = fontName_.find_first_not_of(' ');
        size_t e = fontName_.find_last_not_of(' ');
        std::string name = b == std::string::npos ? std::string() : fontName_.substr(b, e - b + 1);
        fontName_.clear();
        // An empty name or a name without a preceding \f is dropped.
        if (name.empty() || fontNumber_ < 0)
            return;
        fonts_.emplace_back(fontNumber_, name);
        // The number is used up, so a second ';' without a new \f adds nothing.
        fontNumber_ = -1;
        styleFor_.reset();
    }

    const TextStyle& currentStyle()
    {
        const GroupState& st = stack_.back();
        // style_ is rebuilt only when the character state differs from the one it was made for.
        // Changes to the font or colour tables or the default font reset styleFor_ to force a
        // rebuild.
        if (styleFor_ && *styleFor_ == st.chars)
            return style_;
        styleFor_ = st.chars;
        TextStyle& style = style_;
        style = TextStyle{};
        const int font = st.chars.font >= 0 ? st.chars.font : defaultFont_;
        // The first table entry with the number wins. If no entry matches, the TextStyle default
        // font stays.
        for (const auto& [number, name] : fonts_)
            if (number == font) {
                style.font = name;
                break;
            }
        // Half points round up to whole points: \fs21 gives 11 and \fs24 gives 12. The int64 sum
        // keeps INT_MAX from overflowing.
        style.sizePt = static_cast<int>((int64_t{st.chars.sizeHalfPt} + 1) / 2);
        style.bold = st.chars.bold;
        style.italic = st.chars.italic;
        style.underline = st.chars.underline;
        const size_t ci = static_cast<size_t>(st.chars.color);
        // A \cf beyond the table gives colour 0.
        style.color = ci < colors_.size() ? colors_[ci] : 0;
        return style_;
    }

    Paragraph& paragraph()
    {
        // The first paragraph is created only when the body first needs it.
        auto& paras = out_.paragraphs();
        if (paras.empty())
            paras.emplace_back();
        started_ = true;
        return paras.back();
    }

    void addText(std::string_view utf8)
    {
        // Any non-empty text ends a CR, so a later LF counts as a break of its own.
        lastWasCr_ = lastWasCr_ && utf8.empty();
        paragraph().append(utf8, currentStyle());
    }

    void endParagraph()
    {
        // The ending paragraph takes the indents of the group where the break occurs, then a new
        // empty paragraph follows. With n - 1 \par words, n paragraphs come back.
        Paragraph& para = paragraph();
        para.firstIndentTwips = state().para.firstIndent;
        para.leftIndentTwips = state().para.leftIndent;
        out_.paragraphs().emplace_back();
    }

    void finishDocument(const GroupState& st)
    {
        // A document whose body never began yields no paragraphs at all.
        if (!started_)
            return;
        Paragraph& para = paragraph();
        para.firstIndentTwips = st.para.firstIndent;
        para.leftIndentTwips = st.para.leftIndent;
    }

    static bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static int HexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    static constexpr size_t kMaxDepth = 500;

    std::string_view src_;
    size_t pos_ = 0;
    size_t excessDepth_ = 0;
    std::vector<GroupState> stack_;
    StyledText out_;
    std::optional<CharState> styleFor_;  // the state style_ was made for
    TextStyle style_;
    bool started_ = false;  // the body has begun (text, \par or paragraph words)
    int skipFallback_ = 0;
    char32_t highSurrogate_ = 0;
    bool lastWasCr_ = false;  // the last character of the body was a CR

    int defaultFont_ = 0;
    std::vector<std::pair<int, std::string>> fonts_;
    std::string fontName_;
    int fontNumber_ = -1;

    std::vector<uint32_t> colors_;
    uint32_t pendingColor_ = 0;
    bool colorPending_ = false;
};

void WriteWholeFile(const std::string& path, std::string_view data)
{
    // Any FileError from writing becomes a runtime_error that names the path.
    try {
        WriteFileAtomic(path, data);
    } catch (const FileError&) {
        throw std::runtime_error("Cannot create file \"" + path + "\"");
    }
}

} // namespace

std::string WriteRtf(const StyledText& text)
{
    const auto& paras = text.paragraphs();

    std::vector<std::string> fonts;
    std::vector<uint32_t> colors;
    // The first pass fixes each font and colour index before any run is written.
    for (const Paragraph& para : paras)
        for (const TextRun& run : para.runs) {
            IndexOf(fonts, run.style.font);
            IndexOf(colors, run.style.color & 0xFFFFFF);
        }
    // The table is never empty, so \deff0 always names a font.
    if (fonts.empty())
        fonts.push_back(TextStyle{}.font);

    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (size_t i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 ";
        AppendEscaped(out, fonts[i], true);
        out += ";}";
    }
    // The empty first entry is colour 0, so each run's \cf number is its index plus one.
    out += "}\n{\\colortbl ;";
    for (uint32_t c : colors)
        out += "\\red" + std::to_string((c >> 16) & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF)
            + "\\blue" + std::to_string(c & 0xFF) + ";";
    out += "}\n\\viewkind4\\uc1";

    // Character state already written; -1 means "not yet written".
    int curFont = -1, curSize = -1, curColor = -1;
    bool curBold = false, curItalic = false, curUnderline = false;

    for (size_t p = 0; p < paras.size(); ++p) {
        const Paragraph& para = paras[p];
        // \pard resets the reader's indents but not its character state, so runs continue in the
        // format in force.
        if (p == 0 || para.firstIndentTwips != paras[p - 1].firstIndentTwips
            || para.leftIndentTwips != paras[p - 1].leftIndentTwips) {
            out += "\\pard\\fi" + std::to_string(para.firstIndentTwips) + "\\li"
                + std::to_string(para.leftIndentTwips);
            out += ' ';
        }
        // An empty paragraph shows in the character format in force: before
        // any text, that of the first text that follows, so that a leading
        // empty line is as high as the lines after it.
        const TextRun* formatOnly = nullptr;
        // Only before any run has been written. For paragraphs "" and "abc" at 14 pt, the first
        // gets "\f0\fs28\cf1 " and no text.
        if (para.runs.empty() && curFont < 0)
            for (size_t q = p + 1; q < paras.size() && formatOnly == nullptr; ++q)
                if (!paras[q].runs.empty())
                    formatOnly = &paras[q].runs.front();
        std::vector<const TextRun*> runs;
        if (formatOnly != nullptr)
            runs.push_back(formatOnly);
        for (const TextRun& run : para.runs)
            runs.push_back(&run);
        for (const TextRun* run : runs) {
            const TextStyle& s = run->style;
            const int font = static_cast<int>(IndexOf(fonts, s.font));
            const int color = static_cast<int>(IndexOf(colors, s.color & 0xFFFFFF)) + 1;
            // Half points; the largest size the reader takes back as written.
            const int size = static_cast<int>(
                std::min<int64_t>(int64_t{std::max(1, s.sizePt)} * 2, std::numeric_limits<int>::max() - 1));
            std::string words;
            if (font != curFont)
                words += "\\f" + std::to_string(font);
            if (size != curSize)
                words += "\\fs" + std::to_string(size);
            if (color != curColor)
                words += "\\cf" + std::to_string(color);
            if (s.bold != curBold)
                words += s.bold ? "\\b" : "\\b0";
            if (s.italic != curItalic)
                words += s.italic ? "\\i" : "\\i0";
            if (s.underline != curUnderline)
                words += s.underline ? "\\ul" : "\\ulnone";
            curFont = font;
            curSize = size;
            curColor = color;
            curBold = s.bold;
            curItalic = s.italic;
            curUnderline = s.underline;
            // The trailing blank delimits the last word; the reader consumes it, so text starting
            // with a letter or digit is not merged into the word.
            if (!words.empty())
                out += words + ' ';
            if (run != formatOnly)
                AppendEscaped(out, run->text);
        }
        // \par goes only between paragraphs, so the reader rebuilds the same number of paragraphs.
        if (p + 1 < paras.size())
            out += "\\par\n";
    }
    out += "}\n";
    return out;
}

StyledText ReadRtf(std::string_view rtf)
{
    return RtfReader(rtf).run();
}

bool LooksLikeRtf(std::string_view data)
{
    // Leading whitespace is allowed before the {\rtf signature.
    size_t pos = data.find_first_not_of(" \t\r\n");
    return pos != std::string_view::npos && data.substr(pos).starts_with("{\\rtf");
}

std::string PlainTextForFile(const StyledText& text)
{
    return text.plainText("\n");
}

void SaveRtfFile(const std::string& path, const StyledText& text)
{
    WriteWholeFile(path, WriteRtf(text));
}

void SavePlainTextFile(const std::string& path, const StyledText& text)
{
    WriteWholeFile(path, PlainTextForFile(text));
}

StyledText LoadRichTextFile(const std::string& path, const TextStyle& plainStyle)
{
    const std::string data = ReadFileBytes(path);
    // RTF keeps its own formatting, and plainStyle is not used for it.
    if (LooksLikeRtf(data))
        return ReadRtf(data);
    std::string_view view(data);
    // A UTF-8 byte order mark is removed before the text is checked.
    if (view.starts_with("\xEF\xBB\xBF"))
        view.remove_prefix(3);
    StyledText text;
    // Invalid UTF-8 is taken as Windows-1252. Either way the whole text gets plainStyle.
    if (IsValidUtf8(view))
        text.append(view, plainStyle);
    else
        text.append(Cp1252ToUtf8(view), plainStyle);
    return text;
}

} // namespace zv
