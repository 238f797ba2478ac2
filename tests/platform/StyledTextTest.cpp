/*
 * Checks how StyledText turns appended text into paragraphs of styled runs. Each CR LF, LF or lone
 * CR ends a paragraph, and runs of equal style merge within a paragraph. Indents set beforehand
 * apply to the paragraphs begun after them. plainText joins the paragraphs with a chosen line end,
 * "\n" by default.
 */
#include "platform/StyledText.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// A default style with only bold set, so its runs differ from TextStyle{} in that one field.
TextStyle Bold()
{
    TextStyle s;
    s.bold = true;
    return s;
}

TEST(StyledText, LineBreaksOfEveryKindEndParagraphs)
{
    StyledText t;
    // Three breaks, one of each kind; CR LF counts as a single break, so four paragraphs result,
    // not five.
    t.append("a\r\nb\nc\rd", TextStyle{});
    ASSERT_EQ(t.paragraphs().size(), 4u);
    EXPECT_EQ(t.plainText(), "a\nb\nc\nd");
    EXPECT_EQ(t.plainText("\r\n"), "a\r\nb\r\nc\r\nd");
}

TEST(StyledText, TextEndingInBreakEndsInEmptyParagraph)
{
    StyledText t;
    // A leading and a trailing break each leave an empty paragraph: the text splits into "",
    // "Brellicor" and "".
    t.append("\r\nBrellicor\r\n", Bold());
    ASSERT_EQ(t.paragraphs().size(), 3u);
    EXPECT_TRUE(t.paragraphs()[0].runs.empty());
    EXPECT_EQ(t.paragraphs()[1].text(), "Brellicor");
    EXPECT_TRUE(t.paragraphs()[2].runs.empty());

    // appendLine writes into the open empty last paragraph and then breaks, so the count grows by
    // one only and plainText ends in "\n".
    t.appendLine("Primer 1", TextStyle{});
    ASSERT_EQ(t.paragraphs().size(), 4u);
    EXPECT_EQ(t.plainText(), "\nBrellicor\nPrimer 1\n");
}

TEST(StyledText, RunsOfOneStyleMergeAndStylesStaySeparate)
{
    StyledText t;
    t.append("ab", TextStyle{});
    t.append("", Bold());  // an empty text adds no run
    // The empty bold append left no run between them, so this text joins "ab" into the single run
    // "abcd".
    t.append("cd", TextStyle{});
    t.append("EF", Bold());
    const auto& runs = t.paragraphs()[0].runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "abcd");
    EXPECT_FALSE(runs[0].style.bold);
    EXPECT_EQ(runs[1].text, "EF");
    EXPECT_TRUE(runs[1].style.bold);
    EXPECT_EQ(t.paragraphs()[0].text(), "abcdEF");
}

TEST(StyledText, NewParagraphTakesOverIndents)
{
    StyledText t;
    t.setIndents(200, 100);
    t.appendLine("one", TextStyle{});
    // The first paragraph has already ended and keeps 200/100; the new values reach only the
    // paragraph begun after "one".
    t.setIndents(0, 400);
    // The break inside the text starts a third paragraph that takes the same 0/400 indents.
    t.append("two\nthree", TextStyle{});
    const auto& p = t.paragraphs();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].firstIndentTwips, 200);
    EXPECT_EQ(p[0].leftIndentTwips, 100);
    EXPECT_EQ(p[1].firstIndentTwips, 0);
    EXPECT_EQ(p[1].leftIndentTwips, 400);
    EXPECT_EQ(p[2].leftIndentTwips, 400);
}

TEST(StyledText, EmptyAndClear)
{
    StyledText t;
    EXPECT_TRUE(t.empty());
    // Setting indents alone creates no paragraph, so the text still counts as empty.
    t.setIndents(200, 0);
    EXPECT_TRUE(t.empty());
    t.append("\n", TextStyle{});
    EXPECT_FALSE(t.empty());  // two (empty) lines
    t.clear();
    EXPECT_TRUE(t.empty());
    EXPECT_TRUE(t.paragraphs().empty());
    t.append("x", TextStyle{});
    EXPECT_FALSE(t.empty());
    EXPECT_EQ(t.plainText(), "x");
}

} // namespace
} // namespace zv
