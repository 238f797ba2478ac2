#include "platform/IniFile.h"

#include "tests/platform/TempDir.h"
#include "tests/platform/WithoutPrivileges.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using zv::IniFile;

class IniFileTest : public ::testing::Test {
protected:
    void Put(const std::string& bytes) const { zvtest::WriteBytes(path_, bytes); }
    std::string Get() const { return zvtest::ReadBytes(path_); }
    zvtest::TempDir dir_;
    std::string path_ = dir_.File("Config.ini");
};

// The message of the error `write` throws, as type E; empty when it throws
// nothing.
template <typename E, typename Fn>
std::string ErrorText(Fn&& write)
{
    try {
        write();
    } catch (const E& e) {
        return e.what();
    }
    return {};
}

const char* const kSample =
    "; settings\r\n"
    "[Application]\r\n"
    "WorkingDir=/home/user/seq\r\n"
    "ShowSplashScreen=1\r\n"
    "Ratio = 0,75\r\n"
    "\r\n"
    "[MainForm]\r\n"
    "Left=10\r\n"
    "Caption=a=b=c\r\n"
    "Left=99\r\n"
    "not a key line\r\n"
    "\r\n"
    "[Paths]\r\n"
    "Blast=http://x/blast\r\n";

TEST_F(IniFileTest, MissingFileIsEmpty)
{
    IniFile ini(path_);
    EXPECT_FALSE(ini.Load());
    EXPECT_FALSE(ini.SectionExists("Application"));
    EXPECT_EQ(ini.ReadString("Application", "WorkingDir", "def"), "def");
    EXPECT_EQ(ini.ReadInteger("Application", "Left", -7), -7);
    EXPECT_TRUE(ini.ReadSection("Application").empty());
}

TEST_F(IniFileTest, ReadsWithoutRegardToCase)
{
    Put(kSample);
    IniFile ini(path_);
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.ReadString("application", "WORKINGDIR", ""), "/home/user/seq");
    EXPECT_TRUE(ini.ReadBool("APPLICATION", "showsplashscreen", false));
    // The value is the raw text after the first "=".
    EXPECT_EQ(ini.ReadString("MainForm", "Caption", ""), "a=b=c");
    EXPECT_EQ(ini.ReadString("Application", "Ratio", ""), " 0,75");
    EXPECT_DOUBLE_EQ(static_cast<double>(ini.ReadFloat("Application", "Ratio", 0)), 0.75);
    // The first of two equal keys counts.
    EXPECT_EQ(ini.ReadInteger("MainForm", "Left", 0), 10);
    EXPECT_TRUE(ini.ValueExists("mainform", "left"));
    EXPECT_FALSE(ini.ValueExists("MainForm", "not a key line"));
    EXPECT_EQ(ini.ReadSection("MainForm"), (std::vector<std::string>{"Left", "Caption", "Left"}));
    auto values = ini.ReadSectionValues("Paths");
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].first, "Blast");
    EXPECT_EQ(values[0].second, "http://x/blast");
}

TEST_F(IniFileTest, NumbersAndBooleansWithDefaults)
{
    Put("[S]\nI=42\nN=-3\nJ=12abc\nE=\nB0=0\nB2=2\nBx=yes\nF=2.5\nG=abc\nH=99999999999\n");
    IniFile ini(path_);
    ini.Load();
    struct IntCase {
        const char* key;
        int32_t expected;
    } ints[] = {{"I", 42}, {"N", -3}, {"J", 5}, {"E", 5}, {"H", 5}, {"Missing", 5}};
    for (const auto& c : ints)
        EXPECT_EQ(ini.ReadInteger("S", c.key, 5), c.expected) << c.key;
    EXPECT_FALSE(ini.ReadBool("S", "B0", true));
    EXPECT_TRUE(ini.ReadBool("S", "B2", false));
    EXPECT_TRUE(ini.ReadBool("S", "Bx", true));
    EXPECT_FALSE(ini.ReadBool("S", "Bx", false));
    EXPECT_DOUBLE_EQ(static_cast<double>(ini.ReadFloat("S", "F", 0)), 2.5);
    EXPECT_DOUBLE_EQ(static_cast<double>(ini.ReadFloat("S", "G", 1.5)), 1.5);
}

TEST_F(IniFileTest, WriteChangesOneLineAndKeepsTheRest)
{
    Put(kSample);
    IniFile ini(path_);
    ini.Load();
    ini.WriteInteger("mainform", "LEFT", 20);      // in place, spelled as in the file
    ini.WriteBool("Application", "NewFlag", true); // end of its section, before the blank line
    ini.WriteFloat("Visualization", "Zoom", 1.25); // new section at the end of the file
    ini.WriteString("Paths", "Blast", "");
    ini.Save();
    EXPECT_EQ(Get(),
              "; settings\n"
              "[Application]\n"
              "WorkingDir=/home/user/seq\n"
              "ShowSplashScreen=1\n"
              "Ratio = 0,75\n"
              "NewFlag=1\n"
              "\n"
              "[MainForm]\n"
              "Left=20\n"
              "Caption=a=b=c\n"
              "Left=99\n"
              "not a key line\n"
              "\n"
              "[Paths]\n"
              "Blast=\n"
              "[Visualization]\n"
              "Zoom=1.25\n");
    IniFile again(path_);
    again.Load();
    EXPECT_EQ(again.ReadInteger("MainForm", "Left", 0), 20);
    EXPECT_TRUE(again.ReadBool("Application", "NewFlag", false));
    EXPECT_EQ(again.ReadString("Paths", "Blast", "x"), "");
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey)
{
    Put("[A]\nx=1\n[B]\ny=2\n[a]\nz=3\n[C]\nw=4\n");
    IniFile ini(path_);
    ini.Load();
    ini.EraseSection("A");  // every section of that name
    EXPECT_FALSE(ini.SectionExists("a"));
    ini.DeleteKey("C", "W");
    ini.DeleteKey("C", "missing");
    ini.DeleteKey("Nowhere", "w");
    EXPECT_TRUE(ini.SectionExists("C"));
    EXPECT_FALSE(ini.ValueExists("C", "w"));
    // An erased section written anew goes to the end of the file.
    ini.WriteString("A", "x", "new");
    ini.Save();
    EXPECT_EQ(Get(), "[B]\ny=2\n[C]\n[A]\nx=new\n");
}

// A file joined from two holds a section twice. Reads and writes of a key
// see the first copy only, so a write is never hidden by the second; the
// second copy's rows are still there to be read in file order.
TEST_F(IniFileTest, SectionHeldTwice)
{
    Put("[Multiplex]\nPrimer0=A\nPrimerName0=a\n[Other]\nx=1\n[MULTIPLEX]\nPrimer0=B\nPrimerName0=b\nPrimer1=C\n");
    IniFile ini(path_);
    ASSERT_TRUE(ini.Load());
    using Rows = IniFile::SectionRows;
    EXPECT_EQ(ini.ReadSectionValues("Multiplex"), (Rows{{"Primer0", "A"}, {"PrimerName0", "a"}}));
    EXPECT_EQ(ini.ReadEverySectionValues("multiplex"),
              (std::vector<Rows>{{{"Primer0", "A"}, {"PrimerName0", "a"}},
                                 {{"Primer0", "B"}, {"PrimerName0", "b"}, {"Primer1", "C"}}}));
    EXPECT_EQ(ini.ReadEverySectionValues("Other").size(), 1u);
    EXPECT_TRUE(ini.ReadEverySectionValues("Missing").empty());

    ini.WriteString("Multiplex", "Primer0", "Z");
    ini.WriteString("Multiplex", "Primer1", "Y");
    EXPECT_EQ(ini.ReadString("Multiplex", "Primer0", ""), "Z");
    EXPECT_EQ(ini.ReadString("Multiplex", "Primer1", ""), "Y");
    // Erased and written anew, the section is held once.
    ini.EraseSection("Multiplex");
    ini.WriteString("Multiplex", "Primer0", "C");
    EXPECT_EQ(ini.ReadEverySectionValues("Multiplex"), (std::vector<Rows>{{{"Primer0", "C"}}}));
    EXPECT_EQ(ini.Text(), "[Other]\nx=1\n[Multiplex]\nPrimer0=C\n");
}

TEST_F(IniFileTest, ManyKeysInOneSectionKeepTheirOrder)
{
    IniFile ini(path_);
    ini.Load();
    for (int i = 0; i < 5000; ++i)
        ini.WriteString("Sequence", "Line" + std::to_string(i), std::to_string(i));
    ini.WriteString("Sequence", "line17", "changed");
    ini.Save();
    IniFile again(path_);
    ASSERT_TRUE(again.Load());
    auto values = again.ReadSectionValues("SEQUENCE");
    ASSERT_EQ(values.size(), 5000u);
    for (int i = 0; i < 5000; ++i) {
        EXPECT_EQ(values[i].first, "Line" + std::to_string(i));
        EXPECT_EQ(values[i].second, i == 17 ? "changed" : std::to_string(i));
    }
}

TEST_F(IniFileTest, ValuesCannotBreakTheFileApart)
{
    IniFile ini(path_);
    ini.WriteString("S", "Key", "one\r\n[Evil]\nInjected=1");
    ini.Save();
    IniFile again(path_);
    again.Load();
    EXPECT_FALSE(again.SectionExists("Evil"));
    EXPECT_EQ(again.ReadString("S", "Key", ""), "one[Evil]Injected=1");
    // Keys that could not be read back are not written.
    ini.WriteString("S", "a=b", "1");
    ini.WriteString("S", ";c", "1");
    ini.WriteString("S", " ", "1");
    EXPECT_EQ(ini.ReadSection("S"), std::vector<std::string>{"Key"});
}

TEST_F(IniFileTest, Windows1252FileIsReadAsText)
{
    Put("[Analyze]\nUnit=\xB5M\n");
    IniFile ini(path_);
    ini.Load();
    EXPECT_EQ(ini.ReadString("Analyze", "Unit", ""), "\xC2\xB5M");
}

TEST_F(IniFileTest, FailedWriteRaisesUnableToWrite)
{
    Put("[A]\nx=1\n");
    ::chmod(path_.c_str(), 0444);
    IniFile ini(path_);
    ini.Load();
    ini.WriteString("A", "x", "2");
    EXPECT_EQ(ErrorText<zv::IniWriteError>([&] { ini.Save(); }), "Unable to write to " + path_);
    ::chmod(path_.c_str(), 0644);
    EXPECT_EQ(Get(), "[A]\nx=1\n");

    const std::string elsewhere = dir_.File("missing/x.ini");
    IniFile other(elsewhere);
    other.WriteString("A", "x", "1");
    EXPECT_EQ(ErrorText<std::runtime_error>([&] { other.UpdateFile(); }), "Unable to write to " + elsewhere);
}

// Load then Save of a file that could not be read: Save must fail with
// "Unable to write to <path>" and leave the file as it was. Returns a
// description of what went wrong, or an empty text.
std::string LoadEditSave(const std::string& path)
{
    IniFile ini(path);
    if (ini.Load())
        return "the file was read";
    ini.WriteString("PCRWizard", "PrimerLowestTm", "55");
    try {
        ini.Save();
    } catch (const zv::IniWriteError& e) {
        return std::string(e.what()) == "Unable to write to " + path ? "" : "wrong message: " + std::string(e.what());
    }
    return "no error";
}

TEST_F(IniFileTest, AFileThatCouldNotBeReadIsNotOverwritten)
{
    Put("[Other]\nkeep=1\n");
    ::chmod(path_.c_str(), 0200);  // writable, not readable
    // Permissions do not hold for root: the check runs with them in force.
    EXPECT_EQ(zvtest::RunWithoutPrivileges([this] { return LoadEditSave(path_).empty(); }), 0);
    ::chmod(path_.c_str(), 0644);
    EXPECT_EQ(Get(), "[Other]\nkeep=1\n");
}

TEST_F(IniFileTest, LinesBeforeTheFirstSectionAndOddLinesStay)
{
    const std::string text = "top comment\n=no key\n[ Spaced ]\n  Key  =v\n;Commented=1\n[Unclosed\nk=1\n";
    Put(text);
    IniFile ini(path_);
    ini.Load();
    EXPECT_EQ(ini.ReadString("Spaced", "key", ""), "v");
    EXPECT_FALSE(ini.ValueExists("Spaced", ";Commented"));
    EXPECT_EQ(ini.ReadString("Unclosed", "k", ""), "1");
    ini.Save();
    EXPECT_EQ(Get(), text);
}

} // namespace
