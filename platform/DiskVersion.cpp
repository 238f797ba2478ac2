#include "platform/DiskVersion.h"

#include "platform/TextCodec.h"

#include <string_view>

#include <sys/stat.h>

namespace zv {

DiskVersion::Stamp DiskVersion::StampOf(const std::string& path)
{
    Stamp stamp;
    try {
        const std::string bytes = ReadFileBytes(path);
        stamp.readable = true;
        stamp.size = bytes.size();
        stamp.hash = std::hash<std::string_view>{}(bytes);
    } catch (const FileError&) {
        // Unreadable now: differs from any version that was read or written.
    }
    return stamp;
}

void DiskVersion::Take(const std::string& path)
{
    path_ = path;
    stamp_ = StampOf(path);
}

void DiskVersion::Clear()
{
    path_.clear();
    stamp_ = {};
}

bool DiskVersion::Holds(const std::string& target) const
{
    if (path_.empty() || target.empty())
        return false;
    if (path_ == target)
        return true;
    // Another spelling of the same name (relative, through a link).
    struct stat a;
    struct stat b;
    return ::stat(path_.c_str(), &a) == 0 && ::stat(target.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

bool DiskVersion::ChangedSince(const std::string& target) const
{
    // A file that is gone holds nothing a save could lose.
    if (!Holds(target) || !FileExists(target))
        return false;
    return StampOf(target) != stamp_;
}

void DiskVersion::Rewrite(const std::string& target, const std::function<void()>& write)
{
    const bool current = Holds(target) && !ChangedSince(target);
    write();
    if (current)
        Take(path_);
}

void DiskVersion::Wrote(const std::string& target)
{
    if (Holds(target))
        Take(path_);
}

} // namespace zv
