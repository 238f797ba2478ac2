/*
 * Checks each cell of the primer-pair list, the probe column caption, the table from column to
 * sort key, the alternating row colours and the probe text copied to the clipboard. Every case
 * starts from FoundPair, a pair found on the sequence with no probe, and changes only the fields
 * it needs.
 */
#include "seqwindow/core/PrimerListCells.h"

#include <gtest/gtest.h>

namespace {

// The lower primer is at 401 with length 20, so column 5 shows its 5' end as 401 + 20 - 1 = 420,
// and column 4 shows LowerRev rather than LowerSeq.
TPrimerPairsRecord FoundPair()
{
    TPrimerPairsRecord r;
    r.PairNumber = 4;
    r.UpperSeq = "ACGTACGTACGTACGTACGT";
    r.UpperPos = 120;
    r.UpperLength = 20;
    r.LowerSeq = "TTTTGGGGCCCCAAAATTTT";
    r.LowerRev = "TTTTAAAACCCCGGGGTTTT";
    r.LowerPos = 401;
    r.LowerLength = 20;
    r.ProductLength = 301;
    r.TmDiff = 1.25f;
    r.GCDiff = 10.0f;
    return r;
}

TEST(PrimerListCells, EveryColumnOfAFoundPairWithoutProbe)
{
    const TPrimerPairsRecord r = FoundPair();
    // Column 0 shows PairNumber plus one, padded to three characters. TmDiff 1.25 prints as 1.3,
    // and the four probe columns read N/A when there is no probe.
    const char* expected[zv::kPrimerListColumns] = {
        "  5", "ACGTACGTACGTACGTACGT", "120", "20", "TTTTAAAACCCCGGGGTTTT", "420", "20",
        "1.3 \u00B0C", "10.0 %", "301", "N/A", "N/A", "N/A", "N/A"};
    for (int c = 0; c < zv::kPrimerListColumns; ++c)
        EXPECT_EQ(zv::PrimerListCellText(r, c), expected[c]) << "column " << c;
}

TEST(PrimerListCells, TypedInPrimersAndProbes)
{
    struct Case {
        const char* what;
        void (*setup)(TPrimerPairsRecord&);
        int column;
        const char* text;
    };
    // A typed primer's position of -1 shows N/A. The product length reads N/A when one primer is
    // typed and the other found, even with ProductLength 301. It shows when both primers are
    // found, both are typed, or a fixed primer stays on the sequence. Probe text with position 0
    // leaves its cells empty, as does a position without text. A beacon shows BeaconProbe, not
    // BeaconSeq, takes precedence over a TaqMan probe, and gives its length with the stem in
    // parentheses.
    const Case cases[] = {
        {"typed lower, found upper", [](TPrimerPairsRecord& r) { r.LowerFixed = true; r.LowerPos = -1; r.ProductLength = -1; }, 9, "N/A"},
        {"typed lower position", [](TPrimerPairsRecord& r) { r.LowerFixed = true; r.LowerPos = -1; }, 5, "N/A"},
        {"typed upper position", [](TPrimerPairsRecord& r) { r.UpperFixed = true; r.UpperPos = -1; }, 2, "N/A"},
        {"typed upper, found lower", [](TPrimerPairsRecord& r) { r.UpperFixed = true; r.UpperPos = -1; }, 9, "N/A"},
        {"found but fixed on the sequence", [](TPrimerPairsRecord& r) { r.UpperFixed = true; }, 9, "301"},
        {"typed upper and typed lower", [](TPrimerPairsRecord& r) { r.UpperFixed = true; r.UpperPos = -1; r.LowerFixed = true; r.LowerPos = -1; }, 9, "301"},
        {"antisense TaqMan", [](TPrimerPairsRecord& r) { r.TaqManSeq = "GGGAAACCC"; r.TaqManPos = 200; r.TaqManLength = 9; r.TaqManStrand = -1; }, 13, "Lower"},
        {"TaqMan text", [](TPrimerPairsRecord& r) { r.TaqManSeq = "GGGAAACCC"; r.TaqManPos = 200; r.TaqManLength = 9; r.TaqManStrand = 1; }, 10, "GGGAAACCC"},
        {"TaqMan strand", [](TPrimerPairsRecord& r) { r.TaqManSeq = "GGGAAACCC"; r.TaqManPos = 200; r.TaqManStrand = 1; }, 13, "Upper"},
        {"beacon length with stem", [](TPrimerPairsRecord& r) { r.BeaconSeq = "ACGT"; r.BeaconPos = 7; r.BeaconLength = 27; r.BeaconStemLength = 5; }, 12, "27 (5)"},
        {"probe text without position", [](TPrimerPairsRecord& r) { r.TaqManSeq = "ACGT"; r.TaqManPos = 0; }, 10, ""},
        {"position without probe text", [](TPrimerPairsRecord& r) { r.BeaconPos = 12; }, 13, ""},
        {"beacon shows its probe", [](TPrimerPairsRecord& r) { r.BeaconSeq = "ACGT"; r.BeaconProbe = "CCGGTTAA"; r.BeaconPos = 7; }, 10, "CCGGTTAA"},
        {"beacon position", [](TPrimerPairsRecord& r) { r.BeaconSeq = "ACGT"; r.BeaconPos = 7; }, 11, "7"},
        {"antisense beacon", [](TPrimerPairsRecord& r) { r.BeaconSeq = "ACGT"; r.BeaconPos = 7; r.BeaconStrand = -1; }, 13, "Lower"},
        {"beacon before TaqMan", [](TPrimerPairsRecord& r) { r.BeaconSeq = "ACGT"; r.BeaconProbe = "CCGG"; r.BeaconPos = 7; r.TaqManSeq = "GGGAAACCC"; r.TaqManPos = 200; }, 10, "CCGG"},
    };
    for (const Case& c : cases) {
        TPrimerPairsRecord r = FoundPair();
        c.setup(r);
        EXPECT_EQ(zv::PrimerListCellText(r, c.column), c.text) << c.what;
    }
}

TEST(PrimerListCells, ProbeCaptionSortKeysColoursAndClipboard)
{
    TPrimerPairList list;
    EXPECT_EQ(zv::PrimerListProbeCaption(list, "TaqMan"), "TaqMan") << "an empty list keeps the caption";
    auto first = std::make_unique<TPrimerPairsRecord>(FoundPair());
    auto second = std::make_unique<TPrimerPairsRecord>(FoundPair());
    second->TaqManSeq = "ACGTTT";
    second->TaqManPos = 30;
    list.Add(std::move(first));
    list.Add(std::move(second));
    // The caption follows Items(0) only. With no probe there it reads Probe, though the second
    // pair has one; once the first pair holds a TaqMan it reads TaqMan, whatever caption is passed
    // in.
    EXPECT_EQ(zv::PrimerListProbeCaption(list, "TaqMan"), "Probe") << "the first pair decides";
    list.Items(0)->TaqManSeq = "ACG";
    list.Items(0)->TaqManPos = 1;
    EXPECT_EQ(zv::PrimerListProbeCaption(list, "Probe"), "TaqMan");

    // Columns that share a key sort alike: columns 1 and 2 share 4, 4 and 5 share 5, and 10 and 11
    // share 8. Column 14, one past the last, has no key.
    const int keys[] = {0, 4, 4, 6, 5, 5, 7, 1, 2, 3, 8, 8, 9, 10};
    for (int c = 0; c < 14; ++c)
        EXPECT_EQ(zv::PrimerListSortKey(c), keys[c]) << c;
    EXPECT_EQ(zv::PrimerListSortKey(14), -1);

    // Row colours alternate by the parity of the row index.
    EXPECT_EQ(zv::PrimerListRowColor(0), 0xDFEEFFu);
    EXPECT_EQ(zv::PrimerListRowColor(1), 0xFEFCCBu);
    EXPECT_EQ(zv::PrimerListRowColor(2), 0xDFEEFFu);

    TPrimerPairsRecord r = FoundPair();
    // A pair without a probe has nothing to copy, so the optional is empty.
    EXPECT_FALSE(zv::PrimerListProbeClipboardText(r).has_value());
    r.TaqManSeq = "AACG";
    r.TaqManPos = 5;
    r.TaqManStrand = -1;
    EXPECT_EQ(zv::PrimerListProbeClipboardText(r), "GCAA") << "antisense: reversed to 5'-3'";
    r.TaqManStrand = 1;
    EXPECT_EQ(zv::PrimerListProbeClipboardText(r), "AACG");
}

// A probe is listed as it is ordered: 5' to 3' from its 5' end. An antisense
// probe is stored as its complement strand read along the sequence from its
// leftmost base, so both its text and its position turn round; a sense probe
// is listed as stored. The copy command puts the listed text.
TEST(PrimerListCells, ProbeIsListedFiveToThreeFromItsFivePrimeEnd)
{
    struct Case {
        const char* what;
        const char* stored;
        int32_t pos, length, strand;
        const char* text;
        const char* shownPos;
        const char* strandWord;
    };
    // An antisense probe shows its rightmost base as the position, pos + length - 1: 200 + 9 - 1 =
    // 208, and 50 + 25 - 1 = 74.
    const Case cases[] = {
        {"sense", "AACGTTTGG", 200, 9, 1, "AACGTTTGG", "200", "Upper"},
        {"antisense", "AACGTTTGG", 200, 9, -1, "GGTTTGCAA", "208", "Lower"},
        {"antisense, 25 bases", "CCGTAAGTCAGGTTCAGTAAAACCG", 50, 25, -1, "GCCAAAATGACTTGGACTGAATGCC", "74", "Lower"},
    };
    for (const Case& c : cases) {
        TPrimerPairsRecord r = FoundPair();
        r.TaqManSeq = c.stored;
        r.TaqManPos = c.pos;
        r.TaqManLength = c.length;
        r.TaqManStrand = c.strand;
        EXPECT_EQ(zv::PrimerListCellText(r, 10), c.text) << c.what;
        EXPECT_EQ(zv::PrimerListCellText(r, 11), c.shownPos) << c.what;
        EXPECT_EQ(zv::PrimerListCellText(r, 12), std::to_string(c.length)) << c.what;
        EXPECT_EQ(zv::PrimerListCellText(r, 13), c.strandWord) << c.what;
        EXPECT_EQ(zv::PrimerListProbeClipboardText(r), c.text) << c.what << ": the copy is what the list shows";
    }
}

} // namespace
