#include "platform/TextCodec.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {
namespace {

// Code points of the bytes 0x80..0x9F; the five unassigned bytes map to the
// C1 control of the same value.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    int Close()
    {
        int rc = 0;
        if (fd_ >= 0)
            rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

std::atomic<unsigned> g_tempCounter{0};

} // namespace

FileWriteError::FileWriteError(const std::string& path)
    : FileError("Unable to write to " + path), path_(path)
{
}

bool IsValidUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        // Fast path over plain ASCII, eight bytes at a time.
        while (end - p >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            if (w & 0x8080808080808080ull)
                break;
            p += 8;
        }
        if (p >= end)
            break;
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        char32_t cp;
        char32_t min;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
            min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
            min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
            min = 0x10000;
        } else {
            return false;
        }
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            unsigned char cc = p[i];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

char32_t Cp1252ToUnicode(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : char32_t(byte);
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes) {
        if (static_cast<unsigned char>(ch) < 0x80)
            out.push_back(ch);
        else
            AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(ch)));
    }
    return out;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    std::string out;
    out.reserve(bytes.size());
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        char32_t cp = unit(i);
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        AppendUtf8(out, cp);  // an unpaired surrogate gives U+FFFD
    }
    if (i < bytes.size())
        AppendUtf8(out, 0xFFFD);  // half a code unit at the end
    return out;
}

std::string DecodeText(std::string bytes)
{
    // A text never starts with a byte-order mark: every one at the start is
    // dropped, so that a text saved as UTF-8 and read again is the same.
    const auto dropMarks = [](std::string text) {
        std::size_t n = 0;
        while (text.compare(n, 3, "\xEF\xBB\xBF") == 0)
            n += 3;
        text.erase(0, n);
        return text;
    };
    if (bytes.size() >= 2) {
        const auto b0 = static_cast<unsigned char>(bytes[0]);
        const auto b1 = static_cast<unsigned char>(bytes[1]);
        if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF))
            return dropMarks(Utf16ToUtf8(std::string_view(bytes).substr(2), b0 == 0xFE));
    }
    if (IsValidUtf8(bytes))
        return dropMarks(std::move(bytes));
    return Cp1252ToUtf8(bytes);
}

bool FileExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ReadFileBytes(const std::string& path)
{
    const std::string message = "Cannot open file \"" + path + "\"";
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0)
        throw FileError(message);
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        throw FileError(message);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd.Get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw FileError(message);
        }
        if (n == 0)
            break;
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    return bytes;
}

std::string ReadTextFile(const std::string& path)
{
    return DecodeText(ReadFileBytes(path));
}

namespace {

// Whether every link on the way from `path` to the file it names belongs to
// this user. A link planted by another user is not followed.
bool OwnLinksOnly(const std::string& path)
{
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat lst;
        if (::lstat(current.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode))
            return true;
        if (lst.st_uid != ::geteuid())
            return false;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), buf, sizeof buf - 1);
        if (n < 0)
            return true;
        const std::string next(buf, static_cast<std::size_t>(n));
        const std::size_t slash = current.rfind('/');
        current = next.starts_with('/') || slash == std::string::npos ? next : current.substr(0, slash + 1) + next;
    }
    return false;  // a loop: nothing to follow
}

// Flushes the folder's entries so that a rename in it is on disk.
bool SyncFolder(const std::string& dir)
{
    Fd fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0)
        return false;
    // Some file systems cannot sync a folder; the rename stands all the same.
    return ::fsync(fd.Get()) == 0 || errno == EINVAL;
}

} // namespace

std::string SafeSaveTempName(std::string_view base, std::string_view unique, std::size_t limit)
{
    // "." + base + ".tmp" + unique; the base gives way when the whole would
    // be too long, cut before a UTF-8 sequence so the name stays readable.
    const std::size_t fixed = 1 + 4 + unique.size();
    std::size_t keep = base.size();
    if (fixed + keep > limit) {
        keep = limit > fixed ? limit - fixed : 0;
        while (keep > 0 && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80)
            --keep;
    }
    std::string name;
    name.reserve(fixed + keep);
    name += '.';
    name += base.substr(0, keep);
    name += ".tmp";
    name += unique;
    return name;
}

void WriteFileAtomic(const std::string& path, std::string_view bytes)
{
    if (path.empty())
        throw FileWriteError(path);
    std::string target = path;
    struct stat lst;
    if (::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode) && OwnLinksOnly(path)) {
        // Replace the file the user's own link points to, not the link.
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) != nullptr)
            target = resolved;
    }
    struct stat st;
    const bool exists = ::lstat(target.c_str(), &st) == 0;
    if (exists && !S_ISLNK(st.st_mode)) {
        // A file the user has made read-only (or may not write) is never
        // replaced: the rename below would otherwise swap it for a writable
        // copy behind the user's back.
        if (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0 || ::access(target.c_str(), W_OK) != 0)
            throw FileWriteError(path);
    }
    // The new file gets the permissions of the one it replaces; a new one
    // those the umask gives.
    const bool keepMode = exists && S_ISREG(st.st_mode);
    const mode_t mode = keepMode ? (st.st_mode & 07777) : 0666;

    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    const long nameMax = ::pathconf(dir.empty() ? "." : dir.c_str(), _PC_NAME_MAX);
    const std::size_t limit = nameMax > 0 ? static_cast<std::size_t>(nameMax) : std::size_t{NAME_MAX};
    std::string temp;
    int rawFd = -1;
    for (int attempt = 0; attempt < 100 && rawFd < 0; ++attempt) {
        temp = dir + SafeSaveTempName(base, std::to_string(::getpid()) + "-" + std::to_string(g_tempCounter++), limit);
        rawFd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777);
        if (rawFd < 0 && errno != EEXIST)
            break;
    }
    if (rawFd < 0)
        throw FileWriteError(path);
    Fd fd(rawFd);
    // Bits the umask took from the replaced file's mode come back before a
    // byte is written.
    bool ok = !keepMode || ::fchmod(fd.Get(), mode) == 0;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (ok && left > 0) {
        ssize_t n = ::write(fd.Get(), p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (ok)
        ok = ::fsync(fd.Get()) == 0;
    if (fd.Close() != 0)
        ok = false;
    if (ok)
        ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        throw FileWriteError(path);
    }
    if (!SyncFolder(dir))
        throw FileWriteError(path);
}

std::string_view TrimText(std::string_view text)
{
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ')
        --e;
    return text.substr(b, e - b);
}

std::string_view TrimRightText(std::string_view text)
{
    std::size_t e = text.size();
    while (e > 0 && static_cast<unsigned char>(text[e - 1]) <= ' ')
        --e;
    return text.substr(0, e);
}

std::string AsciiUpperText(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = AsciiUpper(c);
    return out;
}

std::string AsciiLowerText(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = AsciiLower(c);
    return out;
}

std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    ForEachLine(text, [&](std::string_view line) { lines.push_back(line); });
    return lines;
}

} // namespace zv
