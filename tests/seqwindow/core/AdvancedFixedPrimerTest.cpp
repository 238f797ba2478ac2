/*
 * Tests for the typed-in fixed primer. CheckFixedPrimer turns the enabled flag and the typed text
 * into a warning, or into an empty string when it accepts the text. ApplyFixedPrimer writes an
 * accepted primer into a TPrimerMolInfo as fixed at position -1, or releases the fixing. A save
 * and reopen shows that a fixed primer of the longest accepted length survives the project file.
 */
#include "seqwindow/core/AdvancedFixedPrimer.h"

#include "tests/platform/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// `n` bases, no run of one base longer than three.
std::string Bases(std::size_t n)
{
    // Repeats the 16-letter pattern, so Bases(18) is the whole pattern followed by "AC".
    static constexpr char kCycle[] = "ACGTTGCAAGCTTCGA";
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += kCycle[i % 16];
    return s;
}

TEST(AdvancedFixedPrimer, ChecksFromTable)
{
    struct Case { bool enabled; std::string text; std::string message; };
    // Per the table, 15 to 99 bases pass once blanks are trimmed, in either case. A wrong letter
    // outranks a length problem: "ACX" and 100 bases plus N both ask to check the primer. A
    // disabled check returns nothing, whatever the text.
    const Case cases[] = {
        {true, "", zv::kPrimerTooShortText},
        {true, Bases(99), ""},
        {true, " " + Bases(99) + "  ", ""},
        {true, Bases(100), zv::kPrimerTooLongText},
        {true, Bases(10000), zv::kPrimerTooLongText},
        {true, Bases(100) + "N", zv::kCheckPrimerText},
        {false, Bases(100), ""},
        {true, "ACGTACGTACGTACG", ""},
        {true, "ACGTACGTACGTAC", zv::kPrimerTooShortText},
        {true, "  acgtacgtacgtacg  ", ""},
        {true, "ACGTACGTNACGTACGTAC", zv::kCheckPrimerText},
        {true, "ACG", zv::kPrimerTooShortText},
        {true, "ACX", zv::kCheckPrimerText},
        {false, "N", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zv::CheckFixedPrimer(c.enabled, c.text), c.message) << c.text.size() << " characters";
    // N, R, X and the trailing blank are counted, but lower-case a, c, g and t are not, so the
    // count is 4.
    EXPECT_EQ(zv::CountInvalidBases("ACGTacgtNRX "), 4);
    EXPECT_EQ(zv::kPrimerTooLongText, "Primer should be at most 99 bp!");
}

TEST(AdvancedFixedPrimer, LongestTypedPrimerReopensWithItsProjectAndLongerOnesAreRefused)
{
    zvtest::TempDir dir;
    const std::string path = dir.File("fixed.zvx");
    for (bool upper : {true, false}) {
        SCOPED_TRACE(upper ? "upper" : "lower");
        TPrimerMolInfo mol;
        mol.SetSequence(Bases(300));
        // Too long: nothing reaches the document, not even its annealing texts.
        zv::ApplyFixedPrimer(mol, true, upper, Bases(10000));
        EXPECT_FALSE(mol.UpperFixed || mol.LowerFixed);
        EXPECT_TRUE(mol.UpperPrimer.empty() && mol.LowerPrimer.empty());
        EXPECT_TRUE(mol.UpperHairpinText.empty() && mol.LowerHairpinText.empty());

        const std::string typed = Bases(99);
        zv::ApplyFixedPrimer(mol, true, upper, typed);
        mol.SaveToFile(path);
        TPrimerMolInfo back;
        back.OpenFromFile(path);
        EXPECT_TRUE(back.OpenMessages.empty());
        EXPECT_EQ(back.UpperFixed, upper);
        EXPECT_EQ(back.LowerFixed, !upper);
        // -1 marks a typed primer that has no place on the sequence. A lower one reads back
        // through LowerPrimerRev, as it was typed.
        EXPECT_EQ(upper ? back.UpperPos : back.LowerPos, -1);
        EXPECT_EQ(upper ? back.UpperPrimer : back.LowerPrimerRev, typed);
        EXPECT_EQ(upper ? back.UpperLength : back.LowerLength, 99);
    }
}

TEST(AdvancedFixedPrimer, FixesTypedPrimersAndReleasesBoth)
{
    TPrimerMolInfo mol;
    mol.SetSequence(std::string(200, 'A') + "GGGCCCGGGCCCGGGCCCGG" + std::string(200, 'T'));
    zv::ApplyFixedPrimer(mol, true, true, " acgtacgtacgtacgtac ");
    EXPECT_TRUE(mol.UpperFixed);
    EXPECT_EQ(mol.UpperPos, -1);
    EXPECT_EQ(mol.UpperPrimer, "ACGTACGTACGTACGTAC");

    // A typed lower primer reads back 5' to 3' as typed.
    zv::ApplyFixedPrimer(mol, true, false, "AACCGGTTAACCGGTTA");
    EXPECT_TRUE(mol.LowerFixed);
    EXPECT_EQ(mol.LowerPos, -1);
    EXPECT_EQ(mol.LowerPrimerRev, "AACCGGTTAACCGGTTA");
    EXPECT_FALSE(mol.UpperFixed) << "only one primer is fixed";

    // Disabling releases both sides and ignores the text.
    zv::ApplyFixedPrimer(mol, false, true, "ignored");
    EXPECT_FALSE(mol.UpperFixed);
    EXPECT_FALSE(mol.LowerFixed);

    // Releasing keeps a primer placed on the sequence where it is.
    mol.SetUpperPrimer(true, 201, "", 20);
    ASSERT_TRUE(mol.UpperFixed);
    zv::ApplyFixedPrimer(mol, false, true, "");
    EXPECT_FALSE(mol.UpperFixed);
    EXPECT_EQ(mol.UpperPos, 201);
    EXPECT_EQ(mol.UpperPrimer, "GGGCCCGGGCCCGGGCCCGG");
}

} // namespace
