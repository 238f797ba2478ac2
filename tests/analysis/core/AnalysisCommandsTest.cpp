// The checks of the analysis commands, their messages and questions, and
// which blocks each command writes.
#include "AnalysisTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace zv::analysis::test {
namespace {

using Entry = RecordingAnalysisPrompter::Entry;

// The flag is what tells a question (true) from a plain message (false), so a log compares both
// the texts and which kind of prompt each one was.
Entry Question(const std::string& text) { return {true, text}; }
Entry Message(const std::string& text) { return {false, text}; }

// The limit is part of the text: with MaxPrimerLength set to 10 and the primer named P, the
// question reads exactly this.
const std::string LongQ10 =
    "Primer 'P' is longer than 10bp! Very long primer causes long computation time. Do you want to continue?";

// The wording is pinned character for character, including the \r\n that splits the count from the
// advice; names go in between single quotes as given.
TEST(AnalysisMessages, ExactTexts)
{
    EXPECT_EQ(TAnalysisCommands::LongPrimerQuestion("P", 10), LongQ10);
    EXPECT_EQ(TAnalysisCommands::PrimerCharactersMessage("P", 2),
              "Primer 'P' contains 2 unacceptable characters\r\nCheck your Primers!");
    EXPECT_EQ(TAnalysisCommands::ShortBeaconMessage("B"), "Beacon 'B' is shorter than 20 bp!");
    EXPECT_EQ(TAnalysisCommands::BeaconCharactersMessage("B", 1),
              "Beacon 'B' contains 1 unacceptable characters\r\nCheck your Beacon!");
}

// Answers are handed to the prompter in order, one per question; the log lists every prompt the
// check raised, in the order raised.
struct PrimerCheckCase {
    const char* what;
    std::string seq;
    std::deque<bool> answers;
    bool expected;
    std::vector<Entry> log;
};

// The cases trace the order of the checks: length first, then characters. "ACGTNNNNACGT" is 12
// bases against a limit of 10, so it is asked about; No ends the check there, and only OK reaches
// the count of its four N's. Exactly 10 bases asks nothing, and an empty sequence passes silently.
TEST(AnalysisChecks, PrimerCheckTable)
{
    const std::vector<PrimerCheckCase> cases = {
        {"exactly the maximum asks nothing", "ACGTACGTAC", {}, true, {}},
        {"one base more asks, OK goes on", "ACGTACGTACG", {true}, true, {Question(LongQ10)}},
        {"one base more asks, No stops", "ACGTACGTACG", {false}, false, {Question(LongQ10)}},
        {"No stops before the character check", "ACGTNNNNACGT", {false}, false, {Question(LongQ10)}},
        {"OK, then unacceptable characters",
         "ACGTNNNNACGT",
         {true},
         false,
         {Question(LongQ10), Message("Primer 'P' contains 4 unacceptable characters\r\nCheck your Primers!")}},
        {"ambiguity letter", "ACGTM", {}, false,
         {Message("Primer 'P' contains 1 unacceptable characters\r\nCheck your Primers!")}},
        {"inner blank", "AC GT", {}, false,
         {Message("Primer 'P' contains 1 unacceptable characters\r\nCheck your Primers!")}},
        {"empty sequence passes", "", {}, true, {}},
    };
    // A fresh rig for each case keeps the answers, log and settings of one case out of the next.
    for (const auto& c : cases) {
        AnalysisRig rig;
        rig.writer.Settings.MaxPrimerLength = 10;
        rig.prompter.answers = c.answers;
        EXPECT_EQ(rig.commands.CheckPrimer(c.seq, "P"), c.expected) << c.what;
        EXPECT_EQ(rig.prompter.log, c.log) << c.what;
    }
}

// Sequences are UTF-8: a character typed outside ASCII counts once, in the
// length as in the unacceptable characters.
TEST(AnalysisChecks, CountsCharactersNotBytes)
{
    // With the limit at 10, the nine letters plus one three-byte character would be 12 bytes and
    // draw the length question if bytes were counted; only the character message appears.
    AnalysisRig rig;
    rig.writer.Settings.MaxPrimerLength = 10;
    // Ten characters, twelve bytes: no length question, one bad character.
    EXPECT_FALSE(rig.commands.CheckPrimer("ACGTACGTA\u20AC", "P"));
    EXPECT_EQ(rig.prompter.log,
              std::vector<Entry>{Message("Primer 'P' contains 1 unacceptable characters\r\nCheck your Primers!")});

    rig.prompter.log.clear();
    // The limit is raised to 20 so that the twenty-character beacon (21 bytes) draws no length
    // question; only its one non-ASCII character is reported.
    rig.writer.Settings.MaxPrimerLength = 20;
    // Twenty characters (one of them two bytes) pass the minimum length.
    EXPECT_FALSE(rig.commands.CheckBeacon("CGCGATTTTT\u00E9CTTTTATCG", "B"));
    EXPECT_EQ(rig.prompter.log,
              std::vector<Entry>{Message("Beacon 'B' contains 1 unacceptable characters\r\nCheck your Beacon!")});
}

// Beacons take the primer's length question word for word, "Primer 'B'" included. A 19-base beacon
// is refused whatever the answer, yet the check goes on: the short message comes first and the
// length question still follows when the limit is below 19. "XU" counts as two unacceptable
// characters.
TEST(AnalysisChecks, BeaconCheckTable)
{
    const std::string b19(19, 'A');
    const std::string b20(20, 'A');
    const std::string shortMsg = "Beacon 'B' is shorter than 20 bp!";
    const std::string longQ =
        "Primer 'B' is longer than 10bp! Very long primer causes long computation time. Do you want to continue?";
    const std::string longQ100 =
        "Primer 'B' is longer than 100bp! Very long primer causes long computation time. Do you want to continue?";
    struct Case {
        const char* what;
        std::string seq;
        int maxLength;
        std::deque<bool> answers;
        bool expected;
        std::vector<Entry> log;
    };
    const std::vector<Case> cases = {
        {"19 bases refused", b19, 100, {}, false, {Message(shortMsg)}},
        {"19 bases refused whatever the answer", b19, 10, {true}, false, {Message(shortMsg), Question(longQ)}},
        {"19 bases, No", b19, 10, {false}, false, {Message(shortMsg), Question(longQ)}},
        {"20 bases pass", b20, 100, {}, true, {}},
        {"long beacon, OK", std::string(101, 'C'), 100, {true}, true, {Question(longQ100)}},
        {"long beacon, No", std::string(101, 'C'), 100, {false}, false, {Question(longQ100)}},
        {"unacceptable characters", b20 + "XU", 100, {}, false,
         {Message("Beacon 'B' contains 2 unacceptable characters\r\nCheck your Beacon!")}},
    };
    for (const auto& c : cases) {
        AnalysisRig rig;
        // The limit decides both whether the length question comes and the number written in it,
        // 10bp or 100bp.
        rig.writer.Settings.MaxPrimerLength = c.maxLength;
        rig.prompter.answers = c.answers;
        EXPECT_EQ(rig.commands.CheckBeacon(c.seq, "B"), c.expected) << c.what;
        EXPECT_EQ(rig.prompter.log, c.log) << c.what;
    }
}

// The headings of a report in order: which blocks were written.
std::vector<std::string> Headings(const StyledText& pane)
{
    // A paragraph counts as a heading only when it is a single underlined run, so a line mixing
    // styles never shows up here.
    std::vector<std::string> out;
    for (const auto& p : pane.paragraphs())
        if (p.runs.size() == 1 && p.runs[0].style.underline)
            out.push_back(p.text());
    return out;
}

// A command that writes only its header leaves these three lines: a blank, the header, a blank.
const std::string Header = "Brellicor - 2.1        24.05.2024";
const std::vector<std::string> HeaderOnly = {"", Header, ""};

// The last AddPrimer argument is the partner chosen for that slot: 1 pairs P1 with P2, 0 pairs P1
// with itself, -1 chooses none, as the cases below show.
TEST(AnalysisCommands, PairReportVariants)
{
    using V = std::vector<std::string>;
    {   // a real pair
        AnalysisRig rig;
        rig.AddPrimer("ACGTACGTAC", "P1", true, 1);
        rig.AddPrimer("AGCTTGCATG", "P2", true, 0);
        rig.commands.AnalyzePrimerPairExecute(0);
        // A full pair report: each primer's own block, the pair properties, self annealing and
        // loops of each, then the dimer of the two.
        EXPECT_EQ(Headings(rig.pane), (V{"P1", "P2", "Primer pair properties", "P1 self annealing:", "P1 loops:",
                                         "P2 self annealing:", "P2 loops:", "P1 - P2 annealing:"}));
    }
    {   // paired with itself: the one-primer report
        AnalysisRig rig;
        rig.AddPrimer("ACGTACGTAC", "P1", true, 0);
        rig.AddPrimer("AGCTTGCATG", "P2", true, 0);
        rig.commands.AnalyzePrimerPairExecute(0);
        EXPECT_EQ(Headings(rig.pane), (V{"P1", "P1 self annealing:", "P1 loops:"}));
        // A completed report leaves the caret at the start of the pane.
        EXPECT_TRUE(rig.writer.CaretAtStart);
    }
    {   // partner without a sequence
        AnalysisRig rig;
        rig.AddPrimer("ACGTACGTAC", "P1", true, 1);
        // A sequence of blanks counts as no sequence, so the command falls back to the one-primer
        // report.
        rig.AddPrimer("   ", "P2", true, 0);
        rig.commands.AnalyzePrimerPairExecute(0);
        EXPECT_EQ(Headings(rig.pane), (V{"P1", "P1 self annealing:", "P1 loops:"}));
    }
    {   // second primer fails its check: only the header, caret not moved
        AnalysisRig rig;
        rig.AddPrimer("ACGTACGTAC", "P1", true, 1);
        rig.AddPrimer("ACGTXACG", "P2", true, 0);
        rig.commands.AnalyzePrimerPairExecute(0);
        // Unlike the properties command, the pair command writes its header before the second
        // primer's check fails, and then stops there.
        EXPECT_EQ(rig.Lines(), HeaderOnly);
        EXPECT_FALSE(rig.writer.CaretAtStart);
        EXPECT_EQ(rig.prompter.log,
                  (std::vector<Entry>{Message("Primer 'P2' contains 1 unacceptable characters\r\nCheck your Primers!")}));
    }
    {   // the pair report hands the names on as typed: the properties and
        // dimer headings trim them, the self-annealing and loops headings do not
        AnalysisRig rig;
        // The padded names show which headings trim: " P1 " gives "P1" in the properties and dimer
        // headings but " P1  self annealing:" with both blanks kept.
        rig.AddPrimer("ACGTACGTAC", " P1 ", true, 1);
        rig.AddPrimer("AGCTTGCATG", "P2  ", true, 0);
        rig.commands.AnalyzePrimerPairExecute(0);
        EXPECT_EQ(Headings(rig.pane), (V{"P1", "P2", "Primer pair properties", " P1  self annealing:", " P1  loops:",
                                         "P2   self annealing:", "P2   loops:", "P1 - P2 annealing:"}));
    }
    {   // no partner chosen: the header stays alone
        AnalysisRig rig;
        rig.AddPrimer("ACGTACGTAC", "P1", true, -1);
        rig.commands.AnalyzePrimerPairExecute(0);
        // No partner means no checks and no prompts, only the header.
        EXPECT_EQ(rig.Lines(), HeaderOnly);
        EXPECT_TRUE(rig.prompter.log.empty());
    }
}

TEST(AnalysisCommands, PropertiesCheckFailureLeavesThePaneUntouched)
{
    AnalysisRig rig;
    rig.writer.Settings.MaxPrimerLength = 10;
    rig.pane.appendLine("earlier report", ReportRegularStyle());
    // The primer is padded and lower case; trimmed it is 11 bases, one over the limit, so it is
    // asked about. The question names it 'P', trimmed.
    rig.AddPrimer(" acgtacgtacg ", " P ");
    rig.prompter.answers = {false};
    rig.commands.AnalyzeMPPrimerPropertiesExecute(0);
    // A No leaves the earlier report as the only line: here no header is written before the
    // checks.
    EXPECT_EQ(rig.Lines(), std::vector<std::string>{"earlier report"});
    EXPECT_EQ(rig.prompter.log, std::vector<Entry>{Question(LongQ10)});

    // Answered OK the report is written for the trimmed, upper-case primer.
    rig.prompter.answers = {true};
    rig.commands.AnalyzeMPPrimerPropertiesExecute(0);
    // Contains is used because the new report follows the earlier one; the primer line puts the
    // acute accent after 5 and 3.
    EXPECT_THAT(rig.Lines(), ::testing::Contains("Primer        : 5\u00B4-ACGTACGTACG-3\u00B4"));
    EXPECT_THAT(rig.Lines(), ::testing::Contains("Name          : P"));
}

TEST(AnalysisCommands, BlankSequencePassesAndWritesNoBlock)
{
    AnalysisRig rig;
    rig.AddPrimer("    ", "P");
    // A blank sequence passes its check with no prompt and adds no block: the pane gets the header
    // alone and the caret still goes to the start.
    rig.commands.AnalyzeMPPrimerPropertiesExecute(0);
    EXPECT_EQ(rig.Lines(), HeaderOnly);
    EXPECT_TRUE(rig.prompter.log.empty());
    EXPECT_TRUE(rig.writer.CaretAtStart);
}

TEST(AnalysisCommands, AllPairsAsksForEveryPairOfALongPrimer)
{
    using V = std::vector<std::string>;
    // P1 is 12 bases, over the limit of 10, and this question comes once for each pair P1 joins,
    // not once per command.
    const std::string q = "Primer 'P1' is longer than 10bp! Very long primer causes long computation time. "
                          "Do you want to continue?";
    auto rigWith = [](AnalysisRig& rig) {
        rig.writer.Settings.MaxPrimerLength = 10;
        rig.AddPrimer("ACGTACGTACGT", "P1");
        rig.AddPrimer("AGCTTGCATG", "P2");
        rig.AddPrimer("GGGGCCCCAA", "P3");
    };
    {
        AnalysisRig rig;
        rigWith(rig);
        rig.prompter.answers = {true, true};
        rig.commands.AnalyzeAllMultiplexPrimersExecute();
        EXPECT_EQ(rig.prompter.log, (std::vector<Entry>{Question(q), Question(q)}));
        EXPECT_EQ(Headings(rig.pane), (V{"P1 - P2 annealing:", "P1 - P3 annealing:", "P2 - P3 annealing:"}));
        EXPECT_TRUE(rig.writer.CaretAtStart);
    }
    {   // No at the second question keeps the first dimer and ends there
        AnalysisRig rig;
        rigWith(rig);
        // Answering No at the P1 - P3 question keeps the P1 - P2 dimer already written, skips P2 -
        // P3 as well, and leaves the caret where it was.
        rig.prompter.answers = {true, false};
        rig.commands.AnalyzeAllMultiplexPrimersExecute();
        EXPECT_EQ(rig.prompter.log.size(), 2u);
        EXPECT_EQ(Headings(rig.pane), (V{"P1 - P2 annealing:"}));
        EXPECT_FALSE(rig.writer.CaretAtStart);
    }
}

TEST(AnalysisCommands, ExcludedPrimersTakePartInNothing)
{
    using V = std::vector<std::string>;
    AnalysisRig rig;
    rig.AddPrimer("ACGTACGTAC", "P1");
    // An excluded primer is neither checked nor paired, so its N's raise no message.
    rig.AddPrimer("NNNN", "Out", false);  // would fail its check
    rig.AddPrimer("AGCTTGCATG", "P3");
    rig.commands.AnalyzeAllMultiplexPrimersExecute();
    EXPECT_TRUE(rig.prompter.log.empty());
    EXPECT_EQ(Headings(rig.pane), (V{"P1 - P3 annealing:"}));

    rig.commands.AnalyzeMultiplexExecute(2);
    EXPECT_TRUE(rig.prompter.log.empty());
    // The heading names the chosen primer first, so the same pair reads "P3 - P1" here.
    EXPECT_EQ(Headings(rig.pane), (V{"P3 - P1 annealing:"}));
}

TEST(AnalysisCommands, OneAgainstAll)
{
    using V = std::vector<std::string>;
    AnalysisRig rig;
    rig.AddPrimer("ACGTACGTAC", "P1");
    // The chosen primer is compared even when excluded; the empty slot is skipped without a check
    // or a heading.
    rig.AddPrimer("AGCTTGCATG", "P2", false);  // excluded itself: not checked, still compared
    rig.AddPrimer("GGGGCCCCAA", "P3");
    rig.AddPrimer("", "Empty");
    rig.commands.AnalyzeMultiplexExecute(1);
    EXPECT_EQ(Headings(rig.pane), (V{"P2 - P1 annealing:", "P2 - P3 annealing:"}));
    EXPECT_TRUE(rig.writer.CaretAtStart);

    // A failing check of any included primer leaves the pane untouched.
    rig.commands.PrimerPanels[2]->Sequence = "GGGGXCCCC";
    rig.commands.AnalyzeMultiplexExecute(0);
    EXPECT_EQ(Headings(rig.pane), (V{"P2 - P1 annealing:", "P2 - P3 annealing:"}));
    EXPECT_EQ(rig.prompter.log,
              (std::vector<Entry>{Message("Primer 'P3' contains 1 unacceptable characters\r\nCheck your Primers!")}));
}

TEST(AnalysisCommands, EmptySlotsBeep)
{
    AnalysisRig rig;
    // An empty slot and, in the last call, an index past the end of the beacon list each beep
    // once, five calls in all; none of them writes a header or marks results present.
    rig.commands.PrimerPanels.push_back(std::nullopt);
    rig.commands.BeaconPanels.push_back(std::nullopt);
    rig.commands.AnalyzePrimerPairExecute(0);
    rig.commands.AnalyzeMultiplexExecute(0);
    rig.commands.AnalyzeMPPrimerPropertiesExecute(0);
    rig.commands.AnalyzeBeaconPropertiesExecute(0);
    rig.commands.AnalyzeBeaconPropertiesExecute(5);
    EXPECT_EQ(rig.prompter.beeps, 5);
    EXPECT_TRUE(rig.pane.paragraphs().empty());
    EXPECT_FALSE(rig.writer.ResultsPresent);
}

TEST(AnalysisCommands, BeaconCommand)
{
    using V = std::vector<std::string>;
    {
        AnalysisRig rig;
        rig.pane.appendLine("earlier report", ReportRegularStyle());
        // A short beacon gets its message and leaves the earlier report as it was, with no header
        // added.
        rig.AddBeacon("CGCGATTTTTGCTTTTATC", "B");  // 19 bases
        rig.commands.AnalyzeBeaconPropertiesExecute(0);
        EXPECT_EQ(rig.prompter.log, std::vector<Entry>{Message("Beacon 'B' is shorter than 20 bp!")});
        EXPECT_EQ(rig.Lines(), std::vector<std::string>{"earlier report"});
    }
    {
        AnalysisRig rig;
        // The beacon is padded and lower case; its headings use the trimmed name "B".
        rig.AddBeacon(" cgcgattttttgcttttatcgcg ", " B ", 6);
        rig.commands.AnalyzeBeaconPropertiesExecute(0);
        EXPECT_TRUE(rig.prompter.log.empty());
        EXPECT_EQ(Headings(rig.pane), (V{"B", "Probe properties", "Stem properties", "B:", "B - All loops:"}));
        EXPECT_TRUE(rig.writer.CaretAtStart);
    }
}

TEST(AnalysisCommands, AllPairsReadsTheSpinsFirst)
{
    AnalysisRig rig;
    // The spin values are copied into the settings even when the command has nothing to compare:
    // with one primer there is no pair, and the pane gets only the header.
    rig.spins = TOptionSpins{5, 60, 300};
    rig.AddPrimer("ACGTACGTAC", "P1");
    rig.commands.AnalyzeAllMultiplexPrimersExecute();
    EXPECT_EQ(rig.writer.Settings.TailLength, 5);
    EXPECT_EQ(rig.writer.Settings.SaltConc, 60);
    EXPECT_EQ(rig.writer.Settings.DNAConc, 300);
    EXPECT_EQ(rig.Lines(), HeaderOnly);
}

} // namespace
} // namespace zv::analysis::test
