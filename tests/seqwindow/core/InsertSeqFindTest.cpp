/*
 * Pins the search and replace helpers of the insert-sequence pane by table. FindBases returns the
 * index of the first case-insensitive match at or after a start index, or nothing. SameBases
 * compares two stretches, ReplacementBases cuts typed text down to letters in the pane's case, and
 * ReplaceAllBases rewrites each match and reports the number of replacements through an out
 * parameter.
 */
#include "seqwindow/core/InsertSeqFind.h"

#include <gtest/gtest.h>

namespace {

TEST(InsertSeqFind, FindsIgnoringCaseFromAPoint)
{
    struct Case {
        const char* text;
        const char* what;
        std::size_t from;
        std::optional<std::size_t> hit;
    };
    // Indexes are 0-based: CGT sits at 1 and 5 in ACGTACGT, so a search from 2 skips to 5, and a
    // search from 6 finds nothing rather than starting over at 0. An empty pattern, and a start at
    // or past the end, both give no hit.
    const Case cases[] = {
        {"ACGTACGT", "cgt", 0, 1},
        {"ACGTACGT", "CGT", 2, 5},
        {"acgtacgt", "CGT", 5, 5},
        {"ACGTACGT", "CGT", 6, std::nullopt},  // never wraps
        {"ACGTACGT", "", 0, std::nullopt},
        {"ACG", "ACGT", 0, std::nullopt},
        {"ACG", "G", 3, std::nullopt},
        {"ACG", "G", 9, std::nullopt},
        {"AAAA", "AA", 1, 1},  // overlapping repeats are found in turn
    };
    for (const Case& c : cases)
        EXPECT_EQ(zv::FindBases(c.text, c.what, c.from), c.hit) << c.text << " / " << c.what << " from " << c.from;
    EXPECT_TRUE(zv::SameBases("acG", "ACg"));
    EXPECT_FALSE(zv::SameBases("", ""));
    EXPECT_FALSE(zv::SameBases("ACG", "ACGT"));
    EXPECT_EQ(zv::InsertSeqNotFoundText("GATC"), "Text not found: \"GATC\"");
}

TEST(InsertSeqFind, ReplacementsHoldOnlyBasesInThePanesCase)
{
    EXPECT_EQ(zv::ReplacementBases(" ga 1tc\n", true), "GATC");
    EXPECT_EQ(zv::ReplacementBases("GAxTC", false), "gatc");
    EXPECT_EQ(zv::ReplacementBases("", true), "");

    // count starts at 9, so each call is seen to overwrite it rather than add to it. In AAAAA the
    // pattern aa matches at 0 and 2 and leaves the last A, hence TTA and 2.
    std::size_t count = 9;
    EXPECT_EQ(zv::ReplaceAllBases("AAAAA", "aa", "T", count), "TTA");
    EXPECT_EQ(count, 2u) << "left to right, never overlapping";
    EXPECT_EQ(zv::ReplaceAllBases("ACGTTACG", "ACG", "", count), "TT");
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(zv::ReplaceAllBases("ACGT", "GG", "C", count), "ACGT");
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(zv::ReplaceAllBases("ACGT", "", "C", count), "ACGT");
    EXPECT_EQ(count, 0u);
}

} // namespace
