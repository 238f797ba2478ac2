// The version of a file a window read or wrote, and whether a save would
// replace a newer one.
#include "platform/DiskVersion.h"
#include "platform/TextCodec.h"

#include "tests/platform/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(DiskVersion, TellsAnotherVersionFromItsOwn)
{
    const struct {
        const char* what;
        // What happens to the file "a.fst" (holding "v1") after it was noted;
        // returns the name the save goes to.
        std::function<std::string(const zvtest::TempDir&)> step;
        bool changed;
    } cases[] = {
        {"untouched", [](const zvtest::TempDir& d) { return d.File("a.fst"); }, false},
        {"saved again with the same bytes",
         [](const zvtest::TempDir& d) {
             zv::WriteFileAtomic(d.File("a.fst"), "v1");
             return d.File("a.fst");
         },
         false},
        {"saved by another with bytes of the same length",
         [](const zvtest::TempDir& d) {
             zv::WriteFileAtomic(d.File("a.fst"), "v2");
             return d.File("a.fst");
         },
         true},
        {"written in place with more bytes",
         [](const zvtest::TempDir& d) {
             zvtest::WriteBytes(d.File("a.fst"), "v1 and more");
             return d.File("a.fst");
         },
         true},
        {"removed: nothing to lose",
         [](const zvtest::TempDir& d) {
             std::filesystem::remove(d.File("a.fst"));
             return d.File("a.fst");
         },
         false},
        {"another file is not this one's to check",
         [](const zvtest::TempDir& d) {
             zv::WriteFileAtomic(d.File("b.fst"), "other");
             return d.File("b.fst");
         },
         false},
        {"changed, and named another way",
         [](const zvtest::TempDir& d) {
             zv::WriteFileAtomic(d.File("a.fst"), "v2");
             return (d.Path() / "." / "a.fst").string();
         },
         true},
        {"changed, and reached through a link",
         [](const zvtest::TempDir& d) {
             zv::WriteFileAtomic(d.File("a.fst"), "v2");
             std::filesystem::create_symlink(d.File("a.fst"), d.File("link.fst"));
             return d.File("link.fst");
         },
         true},
    };
    for (const auto& c : cases) {
        zvtest::TempDir dir;
        zv::WriteFileAtomic(dir.File("a.fst"), "v1");
        zv::DiskVersion version;
        version.Take(dir.File("a.fst"));
        const std::string target = c.step(dir);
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
