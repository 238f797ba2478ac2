#include "platform/TextCodec.h"

#include "tests/platform/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

using namespace zv;

class TextCodecFiles : public ::testing::Test {
protected:
    std::string File(const std::string& name) const { return dir_.File(name); }
    zvtest::TempDir dir_;
};

using zvtest::ReadBytes;

TEST(TextCodec, Utf8Validation)
{
    struct Case {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain ASCII text, longer than eight bytes", true},
        {"\xC2\xB5M at 60\xC2\xB0", true},         // micro and degree signs
        {"\xE2\x82\xAC", true},                     // euro sign
        {"\xF0\x9F\x98\x80", true},                 // four-byte sequence
        {"\xB5M", false},                           // Windows-1252 micro sign
        {"\xC0\xAF", false},                        // overlong
        {"\xED\xA0\x80", false},                    // surrogate
        {"\xF4\x90\x80\x80", false},                // above U+10FFFF
        {"abc\xE2\x82", false},                     // truncated at the end
        {"abcdefgh\xC3", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}

TEST(TextCodec, DecodesWindows1252WhenNotUtf8)
{
    EXPECT_EQ(DecodeText("5 \xB5M at 60\xB0 and 0\xBA"), "5 \xC2\xB5M at 60\xC2\xB0 and 0\xC2\xBA");
    EXPECT_EQ(DecodeText("\x80\x93\x94\x81\xB4"), "\xE2\x82\xAC\xE2\x80\x9C\xE2\x80\x9D\xC2\x81\xC2\xB4");
    // Valid UTF-8 is kept byte for byte; a byte-order mark is dropped.
    EXPECT_EQ(DecodeText("\xC2\xB5g"), "\xC2\xB5g");
    EXPECT_EQ(DecodeText("\xEF\xBB\xBF>name"), ">name");
}

TEST(TextCodec, DecodesUtf16WithItsMark)
{
    using namespace std::string_literals;
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"\xFF\xFE>\0a\0\xB5\0"s, ">a\xC2\xB5"},                 // little-endian
        {"\xFE\xFF\0>\0a\0\xB5"s, ">a\xC2\xB5"},                 // big-endian
        {"\xFF\xFE\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},        // a surrogate pair
        {"\xFF\xFE\x3D\xD8" "A\0"s, "\xEF\xBF\xBD" "A"},          // an unpaired high surrogate
        {"\xFE\xFF\0A\0"s, "A\xEF\xBF\xBD"},                       // an odd last byte
        {"\xFF\xFE"s, ""},
        // Found by fuzzing: a second mark would be lost once the text is
        // saved as UTF-8 and read again; no text starts with one.
        {"\xFF\xFE\xFF\xFE~"s, "\xEF\xBF\xBD"},
        {"\xEF\xBB\xBF\xEF\xBB\xBFx"s, "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeText(c.bytes), c.text) << testing::PrintToString(c.bytes);
}

TEST(TextCodec, LinesEndAtCrLfLfAndCr)
{
    using V = std::vector<std::string_view>;
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\n"), (V{"a"}));
    EXPECT_EQ(SplitLines("a\n\n"), (V{"a", ""}));
    EXPECT_EQ(SplitLines("\r\n\r\nx"), (V{"", "", "x"}));
    EXPECT_EQ(SplitLines("a\n\rb"), (V{"a", "", "b"}));  // LF then a lone CR: two ends
    EXPECT_TRUE(SplitLines("").empty());
}

TEST(TextCodec, Trimming)
{
    EXPECT_EQ(TrimText(" \t\r\nAC GT\x01 \n"), "AC GT");
    EXPECT_EQ(TrimText("   "), "");
    EXPECT_EQ(TrimRightText("  x \r\n "), "  x");
    // Bytes above 0x7F are text, not blanks.
    EXPECT_EQ(TrimText("\xC2\xB5 "), "\xC2\xB5");
}

TEST(TextCodec, AsciiLetterCase)
{
    struct Case {
        std::string text, upper, lower;
    } cases[] = {
        {"", "", ""},
        {"acgt ACGT 09 [@`{]", "ACGT ACGT 09 [@`{]", "acgt acgt 09 [@`{]"},
        // UTF-8 and Windows-1252 letters stay as they are.
        {"\xC3\xA9t\xC3\x89 \xE9", "\xC3\xA9T\xC3\x89 \xE9", "\xC3\xA9t\xC3\x89 \xE9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AsciiUpperText(c.text), c.upper) << c.text;
        EXPECT_EQ(AsciiLowerText(c.text), c.lower) << c.text;
    }
    static_assert(AsciiUpper('z') == 'Z' && AsciiLower('Z') == 'z' && AsciiUpper('{') == '{');
}

TEST_F(TextCodecFiles, ReadAndWriteFiles)
{
    const std::string path = File("a.txt");
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(FileExists(dir_.Path().string()));  // a folder is not a file
    EXPECT_THROW(ReadTextFile(path), FileError);

    WriteFileAtomic(path, "line 1\nline 2\n");
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(ReadTextFile(path), "line 1\nline 2\n");

    // Bytes as stored; the text decoded.
    WriteFileAtomic(path, "\xB5M\r\n");
    EXPECT_EQ(ReadFileBytes(path), "\xB5M\r\n");
    EXPECT_EQ(ReadTextFile(path), "\xC2\xB5M\r\n");
    EXPECT_THROW(ReadFileBytes(File("missing.txt")), FileError);
    EXPECT_THROW(ReadFileBytes(dir_.Path().string()), FileError);

    // Replaced as a whole; the permissions of the file stay.
    ::chmod(path.c_str(), 0640);
    WriteFileAtomic(path, "short");
    EXPECT_EQ(ReadBytes(path), "short");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // No temporary file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), std::filesystem::directory_iterator()), 1);
}

TEST_F(TextCodecFiles, WriteFailuresNameThePath)
{
    const std::string missingDir = File("no/such/folder/x.txt");
    try {
        WriteFileAtomic(missingDir, "x");
        FAIL() << "no error";
    } catch (const FileWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + missingDir);
    }

    const std::string readOnly = File("ro.txt");
    WriteFileAtomic(readOnly, "keep");
    ::chmod(readOnly.c_str(), 0444);
    EXPECT_THROW(WriteFileAtomic(readOnly, "changed"), FileWriteError);
    EXPECT_EQ(ReadBytes(readOnly), "keep");
}

TEST_F(TextCodecFiles, WritingThroughALinkReplacesTheTarget)
{
    const std::string target = File("target.txt");
    const std::string link = File("link.txt");
    WriteFileAtomic(target, "old");
    std::filesystem::create_symlink(target, link);
    WriteFileAtomic(link, "new");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(target), "new");
}

} // namespace
