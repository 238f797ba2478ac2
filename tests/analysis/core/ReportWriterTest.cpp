// The report texts and styles, compared with fixtures worked out by hand
// from the formulas (default settings: 25 degrees, tail 7, 50 mM, 250 nM).
#include "AnalysisTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace zv::analysis::test {
namespace {

// Gamma is the reverse complement of Alpha. Beacon's first six bases, CGCGAT, pair with its last
// six, ATCGCG, which fits the stem of 6 used below.
const std::string Alpha = "ACGTACGTAC";
const std::string Beta = "AGCTTGCATGCCTGCAGGTC";
const std::string Gamma = "GTACGTACGT";
const std::string Beacon = "CGCGATTTTTGCTTTTATCGCG";

// Compares only up to the shorter length so that every differing line is reported with its 1-based
// number; the counts are compared afterwards. A missing or empty fixture fails at once, because
// reading it gives no lines.
void ExpectLines(const std::vector<std::string>& actual, const std::string& fixture)
{
    const std::vector<std::string> expected = ReadFixtureLines(fixture);
    ASSERT_FALSE(expected.empty()) << fixture;
    for (size_t i = 0; i < std::min(actual.size(), expected.size()); ++i)
        EXPECT_EQ(actual[i], expected[i]) << fixture << " line " << i + 1;
    EXPECT_EQ(actual.size(), expected.size()) << fixture;
}

TEST(ReportFixtures, EachReportMatchesItsFixture)
{
    struct Case {
        const char* fixture;
        float dGLimit;
        std::function<void(AnalysisRig&)> run;
    };
    // Each fixture was worked out for its own dG limit, which is set on the writer's settings
    // before the command runs.
    const Case cases[] = {
        {"single_oligo.txt", -12,
         [](AnalysisRig& rig) {
             rig.AddPrimer(Alpha, "Alpha");
             rig.commands.AnalyzeMPPrimerPropertiesExecute(0);
         }},
        {"primer_pair.txt", -15,
         [](AnalysisRig& rig) {
             rig.AddPrimer(Alpha, "Alpha", true, 1);
             rig.AddPrimer(Beta, "Beta", true, 0);
             rig.commands.AnalyzePrimerPairExecute(0);
         }},
        {"multiplex.txt", -15,
         [](AnalysisRig& rig) {
             rig.AddPrimer(Alpha, "Alpha");
             rig.AddPrimer(Beta, "Beta");
             rig.AddPrimer(Gamma, "Gamma");
             rig.commands.AnalyzeAllMultiplexPrimersExecute();
         }},
        {"beacon.txt", -8,
         [](AnalysisRig& rig) {
             rig.AddBeacon(Beacon, "MB1", 6);
             rig.commands.AnalyzeBeaconPropertiesExecute(0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        AnalysisRig rig;
        rig.writer.Settings.dGLimit = c.dGLimit;
        c.run(rig);
        ExpectLines(rig.Lines(), c.fixture);
        // None of these reports may prompt or inform the user. Each must leave the caret at the
        // start and mark results as present.
        EXPECT_TRUE(rig.prompter.log.empty());
        EXPECT_TRUE(rig.writer.CaretAtStart);
        EXPECT_TRUE(rig.writer.ResultsPresent);
    }
}

// Writes the same report twice, first with "." and then with ",", so the comma lines below come
// from the second run. The separator is global, so it is set back to "." before the checks, and it
// stays restored for later tests even if a check fails.
TEST(ReportFixtures, DecimalSeparatorOfTheLocale)
{
    AnalysisRig rig;
    rig.writer.Settings.dGLimit = -12;
    rig.AddPrimer(Alpha, "Alpha");
    rig.commands.AnalyzeMPPrimerPropertiesExecute(0);
    zv::SetDecimalSeparator(',');
    rig.commands.AnalyzeMPPrimerPropertiesExecute(0);
    zv::SetDecimalSeparator('.');
    const auto lines = rig.Lines();
    EXPECT_THAT(lines, ::testing::Contains("Tm (NN)       : 27,3 \u00BAC"));
    EXPECT_THAT(lines, ::testing::Contains("absorbance of 1 at 260 nm is 9,30 \u00B5M"));
    EXPECT_THAT(lines, ::testing::Contains(" dG: -12,30 kcal/mol"));
}

// Styles of the lines that carry them.
TEST(ReportStyles, HeaderHeadingsSubheadingsAndRegularLines)
{
    AnalysisRig rig;
    rig.writer.Settings.dGLimit = -8;
    rig.AddBeacon(Beacon, "MB1", 6);
    rig.commands.AnalyzeBeaconPropertiesExecute(0);
    const auto& paras = rig.pane.paragraphs();

    // Returns the style of the first paragraph whose text matches exactly and requires it to be a
    // single run. A missing line records a failure and returns a default style so the test can go
    // on.
    auto styleOf = [&](const std::string& text) -> TextStyle {
        for (const auto& p : paras)
            if (p.text() == text) {
                EXPECT_EQ(p.runs.size(), 1u) << text;
                return p.runs.front().style;
            }
        ADD_FAILURE() << "no line " << text;
        return {};
    };

    // The header joins the rig's version "2.1" and its fixed date.
    TextStyle header = styleOf("Brellicor - 2.1        24.05.2024");
    EXPECT_TRUE(header.bold);
    EXPECT_FALSE(header.underline);
    EXPECT_EQ(header.color, 0x808080u);
    EXPECT_EQ(header.sizePt, 10);
    EXPECT_EQ(header.font, "Courier New");

    for (const char* heading : {"MB1", "MB1:", "MB1 - All loops:"}) {
        TextStyle s = styleOf(heading);
        EXPECT_TRUE(s.bold) << heading;
        EXPECT_TRUE(s.underline) << heading;
        EXPECT_EQ(s.color, 0x000000u) << heading;
    }
    for (const char* sub : {"Probe properties", "Stem properties"}) {
        TextStyle s = styleOf(sub);
        EXPECT_FALSE(s.bold) << sub;
        EXPECT_TRUE(s.underline) << sub;
    }
    for (const char* regular : {"Name          : MB1", "   ||||||     )", " dG: -8.52 kcal/mol"})
        EXPECT_EQ(styleOf(regular), ReportRegularStyle()) << regular;

    // Every paragraph carries the 10-point first-line indent.
    for (const auto& p : paras) {
        // 200 twips is 10 points at 20 twips a point; no paragraph has a left indent.
        EXPECT_EQ(p.firstIndentTwips, 200);
        EXPECT_EQ(p.leftIndentTwips, 0);
    }
}

TEST(ReportStyles, PrimerAndPairHeadings)
{
    AnalysisRig rig;
    rig.writer.Settings.dGLimit = -15;
    rig.AddPrimer(Alpha, "Alpha", true, 1);
    rig.AddPrimer(Beta, "Beta", true, 0);
    rig.commands.AnalyzePrimerPairExecute(0);
    const auto& paras = rig.pane.paragraphs();
    // Every paragraph with one of these headings as its text is checked, and each heading must
    // appear at least once.
    for (const char* heading : {"Alpha", "Beta", "Primer pair properties", "Alpha self annealing:", "Alpha loops:",
                                "Beta self annealing:", "Beta loops:", "Alpha - Beta annealing:"}) {
        bool found = false;
        for (const auto& p : paras)
            if (p.text() == heading) {
                found = true;
                ASSERT_EQ(p.runs.size(), 1u);
                EXPECT_TRUE(p.runs[0].style.bold && p.runs[0].style.underline) << heading;
            }
        EXPECT_TRUE(found) << heading;
    }
}

// Single lines of the blocks for inputs worked out separately.
TEST(ReportBlocks, TailOfAPrimerShorterThanTheTailLength)
{
    AnalysisRig rig;
    // The header comes first because it copies the spin values into Settings, as the next test
    // shows.
    rig.writer.WriteReportHeader();
    rig.writer.WritePrimerProperties("GGCAT", "Short");
    const auto lines = rig.Lines();
    // G, G, C of five bases counted, divided by the tail length 7.
    EXPECT_THAT(lines, ::testing::Contains("3'-tail GC %  : 42.9 %"));
    // Three of the five bases are G or C, which gives 60.0 %.
    EXPECT_THAT(lines, ::testing::Contains("GC %          : 60.0 %"));
    EXPECT_THAT(lines, ::testing::Contains("Tm (salt)     : 0.0 \u00BAC"));
}

TEST(ReportBlocks, HeaderTakesTheSpinValues)
{
    AnalysisRig rig;
    // The spins 3.9 and 1000.5 are truncated to 3 and 1000 rather than rounded.
    rig.spins = TOptionSpins{3.9L, 1000.5L, 250};
    rig.writer.WriteReportHeader();
    EXPECT_EQ(rig.writer.Settings.TailLength, 3);
    EXPECT_EQ(rig.writer.Settings.SaltConc, 1000);
    rig.writer.WritePrimerProperties(Alpha, "Alpha");
    const auto lines = rig.Lines();
    // At 1000 mM the salt term vanishes: 27.28 + 21.60.
    EXPECT_THAT(lines, ::testing::Contains("Tm (NN)       : 48.9 \u00BAC"));
    // Tail TAC: one G or C of three.
    EXPECT_THAT(lines, ::testing::Contains("3'-tail GC %  : 33.3 %"));
}

TEST(ReportBlocks, EdgeCasesOfTheBlocks)
{
    AnalysisRig rig;
    rig.writer.WriteReportHeader();
    // Lines leaves out the trailing empty paragraph, so the header alone is 3 lines.
    const size_t headerLines = rig.Lines().size();
    ASSERT_EQ(headerLines, 3u);

    // Empty sequences write nothing.
    rig.writer.WritePrimerProperties("", "X");
    rig.writer.WritePairDifferences(Alpha, "");
    rig.writer.WriteSelfAnnealing("", "X");
    rig.writer.WriteLoops("", "X");
    // A sequence of only spaces also counts as empty.
    rig.writer.WriteDimer("   ", Alpha, "X", "Y");
    rig.writer.WriteBeaconLoops("", "X");
    // A beacon of 24 bases with stem 12 has no probe: no properties block.
    const std::string beacon24 = "CGCGATCGCGATCGCGATCGCGAT";
    // 24 bases minus two stems of 12 leaves 0 probe bases.
    rig.writer.WriteBeaconProperties(beacon24, "B", 12);
    EXPECT_EQ(rig.Lines().size(), headerLines);
    // Its loops block is still written.
    rig.writer.WriteBeaconLoops(beacon24, "B");
    const auto lines = rig.Lines();
    ASSERT_GT(lines.size(), headerLines);
    // The loops block begins right after the header with the name and a colon.
    EXPECT_EQ(lines[headerLines], "B:");
    EXPECT_THAT(lines, ::testing::Contains("B - All loops:"));
}

TEST(ReportBlocks, BeaconOfThirtyWithStemSix)
{
    AnalysisRig rig;
    rig.writer.WriteReportHeader();
    const std::string b = "AAAAAACCCCCCCCCGGGGGGGGGTTTTTT";
    // The name " B30 " is written trimmed. Removing the six-base stem from each end of the 30
    // bases leaves an 18-base probe.
    rig.writer.WriteBeaconProperties(b, " B30 ", 6);
    const auto lines = rig.Lines();
    EXPECT_THAT(lines, ::testing::Contains("Name          : B30"));
    EXPECT_THAT(lines, ::testing::Contains("Probe         : 5\u00B4-CCCCCCCCCGGGGGGGGG-3\u00B4"));
    EXPECT_THAT(lines, ::testing::Contains("Stem          : 5\u00B4-AAAAAA ... TTTTTT-3\u00B4"));
    EXPECT_THAT(lines, ::testing::Contains("Length        : 30 nt"));
}

// Primers too short to fold get "  None!" for their loops, never a crash.
TEST(ReportBlocks, ShortPrimersHaveNoLoops)
{
    for (const std::string seq : {"A", "ACGT", "GGGCCC", "GCGCGCGC"}) {
        AnalysisRig rig;
        // A limit of 100 lets any fold's dG through, so only the primer's length can produce
        // "None!".
        rig.writer.Settings.dGLimit = 100;
        rig.AddPrimer(seq, "S");
        rig.commands.AnalyzeMPPrimerPropertiesExecute(0);
        const auto lines = rig.Lines();
        auto it = std::find(lines.begin(), lines.end(), "S loops:");
        ASSERT_NE(it, lines.end()) << seq;
        // Checks that at least 4 lines remain before reading it[3], then that exactly 4 remain, so
        // the loops block ends the report.
        ASSERT_GE(lines.end() - it, 4) << seq;
        EXPECT_EQ(it[1], "") << seq;
        EXPECT_EQ(it[2], "  None!") << seq;
        EXPECT_EQ(it[3], "") << seq;
        EXPECT_EQ(lines.end() - it, 4) << seq;
    }
}

// A nine-base primer folds once; its loop reaches the report.
TEST(ReportBlocks, NineBasePrimerFoldsOnce)
{
    AnalysisRig rig;
    rig.writer.Settings.dGLimit = 100;
    rig.writer.WriteReportHeader();
    rig.writer.WriteLoops("ACGTTTACG", "N");
    const auto lines = rig.Lines();
    // That is 3 header lines, 2 lines that open the loops block, and 6 lines for the single loop.
    // The loop's drawing starts at index 5 and its dG line is at index 8.
    ASSERT_EQ(lines.size(), 3u + 2 + 6);
    EXPECT_EQ(lines[5].substr(0, 3), "5'-");
    EXPECT_EQ(lines[8].substr(0, 5), " dG: ");
}

} // namespace
} // namespace zv::analysis::test
