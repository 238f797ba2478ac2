#include "seqwindow/core/AdvancedFixedPrimer.h"

#include <gtest/gtest.h>

namespace {

TEST(AdvancedFixedPrimer, ChecksFromTable)
{
    struct Case { bool enabled; const char* text; const char* message; };
    const Case cases[] = {
        {true, "", zv::kPrimerTooShortText},
        {true, "ACGTACGTACGTACG", ""},
        {true, "ACGTACGTACGTAC", zv::kPrimerTooShortText},
        {true, "  acgtacgtacgtacg  ", ""},
        {true, "ACGTACGTNACGTACGTAC", zv::kCheckPrimerText},
        {true, "ACG", zv::kPrimerTooShortText},
        {true, "ACX", zv::kCheckPrimerText},
        {false, "N", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zv::CheckFixedPrimer(c.enabled, c.text), c.message) << c.text;
    EXPECT_EQ(zv::CountInvalidBases("ACGTacgtNRX "), 4);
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
