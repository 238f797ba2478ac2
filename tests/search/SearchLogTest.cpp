// The search log and progress lines of one small search, line by line.
#include "SearchTestUtil.h"

#include "platform/NumberFormat.h"
#include "platform/StyledText.h"

#include <gtest/gtest.h>

using namespace zv::search;

namespace {

// Thirty A: every candidate of both primer stages fails the repeat filter,
// so every number below follows from the windows alone.
TSearchParams PolyASearch()
{
    // Thirty A bases; the log below reports this sequence as 30 bp long.
    TSearchParams p = MakeParams(std::string(30, 'A'));
    p.PrimerLowestLength = 10;
    // Equal lowest and highest lengths give each start exactly one candidate length, so the
    // candidate counts equal the number of starts.
    p.PrimerHighestLength = 10;
    p.PCRStart = 1;
    p.PCRStop = 30;
    // Also echoed in the parameter section as "Minimum PCR product length 5 bp". Together with the
    // 10-base primers it bounds the windows counted in the progress lines.
    p.PCRLowestLength = 5;
    return p;
}

// The whole log is compared exactly, so any change in the wording, padding or order of a log line
// breaks this test.
TEST(SearchLog, SmallSearchWritesTheWholeLogLineByLine)
{
    // The log writes decimals with this global separator, as in "-4.5 kcal/mol". The second test
    // switches it to ',', so this one sets it first.
    zv::SetDecimalSeparator('.');
    RecordingSink sink;
    TPrimerPairList pairs;
    std::atomic<bool> term{false};
    TSearchRunOptions opt;
    // A zero interval lets every step through, so the recorded calls include each "show" step. The
    // rate test further down sets a long interval to suppress them.
    opt.ProgressIntervalMs = 0;
    RunPrimerWizard(PolyASearch(), term, sink, pairs, opt);

    // Fifty-five spaces, written as an underlined line that closes each discarded-candidates
    // block.
    const std::string bar(55, ' ');
    // Each entry is "style|text" as the sink recorded it. The last test shows the B-G header
    // rendered bold in gray 0x808080 and a BU- line underlined. The block is shared because the
    // upper and lower stages log identical counts here: all 15 candidates are discarded for
    // repeats and none is accepted.
    const std::vector<std::string> primerStats = {
        "B--|Total  (theoretical)                        15\r\nTotal  (actual)                             15\r\n",
        "BU-|Discarded primers                                      ",
        "---|  Too long mononucleotide repeats          -15",
        "---|  Last base not G or C                     -0",
        "---|  Tm not in range                          -0",
        "---|  3'-tail GC% not in range                 -0",
        "---|  GC% not in range                         -0",
        "---|  Primer 3'-tail annealing below limit     -0",
        "---|  Primer annealing below limit             -0",
        "---|  Additional tail priming sites            -0",
        "BU-|" + bar,
        "B--|Accepted primers                            0",
        "B--|",
    };
    // The header is one logged line that begins and ends with a line break. The styled-text test
    // checks that these breaks become empty paragraphs.
    std::vector<std::string> expected = {
        "B-G|\r\nZentrovia - 1.0         01.02.2024 - 10:11:12\r\n",
        "BU-|Sequence",
        "BU-|",
        "---|Filename      : test.fasta",
        "---|Length        : 30 bp",
        "---|",
        "BU-|",
        "BU-|Upper primer search:",
        "---|",
    };
    expected.insert(expected.end(), primerStats.begin(), primerStats.end());
    // The lower stage opens with the same three lines as the upper stage, then repeats the shared
    // statistics.
    expected.insert(expected.end(), {"BU-|", "BU-|Lower primer search:", "---|"});
    expected.insert(expected.end(), primerStats.begin(), primerStats.end());
    // After the probe and pair stages, the parameter section echoes the snapshot. This includes
    // values PolyASearch never sets, such as the Tm range 50 - 65 ºC and the 1000 bp maximum
    // product.
    const std::vector<std::string> rest = {
        "BU-|",
        "BU-|TaqMan probe search:",
        "---|",
        "B--|Total  (theoretical)                        140\r\nTotal  (actual)                             0\r\n",
        "BU-|Discarded probes                                      ",
        "---|  Too long mononucleotide repeats          -0",
        "---|  5'-base is G                             -0",
        "---|  Tm not in range                          -0",
        "---|  GC% not in range                         -0",
        "---|  Probe annealing below limit              -0",
        "BU-|" + bar,
        "B--|Accepted TaqMan probes                      0",
        "B--|",
        "BU-|",
        "BU-|Primer pair search:",
        "---|",
        "B--|Total                                       0\r\n",
        "BU-|Discarded primer pairs                                 ",
        "---|  Product shorter than limit               -0",
        "---|  Product longer than limit                -0",
        "---|  Primer pair Tm difference above limit    -0",
        "---|  Primer pair GC% difference above limit   -0",
        "---|  Primer pair length difference above limit  -0",
        "---|  Primer pair 3'-tail annealing below limit-0",
        "---|  Primer pair annealing below limit        -0",
        "BU-|" + bar,
        "B--|Accepted primer pairs                       0",
        "B--|",
        "B--|",
        "BU-|Parameters",
        "BU-|",
        "B--|Individual primer options",
        "B--|",
        "---|  Primer length                             10 - 10 nt",
        "---|  Melting temperature                       50 - 65 ºC",
        "---|  GC%                                       40 - 70 %",
        "---|  3'-tail GC%                               55 - 75 %",
        "---|          - 3'-tail length                  7",
        "---|",
        "---|  The last base in the 3'-end should be G or C",
        "---|",
        "B--|Primer dimer options",
        "B--|",
        "---|  Lowest accepted dG for primer             -4.5 kcal/mol",
        "---|  Lowest accepted dG for 3'-tail            -1.5 kcal/mol",
        "---|          - 3'-tail length                  7",
        "---|",
        "B--|Primer pair options",
        "B--|",
        "---|  Allowed melting temperature difference    4 ºC",
        "---|  Allowed primer length difference          3",
        "---|  Allowed primer GC% difference             10",
        "---|",
        "B--|Primer search range",
        "B--|",
        "---|  Minimum PCR product length                5 bp",
        "---|  Maximum PCR product length                1000 bp",
        "---|  Search primers within the same ragion     1 - 30",
        "---|",
        "B--|Advanced options",
        "B--|",
        "---|  Check primer 3'-tail uniqueness",
        "---|          - 3'-tail length                  10",
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    // The sizes are asserted first so the loop below never indexes past either vector.
    ASSERT_EQ(sink.logLines.size(), expected.size());
    // Each line is compared separately, with its index in the message, so the first differing line
    // is reported.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(sink.logLines[i], expected[i]) << "log line " << i;

    // Upper window 1 .. 15 (30 - 5 - 10), lower 6 .. 20, probe bar 14.
    const std::vector<std::string> progress = {
        "add|0|2|1|0|\r\nProcessing sequence:  test.fasta\r\n",
        "add|1|15|1|0|=> Searching for Upper primers...\r\n",
        "show|1|15|11|0|     0 found!",
        "final|1|15|11|0|     0 found!\r\n",
        "add|2|15|1|0|=> Searching for Lower primers...\r\n",
        "show|2|15|11|0|     0 found!",
        "show|2|15|15|0|     0 found!",
        "final|2|15|15|0|     0 found!\r\n",
        "add|3|14|1|0|=> Searching for TaqMan probes...\r\n",
        "final|3|14|1|0|     0 found!\r\n",
        "add|5|0|0|0|=> Searching for primer pairs...\r\n",
        "final|5|0|0|0|     0 found!\r\n",
    };
    // The recorded progress calls must match exactly. The third field of each call is 15 for both
    // primer stages, 14 for probes and 0 for pairs, in line with the windows given in the comment
    // above.
    EXPECT_EQ(sink.calls, progress);
}

// Only the presence or absence of selected lines is checked here, so line order and the rest of
// the log are not tested.
TEST(SearchLog, OptionalLinesFollowTheSnapshotAsTheSearchRanIt)
{
    // The ',' separator changes every decimal in the log, so -1.25 is written "-1,25".
    zv::SetDecimalSeparator(',');
    TSearchParams p = PolyASearch();
    // Kind 1 fixes the upper primer, and the log marks the upper search FIXED. Position -1 places
    // it off the sequence: the minimum-product line and the "Product shorter" discard line drop
    // out, and one region 1 - 30 is printed.
    p.Fixed = TFixedPrimerRecord{true, "ACGTACGTGGCCAATTGGCA", "ACGGTTAACCGGTGCATGCA", -1, 20, 1};
    p.RBBothPrimersChecked = false;  // forced back on by the fixed primer off the sequence
    p.CBSearchTaqMans = true;
    p.CBSearchBeacons = true;         // taken as off next to TaqMan
    // Probe Tm bounds act as offsets on the primer Tm range 50 - 65. The log shows 55 - 75 ºC,
    // that is 50 + 5 and 65 + 10.
    p.TProbeLowestTm = 5;
    p.TProbeHighestTm = 10;
    p.PrimerLowestAnnealingTaildG = -1.25f;
    // The float 0.1f is printed as "0,100000001490116", its widened value, not the decimal that
    // was entered.
    p.PCRPrimersTmDifference = 0.1f;
    // With the 3'-tail uniqueness check off, the whole "Advanced options" section is left out.
    p.CBUniqTail = false;
    p.CBLowestAccepteddGChecked = false;
    // A limit of one primer produces the "Maximum primer count exceeded!  1" line.
    p.PrimerCountLimit = 1;
    RecordingSink sink;
    TPrimerPairList pairs;
    std::atomic<bool> term{false};
    RunPrimerWizard(p, term, sink, pairs);
    // Restores '.' so runs after this one format decimals as the first test expects.
    zv::SetDecimalSeparator('.');

    // A linear search; it only tells whether the line occurs anywhere in the log.
    auto has = [&](const std::string& line) {
        return std::find(sink.logLines.begin(), sink.logLines.end(), line) != sink.logLines.end();
    };
    EXPECT_TRUE(has("BU-|Upper primer search:    -     FIXED"));
    EXPECT_TRUE(has("B--|Maximum primer count exceeded!  1"));
    EXPECT_TRUE(has("---|  Search primers within the same ragion     1 - 30"));
    EXPECT_FALSE(has("---|  Minimum PCR product length                5 bp"));
    EXPECT_FALSE(has("---|  Product shorter than limit               -0"));
    EXPECT_TRUE(has("---|  Lowest accepted dG for 3'-tail            -1,25 kcal/mol"));
    EXPECT_TRUE(has("---|  Allowed melting temperature difference    0,100000001490116 ºC"));
    EXPECT_TRUE(has("B--|TaqMan probe options"));
    EXPECT_TRUE(has("---|  Melting temperature                       55 - 75 ºC"));
    EXPECT_TRUE(has("---|  Max primer-probe gap length               100 nt"));
    EXPECT_TRUE(has("---|  The first base in the 5' -end should not be G"));
    EXPECT_FALSE(has("B--|Beacon probe options"));
    EXPECT_FALSE(has("B--|Advanced options"));
    EXPECT_TRUE(has("---|  Primer-Probe gap not in range            -0"));
}

// Separate regions print the windows with the longest primer added to the
// last start; a fixed stage prints its window 1 .. 1. Beacons alone print
// their own section, with their Tm bounds added to the primer Tm bounds.
TEST(SearchLog, RegionAndBeaconLines)
{
    zv::SetDecimalSeparator('.');
    // Each call runs a fresh search with its own sink, so the second run's log does not pile onto
    // the first.
    auto logOf = [](const TSearchParams& p) {
        RecordingSink sink;
        TPrimerPairList pairs;
        std::atomic<bool> term{false};
        RunPrimerWizard(p, term, sink, pairs);
        return sink.logLines;
    };
    auto has = [](const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };

    TSearchParams p = PolyASearch();  // 30 bases, primers of 10
    // With this off, the upper and lower regions are separate, and the range section prints both
    // instead of the same-region line.
    p.RBBothPrimersChecked = false;
    p.PCRUpperStart = 3;
    // The printed stop is the last start plus the longest primer: 5 + 10 = 15.
    p.PCRUpperStop = 15;  // starts 3 .. 5
    p.PCRLowerStart = 16;
    // The same rule applies here: the last start 19 plus 10 gives 29.
    p.PCRLowerStop = 29;  // starts 16 .. 19
    p.PrimerShouldEndGC = false;
    // Switching the end rule switches both the discard line and the option line to A or T, as
    // checked below.
    p.PrimerShouldEndAT = true;
    p.CBSearchBeacons = true;
    p.BProbeLowestLength = 25;
    p.BProbeHighestLength = 30;
    // The log prints this as 53 - 72 ºC: 50 + 3 and 65 + 7, offsets on the primer Tm range.
    p.BProbeLowestTm = 3;
    p.BProbeHighestTm = 7;
    p.BProbeLowestGC = 20;
    p.BProbeHighestGC = 80;
    p.BProbeMaxPrimerProbeGap = 12;
    p.BProbeHighestRepeat = 6;
    p.BStemShouldNotBeginG = false;
    std::vector<std::string> log = logOf(p);
    const std::vector<std::string> expected = {
        "B--|Primer search range",
        "B--|",
        "---|  Minimum PCR product length                5 bp",
        "---|  Maximum PCR product length                1000 bp",
        "---|  Search primers within different regions",
        "---|         Upper primer region                3 - 15",
        "---|         Lower primer region                16 - 29",
        "---|",
        "B--|Advanced options",
    };
    // Finds the range block by its heading, then compares the lines that follow as one slice.
    auto at = std::find(log.begin(), log.end(), expected[0]);
    ASSERT_NE(at, log.end());
    // Guards the slice so that at + size stays within the log.
    ASSERT_GE(log.end() - at, static_cast<std::ptrdiff_t>(expected.size()));
    EXPECT_EQ(std::vector<std::string>(at, at + static_cast<std::ptrdiff_t>(expected.size())), expected);
    EXPECT_TRUE(has(log, "---|  Last base not A or T                     -0"));
    EXPECT_FALSE(has(log, "---|  Last base not G or C                     -0"));
    EXPECT_TRUE(has(log, "---|  The last base in the 3'-end should be A or T"));
    const std::vector<std::string> beacon = {
        "---|",
        "B--|Beacon probe options",
        "B--|",
        "---|  Probe length                              25 - 30 nt",
        "---|  Melting temperature                       53 - 72 ºC",
        "---|  GC%                                       20 - 80 %",
        "---|  Max primer-probe gap length               12 nt",
        "---|  Avoid repeats longer than                 6 nt",
    };
    ASSERT_GE(log.size(), beacon.size());
    // The beacon section ends the log, so it is compared against the last lines.
    EXPECT_EQ(std::vector<std::string>(log.end() - static_cast<std::ptrdiff_t>(beacon.size()), log.end()), beacon);
    EXPECT_FALSE(has(log, "B--|TaqMan probe options"));

    // A fixed lower primer on the sequence leaves the lower window at 1 .. 1.
    p.Fixed = TFixedPrimerRecord{true, "TTTTTTTTTT", "TTTTTTTTTT", 20, 10, 2};
    log = logOf(p);
    EXPECT_TRUE(has(log, "BU-|Lower primer search:    -     FIXED"));
    EXPECT_TRUE(has(log, "---|         Lower primer region                1 - 11"));
    EXPECT_TRUE(has(log, "---|         Upper primer region                3 - 15"));
}

} // namespace

namespace {

// Instead of recording strings, this sink renders each log line into a StyledText through
// AppendLogLine, so the styling and paragraph splitting can be checked.
struct StyledSink : TSearchSink {
    zv::StyledText text;
    void LogLine(const TLogStyle& style, std::string_view line) override { AppendLogLine(text, style, line); }
};

TEST(SearchLog, StyledTextKeepsEmbeddedLineBreaksAsEmptyLines)
{
    StyledSink sink;
    TPrimerPairList pairs;
    std::atomic<bool> term{false};
    RunPrimerWizard(PolyASearch(), term, sink, pairs);
    const auto& paras = sink.text.paragraphs();
    // Requires more than ten paragraphs before indexing the first four.
    ASSERT_GT(paras.size(), 10u);
    // "\r\n" + header + "\r\n", then the line break: empty, header, empty.
    EXPECT_TRUE(paras[0].runs.empty() || paras[0].text().empty());
    EXPECT_EQ(paras[1].text(), "Zentrovia - 1.0         01.02.2024 - 10:11:12");
    ASSERT_FALSE(paras[1].runs.empty());
    // The B-G header line comes out bold and gray.
    EXPECT_TRUE(paras[1].runs[0].style.bold);
    EXPECT_EQ(paras[1].runs[0].style.color, 0x808080u);
    EXPECT_EQ(paras[2].text(), "");
    EXPECT_EQ(paras[3].text(), "Sequence");
    // A BU- line comes out underlined and black.
    EXPECT_TRUE(paras[3].runs[0].style.underline);
    EXPECT_EQ(paras[3].runs[0].style.color, 0x000000u);
    // Joined with "\n", the "\r\n" embedded in the Total line becomes a break. That break and the
    // paragraph join together leave the empty line before "Discarded primers".
    const std::string plain = sink.text.plainText("\n");
    EXPECT_NE(plain.find("Total  (theoretical)                        15\nTotal  (actual)                             15\n\nDiscarded primers"),
              std::string::npos);
}

} // namespace
