// Report texts of the property dialog and the print preview, line by line,
// on a small fixture document: a 150-base sequence with an upper primer at
// 11, a lower primer ending at 140 and a TaqMan probe on the lower strand.
// The two primers differ in length and GC content, and the lower primer's
// ends differ in GC, so a tail taken from the wrong end or a difference of
// the wrong sign shows in the lines.
// Every expected line is written out; the thermodynamic values are taken
// from the oligo routines on the oligo text the line must use.
#include "seqwindow/core/ReportTexts.h"

#include "documents/MolInfo.h"
#include "platform/NumberFormat.h"
#include "platform/TextCodec.h"
#include "thermo/molpri32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace zv;

namespace {

// 150 bases; N at 100 and 145.
constexpr const char* kSeq =
    "GCTAAAGACAATTACATAACATACACGTCAGCACGAAACTTGTTGGCCCAGTGTGAATCGCTTAAGGGTTAAGTAAGTGTGATGCATACGCCTTTACTTNCT"
    "GTGTCCACCCCATCGGACTGGCATTTTTATTACACTCAGAAANAGAAC";
// Each Rev constant is the same text written backwards: kUpperRev is the second row of the upper
// primer's Sequence line, while kLowerRev and kTaqManRev are the 5'-3' texts the reports show.
constexpr const char* kUpper = "ATTACATAACATACACGTCA";     // 11..30, 6 GC
constexpr const char* kUpperRev = "ACTGCACATACAATACATTA";
constexpr const char* kLower = "CGTAAAAATAATGTGAGT";       // complement 123..140, 5 GC
constexpr const char* kLowerRev = "TGAGTGTAATAAAAATGC";     // 3'-tail AAAATGC, 5' end TGAGTGT
constexpr const char* kTaqMan = "TCACACTTAGCGAATTCCCAATTCA"; // complement 50..74, 10 GC
constexpr const char* kTaqManRev = "ACTTAACCCTTAAGCGATTCACACT";
constexpr const char* kTyped = "GGCCAATTGGCCAATTAACG";       // typed in, 10 GC

// The reports print kHeader as name and version joined by " - ", followed by spaces and the date.
const TReportHeader kHeader{"Zentrovia", "1.1.2", "13.12.2026"};
const char* kHeaderLine = "Zentrovia - 1.1.2        13.12.2026";

// FormatFixed with one and two decimals builds the expected numbers from the results of the oligo
// routines.
std::string F1(long double v) { return FormatFixed(v, 1); }
std::string F2(long double v) { return FormatFixed(v, 2); }
// Difference lines are unsigned, so the expected value is the absolute difference, whichever oligo
// is larger.
long double AbsDiff(long double a, long double b) { return std::fabs(a - b); }

// The upper primer covers 11..30 (20 bases), the lower primer 123..140 (18 bases), and the TaqMan
// probe 50..74 on strand -1. The file name carries directories, so the reports must print only its
// last part.
std::unique_ptr<TPrimerMolInfo> PlacedDoc()
{
    auto m = std::make_unique<TPrimerMolInfo>();
    m->ChangeFileName("/home/lab/seqs/fixture.fst");
    m->SetSequence(kSeq);
    m->SetUpperPrimer(false, 11, "", 20);
    m->SetLowerPrimer(false, 123, "", 18);
    m->SetTaqMan(50, 25, -1);
    return m;
}

// A report style at another text size.
TextStyle Sized(TextStyle s, int sizePt)
{
    s.sizePt = sizePt;
    return s;
}

// Each paragraph as its style code and text: H header, T heading, U
// subheading, '-' body, ' ' an empty line; styles in "Courier New" of
// `sizePt` points. The caret's empty paragraph at the end is left out.
std::vector<std::string> Lines(const StyledText& text, int sizePt = 10)
{
    std::vector<std::string> out;
    for (const Paragraph& p : text.paragraphs()) {
        char code = ' ';
        if (!p.runs.empty()) {
            const TextStyle& s = p.runs.front().style;
            // The paragraph's code comes from its first run's style, compared with each report
            // style resized to sizePt; a style matching none gives '?'.
            code = s == Sized(ReportHeaderStyle(), sizePt) ? 'H' : s == Sized(ReportHeadingStyle(), sizePt) ? 'T'
                 : s == Sized(ReportSubheadingStyle(), sizePt) ? 'U' : s == Sized(ReportRegularStyle(), sizePt) ? '-' : '?';
            // Any run styled unlike the first marks the paragraph '?', so a line in mixed styles
            // fails the comparison.
            for (const TextRun& r : p.runs)
                if (!(r.style == s))
                    code = '?';
        }
        out.push_back(std::string(1, code) + "|" + p.text());
    }
    // Only one trailing empty line is removed, so genuine blank lines before it stay.
    if (!out.empty() && out.back() == " |")
        out.pop_back();
    return out;
}

// Builds the expected lines.
struct Expect {
    std::vector<std::string> lines;
    // Each builder appends one coded line and returns the Expect, so a whole report reads as one
    // chain.
    Expect& H(const std::string& s) { return Add('H', s); }
    Expect& T(const std::string& s) { return Add('T', s); }
    Expect& U(const std::string& s) { return Add('U', s); }
    Expect& L(const std::string& s) { return Add('-', s); }
    Expect& B() { return Add(' ', ""); }
    // A text with CR LF line ends, as the report shows it.
    Expect& Block(const std::string& text)
    {
        size_t start = 0;
        for (;;) {
            // The text is split on CR LF only. An empty piece becomes a blank line, and the last
            // piece is added even when empty, so a text ending in CR LF yields a trailing blank
            // line and an empty text one blank line.
            const size_t brk = text.find("\r\n", start);
            const std::string line = text.substr(start, brk == std::string::npos ? std::string::npos : brk - start);
            line.empty() ? B() : L(line);
            if (brk == std::string::npos)
                return *this;
            start = brk + 2;
        }
    }
    // Every report opens with a blank line, the header line and another blank line.
    Expect& Header() { return B().H(kHeaderLine).B(); }
    Expect& Add(char c, const std::string& s)
    {
        lines.push_back(std::string(1, c) + "|" + s);
        return *this;
    }
};

void ExpectLines(const StyledText& text, const Expect& e, int sizePt = 10)
{
    const std::vector<std::string> got = Lines(text, sizePt);
    const size_t n = std::max(got.size(), e.lines.size());
    for (size_t i = 0; i < n; ++i) {
        const std::string a = i < got.size() ? got[i] : "<none>";
        const std::string b = i < e.lines.size() ? e.lines[i] : "<none>";
        EXPECT_EQ(a, b) << "line " << i;
    }
}

// Tm lines end in U+00BA and C, whereas some of the difference lines below use the degree sign
// U+00B0.
std::string Tm(const std::string& label, float v) { return label + F1(v) + " \u00BAC"; }

class ReportTexts : public ::testing::Test {
protected:
    // Reports format numbers with the decimal separator, so each test starts from '.'.
    void SetUp() override { SetDecimalSeparator('.'); }
};

} // namespace

TEST_F(ReportTexts, SequenceReportAndEmptyWindow)
{
    auto m = PlacedDoc();
    ExpectLines(SequencePropertiesReport(*m, kHeader), Expect()
                                                           .Header()
                                                           .T("Sequence")
                                                           .B()
                                                           .L("Filename      : fixture.fst")
                                                           .L("Length        : 150 bp")
                                                           .L("Unresolved    : 2 bp")
                                                           .L("GC%           : 42.0 %"));
    TPrimerMolInfo empty;
    // An empty document shows only the header on the sequence tab and hides the other five tabs.
    const TPropertyReports r = BuildPropertyReports(empty, kHeader);
    ExpectLines(r.Texts[PropertyTabSequence], Expect().Header());
    EXPECT_EQ(r.Visible, (std::array<bool, 6>{true, false, false, false, false, false}));
    // The header line is grey and bold, the paragraphs indented 10 points.
    EXPECT_EQ(r.Texts[0].paragraphs()[1].firstIndentTwips, 200);
}

TEST_F(ReportTexts, PrimerReportsUpperAndLower)
{
    auto m = PlacedDoc();
    struct Case {
        bool upper;
        const char* title;
        const char* S;
        const char* second;
        const char* W;
        const char* position;
        int length;
        const char* gc;
        const char* tail;
        const char* tailGC;
        const char* self;
        const char* loops;
        const std::string* selfText;
        const std::string* loopsText;
    };
    // The upper primer reads along the sequence from 11. The lower primer shows its 5'-3' text
    // kLowerRev with its rightmost base, 140, as the 5'-position. Each tail is the last seven
    // bases of the 5'-3' text: 4 of 7 GC gives 57.1, and 2 of 7 gives 28.6. Basic Tm, salt Tm and
    // molecular weight use the stored text W; NN Tm and dG use S.
    const Case cases[] = {
        {true, "Upper primer", kUpper, kUpperRev, kUpper, "11", 20, "30.0", "CACGTCA", "57.1",
         "Upper primer self annealing:", "Upper primer loops:", &m->UpperSelfDimerText, &m->UpperHairpinText},
        {false, "Lower primer", kLowerRev, kLower, kLower, "140", 18, "27.8", "AAAATGC", "28.6",
         "Lower primer self annealing:", "Lower primer loops:", &m->LowerSelfDimerText, &m->LowerHairpinText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The absorbance lines use this extinction: the micromolar amount is 10^6 / e, and the
        // micrograms are the molecular weight times 1000 / e.
        const float e = static_cast<float>(CalcExtinction(c.W));
        Expect x;
        x.Header()
            .T(c.title)
            .B()
            .L(std::string("Sequence      : 5\u00B4-") + c.S + "-3\u00B4")
            .L(std::string("                3\u00B4-") + c.second + "-5\u00B4")
            .L("Length        : " + std::to_string(c.length))
            .L(std::string("5'-position   : ") + c.position)
            .B()
            .U("Properties")
            .B()
            .L(Tm("Tm (basic)    : ", CalcBasicTm(c.W)))
            .L(Tm("Tm (salt)     : ", CalcSaltTm(c.W, 50)))
            .L(Tm("Tm (NN)       : ", CalcNNTm(c.S, 50, 200)))
            .B()
            .L(std::string("GC%           : ") + c.gc + " %")
            .L("dG            : " + F1(CalcEndDG(c.S, c.length, 25)) + " kcal/mol")
            .L(std::string("3'-tail GC%   : ") + c.tailGC + " %")
            .L("3'-tail dG    : " + F1(CalcEndDG(c.tail, 7, 25)) + " kCal/mol")
            .B()
            .B()
            .L("Molecular weight : " + F1(CalcMolWeight(c.W)) + " g/mol")
            .B()
            .L("1 ml of the primer solution with an")
            .L("absorbance of 1 at 260 nm is " + F2(1.0L / e * 1000000) + " \u00B5M")
            .L("and contains " + F1(CalcMolWeight(c.W) * (1.0L / e * 1000)) + " \u00B5g ssDNA")
            .B()
            .T(c.self)
            .B()
            .Block(*c.selfText)
            .B()
            .T(c.loops)
            .B()
            .Block(*c.loopsText)
            .B();
        ExpectLines(PrimerPropertiesReport(*m, kHeader, c.upper), x);
    }
}

TEST_F(ReportTexts, TypedInPrimerShowsFixedAndHasNoProduct)
{
    auto m = PlacedDoc();
    // A primer typed with position -1 and length 0 is fixed and lies off the sequence.
    m->SetUpperPrimer(true, -1, kTyped, 0);
    ASSERT_EQ(m->UpperPos, -1);
    const TPropertyReports r = BuildPropertyReports(*m, kHeader);
    // In tab order (sequence, upper, lower, PCR, TaqMan, beacon), the PCR and beacon tabs are
    // hidden here.
    EXPECT_EQ(r.Visible, (std::array<bool, 6>{true, true, true, false, true, false}));
    const std::vector<std::string> lines = Lines(r.Texts[PropertyTabUpper]);
    ASSERT_GT(lines.size(), 8u);
    // Index 5 is the Sequence line, after the three header lines, the title and a blank; index 8
    // follows the second sequence row and the length.
    EXPECT_EQ(lines[5], std::string("-|Sequence      : 5\u00B4-") + kTyped + "-3\u00B4");
    EXPECT_EQ(lines[8], "-|5'-position   : FIXED");
    EXPECT_TRUE(r.Texts[PropertyTabPCR].paragraphs().empty());

    // The results report prints FIXED as well and leaves out the pair and
    // product blocks.
    const std::vector<std::string> res = Lines(BuildResultsReport(*m, kHeader), 8);
    // The results report's labels have one space less before the colon than the property report's.
    EXPECT_NE(std::find(res.begin(), res.end(), "-|5'-position  : FIXED"), res.end());
    for (const std::string& l : res) {
        EXPECT_EQ(l.find("Primer pair properties"), std::string::npos);
        EXPECT_EQ(l.find("Tm(product)"), std::string::npos);
    }
}

TEST_F(ReportTexts, TailLongerThanThePrimerUsesTheWholePrimer)
{
    auto m = PlacedDoc();
    // The ASSERT shows that this call sets BasesFromEnd to 30, longer than either primer.
    m->SetParams(200, 50, 30, 0.5f, 2, 1);
    ASSERT_EQ(m->BasesFromEnd, 30);
    const std::vector<std::string> props = Lines(PrimerPropertiesReport(*m, kHeader, true));
    // With a tail longer than the primer, the tail GC% equals the whole primer's: 6 of 20 is 30.0,
    // and 5 of 18 is 27.8.
    EXPECT_EQ(props[18], "-|3'-tail GC%   : 30.0 %");
    EXPECT_EQ(props[19], "-|3'-tail dG    : " + F1(CalcEndDG(kUpper, 20, 25)) + " kCal/mol");
    const std::vector<std::string> lower = Lines(PrimerPropertiesReport(*m, kHeader, false));
    EXPECT_EQ(lower[18], "-|3'-tail GC%   : 27.8 %");

    const std::vector<std::string> res = Lines(BuildResultsReport(*m, kHeader), 8);
    std::vector<std::string> tails;
    // Only the results report writes "-tail GC %" with a space, so the filter picks exactly the
    // upper and lower tail lines, in that order.
    std::copy_if(res.begin(), res.end(), std::back_inserter(tails),
                 [](const std::string& l) { return l.find("-tail GC %") != std::string::npos; });
    EXPECT_EQ(tails, (std::vector<std::string>{"-|3\u00B4-tail GC % : 30.0 %", "-|3\u00B4-tail GC % : 27.8 %"}));
}

TEST_F(ReportTexts, PCRReport)
{
    // The fixture's lower primer is poorer in GC than the upper one; the
    // second lower primer, on the same 3' end of the product, is richer.
    struct Case {
        int32_t lowerPos;
        int32_t lowerLength;
        const char* lower;
        const char* lowerRev;
        const char* lengthDiff;
        const char* gcDiff;
    };
    // Both lower primers end at 140, so the product stays 11..140, 130 bases. The length
    // difference is 20 - 18 = 2 and 23 - 20 = 3. The GC% difference is unsigned: 30.0 - 27.8 = 2.2
    // and 34.8 - 30.0 = 4.8.
    const Case cases[] = {
        {123, 18, kLower, kLowerRev, "2", "2.2"},                                     // 27.8 % against 30.0 %
        {118, 23, "CTGACCGTAAAAATAATGTGAGT", "TGAGTGTAATAAAAATGCCAGTC", "3", "4.8"}, // 34.8 % against 30.0 %
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lowerPos);
        auto m = PlacedDoc();
        m->SetLowerPrimer(false, c.lowerPos, "", c.lowerLength);
        // The ASSERTs fix the stored lower text and the product length before any expected line
        // depends on them.
        ASSERT_EQ(m->LowerPrimer, c.lower);
        ASSERT_EQ(m->ProductLength, 130);
        // Characters 10..139 are the 1-based bases 11..140.
        const std::string product = std::string(kSeq).substr(10, 130);
        const float tmU = CalcNNTm(kUpper, 50, 200);
        // The lower primer's NN Tm is taken on its 5'-3' text, while the basic and salt
        // differences use the stored text.
        const float tmL = CalcNNTm(c.lowerRev, 50, 200);
        // The annealing Tm below is 0.3 times the mean NN Tm of the two primers, plus 0.7 times
        // this product Tm, less 14.9.
        const float tmP = CalcGCTm(product, 50);
        const float e = static_cast<float>(CalcExtinction(product));
        Expect x;
        x.Header()
            .T("PCR product")
            .B()
            .L("Position      : 11 - 140")
            .L("Length        : 130 bp")
            .L("GC%           : 43.1 %")
            .B()
            .L(Tm("Tm(product)   : ", tmP))
            .L("Tm(annealing) : " + F1((static_cast<long double>(tmU) + tmL) * 0.3L / 2 + tmP * 0.7L - 14.9L) +
               " \u00BAC")
            .B()
            .U("Primer pair properties")
            .B()
            .L(std::string("Length difference    : ") + c.lengthDiff)
            .L("Tm (basic) difference: " + F1(AbsDiff(CalcBasicTm(kUpper), CalcBasicTm(c.lower))) + " \u00B0C")
            .L("Tm (salt) difference : " + F1(AbsDiff(CalcSaltTm(kUpper, 50), CalcSaltTm(c.lower, 50))) + " \u00BAC")
            .L("Tm (NN) difference   : " + F1(AbsDiff(tmU, tmL)) + " \u00B0C")
            .L(std::string("GC% difference       : ") + c.gcDiff + " %")
            .B()
            .B()
            .L("Molecular weight : " + F1(CalcMolWeight(product)) + " g/mol")
            .B()
            .L("1 ml of the primer solution with an")
            .L("absorbance of 1 at 260 nm is " + F2(1.0L / e * 1000000) + " \u00B5M")
            .L("and contains " + F1(CalcMolWeight(product) * (1.0L / e * 1000)) + " \u00B5g ssDNA")
            .B()
            .T("Upper primer - Lower primer annealing:")
            .B()
            .Block(m->PrimerDimerText)
            .B();
        ExpectLines(PCRPropertiesReport(*m, kHeader), x);
        // The results report gives the same difference, whichever primer is
        // the richer.
        const std::vector<std::string> results = Lines(BuildResultsReport(*m, kHeader), 8);
        EXPECT_NE(std::find(results.begin(), results.end(),
                            std::string("-|GC % difference      : ") + c.gcDiff + " %"),
                  results.end());
    }
}

TEST_F(ReportTexts, TaqManReportOnEitherStrand)
{
    auto m = PlacedDoc();
    struct Case {
        int strand;
        const char* stored;
        const char* fivePrime;
        const char* positionLine;
        const char* strandLine;
        const char* gc;
    };
    // On strand -1 the probe is stored as kTaqMan, and its 5'-position is its rightmost base, 50 +
    // 25 - 1 = 74. On strand 1 the stored text is the sense reading and the position is 50.
    const Case cases[] = {
        {-1, kTaqMan, kTaqManRev, "5'-position  : 74", "Strand        : Lower strand", "40.0"},
        {1, "AGTGTGAATCGCTTAAGGGTTAAGT", "AGTGTGAATCGCTTAAGGGTTAAGT", "5'-position   : 50",
         "Strand        : Upper strand", "40.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strand);
        // The same document is placed again at 50..74 for each row, so only the strand and the
        // stored text change.
        m->SetTaqMan(50, 25, c.strand);
        ASSERT_EQ(m->TaqManProbe, c.stored);
        // Basic Tm, salt Tm, molecular weight and extinction use the stored text; NN Tm and dG use
        // the 5'-3' text.
        const float e = static_cast<float>(CalcExtinction(c.stored));
        Expect x;
        x.Header()
            .T("TaqMan probe")
            .B()
            .L(c.positionLine)
            .L(std::string("TaqMan        : 5\u00B4-") + c.fivePrime + "-3\u00B4")
            .L(c.strandLine)
            .L("Length        : 25")
            .B()
            .U("TaqMan properties")
            .B()
            .L(Tm("Tm (basic)    : ", CalcBasicTm(c.stored)))
            .L(Tm("Tm (salt)     : ", CalcSaltTm(c.stored, 50)))
            .L(Tm("Tm (NN)       : ", CalcNNTm(c.fivePrime, 50, 200)))
            .B()
            .L(std::string("GC %          : ") + c.gc + " %")
            .L("dG            : " + F1(CalcEndDG(c.fivePrime, 25, 25)) + " kCal/mol")
            .B()
            .L("Molecular weight : " + F1(CalcMolWeight(c.stored)) + " g/mol")
            .B()
            .L("1 ml of the beacon solution with an")
            .L("absorbance of 1 at 260 nm is " + F2(1.0L / e * 1000000) + " \u00B5M")
            .L("and contains " + F1(CalcMolWeight(c.stored) * (1.0L / e * 1000)) + " \u00B5g ssDNA")
            .B()
            .B()
            .T("TaqMan probe self annealing:")
            .B()
            .Block(m->TaqManSelfDimerText)
            .B()
            .T("TaqMan probe loops:")
            .B()
            .Block(m->TaqManHairpinText)
            .B()
            .T("TaqMan probe - Upper primer annealing:")
            .B()
            .Block(m->TaqManUpperDimerText)
            .B()
            .T("TaqMan probe - Lower primer annealing:")
            .B()
            .Block(m->TaqManLowerDimerText)
            .B();
        ExpectLines(TaqManPropertiesReport(*m, kHeader), x);
    }
    // The antisense probe's nearest-neighbour values differ between the two
    // readings, so the lines above pin the 5'->3' one.
    EXPECT_NE(F1(CalcNNTm(kTaqMan, 50, 200)), F1(CalcNNTm(kTaqManRev, 50, 200)));
    EXPECT_NE(F1(CalcEndDG(kTaqMan, 25, 25)), F1(CalcEndDG(kTaqManRev, 25, 25)));
}

// Oligos read off the complement strand over ambiguity letters: each
// report shows them as ordered, the reverse complement letter by letter
// (R-Y, M-K, B-V, D-H; N, S, W their own), and the stored complement
// stretch read 3'->5'.
TEST_F(ReportTexts, OligosOverAmbiguityLettersAreReportedAsOrdered)
{
    TPrimerMolInfo m;
    m.ChangeFileName("/home/lab/seqs/ambiguity.fst");
    // Bases 41..60 are replaced by the ambiguity stretch, and the length stays 40 + 20 + 90 = 150.
    m.SetSequence(std::string(kSeq).substr(0, 40) + "TACTTGNNNNNRYKMSWBDH" + std::string(kSeq).substr(60, 90));
    m.SetUpperPrimer(false, 11, "", 20);
    m.SetLowerPrimer(false, 41, "", 20);
    // The lower primer and the TaqMan probe cover the same 41..60 on the complement strand, so
    // both must print the same ordered text.
    m.SetTaqMan(41, 20, -1);
    const std::string ordered = "5\u00B4-DHVWSKMRYNNNNNCAAGTA-3\u00B4";
    auto hasLine = [](const StyledText& text, const std::string& line) {
        const std::vector<std::string> lines = Lines(text);
        return std::find(lines.begin(), lines.end(), "-|" + line) != lines.end();
    };
    const StyledText lower = PrimerPropertiesReport(m, kHeader, false);
    EXPECT_TRUE(hasLine(lower, "Sequence      : " + ordered));
    EXPECT_TRUE(hasLine(lower, "                3\u00B4-ATGAACNNNNNYRMKSWVHD-5\u00B4"));
    EXPECT_TRUE(hasLine(TaqManPropertiesReport(m, kHeader), "TaqMan        : " + ordered));
    const std::vector<std::string> results = Lines(BuildResultsReport(m, kHeader), ResultsReportSizePt);
    EXPECT_NE(std::find_if(results.begin(), results.end(),
                           [&](const std::string& l) { return l.find(ordered) != std::string::npos; }),
              results.end());
}

TEST_F(ReportTexts, BeaconReportNeedsItsLoop)
{
    auto m = PlacedDoc();
    m->EraseTaqMan();
    m->SetBeacon(40, 20, 1);
    // Nothing splits a placed beacon yet: the tab shows, empty.
    TPropertyReports r = BuildPropertyReports(*m, kHeader);
    EXPECT_TRUE(r.Visible[PropertyTabBeacon]);
    // Until the loop is set, the beacon report has no paragraphs at all, not even the header.
    EXPECT_TRUE(r.Texts[PropertyTabBeacon].paragraphs().empty());

    m->BeaconStem5 = "CGCTAGC";
    m->BeaconStem3 = "GCTAGCG";
    m->BeaconLoop = "ACGAAACTTGTTGGCCCAGT";
    const std::string text = m->BeaconText;
    const float e = static_cast<float>(CalcExtinction(text));
    Expect x;
    // The beacon report has no title line. Its probe block uses the loop text only, and its stem
    // block the 5' stem alone: 10 of 20 GC gives 50.0, and 5 of 7 gives 71.4. Molecular weight and
    // extinction use the whole BeaconText.
    x.Header()
        .L("Beacon        : 5\u00B4-" + text + "-3\u00B4")
        .L("Length        : 27 nt")
        .L("Probe         : 5\u00B4-ACGAAACTTGTTGGCCCAGT-3\u00B4")
        .L("Stem          : 5\u00B4-CGCTAGC ... GCTAGCG-3\u00B4")
        .B()
        .U("Beacon properties")
        .B()
        .L(Tm("Tm (basic)    : ", CalcBasicTm("ACGAAACTTGTTGGCCCAGT")))
        .L(Tm("Tm (salt)     : ", CalcSaltTm("ACGAAACTTGTTGGCCCAGT", 50)))
        .L(Tm("Tm (NN)       : ", CalcNNTm("ACGAAACTTGTTGGCCCAGT", 50, 200)))
        .B()
        .L("GC %          : 50.0 %")
        .L("dG            : " + F1(CalcEndDG("ACGAAACTTGTTGGCCCAGT", 20, 25)) + " kCal/mol")
        .B()
        .U("Stem properties")
        .B()
        .L(Tm("Tm (NN)       : ", CalcNNTm("CGCTAGC", 50, 200)))
        .B()
        .L("GC %          : 71.4 %")
        .L("dG            : " + F1(CalcEndDG("CGCTAGC", 7, 25)) + " kCal/mol")
        .B()
        .L("Molecular weight : " + F1(CalcMolWeight(text)) + " g/mol")
        .B()
        .L("1 ml of the beacon solution with an")
        .L("absorbance of 1 at 260 nm is " + F2(1.0L / e * 1000000) + " \u00B5M")
        .L("and contains " + F1(CalcMolWeight(text) * (1.0L / e * 1000)) + " \u00B5g ssDNA")
        .B()
        .B()
        .T("Beacon probe self annealing:")
        .B()
        .Block(m->BeaconSelfDimerText)
        .B()
        .T("Beacon probe loops:")
        .B()
        .Block(m->BeaconHairpinText)
        .B()
        .T("Beacon probe - Upper primer annealing:")
        .B()
        .Block(m->BeaconUpperDimerText)
        .B()
        .T("Beacon probe - Lower primer annealing:")
        .B()
        .Block(m->BeaconLowerDimerText)
        .B();
    ExpectLines(BeaconPropertiesReport(*m, kHeader), x);
}

TEST_F(ReportTexts, ResultsReportOfThePlacedDocument)
{
    auto m = PlacedDoc();
    const std::string product = std::string(kSeq).substr(10, 130);
    const float tmU = CalcNNTm(kUpper, 50, 200);
    const float tmL = CalcNNTm(kLowerRev, 50, 200);
    const float tmP = CalcGCTm(product, 50);
    // The extinction, like the molecular weight, the basic Tm and the salt Tm below, is taken on
    // the stored antisense text kTaqMan.
    const float e = static_cast<float>(CalcExtinction(kTaqMan));
    Expect x;
    x.Header()
        .T("Sequence")
        .B()
        .L("Filename     : fixture.fst")
        .L("Length       : 150 bp")
        .L("Unresolved   : 2 bp")
        .L("GC %         : 42.0 %")
        .B();
    struct Primer {
        const char* title;
        const char* pos;
        const char* S;
        const char* second;
        const char* W;
        int length;
        const char* gc;
        const char* tail;
        const char* tailGC;
        float tm;
    };
    // Unlike the property report, each title here is followed straight by its lines, the position
    // comes before the sequence, there is no Properties subheading, and the tail GC line comes
    // before the dG line.
    for (const Primer& p :
         {Primer{"Upper primer", "11", kUpper, kUpperRev, kUpper, 20, "30.0", "CACGTCA", "57.1", tmU},
          Primer{"Lower primer", "140", kLowerRev, kLower, kLower, 18, "27.8", "AAAATGC", "28.6", tmL}}) {
        x.T(p.title)
            .L(std::string("5'-position  : ") + p.pos)
            .L(std::string("Sequence     : 5\u00B4-") + p.S + "-3\u00B4")
            .L(std::string("               3\u00B4-") + p.second + "-5\u00B4")
            .L("Length       : " + std::to_string(p.length))
            .B()
            .L(Tm("Tm (basic)   : ", CalcBasicTm(p.W)))
            .L(Tm("Tm (salt)    : ", CalcSaltTm(p.W, 50)))
            .L(Tm("Tm (NN)      : ", p.tm))
            .B()
            .L(std::string("GC %         : ") + p.gc + " %")
            .L(std::string("3\u00B4-tail GC % : ") + p.tailGC + " %")
            .L("dG           : " + F1(CalcEndDG(p.S, p.length, 25)) + " kcal/mol")
            .L("3\u00B4-tail dG   : " + F1(CalcEndDG(p.tail, 7, 25)) + " kCal/mol")
            .B();
    }
    // The pair, product and probe blocks also start without a blank after their titles. The
    // fixture's differences are 2 in length and 2.2 in GC.
    x.T("Primer pair properties")
        .L("Length difference    : 2")
        .L("Tm (basic) difference: " + F1(AbsDiff(CalcBasicTm(kUpper), CalcBasicTm(kLower))) + " \u00B0C")
        .L("Tm (salt) difference : " + F1(AbsDiff(CalcSaltTm(kUpper, 50), CalcSaltTm(kLower, 50))) + " \u00BAC")
        .L("Tm (NN) difference   : " + F1(AbsDiff(tmU, tmL)) + " \u00B0C")
        .L("GC % difference      : 2.2 %")
        .B()
        .T("PCR product")
        .L("Position             : 11 - 140")
        .L("Length               : 130 bp")
        .L("GC%                  : 43.1 %")
        .B()
        .L(Tm("Tm(product)          : ", tmP))
        .L("Tm(annealing)        : " + F1((static_cast<long double>(tmU) + tmL) * 0.3L / 2 + tmP * 0.7L - 14.9L) +
           " \u00BAC")
        .B()
        .T("TaqMan probe")
        .L("5'-position  : 74")
        .L(std::string("TaqMan       : 5\u00B4-") + kTaqManRev + "-3\u00B4")
        .L("Strand       : Lower strand")
        .L("Length       : 25")
        .B()
        .L(Tm("Tm (basic)   : ", CalcBasicTm(kTaqMan)))
        .L(Tm("Tm (salt)    : ", CalcSaltTm(kTaqMan, 50)))
        .L(Tm("Tm (NN)      : ", CalcNNTm(kTaqManRev, 50, 200)))
        .B()
        .L("GC %         : 40.0 %")
        .L("dG           : " + F1(CalcEndDG(kTaqManRev, 25, 25)) + " kCal/mol")
        .B()
        .L("Molecular weight : " + F1(CalcMolWeight(kTaqMan)) + " g/mol")
        .B()
        .L("1 ml of the beacon solution with an")
        .L("absorbance of 1 at 260 nm is " + F2(1.0L / e * 1000000) + " \u00B5M")
        .L("and contains " + F1(CalcMolWeight(kTaqMan) * (1.0L / e * 1000)) + " \u00B5g ssDNA")
        .B()
        .B();
    // The annealing sections come last, in this order, each with its title, a blank, the stored
    // text and a blank.
    const std::pair<const char*, const std::string*> sections[] = {
        {"Upper primer self annealing:", &m->UpperSelfDimerText},
        {"Upper primer loops:", &m->UpperHairpinText},
        {"Lower primer self annealing:", &m->LowerSelfDimerText},
        {"Lower primer loops:", &m->LowerHairpinText},
        {"Upper primer - Lower primer annealing:", &m->PrimerDimerText},
        {"TaqMan probe self annealing:", &m->TaqManSelfDimerText},
        {"TaqMan probe loops:", &m->TaqManHairpinText},
        {"TaqMan probe - Upper primer annealing:", &m->TaqManUpperDimerText},
        {"TaqMan probe - Lower primer annealing:", &m->TaqManLowerDimerText},
    };
    for (const auto& [title, body] : sections)
        x.T(title).B().Block(*body).B();
    const StyledText report = BuildResultsReport(*m, kHeader);
    // The preview's text is 8 points high; only the property reports are
    // written at 10.
    ExpectLines(report, x, 8);
    // The whole report is indented 10 points.
    for (const Paragraph& p : report.paragraphs())
        EXPECT_EQ(p.leftIndentTwips, 200);
}

TEST_F(ReportTexts, ResultsReportOfSequenceOnlyAndOfNothing)
{
    TPrimerMolInfo m;
    // With no sequence, only the header is printed.
    ExpectLines(BuildResultsReport(m, kHeader), Expect().Header(), 8);
    m.SetSequence("ACGTNNACGT");
    // A backslash path still yields only the file name. GC 40.0 is 4 of all 10 bases, the two Ns
    // included.
    m.ChangeFileName("C:\\data\\short.seq");
    ExpectLines(BuildResultsReport(m, kHeader), Expect()
                                                     .Header()
                                                     .T("Sequence")
                                                     .B()
                                                     .L("Filename     : short.seq")
                                                     .L("Length       : 10 bp")
                                                     .L("Unresolved   : 2 bp")
                                                     .L("GC %         : 40.0 %")
                                                     .B(),
                8);
    // A beacon loop adds its heading and its annealing sections.
    m.BeaconLoop = "ACGTACGTAC";
    // A beacon loop alone, with nothing placed, adds the Beacon probe title at index 10, just
    // after the sequence block, followed at once by its first annealing title.
    const std::vector<std::string> lines = Lines(BuildResultsReport(m, kHeader), 8);
    EXPECT_EQ(lines[10], "T|Beacon probe");
    EXPECT_EQ(lines[11], "T|Beacon probe self annealing:");
}

TEST_F(ReportTexts, NumbersTakeTheDecimalSeparator)
{
    // Set after SetUp, so 42.0 must print as 42,0.
    SetDecimalSeparator(',');
    auto m = PlacedDoc();
    const std::vector<std::string> lines = Lines(SequencePropertiesReport(*m, kHeader));
    EXPECT_EQ(lines.back(), "-|GC%           : 42,0 %");
    SetDecimalSeparator('.');
}

TEST_F(ReportTexts, PrintPreviewRules)
{
    const std::pair<const char*, const char*> titles[] = {
        {"  Sequence properties", nullptr}, {"  Upper primer properties", nullptr},
        {"  Lower primer properties", nullptr}, {"  PCR primer properties", nullptr},
        {"  TaqMan probe properties", nullptr}, {"  Beacon probe properties", nullptr}};
    // Job titles follow the property tab order and begin with two spaces; an index past the last
    // tab gives an empty title.
    for (int tab = 0; tab < PropertyTabCount; ++tab)
        EXPECT_EQ(PropertiesJobTitle(tab), titles[tab].first);
    EXPECT_EQ(PropertiesJobTitle(6), "");

    // Search log needs the name to end exactly in Log.rtf, capital L included. A lower-case log, a
    // trailing .bak, or a name shorter than Log.rtf gives Print preview.
    EXPECT_EQ(PreviewCaptionForFile("/tmp/AB12Log.rtf"), "Search log");
    EXPECT_EQ(PreviewCaptionForFile("/tmp/AB12log.rtf"), "Print preview");
    EXPECT_EQ(PreviewCaptionForFile("/tmp/Log.rtf.bak"), "Print preview");
    EXPECT_EQ(PreviewCaptionForFile("og.rtf"), "Print preview");

    // Rich text needs the whole path to end in lower-case .rtf, so .RTF and an .rtf directory do
    // not count.
    EXPECT_TRUE(SavesAsRichText("/a/Results.rtf"));
    EXPECT_FALSE(SavesAsRichText("/a/Results.RTF"));
    EXPECT_FALSE(SavesAsRichText("/a/Results.txt"));
    EXPECT_FALSE(SavesAsRichText("/a.rtf/Results"));

    struct Fit {
        int size, dpi, height;
        bool fits;
    };
    // At 600 dpi a 10-point line is 83 + 16 + 19 = 118 pixels: 8 rows need 944.
    for (const Fit& f : {Fit{10, 600, 6000, true}, Fit{10, 600, 944, true}, Fit{10, 600, 943, false},
                         Fit{18, 600, 0, false}, Fit{10, 0, 6000, false}, Fit{0, 600, 6000, false}}) {
        SCOPED_TRACE(testing::Message() << f.size << " pt " << f.dpi << " dpi " << f.height);
        EXPECT_EQ(PrintFontFitsPage(f.size, f.dpi, f.height), f.fits);
    }
}

TEST_F(ReportTexts, OligoWithoutExtinctionShowsZeroAbsorbance)
{
    auto m = PlacedDoc();
    // The ASSERT confirms that twelve Ns have zero extinction, the case where the absorbance
    // amounts have nothing to divide by.
    m->SetUpperPrimer(true, -1, "NNNNNNNNNNNN", 0);
    ASSERT_EQ(CalcExtinction(m->UpperPrimer), 0);
    const std::vector<std::string> lines = Lines(PrimerPropertiesReport(*m, kHeader, true));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "-|absorbance of 1 at 260 nm is 0.00 \u00B5M"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "-|and contains 0.0 \u00B5g ssDNA"), lines.end());
}

// In both reports that print a TaqMan probe, its annealing texts read the
// probe as the report names it ("TaqMan : 5´-X-3´"): every dimer record's top
// row is "5'-X-3'" and a loop's top row starts like X, on either strand.
TEST_F(ReportTexts, TaqManAnnealingRowsReadTheNamedProbe)
{
    auto m = PlacedDoc();
    struct Report {
        const char* what;
        StyledText (*build)(const TPrimerMolInfo&, const TReportHeader&);
        int sizePt;
    };
    const Report reports[] = {{"properties", TaqManPropertiesReport, 10}, {"results", BuildResultsReport, 8}};
    for (int strand : {1, -1}) {
        m->SetTaqMan(50, 25, strand);
        for (const Report& r : reports) {
            SCOPED_TRACE(std::string(r.what) + ", strand " + std::to_string(strand));
            std::string named, heading;
            std::map<std::string, std::vector<std::string>> sections;
            for (const std::string& line : Lines(r.build(*m, kHeader), r.sizePt)) {
                // named is the text of the line that starts with "TaqMan " and holds ": 5´-",
                // taken after that 6-byte marker and before the 4-byte "-3´" ending.
                const size_t at = line.find(": 5\u00B4-");
                if (line.rfind("-|TaqMan ", 0) == 0 && at != std::string::npos)
                    named = line.substr(at + 6, line.size() - (at + 6) - 4);  // "´" is two bytes
                // Body lines are grouped under the latest title, so each annealing section can be
                // checked on its own.
                if (line[0] == 'T')
                    heading = line.substr(2);
                else if (line[0] == '-')
                    sections[heading].push_back(line.substr(2));
            }
            ASSERT_EQ(named, strand == 1 ? "AGTGTGAATCGCTTAAGGGTTAAGT" : kTaqManRev);
            // Top rows of the dimer records hold the whole probe; a loop's
            // top row its 5' part. Sections without a record say "None!".
            int tops = 0;
            for (const char* dimers : {"TaqMan probe self annealing:", "TaqMan probe - Upper primer annealing:",
                                       "TaqMan probe - Lower primer annealing:", "TaqMan probe loops:"}) {
                const bool loops = std::string(dimers) == "TaqMan probe loops:";
                for (const std::string& line : sections[dimers]) {
                    const std::string row(TrimText(line));
                    // After trimming, only rows that begin with 5'- are top rows; other record
                    // rows and the None! text are skipped.
                    if (row.rfind("5'-", 0) != 0)
                        continue;
                    ++tops;
                    // A loop's top row must be a prefix of the named text, while a dimer's top row
                    // must hold the whole probe between 5'- and -3'.
                    if (loops)
                        EXPECT_EQ(named.rfind(row.substr(3), 0), 0u) << dimers << "\n" << line;
                    else
                        EXPECT_EQ(row, "5'-" + named + "-3'") << dimers << "\n" << line;
                }
            }
            // Requiring at least three top rows keeps the checks above from passing by finding
            // none.
            EXPECT_GE(tops, 3) << "the fixture must give records";
        }
    }
}
