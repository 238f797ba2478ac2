// How a save replaces a file: permissions from the start, the folder synced
// after the rename, links followed only when they are the user's own.
//
// fsync and fchmod are replaced in this test program by versions that note
// what the file looked like when they were called, then do the real call.
#include "platform/TextCodec.h"

#include "tests/platform/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Call {
    std::string name;  // "fsync" or "fchmod"
    bool folder = false;
    mode_t mode = 0;   // the file's permission bits when called
    off_t size = 0;    // the file's size when called
};

bool g_recording = false;
std::vector<Call> g_calls;

void Note(const char* name, int fd)
{
    if (!g_recording)
        return;
    struct stat st{};
    if (::fstat(fd, &st) != 0)
        return;
    g_calls.push_back({name, S_ISDIR(st.st_mode), static_cast<mode_t>(st.st_mode & 07777), st.st_size});
}

} // namespace

extern "C" int fsync(int fd)
{
    Note("fsync", fd);
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int fchmod(int fd, mode_t mode)
{
    Note("fchmod", fd);
    return static_cast<int>(::syscall(SYS_fchmod, fd, mode));
}

namespace {

using zvtest::ReadBytes;

class AtomicSave : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    void TearDown() override
    {
        g_recording = false;
        ::umask(oldMask_);
    }
    std::string File(const std::string& name) const { return dir_.File(name); }
    void Save(const std::string& path, std::string_view bytes, mode_t mask)
    {
        ::umask(mask);
        g_calls.clear();
        g_recording = true;
        zv::WriteFileAtomic(path, bytes);
        g_recording = false;
    }
    static mode_t ModeOf(const std::string& path)
    {
        struct stat st{};
        ::lstat(path.c_str(), &st);
        return st.st_mode & 07777;
    }

    zvtest::TempDir dir_;
    mode_t oldMask_ = ::umask(022);
};

TEST_F(AtomicSave, FinalPermissionsFromTheStartAndTheFolderSynced)
{
    const struct {
        mode_t before;  // 0: no file yet
        mode_t mask;
        mode_t after;
    } cases[] = {
        {0640, 022, 0640},
        {0606, 022, 0606},  // bits the umask would take stay
        {0600, 0, 0600},    // never wider than the replaced file
        {0, 022, 0644},
        {0, 077, 0600},
    };
    const std::string path = File("data.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.before << " umask " << c.mask);
        std::filesystem::remove(path);
        if (c.before != 0) {
            zv::WriteFileAtomic(path, "old");
            ASSERT_EQ(::chmod(path.c_str(), c.before), 0);
        }
        Save(path, "new contents", c.mask);
        EXPECT_EQ(ReadBytes(path), "new contents");
        EXPECT_EQ(ModeOf(path), c.after);

        // Permissions are set before a byte is written; the file is flushed
        // with its final permissions, and the folder after the rename.
        int fileSync = -1, folderSync = -1;
        for (int i = 0; i < static_cast<int>(g_calls.size()); ++i) {
            const Call& call = g_calls[i];
            if (call.name == "fchmod") {
                EXPECT_EQ(call.size, 0) << "permissions set after the contents";
            } else if (call.folder) {
                folderSync = i;
            } else {
                fileSync = i;
                EXPECT_EQ(call.mode, c.after);
                EXPECT_EQ(call.size, 12);
            }
        }
        EXPECT_GE(fileSync, 0) << "the file was not flushed";
        EXPECT_GT(folderSync, fileSync) << "the folder was not synced after the rename";
    }
}

TEST_F(AtomicSave, LinksAreFollowedOnlyWhenTheyAreTheUsersOwn)
{
    const std::string target = File("target.txt");
    const std::string link = File("link.txt");
    zv::WriteFileAtomic(target, "old");
    std::filesystem::create_symlink(target, link);

    // The user's own link: the file it points to is replaced.
    zv::WriteFileAtomic(link, "mine");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(target), "mine");

    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a link that belongs to another user";
    // A link planted by another user: the link is replaced, never its target.
    ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
    zv::WriteFileAtomic(link, "planted");
    EXPECT_EQ(ReadBytes(target), "mine");
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(link), "planted");

    // Also when the other user's link stands behind one of the user's own.
    const std::string second = File("second.txt");
    const std::string first = File("first.txt");
    std::filesystem::create_symlink(target, second);
    ASSERT_EQ(::lchown(second.c_str(), 65534, 65534), 0);
    std::filesystem::create_symlink(second, first);
    zv::WriteFileAtomic(first, "chain");
    EXPECT_EQ(ReadBytes(target), "mine");
    EXPECT_EQ(ReadBytes(first), "chain");
}

} // namespace
