// What a file held when a window last read or wrote it.
//
// Two windows (or two programs) may hold the same file. A save from the one
// that read it first would silently undo the other's newer save, so before a
// save over its file a window asks whether the file still holds what it
// read or wrote; when it does not, the user is asked before it is replaced.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zv {

class DiskVersion {
public:
    // Notes what `path` holds now (after it was read or written).
    void Take(const std::string& path);
    void Clear();
    const std::string& Path() const { return path_; }

    // Whether a save to `target` would replace a version of the file that
    // this holder has not seen: `target` is the file noted (the same file,
    // however its name is written) and it now holds something else. A
    // target that does not exist, or another file, gives false.
    bool ChangedSince(const std::string& target) const;

    // Runs `write`, which writes `target`, and takes the new version when
    // the file held the noted version before: a write of its own keeps the
    // holder up to date, but never hides another's newer save.
    void Rewrite(const std::string& target, const std::function<void()>& write);

    // A save of this holder's own, asked for and confirmed, wrote `target`:
    // when it is the file noted, its new version is noted.
    void Wrote(const std::string& target);

private:
    struct Stamp {
        bool readable = false;
        std::uint64_t size = 0;
        std::size_t hash = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const std::string& path);
    bool Holds(const std::string& target) const;

    std::string path_;
    Stamp stamp_;
};

} // namespace zv
