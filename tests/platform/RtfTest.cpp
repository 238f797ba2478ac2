/*
 * Tests the RTF writer and reader and the file routines built on them. A StyledText model is
 * written and compared byte for byte with a hand-written golden file, and it is also read back
 * from that file. Other models are round-tripped, and equality is checked on the whole model.
 * Tables check how line breaks, font names, sizes, non-ASCII characters and symbol words are read
 * and written. Foreign, damaged and deeply nested input must be read without throwing. Saving and
 * loading in a fresh temporary folder must give the expected bytes, and every failure must throw
 * std::runtime_error.
 */
#include "platform/Rtf.h"

#include "tests/platform/StyledTextTestSupport.h"
#include "tests/platform/TempDir.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zv {
namespace {

using zvtest::ReadBytes;
using zvtest::Style;

// The model the hand-written golden file holds: a report header, a heading,
// body lines with the report signs, a tab and RTF's special characters, a
// second font with characters outside Windows-1252, and an indent change.
StyledText GoldenModel()
{
    StyledText t;
    t.setIndents(200, 0);
    // The text starts with CR LF, so the model opens with an empty paragraph, followed by the
    // header line.
    t.append("\r\nBrellicor - 1.0        12.03.2024\r\n", Style(true, false, false, 0x808080));
    t.appendLine("Primer 1", Style(true, false, true, 0x000000));
    const TextStyle body = Style(false, false, false, 0x000000);
    t.appendLine("Sequence     : 5\u00b4-ACGT-3\u00b4", body);
    t.appendLine("Tm (basic)   : 12.0 \u00baC", body);
    // Each setIndents call comes before the paragraphs it is meant for, so the golden file holds
    // an indent change between paragraphs.
    t.setIndents(0, 400);
    // The tab, the braces and the backslash must be spelled specially in RTF, so this line checks
    // how the writer spells each of them.
    t.appendLine("1 \u00b5M\t{x}\\y", body);
    t.appendLine("Greek: \u03b1\u03b2, euro \u20ac", Style(false, true, false, 0xFF0000, 12, "Arial"));
    return t;
}

const std::string kGolden = std::string(ZV_TEST_DATA_DIR) + "/platform/golden.rtf";

TEST(Rtf, WriterProducesTheGoldenFile)
{
    // The comparison is byte for byte, so any change to the writer's output, even in spacing,
    // means the golden file must change with it.
    EXPECT_EQ(WriteRtf(GoldenModel()), ReadBytes(kGolden));
}

TEST(Rtf, ReaderLoadsTheGoldenFile)
{
    const StyledText read = ReadRtf(ReadBytes(kGolden));
    const StyledText expected = GoldenModel();
    // The counts are checked with ASSERT first, so the loop never indexes past the paragraphs that
    // were read.
    ASSERT_EQ(read.paragraphs().size(), expected.paragraphs().size());
    for (size_t i = 0; i < expected.paragraphs().size(); ++i)
        EXPECT_EQ(read.paragraphs()[i], expected.paragraphs()[i]) << "paragraph " << i;
}

TEST(Rtf, RoundTripKeepsEveryAttribute)
{
    StyledText t;
    const uint32_t colors[] = {0x000000, 0x808080, 0x0000FF, 0x12AB34};
    const char* fonts[] = {"Courier New", "Arial", "Times New Roman"};
    int k = 0;
    // k runs from 0 to 29. Its low three bits switch the three flags, so all eight combinations
    // occur. Colours repeat every 4 runs, sizes run 8 to 18, and fonts repeat every 3. The indents
    // include negative values.
    for (int p = 0; p < 6; ++p) {
        t.setIndents(p * 20 - 40, p * 100);
        for (int r = 0; r < 5; ++r, ++k) {
            TextStyle s = Style(k & 1, k & 2, k & 4, colors[k % 4], 8 + k % 11, fonts[k % 3]);
            // Only the fifth run of each paragraph ends in "\n", and that ends the paragraph.
            t.append("run" + std::to_string(k) + (r == 4 ? "\n" : " "), s);
        }
    }
    // The final text has no break after it, and it starts with a digit. Placed right after a
    // control word, that digit must not be read as part of the word's number.
    t.append("0 starts with a digit", Style(false, false, false, 0));
    EXPECT_EQ(ReadRtf(WriteRtf(t)), t);
}

TEST(Rtf, EmptyDocumentsRoundTrip)
{
    StyledText none;
    EXPECT_EQ(ReadRtf(WriteRtf(none)), none);

    StyledText emptyLines;
    // These paragraphs hold no text, but their indent must still survive the round trip.
    emptyLines.setIndents(200, 0);
    emptyLines.append("\n\n", TextStyle{});
    EXPECT_EQ(ReadRtf(WriteRtf(emptyLines)), emptyLines);
}

// No run may hold a line break, whatever the file spells as one.
void ExpectNoBreakInARun(const StyledText& t)
{
    for (const Paragraph& p : t.paragraphs())
        for (const TextRun& r : p.runs)
            EXPECT_EQ(r.text.find_first_of("\r\n"), std::string::npos) << r.text;
}

TEST(Rtf, BreakCharactersEndTheParagraph)
{
    const struct {
        const char* rtf;
        const char* text;  // paragraphs joined by "|"
    } cases[] = {
        {"{\\rtf1 a\\'0db}", "a|b"},
        {"{\\rtf1 a\\'0ab}", "a|b"},
        {"{\\rtf1 a\\'0d\\'0ab}", "a|b"},  // CR LF: one break
        {"{\\rtf1 a\\'0a\\'0ab}", "a||b"},
        {"{\\rtf1 a\\u13?b}", "a|b"},
        {"{\\rtf1 a\\u10?b}", "a|b"},
        {"{\\rtf1 a\\u13?\\u10?b}", "a|b"},
        {"{\\rtf1 a\\u8232?b\\u8233?c}", "a|b|c"},
        {"{\\rtf1 {\\b a\\'0d}b}", "a|b"},
    };
    for (const auto& c : cases) {
        const StyledText t = ReadRtf(c.rtf);
        EXPECT_EQ(t.plainText("|"), c.text) << c.rtf;
        ExpectNoBreakInARun(t);
    }
}

TEST(Rtf, FontNamesAndSizesReadBackAsWritten)
{
    // A tab or a ';' in a font name, and sizes of any number of digits.
    for (const char* font : {"Tab\tFont", "Semi;colon", "\tLeading tab"}) {
        StyledText t;
        t.append("x", Style(false, false, false, 0, 10, font));
        EXPECT_EQ(ReadRtf(WriteRtf(t)), t) << font;
    }
    // Sizes are whole points, and RTF's \fs counts half points. 1073741823 is the largest size
    // whose double, 2147483646, still fits in an int.
    for (int size : {1, 9, 499999999, 500000000, 1073741823}) {
        StyledText t;
        t.append("x", Style(false, false, false, 0, size));
        EXPECT_EQ(ReadRtf(WriteRtf(t)), t) << size;
    }
    // Beyond what a half-point size can hold: written and read as the largest.
    StyledText huge;
    huge.append("x", Style(false, false, false, 0, 2147483647));
    const std::string rtf = WriteRtf(huge);
    // INT_MAX points cannot be doubled within an int, so it is written as the largest half-point
    // value and reads back as 1073741823.
    EXPECT_NE(rtf.find("\\fs2147483646\\"), std::string::npos);
    EXPECT_EQ(ReadRtf(rtf).paragraphs()[0].runs[0].style.sizePt, 1073741823);
    // \fs2000000000 halves to 1000000000 points. A number past the int range is read as the
    // largest size.
    EXPECT_EQ(ReadRtf("{\\rtf1 \\fs2000000000 x}").paragraphs()[0].runs[0].style.sizePt, 1000000000);
    EXPECT_EQ(ReadRtf("{\\rtf1 \\fs99999999999999 x}").paragraphs()[0].runs[0].style.sizePt, 1073741823);
    // Found by fuzzing: a size past the int range read, written and read again.
    const StyledText past = ReadRtf("{rtf~g1d\\fs20020002000\x1d\\");
    // However the reader interprets this input, what it makes of it must write and read back
    // unchanged.
    EXPECT_EQ(ReadRtf(WriteRtf(past)), past);
}

TEST(Rtf, LeadingEmptyLineTakesTheFormatOfTheTextAfterIt)
{
    // A log that starts with an empty line: the format comes before the
    // first \par, so the line is as high as the text, not 12 points.
    StyledText t;
    t.append("\n", Style(false, false, false, 0, 9, "Courier New"));
    t.append("Search started", Style(true, false, false, 0x0000FF, 9, "Courier New"));
    const std::string rtf = WriteRtf(t);
    // \fs18 is 9 points in half points. It must come before the first \par so that the empty first
    // line takes the 9-point format.
    const size_t par = rtf.find("\\par\n");
    const size_t size = rtf.find("\\fs18");
    ASSERT_NE(par, std::string::npos);
    ASSERT_NE(size, std::string::npos);
    EXPECT_LT(size, par) << rtf;
    // find and rfind agree only when the text appears exactly once.
    EXPECT_EQ(rtf.find("Search started"), rtf.rfind("Search started"));  // the text once
    EXPECT_EQ(ReadRtf(rtf), t);
}

struct CharCase {
    const char* utf8;
    const char* rtf;  // how the writer spells it
};

TEST(Rtf, NonAsciiCharacters)
{
    const CharCase cases[] = {
        {"\u00b4", "\\'b4"},             // acute accent of the 5'/3' marks
        {"\u00ba", "\\'ba"},             // masculine ordinal
        {"\u00b0", "\\'b0"},             // degree sign
        {"\u00b5", "\\'b5"},             // micro sign
        {"\u00e9", "\\'e9"},
        {"\u20ac", "\\'80"},             // euro: Windows-1252 0x80
        {"\u2014", "\\'97"},
        {"\u03b1", "\\u945?"},           // outside Windows-1252
        {"\u4e2d", "\\u20013?"},
        {"\uffe5", "\\u-27?"},           // above 32767: negative
        {"\U0001d11e", "\\u-10188?\\u-8930?"},  // surrogate pair
        {"\u0081", "\\u129?"},           // C1 control: no Windows-1252 character
    };
    for (const CharCase& c : cases) {
        StyledText t;
        t.append(std::string("x") + c.utf8 + "y", TextStyle{});
        const std::string rtf = WriteRtf(t);
        EXPECT_NE(rtf.find(std::string("x") + c.rtf + "y"), std::string::npos) << c.rtf << " in " << rtf;
        // Every byte of the output must be below 0x80.
        for (unsigned char ch : rtf)
            EXPECT_LT(ch, 0x80) << "RTF is ASCII";
        EXPECT_EQ(ReadRtf(rtf).plainText(), std::string("x") + c.utf8 + "y") << c.rtf;
    }
}

TEST(Rtf, SymbolWordsAreRead)
{
    // Each word must be matched whole, so \lquotes, which only starts like \lquote, adds no
    // character.
    const CharCase cases[] = {
        {"\u2018", "\\lquote"},    {"\u2019", "\\rquote"},  {"\u201c", "\\ldblquote"}, {"\u201d", "\\rdblquote"},
        {"\u2022", "\\bullet"},    {"\u2013", "\\endash"},  {"\u2014", "\\emdash"},    {" ", "\\enspace"},
        {" ", "\\emspace"},        {" ", "\\qmspace"},      {"", "\\lquotes"},
    };
    for (const CharCase& c : cases)
        EXPECT_EQ(ReadRtf(std::string("{\\rtf1 x") + c.rtf + " y}").plainText(), std::string("x") + c.utf8 + "y")
            << c.rtf;
}

TEST(Rtf, BrokenUtf8IsWrittenAsReplacementCharacter)
{
    StyledText t;
    // The literal is split in two, so that the hex escape does not take in the b; the byte 0xFF is
    // never valid UTF-8.
    t.append("a\xff" "b", TextStyle{});
    EXPECT_EQ(ReadRtf(WriteRtf(t)).plainText(), "a\ufffd" "b");
}

// An RTF document as a word processor writes it: unknown destinations
// (\*-groups, info, pictures), formatting words this model does not keep,
// \plain, \line, \tab, \'hh, \uN with fallbacks and special characters.
const char* const kForeignRtf =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033"
    "{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}{\\f1\\fswiss\\fprq2\\fcharset0 Arial{\\*\\falt Helvetica};}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
    "{\\*\\generator Riched20 10.0.19041}{\\info{\\title Secret}{\\author Someone}}\\viewkind4\\uc1 \r\n"
    "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 Hello \\b bold\\b0  \\cf1 red\\cf0\\par\r\n"
    "{\\pict\\wmetafile8\\picw10 0102{}ab}\\i it\\i0\\tab x\\line\r\n"
    "{\\f1 y\\rquote s}\\par\r\n"
    "\\plain caf\\'E9 \\u8364\\'80 \\u-10179?\\u-8576?{\\*\\unknowndest ignored}{\\uc2\\u945 ab}end\\~!\\par\r\n"
    "\\pard\\li-100\\fi720 {\\*\\bkmkstart here}\\ul under\\ul0\\ulnone  \\uldb two\\par\r\n"
    "}\r\n"
    "text after the document";

TEST(Rtf, ReadsForeignRtfSkippingUnknownGroups)
{
    const StyledText t = ReadRtf(kForeignRtf);
    // \line also ends a paragraph. The last \par opens an empty sixth paragraph, and the text
    // after the closing brace is not read.
    ASSERT_EQ(t.paragraphs().size(), 6u);
    EXPECT_EQ(t.plainText(),
              "Hello bold red\n"
              "it\tx\n"
              "y\u2019s\n"
              "caf\u00e9 \u20ac \U0001F680\u03b1end\u00a0!\n"
              "under two\n");

    const auto& p0 = t.paragraphs()[0].runs;
    ASSERT_EQ(p0.size(), 4u);
    // \fs22 is 22 half points, so it reads as 11 points, and \f0 selects the first font in the
    // table.
    EXPECT_EQ(p0[0].style, Style(false, false, false, 0, 11, "Calibri"));
    EXPECT_EQ(p0[1].text, "bold");
    EXPECT_TRUE(p0[1].style.bold);
    EXPECT_EQ(p0[3].text, "red");
    // \cf1 selects entry 1 of the colour table, which is given as red 255.
    EXPECT_EQ(p0[3].style.color, 0xFF0000u);

    EXPECT_TRUE(t.paragraphs()[1].runs[0].style.italic);
    EXPECT_EQ(t.paragraphs()[2].runs[0].style.font, "Arial");
    // \plain: the default font and RTF's default size of 12 points.
    EXPECT_EQ(t.paragraphs()[3].runs[0].style, Style(false, false, false, 0, 12, "Calibri"));

    const Paragraph& last = t.paragraphs()[4];
    // \fi720 and \li-100 fill the first and left indents. Paragraph 3 has no \fi, so its first
    // indent is 0.
    EXPECT_EQ(last.firstIndentTwips, 720);
    EXPECT_EQ(last.leftIndentTwips, -100);
    ASSERT_EQ(last.runs.size(), 3u);
    EXPECT_TRUE(last.runs[0].style.underline);
    EXPECT_FALSE(last.runs[1].style.underline);
    EXPECT_TRUE(last.runs[2].style.underline);
    EXPECT_EQ(t.paragraphs()[3].firstIndentTwips, 0);
}

TEST(Rtf, MalformedInputDoesNotBreakTheReader)
{
    // The inputs are empty text, no RTF header, groups left open, extra closing braces, escapes
    // cut off at the end, a huge \bin count, and values outside their range.
    const char* cases[] = {
        "",
        "no rtf at all",
        "{\\rtf1 unterminated \\b bold",
        "{\\rtf1 a}}}} b",
        "{\\rtf1 \\'",
        "{\\rtf1 \\'4",
        "{\\rtf1 \\u",
        "{\\rtf1 \\bin999999999 x}",
        "{\\rtf1 \\fs-5 \\cf999 \\f77 x\\fi99999999999999999999}",
        "{\\rtf1 \\u-10179?}",   // a high surrogate alone
        "{\\rtf1 \\u-8576?}",    // a low surrogate alone
    };
    for (const char* c : cases)
        EXPECT_NO_THROW(ReadRtf(c)) << c;
    // Text read before the input ends is kept, and anything after the group that closes the
    // document is ignored.
    EXPECT_EQ(ReadRtf("{\\rtf1 unterminated \\b bold").plainText(), "unterminated bold");
    EXPECT_EQ(ReadRtf("{\\rtf1 a}}}} b").plainText(), "a");
    // A negative size falls back to 12 points, and a colour or font missing from its table gives
    // black and the reader's default font.
    EXPECT_EQ(ReadRtf("{\\rtf1 \\fs-5 \\cf999 \\f77 x}").paragraphs()[0].runs[0].style,
              Style(false, false, false, 0, 12, "Courier New"));

    EXPECT_EQ(ReadRtf("{\\rtf1 a\\u b\\u0?c}").plainText(), "abc");  // no NUL characters

    // Damaged copies of a real document: whatever comes out, the reader
    // neither crashes nor reads outside its input.
    std::mt19937 random(42);
    const std::string original = kForeignRtf;
    // Each round makes 1 to 8 edits: it replaces a byte with a character that has meaning in RTF,
    // erases up to 5 bytes, or cuts off the rest. The fixed seed makes each failure repeat.
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = original;
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits; ++e) {
            const size_t at = random() % damaged.size();
            switch (random() % 3) {
            case 0: damaged[at] = "{}\\'0123456789-?;uxbf"[random() % 21]; break;
            case 1: damaged.erase(at, 1 + random() % 5); break;
            default: damaged = damaged.substr(0, at); break;
            }
            // The input is kept at least one byte long, because the next edit takes random()
            // modulo the size.
            if (damaged.empty())
                damaged = "{";
        }
        const StyledText t = ReadRtf(damaged);
        for (const Paragraph& p : t.paragraphs())
            for (const TextRun& r : p.runs)
                EXPECT_FALSE(r.text.empty());
    }

    std::string deep = "{\\rtf1 a";
    for (int i = 0; i < 100000; ++i)
        deep += "{\\b ";
    deep += "x";
    for (int i = 0; i < 100000; ++i)
        deep += "}";
    deep += " z}";
    // All 100000 groups are opened and closed. The x at that depth does not come out, but the text
    // after the groups close does.
    EXPECT_EQ(ReadRtf(deep).plainText(), "a z");
}

// Each test gets its own TempDir, and path() places a file name inside it.
class RtfFiles : public ::testing::Test {
protected:
    std::string path(const char* name) const { return dir_.File(name); }

    zvtest::TempDir dir_;
};

TEST_F(RtfFiles, SaveAndLoadRtf)
{
    const StyledText t = GoldenModel();
    SaveRtfFile(path("Results.rtf"), t);
    EXPECT_EQ(ReadBytes(path("Results.rtf")), ReadBytes(kGolden));
    // LoadRichTextFile recognises the RTF and gives back the same model that was saved.
    EXPECT_EQ(LoadRichTextFile(path("Results.rtf")), t);
}

TEST_F(RtfFiles, PlainTextSaveHasLfLineEnds)
{
    StyledText t;
    // Each CR LF is saved as a single LF, and the tab is kept.
    t.append("\r\nBrellicor\r\nTm : 1 \u00baC\r\n\tlast", TextStyle{});
    SavePlainTextFile(path("Results.txt"), t);
    EXPECT_EQ(ReadBytes(path("Results.txt")), "\nBrellicor\nTm : 1 \u00baC\n\tlast");
}

TEST_F(RtfFiles, LoadingPlainTextFiles)
{
    TextStyle plain = Style(false, false, false, 0, 8);
    struct Case {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"a\r\nb\rc\nd", "a\nb\nc\nd"},
        {"\xEF\xBB\xBFutf8 \xC2\xB5", "utf8 \u00b5"},
        {"ansi \xB5\xBA\x80", "ansi \u00b5\u00ba\u20ac"},  // not UTF-8: Windows-1252
    };
    // CR, LF and CR LF each count as one break, and a UTF-8 byte-order mark is dropped. Bytes that
    // are not valid UTF-8 are read as Windows-1252. Every run gets the style passed in.
    for (const Case& c : cases) {
        zvtest::WriteBytes(path("plain.txt"), c.bytes);
        const StyledText t = LoadRichTextFile(path("plain.txt"), plain);
        EXPECT_EQ(t.plainText(), c.text);
        EXPECT_EQ(t.paragraphs()[0].runs[0].style, plain);
    }
}

TEST_F(RtfFiles, FailuresThrow)
{
    EXPECT_THROW(LoadRichTextFile(path("missing.rtf")), std::runtime_error);
    // Loading a folder path throws, just as loading a missing file does.
    EXPECT_THROW(LoadRichTextFile(dir_.Path().string()), std::runtime_error);  // a folder
    try {
        SaveRtfFile(path("no/such/folder/x.rtf"), GoldenModel());
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        // The save error's message names the file it could not write.
        EXPECT_NE(std::string(e.what()).find("x.rtf"), std::string::npos);
    }
    EXPECT_THROW(SavePlainTextFile(dir_.Path().string(), GoldenModel()), std::runtime_error);
}

} // namespace
} // namespace zv
