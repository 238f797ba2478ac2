// The version of a file a window read or wrote, and whether a save would
// replace a newer one.
#include "platform/DiskVersion.h"
#include "platform/TextCodec.h"

#include "tests/platform/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(DiskVersion, TellsAnotherVersionFromItsOwn)
{
    enum class Spelling { Plain, Dotted, Link };
    // After "a.fst" (holding "v1") was noted, `file` is written with `bytes`
    // (replaced as a save does, or in place; nullptr: removed), and the save
    // goes to `target`, named as `spelling` says.
    const struct {
        const char* what;
        const char* file;
        const char* bytes;
        bool inPlace;
        const char* target;
        Spelling spelling;
        bool changed;
    } cases[] = {
        {"untouched", "", "", false, "a.fst", Spelling::Plain, false},
        {"saved again with the same bytes", "a.fst", "v1", false, "a.fst", Spelling::Plain, false},
        {"saved by another, bytes of the same length", "a.fst", "v2", false, "a.fst", Spelling::Plain, true},
        {"written in place with more bytes", "a.fst", "v1 and more", true, "a.fst", Spelling::Plain, true},
        {"removed: nothing to lose", "a.fst", nullptr, false, "a.fst", Spelling::Plain, false},
        {"another file is not this one's to check", "b.fst", "other", false, "b.fst", Spelling::Plain, false},
        {"changed, and named another way", "a.fst", "v2", false, "a.fst", Spelling::Dotted, true},
        {"changed, and reached through a link", "a.fst", "v2", false, "a.fst", Spelling::Link, true},
    };
    for (const auto& c : cases) {
        zvtest::TempDir dir;
        zv::WriteFileAtomic(dir.File("a.fst"), "v1");
        zv::DiskVersion version;
        version.Take(dir.File("a.fst"));
        if (*c.file != '\0') {
            if (c.bytes == nullptr)
                std::filesystem::remove(dir.File(c.file));
            else if (c.inPlace)
                zvtest::WriteBytes(dir.File(c.file), c.bytes);
            else
                zv::WriteFileAtomic(dir.File(c.file), c.bytes);
        }
        std::string target = dir.File(c.target);
        if (c.spelling == Spelling::Dotted) {
            target = (dir.Path() / "." / c.target).string();
        } else if (c.spelling == Spelling::Link) {
            target = dir.File("link.fst");
            std::filesystem::create_symlink(dir.File(c.target), target);
        }
        EXPECT_EQ(version.ChangedSince(target), c.changed) << c.what;
    }

    // Nothing noted: nothing to check.
    zvtest::TempDir dir;
    zv::WriteFileAtomic(dir.File("a.fst"), "v1");
    zv::DiskVersion none;
    EXPECT_FALSE(none.ChangedSince(dir.File("a.fst")));
    zv::DiskVersion cleared;
    cleared.Take(dir.File("a.fst"));
    cleared.Clear();
    zv::WriteFileAtomic(dir.File("a.fst"), "v2");
    EXPECT_FALSE(cleared.ChangedSince(dir.File("a.fst")));
}

TEST(DiskVersion, ItsOwnWritesKeepItCurrentButHideNoOtherSave)
{
    zvtest::TempDir dir;
    const std::string file = dir.File("p.zvx");
    zv::WriteFileAtomic(file, "[Sequence]\nLine0=ACGT\n");
    zv::DiskVersion version;
    version.Take(file);

    // Its own write of the settings: still current afterwards.
    version.Rewrite(file, [&] { zv::WriteFileAtomic(file, "[Sequence]\nLine0=ACGT\n[PCRWizard]\nA=1\n"); });
    EXPECT_FALSE(version.ChangedSince(file));

    // A write that fails leaves the noted version as it was.
    EXPECT_THROW(version.Rewrite(file, [] { throw std::runtime_error("Unable to write"); }), std::runtime_error);
    EXPECT_FALSE(version.ChangedSince(file));

    // Another window saves; a later settings write of this one merges into
    // that file but does not make it this one's version.
    zv::WriteFileAtomic(file, "[Sequence]\nLine0=GGGGCCCC\n[PCRWizard]\nA=1\n");
    version.Rewrite(file, [&] { zv::WriteFileAtomic(file, "[Sequence]\nLine0=GGGGCCCC\n[PCRWizard]\nA=2\n"); });
    EXPECT_TRUE(version.ChangedSince(file));

    // A write of another file (the program's defaults) leaves it alone.
    zv::DiskVersion current;
    current.Take(file);
    current.Rewrite(dir.File("Defaults.ini"), [&] { zv::WriteFileAtomic(dir.File("Defaults.ini"), "x"); });
    EXPECT_FALSE(current.ChangedSince(file));
    EXPECT_EQ(current.Path(), file);
}

} // namespace
