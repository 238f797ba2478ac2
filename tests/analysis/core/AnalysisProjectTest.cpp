// The project file form and the panel-list rules, without a window.
#include "analysis/core/AnalysisProject.h"

#include <gtest/gtest.h>

namespace zv::analysis {
namespace {

TProjectReadResult Read(std::string_view text)
{
    IniFile ini("unused.qrw");
    ini.LoadFromText(text);
    return ReadAnalysisProject(ini);
}

TEST(AnalysisProject, OnlyAFileWithAProjectSectionIsAProject)
{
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
    p.Primers = {{"ACGTACGTAC", " Fwd "}, {"", "empty"}, {"GGGCCC", "Rev"}};
    p.Beacons = {{"", "Beacon 1"}};
    p.Notes = {"first", "", "a=b"};
    IniFile ini("unused.qrw");
    ini.LoadFromText("[Other]\nkeep=1\n");
    WriteAnalysisProject(ini, p);
    const std::string text = ini.Text();
    EXPECT_NE(text.find("[Other]\nkeep=1\n"), std::string::npos);
    EXPECT_NE(text.find("Primer0=ACGTACGTAC\nPrimerName0=Fwd\nPrimer2=GGGCCC\nPrimerName2=Rev\n"), std::string::npos);
    EXPECT_EQ(text.find("Beacon0"), std::string::npos);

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

    const TProjectReadResult bad = Read("[Multiplex]\nPrimer0=AC\nName0=x\nno value here\nPrimer1=GG\n[Notes]\nloose\n");
    ASSERT_TRUE(bad.Valid);
    ASSERT_EQ(bad.Project.Primers.size(), 1u);
    ASSERT_EQ(bad.Problems.size(), 3u);
    EXPECT_NE(bad.Problems[0].find("Primer1=GG"), std::string::npos);
    EXPECT_NE(bad.Problems[1].find("no value here"), std::string::npos);
    EXPECT_NE(bad.Problems[2].find("loose"), std::string::npos);
    EXPECT_EQ(Read("[Params]\n").Project.DNAConc, 200);
}

TEST(AnalysisProject, AutomaticNamesAndPartnersAcrossARemoval)
{
    int counter = 0;
    const auto taken = [](const std::string& n) { return n == "Primer 1" || n == "Primer 2"; };
    EXPECT_EQ(NextAutomaticName("Primer ", counter, taken), "Primer 3");
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(NextAutomaticName("Primer ", counter, taken), "Primer 4");
    const int cases[][3] = {{-1, 2, -1}, {0, 2, 0}, {2, 2, -1}, {3, 2, 2}, {5, 0, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(PartnerAfterRemoval(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

} // namespace
} // namespace zv::analysis
