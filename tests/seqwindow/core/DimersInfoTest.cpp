/*
 * Tests the dimers page figures. DimersInfo and the per-oligo info functions turn a
 * TPrimerMolInfo's primers, product and probes into display strings that each begin with ":  ".
 * The Fixture builds a 600-base sequence with known sites and formats Tm and end ΔG the way the
 * page does. Expected values therefore come from CalcTm and CalcEndDG rather than from fixed
 * numbers.
 */
#include "seqwindow/core/DimersInfo.h"

#include "platform/NumberFormat.h"
#include "thermo/molpri32.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// 600 bases: an upper primer site at 120 (20 bases, 11 C or G, A-rich 3'
// end), a lower primer site at 401..420, a probe site at 250.
std::string FixtureSequence()
{
    // A 10-base filler is repeated to 600 bases and the sites are written over it; index 119 is
    // base 120.
    std::string s;
    while (s.size() < 600)
        s += "ATTACAGTTA";
    s.resize(600);
    s.replace(119, 20, "GCGCGCGCGCGAAAAAAAAA");
    s.replace(400, 20, "TTTTTCCCAGGACCTTGAAC");
    s.replace(249, 18, "GGCATTCAGTCCAAGTCA");
    return s;
}

struct Fixture {
    TPrimerMolInfo mol;
    Fixture() { mol.SetSequence(FixtureSequence()); }
    std::string Tm(std::string_view oligo) const { return ":  " + zv::FormatFixed(mol.CalcTm(oligo), 1) + " \u00B0C"; }
    std::string DG(std::string_view oligo) const
    {
        // End ΔG is taken over the whole oligo, its length passed as the count, at the document's
        // temperature.
        return ":  " + zv::FormatFixed(CalcEndDG(oligo, static_cast<int32_t>(oligo.size()), mol.Temperature), 1) +
               " kcal/mol";
    }
};

TEST(DimersInfo, AbsentOligosShowEmptyValues)
{
    Fixture f;
    const zv::TDimersInfo info = zv::DimersInfo(f.mol);
    // Without oligos both marks are off and every text is the bare ":  " prefix.
    const zv::TDimersPrimerInfo empty{false, false, ":  ", ":  ", ":  ", ":  ", ":  ", ":  "};
    EXPECT_EQ(info.Upper, empty);
    EXPECT_EQ(info.Lower, empty);
    EXPECT_EQ(info.PCR, (zv::TDimersPCRInfo{":  ", ":  ", ":  ", ":  "}));
    EXPECT_EQ(info.TaqMan, (zv::TDimersProbeInfo{":  ", ":  ", ":  ", ":  ", ":  "}));
    EXPECT_EQ(info.Beacon, info.TaqMan);
}

TEST(DimersInfo, PlacedPairAndProduct)
{
    Fixture f;
    f.mol.SetUpperPrimer(false, 120, "", 20);
    f.mol.SetLowerPrimer(false, 401, "", 20);
    ASSERT_EQ(f.mol.UpperPrimer, "GCGCGCGCGCGAAAAAAAAA");
    const zv::TDimersInfo info = zv::DimersInfo(f.mol);
    EXPECT_EQ(info.Upper.Pos, ":  120");
    EXPECT_EQ(info.Upper.Length, ":  20");
    // 11 of the 20 bases are G or C, giving 55.0 %. The tail share counts only the last bases, all
    // A here.
    EXPECT_EQ(info.Upper.GC, ":  55.0 %");
    EXPECT_EQ(info.Upper.Tm, f.Tm(f.mol.UpperPrimer));
    EXPECT_EQ(info.Upper.dG, f.DG(f.mol.UpperPrimer));
    EXPECT_EQ(info.Upper.TailGC, ":  0.0 %") << "last 7 bases AAAAAAA";
    EXPECT_FALSE(info.Upper.FixedMark);
    // The lower primer on 401 to 420 shows 420, and the product spans 120 to 420, so 420 - 120 + 1
    // = 301 bp.
    EXPECT_EQ(info.Lower.Pos, ":  420") << "the lower primer's 5' end";
    EXPECT_EQ(info.Lower.Tm, f.Tm(f.mol.LowerPrimerRev));
    EXPECT_EQ(info.PCR.Pos, ":  120 - 420");
    EXPECT_EQ(info.PCR.Length, ":  301 bp");
    // The GC difference is the gap between the two primers' GC shares, in percent.
    const double gcDif = std::fabs(11.0 / 20 - double(f.mol.LowerGC) / 20) * 100;
    EXPECT_EQ(info.PCR.GCDif, ":  " + zv::FormatFixed(gcDif, 1) + " %");

    f.mol.SetUpperPrimer(true, 120, "", 20);
    EXPECT_TRUE(zv::UpperPrimerInfo(f.mol).FixedMark);
    EXPECT_FALSE(zv::UpperPrimerInfo(f.mol).CustomFixedMark);
}

TEST(DimersInfo, TailLongerThanThePrimerUsesTheWholePrimer)
{
    Fixture f;
    f.mol.SetUpperPrimer(false, 120, "", 20);
    struct Case { int basesFromEnd; const char* tail; };
    // A BasesFromEnd of 20 or more takes the whole primer, 55.0 %. A value of 10 takes GAAAAAAAAA,
    // one G in ten, 10.0 %.
    const Case cases[] = {{7, ":  0.0 %"}, {20, ":  55.0 %"}, {21, ":  55.0 %"}, {100, ":  55.0 %"}, {10, ":  10.0 %"}};
    for (const Case& c : cases) {
        f.mol.BasesFromEnd = static_cast<int8_t>(c.basesFromEnd);
        EXPECT_EQ(zv::UpperPrimerInfo(f.mol).TailGC, c.tail) << c.basesFromEnd;
    }
}

TEST(DimersInfo, TypedInFixedPrimer)
{
    Fixture f;
    // Position -1 shows N/A and the custom mark. ACGTTGCAACGTTGCA has 8 G or C out of 16, giving
    // 50.0 %.
    f.mol.SetUpperPrimer(true, -1, "ACGTTGCAACGTTGCA", 16);
    const zv::TDimersInfo info = zv::DimersInfo(f.mol);
    EXPECT_EQ(info.Upper.Pos, ":  N/A");
    EXPECT_TRUE(info.Upper.CustomFixedMark);
    EXPECT_FALSE(info.Upper.FixedMark);
    EXPECT_EQ(info.Upper.Length, ":  16");
    EXPECT_EQ(info.Upper.GC, ":  50.0 %");
    // No product, but a fixed primer: N/A and computed differences.
    EXPECT_EQ(info.PCR.Pos, ":  N/A");
    EXPECT_EQ(info.PCR.Length, ":  N/A");
    // With no lower primer, the differences equal the fixed primer's own figures: its 50.0 % GC
    // share and its Tm.
    EXPECT_EQ(info.PCR.GCDif, ":  50.0 %");
    EXPECT_EQ(info.PCR.TmDif, f.Tm("ACGTTGCAACGTTGCA"));
}

TEST(DimersInfo, AntisenseProbeFiguresAreTakenFiveToThree)
{
    Fixture f;
    f.mol.SetTaqMan(250, 18, 1);
    const zv::TDimersProbeInfo sense = zv::TaqManInfo(f.mol);
    EXPECT_EQ(sense.Pos, ":  250");
    EXPECT_EQ(sense.Length, ":  18 bp");
    EXPECT_EQ(sense.Tm, f.Tm("GGCATTCAGTCCAAGTCA"));

    f.mol.SetTaqMan(250, 18, -1);
    // Reversed, this complement reads TGACTTGGACTGAATGCC, the 5' to 3' text that Tm and ΔG must
    // use.
    ASSERT_EQ(f.mol.TaqManProbe, "CCGTAAGTCAGGTTCAGT") << "the complement strand along the sequence";
    const std::string fiveToThree = "TGACTTGGACTGAATGCC";
    ASSERT_NE(f.Tm(fiveToThree), f.Tm(f.mol.TaqManProbe)) << "the fixture must tell the directions apart";
    const zv::TDimersProbeInfo anti = zv::TaqManInfo(f.mol);
    EXPECT_EQ(anti.Tm, f.Tm(fiveToThree));
    EXPECT_EQ(anti.dG, f.DG(fiveToThree));
    EXPECT_EQ(anti.GC, sense.GC) << "order-free figures do not change";
    EXPECT_EQ(anti.Length, sense.Length);
}

TEST(DimersInfo, BeaconUsesThePlacedLength)
{
    Fixture f;
    f.mol.SetBeacon(250, 18, 1);
    ASSERT_EQ(f.mol.BeaconText.size(), 18u);
    const zv::TDimersProbeInfo info = zv::BeaconInfo(f.mol);
    EXPECT_EQ(info.Length, ":  18 bp");
    EXPECT_EQ(info.GC, ":  " + zv::FormatFixed(f.mol.BeaconGC / 18.0 * 100, 1) + " %");
    EXPECT_EQ(info.dG, f.DG(f.mol.BeaconText));
    EXPECT_EQ(info.Pos, ":  250");

    // On the antisense strand the beacon is the text's reverse complement,
    // shown from its 5' end, the rightmost base. (Its NN figures equal those
    // of the sense text: a duplex and its reverse complement stack alike.)
    f.mol.SetBeacon(250, 18, -1);
    ASSERT_EQ(f.mol.BeaconText, "GGCATTCAGTCCAAGTCA") << "always the sense strand";
    const zv::TDimersProbeInfo anti = zv::BeaconInfo(f.mol);
    // The antisense beacon's rightmost base is 250 + 18 - 1 = 267.
    EXPECT_EQ(anti.Pos, ":  267");
    EXPECT_EQ(anti.Tm, f.Tm("TGACTTGGACTGAATGCC"));
    EXPECT_EQ(anti.GC, info.GC);
    EXPECT_EQ(anti.Length, info.Length);
}

// The TaqMan page gives the probe's 5' end as its position: the leftmost
// base of a sense probe, the rightmost of an antisense one (as for the lower
// primer).
TEST(DimersInfo, TaqManPositionIsTheFivePrimeEnd)
{
    struct Case {
        int32_t pos, length, strand;
        const char* shown;
    };
    // Antisense rows show pos + length - 1: 250 + 18 - 1 = 267, and 50 + 25 - 1 = 74.
    const Case cases[] = {{250, 18, 1, ":  250"}, {250, 18, -1, ":  267"}, {50, 25, -1, ":  74"}};
    for (const Case& c : cases) {
        Fixture f;
        f.mol.SetTaqMan(c.pos, c.length, c.strand);
        EXPECT_EQ(zv::TaqManInfo(f.mol).Pos, c.shown) << c.pos << "/" << c.length << "/" << c.strand;
    }
}

} // namespace
