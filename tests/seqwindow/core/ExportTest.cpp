// The primer text handed to the analysis program.
#include "seqwindow/core/Export.h"

#include "documents/MolInfo.h"
#include "seqwindow/core/AdvancedFixedPrimer.h"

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
    // Primers set as the window sets them, so the lower primer's text is
    // the document's own: on the sequence, bases 21-30 read AAACCGTTTG, the
    // lower primer 5'-3' is their reverse complement CAAACGGTTT (the
    // complement strand holds TTTGGCAAAC, the reverse GTTTGCCAAA).
    TPrimerMolInfo mol;
    mol.SetSequence("GATTACAGGCTTTTTTTTTTAAACCGTTTG");
    mol.ChangeFileName("/data/demo.fst");
    mol.SetUpperPrimer(false, 1, "", 10);
    mol.SetLowerPrimer(false, 21, "", 10);
    EXPECT_EQ(zv::PrimerExportText(mol, true), "GATTACAGGC + demo.fst -  Upper primer");
    EXPECT_EQ(zv::PrimerExportText(mol, false), "CAAACGGTTT + demo.fst -  Lower primer");

    // A lower primer typed in the fixed-primer dialog goes out as typed.
    zv::ApplyFixedPrimer(mol, true, false, "GGATCCAAAGTTTCC");
    EXPECT_EQ(zv::PrimerExportText(mol, false), "GGATCCAAAGTTTCC + demo.fst -  Lower primer");
}

TEST(Export, LowerPrimerOverAmbiguityLettersIsTheirReverseComplement)
{
    // Sense 21..40 reads TACTTGNNNNNRYKMSWBDH: the lower primer is ordered
    // as its reverse complement, R-Y, M-K, B-V and D-H swapped.
    TPrimerMolInfo mol;
    mol.SetSequence("GATTACAGGCTTTTTTTTTTTACTTGNNNNNRYKMSWBDH");
    mol.ChangeFileName("/data/ambiguity.fst");
    mol.SetLowerPrimer(false, 21, "", 20);
    EXPECT_EQ(zv::PrimerExportText(mol, false), "DHVWSKMRYNNNNNCAAGTA + ambiguity.fst -  Lower primer");
}
