// The project file form and the panel-list rules, without a window.
#include "analysis/core/AnalysisProject.h"

#include <gtest/gtest.h>

namespace zv::analysis {
namespace {

// Parses the text in memory with LoadFromText, so the file name given to IniFile is never opened
// here.
TProjectReadResult Read(std::string_view text)
{
    IniFile ini("unused.qrw");
    ini.LoadFromText(text);
    return ReadAnalysisProject(ini);
}

TEST(AnalysisProject, OnlyAFileWithAProjectSectionIsAProject)
{
    // A file counts as a project only if it has at least one of the sections Params, Multiplex,
    // Beacons or Notes, with or without rows. Empty text, loose words, binary bytes and a
    // PrimerPair section on its own are all rejected. The binary case passes its length of 8
    // explicitly because its zero bytes would otherwise end the string_view early.
    const std::pair<std::string_view, bool> cases[] = {
        {"", false},
        {"just some words\nand more\n", false},
        {std::string_view("\x7f" "ELF\x02\x01\x00\x00", 8), false},
        {"[PrimerPair]\nUpper=ACGT\n", false},
        {"[Params]\n", true},
        {"[multiplex]\nPrimer0=ACGT\nPrimerName0=A\n", true},
        {"[Beacons]\n", true},
        {"[Notes]\nLine0=x\n", true},
    };
    for (const auto& [text, valid] : cases) {
        // Names the failing input in the test output, since the loop shares one EXPECT.
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(Read(text).Valid, valid);
    }
}

TEST(AnalysisProject, RoundTripKeepsSlotsAndReportsRowsItCannotRead)
{
    TAnalysisProject p;
    p.TailLength = 5;
    p.SaltConc = 60;
    p.DNAConc = 300;
    // The name " Fwd " is written trimmed as "Fwd". The middle primer has an empty sequence, so it
    // is dropped, but the slots keep their indices: Primer0 and Primer2 are written and there is
    // no Primer1. The beacon has an empty sequence too, so no Beacon row is written at all.
    p.Primers = {{"ACGTACGTAC", " Fwd "}, {"", "empty"}, {"GGGCCC", "Rev"}};
    p.Beacons = {{"", "Beacon 1"}};
    p.Notes = {"first", "", "a=b"};
    IniFile ini("unused.qrw");
    // The existing [Other] section must survive the write unchanged.
    ini.LoadFromText("[Other]\nkeep=1\n");
    WriteAnalysisProject(ini, p);
    const std::string text = ini.Text();
    EXPECT_NE(text.find("[Other]\nkeep=1\n"), std::string::npos);
    EXPECT_NE(text.find("Primer0=ACGTACGTAC\nPrimerName0=Fwd\nPrimer2=GGGCCC\nPrimerName2=Rev\n"), std::string::npos);
    EXPECT_EQ(text.find("Beacon0"), std::string::npos);

    // Reading the written text back gives two primers, no beacons, the same notes and no problems.
    const TProjectReadResult r = Read(text);
    ASSERT_TRUE(r.Valid);
    EXPECT_TRUE(r.Problems.empty());
    EXPECT_TRUE(r.Project.HasParams);
    EXPECT_EQ(r.Project.TailLength, 5);
    EXPECT_EQ(r.Project.SaltConc, 60);
    EXPECT_EQ(r.Project.DNAConc, 300);
    ASSERT_EQ(r.Project.Primers.size(), 2u);
    EXPECT_EQ(r.Project.Primers[0].Name, "Fwd");
    EXPECT_EQ(r.Project.Primers[1].Sequence, "GGGCCC");
    EXPECT_TRUE(r.Project.Beacons.empty());
    EXPECT_EQ(r.Project.Notes, p.Notes);

    // Rows pair by order rather than by key, so Primer0=AC takes Name0=x as its name. Primer1=GG
    // has no name row after it, the row without "=" cannot be read, and a Notes row must have a
    // key. That gives three problems, in the order asserted below, and one primer.
    const TProjectReadResult bad = Read("[Multiplex]\nPrimer0=AC\nName0=x\nno value here\nPrimer1=GG\n[Notes]\nloose\n");
    ASSERT_TRUE(bad.Valid);
    ASSERT_EQ(bad.Project.Primers.size(), 1u);
    ASSERT_EQ(bad.Problems.size(), 3u);
    EXPECT_NE(bad.Problems[0].find("Primer1=GG"), std::string::npos);
    EXPECT_NE(bad.Problems[1].find("no value here"), std::string::npos);
    EXPECT_NE(bad.Problems[2].find("loose"), std::string::npos);
    // A Params section without a DNAConc row reads as 200.
    EXPECT_EQ(Read("[Params]\n").Project.DNAConc, 200);
}

// Flattens each oligo to "sequence/name" so that one vector comparison checks both fields and
// order.
std::vector<std::string> Listed(const std::vector<TProjectOligo>& oligos)
{
    std::vector<std::string> out;
    for (const TProjectOligo& o : oligos)
        out.push_back(o.Sequence + "/" + o.Name);
    return out;
}

// Two projects joined into one file: every row of both comes back in file
// order, and a save holds each section once with all of them.
TEST(AnalysisProject, JoinedProjectIsReadWholeAndSavedOnce)
{
    // Loads the joined fixture from the test data directory; the load must succeed before anything
    // is read.
    IniFile ini(std::string(ZV_TEST_DATA_DIR) + "/analysis/joined.qrw");
    ASSERT_TRUE(ini.Load());
    const TProjectReadResult r = ReadAnalysisProject(ini);
    ASSERT_TRUE(r.Valid);
    const std::vector<std::string> primers = {"ACGTACGTAC/Fwd A", "GGGCCCAAAT/Rev A", "TTTTGGGGCC/Fwd B"};
    const std::vector<std::string> beacons = {"CGCGATACGTACGTACGTACGTATCGCG/Beacon A",
                                              "GCGAGCAAAAAAAAAAAAAAAAAAGCTCGC/Beacon B"};
    const std::vector<std::string> notes = {"from project A", "from project B", "second line of B"};
    EXPECT_EQ(Listed(r.Project.Primers), primers);
    EXPECT_EQ(Listed(r.Project.Beacons), beacons);
    EXPECT_EQ(r.Project.Notes, notes);
    // The second project's salt differs; the first value counts and the
    // other is named.
    EXPECT_EQ(r.Project.SaltConc, 50);
    ASSERT_EQ(r.Problems.size(), 1u);
    EXPECT_NE(r.Problems[0].find("[Params] SaltConc=60"), std::string::npos) << r.Problems[0];

    // The save collapses the repeated sections into one copy each. [Other] comes first with its
    // key spelling kept, followed by Params, Multiplex, Beacons and Notes, with rows renumbered
    // from 0.
    WriteAnalysisProject(ini, r.Project);
    const std::string text = ini.Text();
    EXPECT_EQ(text,
              "[Other]\nKeep=1\n"
              "[Params]\nTailLength=7\nSaltConc=50\nDNAConc=200\n"
              "[Multiplex]\nPrimer0=ACGTACGTAC\nPrimerName0=Fwd A\nPrimer1=GGGCCCAAAT\nPrimerName1=Rev A\n"
              "Primer2=TTTTGGGGCC\nPrimerName2=Fwd B\n"
              "[Beacons]\nBeacon0=CGCGATACGTACGTACGTACGTATCGCG\nBeaconName0=Beacon A\n"
              "Beacon1=GCGAGCAAAAAAAAAAAAAAAAAAGCTCGC\nBeaconName1=Beacon B\n"
              "[Notes]\nLine0=from project A\nLine1=from project B\nLine2=second line of B\n");
    // The saved file holds one SaltConc, so reading it again reports nothing.
    const TProjectReadResult again = Read(text);
    EXPECT_TRUE(again.Problems.empty());
    EXPECT_EQ(Listed(again.Project.Primers), primers);
    EXPECT_EQ(Listed(again.Project.Beacons), beacons);
    EXPECT_EQ(again.Project.Notes, notes);
}

// Rows pair up within each copy of a section; a parameter takes its first
// row in file order, and only a later row that says otherwise is reported.
TEST(AnalysisProject, RepeatedSectionsRowByRow)
{
    // Within one copy of a section, a sequence row with no name row after it is reported and never
    // paired with a row in the next copy. An empty copy changes nothing. Section and key names
    // match regardless of case, and values are trimmed, so " 60 " repeats 60 without a report.
    // Different keys in two copies of Params merge, and a second value in the same copy is
    // reported just like one in another copy. Salt is 50 where no row sets it.
    const struct {
        const char* text;
        std::vector<std::string> primers;
        int salt;
        std::vector<std::string> problems;
    } cases[] = {
        {"[Multiplex]\nP=AAAA\nN=a\nP=CCCC\n[Multiplex]\nP=GGGG\nN=g\n", {"AAAA/a", "GGGG/g"}, 50,
         {"[Multiplex] P=CCCC: a sequence without its name row"}},
        {"[Multiplex]\n[Multiplex]\nPrimer0=GGGG\nPrimerName0=g\n", {"GGGG/g"}, 50, {}},
        {"[Params]\nSaltConc=60\n[Params]\nSaltConc=70\n", {}, 60,
         {"[Params] SaltConc=70: a second value of the key, the first one is used"}},
        {"[Params]\nSaltConc=60\n[params]\nsaltconc= 60 \n", {}, 60, {}},
        {"[Params]\nTailLength=5\n[Params]\nSaltConc=70\n", {}, 70, {}},
        {"[Params]\nSaltConc=60\nSaltConc=65\n", {}, 60,
         {"[Params] SaltConc=65: a second value of the key, the first one is used"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TProjectReadResult r = Read(c.text);
        EXPECT_EQ(Listed(r.Project.Primers), c.primers);
        EXPECT_EQ(r.Project.SaltConc, c.salt);
        EXPECT_EQ(r.Problems, c.problems);
    }
}

TEST(AnalysisProject, AutomaticNamesAndPartnersAcrossARemoval)
{
    // counter starts at 0. Names "Primer 1" and "Primer 2" are taken, so the first call returns
    // "Primer 3" and leaves counter at 3. The next call goes on from there to "Primer 4".
    int counter = 0;
    const auto taken = [](const std::string& n) { return n == "Primer 1" || n == "Primer 2"; };
    EXPECT_EQ(NextAutomaticName("Primer ", counter, taken), "Primer 3");
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(NextAutomaticName("Primer ", counter, taken), "Primer 4");
    // Each row reads partner, removed index, expected result. -1 stays -1. A partner below the
    // removed index keeps its index. The removed panel itself gives -1. A partner above it drops
    // by one, so 3 becomes 2 after removing 2, and 5 becomes 4 after removing 0.
    const int cases[][3] = {{-1, 2, -1}, {0, 2, 0}, {2, 2, -1}, {3, 2, 2}, {5, 0, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(PartnerAfterRemoval(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

} // namespace
} // namespace zv::analysis
