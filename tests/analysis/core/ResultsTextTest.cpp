// The results text: edits, undo, styles and the forward find.
#include "analysis/core/ResultsText.h"

#include <gtest/gtest.h>

namespace zv::analysis {
namespace {

TextStyle Bold()
{
    TextStyle s;
    s.bold = true;
    return s;
}

// Builds four paragraphs: a bold heading and three plain ones, where each \r\n is one break and
// paragraph 2 is empty. Positions are {paragraph, byte offset}, so "dG" in the last paragraph sits
// at {3,7}.
TResultsText Sample()
{
    StyledText t;
    t.append("Heading", Bold());
    t.append("\r\nPrimer: 5\xC2\xB4-ACGT-3\xC2\xB4\r\n\r\nGr\xC3\x9C\xC3\x9F dG end", TextStyle{});
    TResultsText r;
    r.Reset(std::move(t));
    return r;
}

TEST(ResultsText, EditsSplitJoinAndUndoToTheSameText)
{
    TResultsText r = Sample();
    const StyledText original = r.Text();
    ASSERT_EQ(r.ParagraphCount(), 4u);
    // Typing in a line, a line break, deleting across lines, in turn.
    TTextPos end = r.Replace({1, 0}, {1, 0}, "x");
    EXPECT_EQ(end, (TTextPos{1, 1}));
    EXPECT_EQ(r.ParagraphText(1).substr(0, 2), "xP");
    // Inserting after "xP" splits paragraph 1: it keeps "xPa", "b" starts the new paragraph 2, and
    // the returned end {2,1} is just after that "b".
    end = r.Replace({1, 2}, {1, 2}, "a\nb");
    EXPECT_EQ(end, (TTextPos{2, 1}));
    EXPECT_EQ(r.ParagraphCount(), 5u);
    EXPECT_EQ(r.ParagraphText(1), "xPa");
    // Deleting from just after "Hea" to the start of paragraph 3 (the empty one, moved down by the
    // split) joins the two, leaving "Hea" and the last paragraph.
    r.Replace({0, 3}, {3, 0}, "");
    EXPECT_EQ(r.ParagraphCount(), 2u);
    EXPECT_EQ(r.ParagraphText(0), "Hea");
    // Whole text selected and typed over, then every step taken back.
    r.Replace(r.Start(), r.End(), "new");
    EXPECT_EQ(r.Text().plainText(), "new");
    TTextPos a, c;
    int steps = 0;
    while (r.Undo(a, c))
        ++steps;
    // Each Replace is one undo step, so the four calls above take exactly four steps back to the
    // original text and styles.
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(r.Text(), original);
    // A break comes back as a single \n, whatever it was loaded as.
    EXPECT_EQ(r.TextBetween({1, 8}, {3, 2}), "5\xC2\xB4-ACGT-3\xC2\xB4\n\nGr");
}

TEST(ResultsText, CharacterStepsAndColumnsKeepWholeCharacters)
{
    const TResultsText r = Sample();
    // "5´" : the sign takes two bytes and one column.
    EXPECT_EQ(r.Next({1, 9}), (TTextPos{1, 11}));
    EXPECT_EQ(r.Previous({1, 11}), (TTextPos{1, 9}));
    // Columns count characters, not bytes: the 11 bytes before {1,11} hold one two-byte sign,
    // which gives 10.
    EXPECT_EQ(r.Column({1, 11}), 10u);
    EXPECT_EQ(r.AtColumn(1, 10), (TTextPos{1, 11}));
    // The end of a paragraph steps over the break to the start of the next paragraph, and back
    // again.
    EXPECT_EQ(r.Next({0, 7}), (TTextPos{1, 0}));
    EXPECT_EQ(r.Previous({1, 0}), (TTextPos{0, 7}));
    EXPECT_EQ(r.Next(r.End()), r.End());
    // A column past the length of an empty paragraph is clamped to its end, {2,0}.
    EXPECT_EQ(r.AtColumn(2, 5), (TTextPos{2, 0}));
}

TEST(ResultsText, StylesToggleOverTheRangeAndTypingContinuesThem)
{
    TResultsText r = Sample();
    r.ToggleStyle({1, 0}, {1, 6}, TStyleFlag::Underline);
    ASSERT_EQ(r.At(1).runs.size(), 2u);
    EXPECT_TRUE(r.At(1).runs[0].style.underline);
    EXPECT_EQ(r.At(1).runs[0].text, "Primer");
    EXPECT_TRUE(r.StyleAt({1, 3}).underline);
    r.ToggleStyle({1, 0}, {1, 3}, TStyleFlag::Underline);  // first character has it: off
    EXPECT_FALSE(r.StyleAt({1, 1}).underline);
    // Typing at the end of the bold heading takes on its bold and joins the same run, instead of
    // starting a second one.
    r.Replace({0, 7}, {0, 7}, "!");
    EXPECT_TRUE(r.StyleAt({0, 8}).bold);
    EXPECT_EQ(r.At(0).runs.size(), 1u);
}

TEST(ResultsText, FindGoesForwardWithOrWithoutCase)
{
    const TResultsText r = Sample();
    struct Case {
        std::string needle;
        TTextPos from;
        bool caseSensitive;
        std::optional<TTextPos> hit;
    };
    // Find counts a match at from itself and searches forward only, with no wrap back to earlier
    // text. An empty needle finds nothing.
    const Case cases[] = {
        {"dg", {}, false, TTextPos{3, 7}},
        {"dg", {}, true, std::nullopt},
        {"dG", {3, 7}, true, TTextPos{3, 7}},
        {"dG", {3, 8}, true, std::nullopt},
        {"primer", {}, false, TTextPos{1, 0}},
        {"gr\xC3\xBC\xC3\x9F", {}, false, TTextPos{3, 0}},  // Latin-1 letters fold
        {"-3\xC2\xB4", {}, false, TTextPos{1, 16}},
        {"heading", {0, 1}, false, std::nullopt},
        {"", {}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.needle);
        EXPECT_EQ(r.Find(c.needle, c.from, c.caseSensitive), c.hit);
    }
}

} // namespace
} // namespace zv::analysis
