// Composition, IUPAC filter, complement and melting temperatures.
#include "thermo/molpri32.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using zv::thermo::IsIUPACBase;

namespace {

TEST(Composition, WeightExtinctionAndCounts)
{
    EXPECT_EQ(CalcMolWeight(""), 0.0f);
    EXPECT_NEAR(CalcMolWeight("ACGT"), 1235.8f, 0.001f);
    EXPECT_EQ(CalcMolWeight("acgt"), CalcMolWeight("ACGT"));
    EXPECT_EQ(CalcMolWeight("ACGN"), CalcMolWeight("ACG"));

    EXPECT_EQ(CalcExtinction(""), 0);
    EXPECT_EQ(CalcExtinction("AAAA"), 60800);
    EXPECT_EQ(CalcExtinction("aGcTx"), 15200 + 12010 + 7050 + 8400);
    // A long product no longer wraps around in 32 bits.
    EXPECT_EQ(CalcExtinction(std::string(200000, 'A')), int64_t(200000) * 15200);

    EXPECT_EQ(CountGC("GCgcAT"), 4);
    EXPECT_EQ(CountGC(""), 0);

    const std::pair<const char*, int> unresolved[] = {
        {"  ACGT  ", 0}, {"ACNT", 1}, {"AC GT", 1}, {"", 0}, {"acgt", 0}, {"\t\r\nAC1T-\n", 2}, {"   ", 0},
    };
    for (const auto& [s, n] : unresolved)
        EXPECT_EQ(CountUnresolved(s), n) << '"' << s << '"';
}

TEST(Composition, FilterIUPAC)
{
    struct Case { const char* in; bool upper; const char* filtered; const char* compl_; };
    const Case cases[] = {
        {" acg-tn\nmx ", true, "ACGTNM", "TGCANM"},
        {" acg-tn\nmx ", false, "acgtnm", "tgcanm"},
        {"   ", true, "", ""},
        {"uuu", true, "", ""},
        {"ACGU", true, "ACG", "TGC"},
        {"MRWSYKVHDB", true, "MRWSYKVHDB", "MRWSYKVHDB"},
        {"1 acgt 61 GGCC", true, "ACGTGGCC", "TGCACCGG"},
    };
    for (const auto& c : cases) {
        // Both outputs start with old text: they are replaced, never appended to.
        std::string filtered = "old", compl_ = "stale";
        FilterIUPAC(c.in, compl_, c.upper, filtered);
        EXPECT_EQ(filtered, c.filtered) << c.in;
        EXPECT_EQ(compl_, c.compl_) << c.in;
    }
}

TEST(Composition, IUPACBasesAreTheLettersTheFilterKeeps)
{
    // Every byte: a base exactly when the filter keeps it.
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        std::string filtered, compl_;
        FilterIUPAC(std::string_view(&c, 1), compl_, true, filtered);
        EXPECT_EQ(IsIUPACBase(c), !filtered.empty()) << b;
    }
    EXPECT_TRUE(IsIUPACBase('b'));
    EXPECT_FALSE(IsIUPACBase('U'));
}

TEST(Composition, ComplementSeqKeepsCaseAndOrder)
{
    std::string r = "xyz";
    ComplementSeq("AcR-", r);
    EXPECT_EQ(r, "TgNN");
    ComplementSeq("", r);
    EXPECT_EQ(r, "");
    ComplementSeq("ACGTacgt", r);
    EXPECT_EQ(r, "TGCAtgca");
}

TEST(MeltingTemperature, WorkedValues)
{
    struct Case { const char* seq; float basic, salt, nn; };
    const Case cases[] = {
        {"ACGTACGTAC", 30.0f, 9.70f, 27.28f},
        {"AGCTTGCATGCCTGCAGGTC", 64.0f, 62.50f, 65.98f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CalcBasicTm(c.seq), c.basic) << c.seq;
        EXPECT_NEAR(CalcSaltTm(c.seq, 50), c.salt, 0.005f) << c.seq;
        EXPECT_NEAR(CalcNNTm(c.seq, 50, 250), c.nn, 0.005f) << c.seq;
    }
    // The salt term vanishes at 1000 mM.
    EXPECT_NEAR(CalcNNTm("ACGTACGTAC", 1000, 250), 48.88f, 0.005f);
}

TEST(MeltingTemperature, EdgeCases)
{
    EXPECT_EQ(CalcBasicTm(""), -1.0f);
    EXPECT_EQ(CalcBasicTm("ACGN"), 12.0f);

    EXPECT_EQ(CalcSaltTm("", 50), -1.0f);
    for (int len = 1; len <= 7; ++len)
        EXPECT_EQ(CalcSaltTm(std::string(size_t(len), 'G'), 50), 0.0f) << len;
    // The constant term is +1.30103, not scaled by 16.6: 20.296 below the
    // basic Tm at 50 mM.
    EXPECT_NEAR(CalcSaltTm("ACGTACGT", 50), CalcBasicTm("ACGTACGT") - 20.296f, 0.001f);
    // Formula switch between 14 and 15 characters.
    const std::string s14 = "ACGTACGTACGTAC", s15 = s14 + "G";
    EXPECT_NEAR(CalcSaltTm(s14, 50), CalcBasicTm(s14) - 20.296f, 0.001f);
    const double salt = 16.6 * std::log10(0.05);
    EXPECT_NEAR(CalcSaltTm(s15, 50), 100.5 + 41.0 * CountGC(s15) / 15 - 820.0 / 15 + salt, 0.001);

    EXPECT_EQ(CalcNNTm("A", 50, 250), 0.0f);
    EXPECT_EQ(CalcNNTm("", 50, 250), 0.0f);
    EXPECT_EQ(CalcNNTm("agcttgcatgcctgcaggtc", 50, 250), 0.0f);

    EXPECT_EQ(CalcGCTm("", 50), 0.0f);
    const std::string product = "AGCTTGCATGCCTGCAGGTCAGCTTGCATGCCTGCAGGTC";
    EXPECT_NEAR(CalcGCTm(product, 50), 81.5 + salt + 41.0 * 24 / 40 - 675.0 / 40, 0.001);
}

TEST(MeltingTemperature, NonPositiveConcentrationsGiveZero)
{
    const char* seq = "AGCTTGCATGCCTGCAGGTC";
    for (int bad : {0, -5}) {
        EXPECT_EQ(CalcNNTm(seq, bad, 250), 0.0f);
        EXPECT_EQ(CalcNNTm(seq, 50, bad), 0.0f);
        EXPECT_EQ(CalcNNTmSelfCompl(seq, bad, 250), 0.0f);
        EXPECT_EQ(CalcNNTmSelfCompl(seq, 50, bad), 0.0f);
        EXPECT_EQ(CalcGCTm(seq, bad), 0.0f);
        EXPECT_EQ(CalcSaltTm(seq, bad), 0.0f);
        EXPECT_EQ(CalcSaltTm("", bad), -1.0f);
    }
}

TEST(MeltingTemperature, SelfComplementaryUsesSymmetryAndFullConcentration)
{
    // dH and dS of the 20-mer are -199.9 and -521.2 with initiation; the
    // self-complementary form adds -1.4 and uses ln(DnaNM / 1e9).
    const double expect = 1000 * -199.9 / (-522.6 + 1.987 * std::log(250 / 1e9)) - 273.15 + 16.6 * std::log10(0.05);
    EXPECT_NEAR(CalcNNTmSelfCompl("AGCTTGCATGCCTGCAGGTC", 50, 250), expect, 0.01);
}

} // namespace
