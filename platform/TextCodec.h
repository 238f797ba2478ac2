// Reading and writing text files.
//
// Texts are UTF-8 in memory. A file that starts with a UTF-16 byte-order
// mark is UTF-16; another file that is not valid UTF-8 is taken as
// Windows-1252 (files carried over from Windows) and converted. Readers
// accept CR LF, LF and CR line ends; files are written with LF, replaced
// atomically (temporary file in the same folder, then rename).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// A file that cannot be opened, read or written.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writing failed; the message is "Unable to write to <path>".
class FileWriteError : public FileError {
public:
    explicit FileWriteError(const std::string& path);
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

bool IsValidUtf8(std::string_view bytes);
// The code point of a Windows-1252 byte; the five bytes the code page leaves
// undefined give the C1 control of the same value, as Windows does.
char32_t Cp1252ToUnicode(unsigned char byte);
// Appends the UTF-8 form of a code point; one that is not a Unicode scalar
// value (a surrogate, above U+10FFFF) gives U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);
std::string Cp1252ToUtf8(std::string_view bytes);
// UTF-16 code units (no byte-order mark) to UTF-8; an unpaired surrogate or
// an odd last byte gives U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);
// UTF-16 of either byte order when the text starts with its byte-order mark;
// UTF-8 as it is; otherwise Windows-1252. Byte-order marks at the start of a
// UTF-16 or UTF-8 text are dropped, all of them.
std::string DecodeText(std::string bytes);

// True for an existing regular file (a folder is not a file).
bool FileExists(const std::string& path);

// The whole file as it is stored, byte for byte. Throws FileError ("Cannot
// open file "<path>"") when it is no regular file or cannot be read.
std::string ReadFileBytes(const std::string& path);

// The whole file, decoded. Throws FileError ("Cannot open file "<path>"")
// when the file cannot be opened or read.
std::string ReadTextFile(const std::string& path);

// The hidden name of the temporary file a save of `base` writes first:
// "." + base + ".tmp" + `unique`, with the base cut short (never inside a
// UTF-8 sequence) so that the name has at most `limit` bytes, the longest
// name the folder takes.
std::string SafeSaveTempName(std::string_view base, std::string_view unique, std::size_t limit);

// Replaces (or creates) the file with `bytes`: a temporary file in the same
// folder, made with the final permissions (those of the replaced file, else
// as the umask gives), is written, flushed and renamed over the target, and
// the folder is synced. A read-only file is not replaced. A symbolic link is
// followed only when it (and every link after it) belongs to the user;
// otherwise the link itself is replaced. Throws FileWriteError.
void WriteFileAtomic(const std::string& path, std::string_view bytes);

// Characters at or below the blank removed at both ends / at the end.
std::string_view TrimText(std::string_view text);
std::string_view TrimRightText(std::string_view text);

// ASCII letter case; every other byte (UTF-8 included) stays as it is.
constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
std::string AsciiUpperText(std::string_view text);
std::string AsciiLowerText(std::string_view text);

// Calls `fn(line)` for every line of `text`; a line ends at CR LF, LF or CR.
// A terminator at the very end opens no further (empty) line.
template <typename Fn>
void ForEachLine(std::string_view text, Fn&& fn)
{
    std::size_t pos = 0;
    const std::size_t n = text.size();
    while (pos < n) {
        std::size_t end = pos;
        while (end < n && text[end] != '\n' && text[end] != '\r')
            ++end;
        fn(text.substr(pos, end - pos));
        if (end < n && text[end] == '\r' && end + 1 < n && text[end + 1] == '\n')
            pos = end + 2;
        else
            pos = end + 1;
    }
}

std::vector<std::string_view> SplitLines(std::string_view text);

} // namespace zv
