// Dimer, loop and center-fold searches and the annealing texts.
#include "thermo/molpri32.h"

#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zv::thermo::ModeCenterFold;
using zv::thermo::ModeLoop;
using zv::thermo::TAnalyzeList;
using zv::thermo::TAnnealStyle;

namespace {

// Builds the reversed copy from reverse iterators; an empty view gives an empty string.
std::string Reversed(std::string_view s) { return {s.rbegin(), s.rend()}; }
std::string DimerTop(std::string_view o) { return "5'-" + std::string(o) + "-3'"; }
// The bottom strand is written 3' to 5', so the oligo is reversed inside its decoration.
std::string DimerBottom(std::string_view o) { return "3'-" + Reversed(o) + "-5'"; }
// Adds three characters on each side of the oligo, as DimerTop does, so loop and fold searches get
// a decorated strand of the same width.
std::string LoopStrand(std::string_view o) { return "5'-" + std::string(o) + "-'3"; }

// Reads one row of an alignment record across all columns; row 0 is the top strand and row 1 the
// pair marks. A nul cell prints as a blank, so unmarked columns read as spaces.
std::string Row(const TAnalyzeRecord& r, int row)
{
    std::string s;
    for (const auto& c : r.Cols)
        s.push_back(c[size_t(row)] ? c[size_t(row)] : ' ');
    return s;
}

// Splits a text into lines that must each end in CR LF. Empty text gives no lines, and "a\r\n\r\n"
// gives "a" and "". A tail without CR LF records a test failure and is dropped.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t e = text.find("\r\n", pos);
        EXPECT_NE(e, std::string::npos) << "line without CR LF";
        if (e == std::string::npos)
            break;
        out.push_back(text.substr(pos, e - pos));
        pos = e + 2;
    }
    return out;
}

// Each base advances a linear congruential state, and bits 16 and 17 pick one of four letters. The
// state is updated through the reference, so successive calls continue one fixed sequence per
// seed.
std::string RandomOligo(uint32_t& state, int len)
{
    std::string s;
    for (int i = 0; i < len; ++i) {
        state = state * 1664525u + 1013904223u;
        s.push_back("ACGT"[(state >> 16) & 3]);
    }
    return s;
}

class Annealing : public ::testing::Test {
protected:
    // Expected texts use '.' as the decimal separator; LocaleSeparatorInSummary switches to ','
    // and back.
    void SetUp() override { zv::SetDecimalSeparator('.'); }
};

TEST_F(Annealing, SelfDimerExampleText)
{
    std::string text;
    // The limit of -2.0 keeps the record, since its dG of -19.30 lies below it.
    GetDimersText("ACGGATCCGT", "ACGGATCCGT", 25, text, -2.0f);
    EXPECT_EQ(text,
              "5'-ACGGATCCGT-3'\r\n"
              "   ||||||||||   \r\n"
              "3'-TGCCTAGGCA-5'\r\n"
              " dG: -19.30 kcal/mol, Tm: 32.00 \u00BA" "C\r\n"
              "\r\n");
}

TEST_F(Annealing, LoopsExampleText)
{
    std::string text;
    GetLoopsText("GCGCTTTTGCGC", 25, text, -1.0f);
    EXPECT_EQ(text,
              "5'-GCGCTT \r\n"
              "   ||||  )\r\n"
              "3'-CGCGTT \r\n"
              " dG: -6.24 kcal/mol, Tm: 16.00 \u00BA" "C\r\n"
              "\r\n");
}

TEST_F(Annealing, CenterFoldExampleTexts)
{
    std::string text;
    // The fold summary carries only dG. An odd loop of 15 shows its apex base 'T' in the mark row.
    GetCenterFoldText("CGCGATTTTTTCGCG", 25, 50, text, 250);
    EXPECT_EQ(text,
              "5'-CGCGAT  \r\n"
              "   |||||  T\r\n"
              "3'-GCGCTT  \r\n"
              " dG: -7.44 kcal/mol\r\n"
              "\r\n");

    // One more T makes the length even, and the apex is drawn as ')' instead of a base.
    GetCenterFoldText("CGCGATTTTTTTCGCG", 25, 50, text, 250);
    auto lines = Lines(text);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "   |||||   )");
    EXPECT_EQ(lines[3], " dG: -7.44 kcal/mol");

    // Empty input gives an empty text, not the "None!" line.
    GetCenterFoldText("", 25, 50, text, 250);
    EXPECT_EQ(text, "");

    // With no pairs the record still renders, with the placeholder dG of 100.
    GetCenterFoldText("ACGTA", 25, 50, text, 250);
    lines = Lines(text);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1].back(), 'T');
    EXPECT_EQ(lines[3], " dG: 100.00 kcal/mol");
}

TEST_F(Annealing, CenterFoldRecordAlwaysKeptWithSelfComplementaryTm)
{
    TAnalyzeList list;
    SearchCenterFold(LoopStrand("CGCGATTTTTTCGCG"), 25, 50, list, 250);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Mode, ModeCenterFold);
    // The Tm is the self-complementary Tm of the paired half, the first five bases.
    EXPECT_EQ(list[0].Tm, CalcNNTmSelfCompl("CGCGA", 50, 250));
    EXPECT_EQ(list[0].DG, CalcDG("CGCGA", 25, ModeCenterFold));

    list.clear();
    // Eleven A's cannot pair: dG 100 and Tm -1 mark the empty record.
    SearchCenterFold(LoopStrand("AAAAAAAAAAA"), 25, 50, list, 250);
    ASSERT_EQ(list.size(), 1u); // no limit filters the center fold
    EXPECT_EQ(list[0].DG, 100.0f);
    EXPECT_EQ(list[0].Tm, -1.0f);
}

TEST_F(Annealing, EmptyAndNoneTexts)
{
    // Presetting "old" shows that an empty input clears the output rather than leaving or
    // appending to it.
    std::string text = "old";
    GetDimersText("", "ACGT", 25, text, 0.0f);
    EXPECT_EQ(text, "");
    text = "old";
    GetDimersText("ACGT", "", 25, text, 0.0f);
    EXPECT_EQ(text, "");
    text = "old";
    GetLoopsText("", 25, text, 0.0f);
    EXPECT_EQ(text, "");

    // A limit of -100 rejects every record, which is reported as "  None!".
    GetDimersText("ACGGATCCGT", "ACGGATCCGT", 25, text, -100.0f);
    EXPECT_EQ(text, "  None!\r\n");
    GetLoopsText("GCGCTTTTGCGC", 25, text, -100.0f);
    EXPECT_EQ(text, "  None!\r\n");
    AnnealingToText({}, text);
    EXPECT_EQ(text, "  None!\r\n");
    AnnealingToTextDG({}, text);
    EXPECT_EQ(text, "  None!\r\n");
}

TEST_F(Annealing, ShortOligoLoopsYieldNothing)
{
    // Fewer than 9 bases leave no room for the fold: no record, no crash.
    for (const char* oligo : {"A", "GCGCAAA", "GCGCAAAA"}) {
        TAnalyzeList list;
        // A limit of 1000 keeps any record, so an empty list here comes from the length alone.
        SearchLoops(LoopStrand(oligo), 25, list, 1000.0f);
        EXPECT_TRUE(list.empty()) << oligo;
        std::string text;
        GetLoopsText(oligo, 25, text, 1000.0f);
        EXPECT_EQ(text, "  None!\r\n") << oligo;
        GetLoopsText(oligo, 25, text, 1000.0f, TAnnealStyle::Analyzer);
        EXPECT_EQ(text, "  None!\r\n") << oligo;
    }
}

TEST_F(Annealing, StrandsShorterThanTheirDecorationStayInsideTheAlignment)
{
    // Raw strands shorter than "5'-" + "-3'" have no place in the layout:
    // no record, and nothing written outside the alignment.
    const std::pair<const char*, const char*> dimerCases[] = {
        {"AB", "3'-ACGT-5'"}, {"", "3'-ACGT-5'"}, {"5'-ACGTA-3'", "ACG"}, {"5'-A-3'", ""}, {"5'-A", "3'-AC"},
    };
    for (const auto& [a, b] : dimerCases) {
        TAnalyzeList list;
        // A limit of 1000 would keep any record, so an empty list means the strand was refused as
        // too short.
        SearchDimers(a, b, 25, list, 1000.0f);
        EXPECT_TRUE(list.empty()) << a << " / " << b;
    }
    // A fold strand of one character: one record, no apex read past its end
    // (the character sits at the end of a heap block of its own).
    const std::vector<char> one{'A'};
    TAnalyzeList list;
    SearchCenterFold(std::string_view(one.data(), one.size()), 25, 50, list, 250);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].DG, 100.0f);
}

TEST_F(Annealing, DegreeSignIsUtf8MasculineOrdinal)
{
    std::string text;
    GetDimersText("ACGGATCCGT", "ACGGATCCGT", 25, text, -2.0f);
    // The bytes C2 BA are the UTF-8 encoding of U+00BA written in the other tests.
    EXPECT_NE(text.find("Tm: 32.00 \xC2\xBA" "C\r\n\r\n"), std::string::npos);
}

TEST_F(Annealing, NoComplementaryBasesGiveEmptyRecords)
{
    TAnalyzeList list;
    // There is one record per overlap shift, l1 + l2 + 1 in all: 6 + 7 + 1 = 14.
    SearchDimers(DimerTop("AAAAAA"), DimerBottom("AAAAAAA"), 25, list, 100.0f);
    ASSERT_EQ(list.size(), 6u + 7u + 1u);
    for (const auto& r : list) {
        EXPECT_EQ(r.DG, 100.0f);
        EXPECT_EQ(r.Tm, -1.0f);
    }
    std::string text;
    AnnealingToText({list[0]}, text);
    EXPECT_NE(text.find(" dG: 100.00 kcal/mol, Tm: -1.00 \u00BA" "C\r\n\r\n"), std::string::npos);

    list.clear();
    // A limit of 99 lies below the placeholder 100, so all the empty records are dropped; a record
    // is kept when its dG does not exceed the limit.
    SearchDimers(DimerTop("AAAAAA"), DimerBottom("AAAAAAA"), 25, list, 99.0f);
    EXPECT_TRUE(list.empty());
}

TEST_F(Annealing, ScanBestRunRules)
{
    // Builds a three-row record: the top letters, then the marks with ' ' stored as nul, then an
    // empty third row.
    auto make = [](const std::string& top, const std::string& marks) {
        TAnalyzeRecord r;
        for (size_t i = 0; i < top.size(); ++i)
            r.Cols.push_back({top[i], marks[i] == ' ' ? '\0' : marks[i], '\0'});
        return r;
    };
    // A run of 2 is never scored.
    TAnalyzeRecord two = make("xGCx", " :: ");
    ScanBestRun(two, 25, -1, -1);
    EXPECT_EQ(two.DG, 100.0f);
    EXPECT_EQ(Row(two, 1), " :: ");
    // A run of 3 is, with the basic Tm of its bases.
    TAnalyzeRecord three = make("xGCGx", " ::: ");
    ScanBestRun(three, 25, -1, -1);
    EXPECT_EQ(three.DG, CalcDG("GCG", 25, 0));
    // The basic Tm counts 4 per G or C, so GCG gives 12; the scored run's ':' marks become '|'.
    EXPECT_EQ(three.Tm, 12.0f);
    EXPECT_EQ(Row(three, 1), " ||| ");
    // Of two equal best runs the leftmost is marked; others keep ':'.
    TAnalyzeRecord tie = make("xGCGxGCGxAT", " ::: ::: ::");
    // Both GCG runs score the same and only the left one is promoted. The AT run of 2 stays ':'.
    ScanBestRun(tie, 25, -1, -1);
    EXPECT_EQ(Row(tie, 1), " ||| ::: ::");
    // The analyser's scan computes no Tm for dimers and loops.
    TAnalyzeRecord dgOnly = make("xGCGx", " ::: ");
    ScanBestRunDG(dgOnly, 25, 50, 250);
    EXPECT_EQ(dgOnly.DG, CalcDG("GCG", 25, 0));
    EXPECT_EQ(dgOnly.Tm, -1.0f);
    EXPECT_EQ(Row(dgOnly, 1), " ||| ");
}

TEST_F(Annealing, LoopCountsAndShapes)
{
    TAnalyzeList list;
    // A 9-base oligo gives one record of 8 columns.
    SearchLoops(LoopStrand("GCGCAAAAA"), 25, list, 1000.0f);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Cols.size(), 8u);
    EXPECT_NE(list[0].Cols.back()[1], ')'); // apex loop

    list.clear();
    SearchLoops(LoopStrand("GCGCAAAAAA"), 25, list, 1000.0f);
    ASSERT_EQ(list.size(), 2u);
    // With 10 bases there are two records: an odd loop shows its apex base and a loop of four
    // shows ')'.
    EXPECT_EQ(list[0].Cols.back()[1], 'A'); // apex base of a loop of 3
    EXPECT_EQ(list[1].Cols.back()[1], ')'); // loop of four
    EXPECT_EQ(list[0].Mode, ModeLoop);
    // Loop records have no second strand.
    EXPECT_TRUE(list[0].Seq2.empty());
}

TEST_F(Annealing, RandomOligoProperties)
{
    uint32_t state = 99;
    for (int iter = 0; iter < 60; ++iter) {
        // The o1 length comes from the state before o1 is generated. The o2 length comes from the
        // state after it, so both follow from the seed.
        int l1 = 1 + int(state % 30);
        std::string o1 = RandomOligo(state, l1);
        std::string o2 = RandomOligo(state, 1 + int(state % 30));
        int l2 = int(o2.size());

        TAnalyzeList dimers;
        SearchDimers(DimerTop(o1), DimerBottom(o2), 25, dimers, 100.0f);
        // For example, l1 = l2 = 10 gives 21 records, each 26 columns wide (l1 + l2 + 6).
        EXPECT_EQ(int(dimers.size()), l1 + l2 + 1);
        for (const auto& r : dimers) {
            EXPECT_EQ(int(r.Cols.size()), l1 + l2 + 6);
            EXPECT_EQ(r.Seq1, DimerTop(o1));
            EXPECT_EQ(r.Seq2, DimerBottom(o2));
        }

        TAnalyzeList loops;
        SearchLoops(LoopStrand(o1), 25, loops, 100.0f);
        // For example, 9 bases give 1 loop, 10 give 2 and 12 give 6; fewer than 9 give none.
        int expectLoops = l1 >= 10 ? 2 * l1 - 18 : (l1 == 9 ? 1 : 0);
        EXPECT_EQ(int(loops.size()), expectLoops) << o1;

        // Every record renders as three lines of one width, then the summary
        // and an empty line; the same structures in both programs' texts.
        for (auto style : {TAnnealStyle::Design, TAnnealStyle::Analyzer}) {
            std::string text;
            GetDimersText(o1, o2, 25, text, 100.0f, style);
            auto lines = Lines(text);
            // Each record takes five lines: three alignment rows, the summary and a blank.
            ASSERT_EQ(lines.size() % 5, 0u);
            EXPECT_EQ(int(lines.size() / 5), l1 + l2 + 1);
            for (size_t i = 0; i < lines.size(); i += 5) {
                EXPECT_EQ(lines[i].size(), lines[i + 1].size());
                EXPECT_EQ(lines[i].size(), lines[i + 2].size());
                EXPECT_EQ(lines[i + 3].rfind(" dG: ", 0), 0u);
                bool hasTm = lines[i + 3].find(", Tm: ") != std::string::npos;
                // Only the Design style appends ", Tm: " to the summary.
                EXPECT_EQ(hasTm, style == TAnnealStyle::Design);
                EXPECT_EQ(lines[i + 4], "");
            }
        }
        std::string design, analyzer;
        GetLoopsText(o1, 25, design, 100.0f);
        GetLoopsText(o1, 25, analyzer, 100.0f, TAnnealStyle::Analyzer);
        auto dl = Lines(design), al = Lines(analyzer);
        ASSERT_EQ(dl.size(), al.size());
        for (size_t i = 0; i < dl.size(); ++i) {
            // Index 3 modulo 5 is the summary line of each record.
            if (i % 5 == 3)
                continue; // the summary lines differ by the Tm part
            EXPECT_EQ(dl[i], al[i]);
        }
    }
}

TEST_F(Annealing, DimerTextSortedByDGAndFilteredByLimit)
{
    std::string text;
    const float limit = 1.0f;
    GetDimersText("GAATTCCGGAGCTTGCA", "AGCTCCGGAATTCATGC", 25, text, limit);
    auto lines = Lines(text);
    ASSERT_GE(lines.size(), 10u);
    float prev = -1000.0f;
    for (size_t i = 3; i < lines.size(); i += 5) {
        // substr(5) skips " dG: ", and stof then reads the number with the '.' separator set in
        // SetUp.
        float dg = std::stof(lines[i].substr(5));
        // The 0.005 margin allows for the two-decimal rounding of the printed dG.
        EXPECT_LE(dg, limit + 0.005f);
        // The records must come in ascending dG order.
        EXPECT_GE(dg, prev);
        prev = dg;
    }
}

TEST_F(Annealing, LocaleSeparatorInSummary)
{
    // The separator is restored before the check, so later tests see '.' even if this one fails.
    zv::SetDecimalSeparator(',');
    std::string text;
    GetDimersText("ACGGATCCGT", "ACGGATCCGT", 25, text, -2.0f);
    zv::SetDecimalSeparator('.');
    EXPECT_NE(text.find(" dG: -19,30 kcal/mol, Tm: 32,00 "), std::string::npos);
}

} // namespace

namespace {

TEST(AnnealingAliasing, OutputsMayBeTheInputs)
{
    // A plain TEST has no fixture, so it sets the separator itself.
    zv::SetDecimalSeparator('.');
    std::string expect, text = "ACGGATCCGT";
    GetDimersText("ACGGATCCGT", "ACGGATCCGT", 25, expect, -2.0f);
    // The same string serves as both strands and the output. The result must match the separately
    // computed one, so the inputs are fully read before the output is written.
    GetDimersText(text, text, 25, text, -2.0f);
    EXPECT_EQ(text, expect);

    text = "GCGCTTTTGCGC";
    GetLoopsText("GCGCTTTTGCGC", 25, expect, -1.0f);
    GetLoopsText(text, 25, text, -1.0f);
    EXPECT_EQ(text, expect);

    text = "CGCGATTTTTTCGCG";
    GetCenterFoldText("CGCGATTTTTTCGCG", 25, 50, expect, 250);
    GetCenterFoldText(text, 25, 50, text, 250);
    EXPECT_EQ(text, expect);

    std::string seq = " acg-tn\nmx ", compl_;
    // The sequence is both the input and the filtered output here.
    FilterIUPAC(seq, compl_, true, seq);
    EXPECT_EQ(seq, "ACGTNM");
    EXPECT_EQ(compl_, "TGCANK");
    std::string other = "acgt";
    // Here the input string doubles as the complement output, while seq receives the filtered
    // text.
    FilterIUPAC(other, other, true, seq);
    EXPECT_EQ(seq, "ACGT");
    EXPECT_EQ(other, "TGCA");
}

} // namespace
