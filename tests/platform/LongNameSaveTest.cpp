// Saves under the longest names a folder takes: the hidden temporary file
// each save writes first must fit the same limit as the name it replaces.
#include "platform/IniFile.h"
#include "platform/Rtf.h"
#include "platform/StyledText.h"
#include "platform/TextCodec.h"

#include "tests/platform/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <sys/stat.h>

namespace {

// `bytes` bytes of name ending in `extension`, made of `unit` (one or more
// bytes) after a leading "a" that pads the length.
std::string NameOf(std::size_t bytes, const std::string& unit, const std::string& extension)
{
    std::string name = extension;
    while (name.size() + unit.size() <= bytes - 1)
        name.insert(0, unit);
    while (name.size() < bytes)
        name.insert(0, "a");
    return name;
}

TEST(SafeSaveTempName, FitsTheLimitStaysHiddenAndUnique)
{
    const std::string e = "\xC3\xA9";  // two bytes of UTF-8
    const struct {
        std::string base;
        bool whole;  // kept whole: "." + base + ".tmp" + unique
    } cases[] = {
        {"a.fst", true},
        {NameOf(200, "x", ".fst"), true},
        {NameOf(244, "x", ".fst"), false},
        {NameOf(255, "x", ".zvx"), false},
        {NameOf(255, e, ".qrw"), false},
        {NameOf(244, e, ".rtf"), false},
    };
    for (const auto& c : cases) {
        const std::string one = zv::SafeSaveTempName(c.base, "4194304-12", 255);
        const std::string two = zv::SafeSaveTempName(c.base, "4194304-13", 255);
        EXPECT_LE(one.size(), 255u) << c.base.size();
        EXPECT_NE(one, two);
        EXPECT_EQ(one.front(), '.');
        EXPECT_TRUE(one.ends_with(".tmp4194304-12"));
        EXPECT_TRUE(zv::IsValidUtf8(one)) << "a UTF-8 letter is never cut in half";
        const std::string kept = one.substr(1, one.size() - 1 - 14);
        EXPECT_TRUE(c.base.starts_with(kept));
        if (c.whole) {
            EXPECT_EQ(one, "." + c.base + ".tmp4194304-12");
        } else {
            EXPECT_GE(one.size(), 254u) << "as much of the name as fits";
        }
    }
}

TEST(SafeSave, EveryRouteSavesTheLongestNames)
{
    zv::StyledText styled;
    styled.appendLine("Results", zv::TextStyle{});
    using Save = std::function<void(const std::string&)>;
    const struct {
        const char* route;
        std::string extension;
        Save save;
        const char* written;  // a part of the file's text
    } routes[] = {
        {"file", ".fst", [](const std::string& p) { zv::WriteFileAtomic(p, ">s\nACGT\n"); }, "ACGT"},
        {"ini", ".zvx",
         [](const std::string& p) {
             zv::IniFile ini(p);
             ini.Load();
             ini.WriteString("Sequence", "Line0", "ACGT");
             ini.Save();
         },
         "Line0=ACGT"},
        {"rtf", ".rtf", [&](const std::string& p) { zv::SaveRtfFile(p, styled); }, "{\\rtf1"},
        {"plain", ".txt", [&](const std::string& p) { zv::SavePlainTextFile(p, styled); }, "Results"},
    };
    for (const auto& r : routes) {
        for (const std::size_t length : {244u, 255u}) {
            for (const std::string& unit : {std::string("x"), std::string("\xC3\xA9")}) {
                zvtest::TempDir dir;
                const std::string path = dir.File(NameOf(length, unit, r.extension));
                const std::string what = std::string(r.route) + " " + std::to_string(length);
                ASSERT_EQ(std::filesystem::path(path).filename().string().size(), length);
                zvtest::WriteBytes(path, "old\n");
                ::chmod(path.c_str(), 0640);
                ASSERT_NO_THROW(r.save(path)) << what;
                EXPECT_NE(zvtest::ReadBytes(path).find(r.written), std::string::npos) << what;
                struct stat st{};
                ASSERT_EQ(::stat(path.c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 0777, 0640u) << what;
                // Only the saved file is in the folder: no temporary file stays.
                EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                                        std::filesystem::directory_iterator()),
                          1)
                    << what;
            }
        }
    }
}

} // namespace
