/*
 * Tests the private temporary folder. It is made under a given parent with a prefix and a unique
 * name, mode 0700, and a path ending in a slash. clear() and destruction remove only files named
 * through filePath; other files and subfolders stay, and the folder itself goes only when nothing
 * else is left. Names that would leave the folder, and a folder that could not be made, give empty
 * paths.
 */
#include "platform/qt/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Creates the file with one byte. A failed ASSERT in a void helper ends only this helper, not the
// calling test.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
}

TEST(TempFolder, IsPrivateAndUnique)
{
    QTemporaryDir parent;
    zv::TempFolder a(parent.path(), "zvtest");
    zv::TempFolder b(parent.path(), "zvtest");
    ASSERT_TRUE(a.isValid());
    ASSERT_TRUE(b.isValid());
    EXPECT_NE(a.path(), b.path());
    EXPECT_TRUE(a.path().startsWith(parent.path() + "/zvtest-"));
    EXPECT_TRUE(a.path().endsWith('/'));

    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(a.path()).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // Exactly 0700: only the owner may read, write or enter, with no setuid, setgid or sticky
    // bits.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

TEST(TempFolder, ClearRemovesOnlyOurFiles)
{
    QTemporaryDir parent;
    QString folder;
    {
        zv::TempFolder temp(parent.path(), "zvtest");
        folder = temp.path();
        const QString log = temp.filePath("0Log.rtf");
        const QString entry = temp.filePath("AB123.gb");
        // Named but never created, so clear runs while this file is missing.
        const QString named = temp.filePath("never-written.txt");  // named, not written
        touch(log);
        touch(entry);
        // Built by hand and not through filePath, so the folder does not count it as its own.
        touch(folder + "foreign.txt");              // not named through filePath
        QDir(folder).mkdir("sub");
        touch(folder + "sub/inner.txt");
        ASSERT_FALSE(named.isEmpty());

        temp.clear();
        EXPECT_FALSE(QFileInfo::exists(log));
        EXPECT_FALSE(QFileInfo::exists(entry));
        EXPECT_TRUE(QFileInfo::exists(folder + "foreign.txt"));
        EXPECT_TRUE(QFileInfo::exists(folder + "sub/inner.txt"));

        // Usable again after a clear.
        const QString again = temp.filePath("1Log.rtf");
        // filePath still works after clear, and the new file is removed again at destruction.
        touch(again);
    }
    // At the end our file is gone; the folder stays because of the others.
    EXPECT_FALSE(QFileInfo::exists(folder + "1Log.rtf"));
    EXPECT_TRUE(QFileInfo::exists(folder + "foreign.txt"));
    EXPECT_TRUE(QFileInfo(folder + "sub").isDir());
}

TEST(TempFolder, FolderGoesWhenOnlyOurFilesWereInIt)
{
    QTemporaryDir parent;
    QString folder;
    {
        zv::TempFolder temp(parent.path(), "zvtest");
        folder = temp.path();
        touch(temp.filePath("0Log.rtf"));
    }
    // Only a named file was inside, so destruction removes it and then the empty folder.
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(TempFolder, NamesThatLeaveTheFolderAreRefused)
{
    QTemporaryDir parent;
    zv::TempFolder temp(parent.path(), "zvtest");
    // Empty, ".", "..", a parent-relative name, any slash, an absolute path and an embedded NUL
    // all give an empty path.
    for (const QString& bad : {QString(), QString("."), QString(".."), QString("../escape.gb"),
                               QString("a/b.gb"), QString("/etc/passwd"), QString("x") + QChar(0)})
        EXPECT_TRUE(temp.filePath(bad).isEmpty()) << bad.toStdString();
    EXPECT_EQ(temp.filePath("..gb"), temp.path() + "..gb");  // dots inside a name are fine
}

TEST(TempFolder, UnusableParentGivesNoFolderAndNoPaths)
{
    // The parent cannot exist, so no folder is made and filePath returns empty for every name.
    zv::TempFolder temp("/nonexistent-zv-parent/deeper", "zvtest");
    EXPECT_FALSE(temp.isValid());
    EXPECT_TRUE(temp.filePath("0Log.rtf").isEmpty());
}

}  // namespace
