// Composition, IUPAC filter, complement and melting temperatures.
#include "thermo/molpri32.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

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
    struct Case { const char* in; bool upper; const char* filtered; const char* compl_; int readAsT; int leftOut; };
    const Case cases[] = {
        {" acg-tn\nmx ", true, "ACGTNM", "TGCANK", 0, 1},
        {" acg-tn\nmx ", false, "acgtnm", "tgcank", 0, 1},
        {"   ", true, "", "", 0, 0},
        {"uuu", true, "TTT", "AAA", 3, 0},
        {"ACGU", true, "ACGT", "TGCA", 1, 0},
        {"ACGTNNNNNRYKMSUUacgu", true, "ACGTNNNNNRYKMSTTACGT", "TGCANNNNNYRMKSAATGCA", 3, 0},
        {"ACGTNNNNNRYKMSUUacgu", false, "acgtnnnnnrykmsttacgt", "tgcannnnnyrmksaatgca", 3, 0},
        {"MRWSYKVHDB", true, "MRWSYKVHDB", "KYWSRMBDHV", 0, 0},
        // Layout: blanks, digits, line breaks, gap signs and terminators.
        {"1 acgt 61 GGCC\r\n.-~*//", true, "ACGTGGCC", "TGCACCGG", 0, 0},
        // Letters that are no bases, each counted once, of any script: an A
        // with a ring and an alpha (two bytes each), a character cut short.
        {"MKVLAEQFIJOPXZ acgt \xC3\x85\xCE\xB1 \xC3", true, "MKVAACGT", "KMBTTGCA", 0, 13},
        // Signs outside ASCII are layout: a no-break space, an en dash, a
        // byte order mark, a multiplication sign, a curly quote.
        {"\xEF\xBB\xBF" "AC\xC2\xA0GT\xE2\x80\x93" "A\xC3\x97\xE2\x80\x9CN", true, "ACGTAN", "TGCATN", 0, 0},
    };
    for (const auto& c : cases) {
        // Both outputs start with old text: they are replaced, never appended to.
        std::string filtered = "old", compl_ = "stale";
        const zv::thermo::TFilterCounts counts = FilterIUPAC(c.in, compl_, c.upper, filtered);
        EXPECT_EQ(filtered, c.filtered) << c.in;
        EXPECT_EQ(compl_, c.compl_) << c.in;
        EXPECT_EQ(counts.readAsT, c.readAsT) << c.in;
        EXPECT_EQ(counts.leftOut, c.leftOut) << c.in;
    }
}

TEST(Composition, FilterNoticesCountWhatWasChanged)
{
    using Lines = std::vector<std::string>;
    struct Case { int64_t readAsT, leftOut; Lines lines; };
    const Case cases[] = {
        {0, 0, {}},
        {1, 0, {"U was read as T at 1 position."}},
        {4, 0, {"U was read as T at 4 positions."}},
        {0, 1, {"1 letter that is not an IUPAC base was left out."}},
        {2, 3, {"U was read as T at 2 positions.", "3 letters that are not IUPAC bases were left out."}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zv::thermo::FilterNotices({c.readAsT, c.leftOut}), c.lines) << c.readAsT << " " << c.leftOut;
}

TEST(Composition, IUPACBasesAreTheLettersTheFilterKeeps)
{
    // Every byte: kept exactly when it is an IUPAC letter or U, and the
    // complement of what is kept is an IUPAC letter again.
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        std::string filtered, compl_;
        FilterIUPAC(std::string_view(&c, 1), compl_, true, filtered);
        EXPECT_EQ(zv::thermo::IsSequenceLetter(c), !filtered.empty()) << b;
        EXPECT_EQ(IsIUPACBase(c), !filtered.empty() && c != 'U' && c != 'u') << b;
        if (!compl_.empty()) {
            EXPECT_TRUE(IsIUPACBase(compl_[0])) << b;
        }
    }
    EXPECT_TRUE(IsIUPACBase('b'));
    EXPECT_FALSE(IsIUPACBase('U'));
}

TEST(Composition, ComplementSeqPairsEveryIUPACLetter)
{
    std::string r = "xyz";
    ComplementSeq("AcR-", r);
    EXPECT_EQ(r, "TgY-");
    ComplementSeq("", r);
    EXPECT_EQ(r, "");
    ComplementSeq("ACGTacgt", r);
    EXPECT_EQ(r, "TGCAtgca");
    ComplementSeq("ATCGNMRWSYKVHDB atcgnmrwsykvhdb", r);
    EXPECT_EQ(r, "TAGCNKYWSRMBDHV tagcnkywsrmbdhv");
    // Blanks, digits, gap signs and letters that are no bases stay as they are.
    ComplementSeq("1 a-U.x\n", r);
    EXPECT_EQ(r, "1 t-U.x\n");

    // The document's complement strand is this complement, and twice
    // complemented every byte comes back.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    std::string once, twice;
    ComplementSeq(all, once);
    ComplementSeq(once, twice);
    EXPECT_EQ(twice, all);
    std::string filtered, compl_;
    FilterIUPAC("ACGTNNNNNRYKMSWBDHV", compl_, true, filtered);
    ComplementSeq(filtered, r);
    EXPECT_EQ(r, compl_);
}

TEST(Composition, AmbiguityLettersStayUnpaired)
{
    // The complement table names the letter of the other strand; the dimer
    // and loop searches and the nearest-neighbour sums pair A-T and C-G only.
    EXPECT_EQ(CalcMinDimerDG("RRRRRRMMMMBBBBDDDD", "YYYYYYKKKKVVVVHHHH", 25, 0.0f), 100.0f);
    zv::thermo::TAnalyzeList loops;
    SearchLoops("RRRRRMMMMBBBBDDDDNNNNHHHHVVVVKKKKYYYYY", 25, loops, 100.0f);
    for (const TAnalyzeRecord& r : loops) {
        EXPECT_EQ(r.DG, 100.0f);
        for (const zv::thermo::TTestColumn& col : r.Cols)
            EXPECT_TRUE(col[1] != ':' && col[1] != '|') << col[0] << col[2];
    }
    EXPECT_EQ(CalcNNTm("RYKMSWBDHV", 50, 200), CalcNNTm("NNNNNNNNNN", 50, 200));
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
