// The primer text handed to the analysis program.
#include "seqwindow/core/Export.h"

#include "documents/MolInfo.h"

#include <gtest/gtest.h>

TEST(Export, TextOfBothPrimers)
{
    struct Case {
        const char* sequence;
        const char* file;
        bool upper;
        const char* text;
    } cases[] = {
        {"ACGTACGTACGTACGTACGT", "/home/me/seqs/demo.fst", true, "ACGTACGTACGTACGTACGT + demo.fst -  Upper primer"},
        {"TTTGGG", "demo.fst", false, "TTTGGG + demo.fst -  Lower primer"},
        {"", "/x/y.gb", true, " + y.gb -  Upper primer"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zv::BuildPrimerExportText(c.sequence, c.file, c.upper), c.text) << c.file;
    // A 20-base primer of demo.fst gives 47 characters.
    EXPECT_EQ(zv::BuildPrimerExportText(cases[0].sequence, cases[0].file, true).size(), 47u);
}

TEST(Export, LowerPrimerGoesFiveToThree)
{
    TPrimerMolInfo mol;
    mol.SetSequence("AAAAACCCCCGGGGGTTTTTAAAAACCCCCGGGGGTTTTT");
    mol.ChangeFileName("/data/demo.fst");
    mol.UpperPrimer = "AAAAACCCCC";
    mol.LowerPrimerRev = "GGGGGTTTTT";
    EXPECT_EQ(zv::PrimerExportText(mol, true), "AAAAACCCCC + demo.fst -  Upper primer");
    EXPECT_EQ(zv::PrimerExportText(mol, false), "GGGGGTTTTT + demo.fst -  Lower primer");
}
