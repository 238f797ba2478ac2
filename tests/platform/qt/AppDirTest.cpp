/*
 * Checks how resolveAppDir picks the folder for the settings files from an AppDirSources. An
 * explicit home comes first. Next comes the executable's folder, when it holds an owner-writable
 * Config.ini and nobody else may write there or owns it. Otherwise a per-user folder under the
 * config home is used, filled from trusted seed folders or from the built-in files. The fixture
 * lays out bin, share and config paths in a temporary folder, but creates only bin, so each test
 * builds the rest it needs. appDirSourcesFromEnvironment is checked against the environment
 * variables it reads.
 */
#include "platform/qt/AppDir.h"
#include "ScopedEnv.h"
#include "tests/platform/WithoutPrivileges.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Parent folders are made first, and the permissions are set only after writing, so a file can be
// given a read-only mode. A failed ASSERT here returns from this helper only, not from the test.
void writeFile(const QString& path, const QByteArray& content,
               QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    QFile::setPermissions(path, perms);
}

// An unreadable file gives "<missing>", so a comparison with expected content fails visibly
// instead of matching an empty result.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class AppDirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Folders made here are writable by their owner only.
        oldMask = ::umask(022);
        // The paths below are plain strings; only bin is created, so share and config start out
        // absent.
        ASSERT_TRUE(root.isValid());
        exeDir = root.filePath("bin");
        shareDir = root.filePath("share/zentrovia");
        configHome = root.filePath("config");
        QDir().mkpath(exeDir);
    }
    zv::AppDirSources sources() const
    {
        // No explicit home; the seed folders are listed with the executable's folder before share,
        // the order in which seeds are tried.
        return zv::AppDirSources{{}, exeDir, configHome, {exeDir, shareDir}};
    }
    // Ends in a slash, the form in which resolveAppDir returns folders.
    QString userDir() const { return configHome + "/zentrovia/"; }
    // Puts back the umask SetUp replaced, so later tests create files as before.
    void TearDown() override { ::umask(oldMask); }

    QTemporaryDir root;
    QString exeDir, shareDir, configHome;
    mode_t oldMask = 022;
};

TEST_F(AppDirTest, ExplicitHomeWinsOverEverything)
{
    writeFile(exeDir + "/Config.ini", "[Application]\n");
    auto s = sources();
    s.explicitHome = root.filePath("home");
    // Returned even though a usable Config.ini lies beside the executable, and no user folder is
    // created for it.
    EXPECT_EQ(zv::resolveAppDir(s), root.filePath("home") + "/");
    EXPECT_FALSE(QFileInfo::exists(userDir()));
}

TEST_F(AppDirTest, ExecutableFolderWithWritableConfigIni)
{
    writeFile(exeDir + "/Config.ini", "[Application]\n");
    EXPECT_EQ(zv::resolveAppDir(sources()), exeDir + "/");
    EXPECT_FALSE(QFileInfo::exists(userDir()));
}

TEST_F(AppDirTest, InstalledFilesSeedTheUserFolderWritable)
{
    // Installed read-only under share/, nothing beside the executable.
    writeFile(shareDir + "/Config.ini", "[Analyze]\nTemp=25\n", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    writeFile(shareDir + "/Defaults.ini", "[Analyze]\nTailLength=7\n", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);

    // The seeds are read-only, yet the copies in the user folder must be writable by their owner.
    EXPECT_EQ(zv::resolveAppDir(sources()), userDir());
    EXPECT_EQ(readFile(userDir() + "Config.ini"), "[Analyze]\nTemp=25\n");
    EXPECT_EQ(readFile(userDir() + "Defaults.ini"), "[Analyze]\nTailLength=7\n");
    EXPECT_TRUE(QFile::permissions(userDir() + "Config.ini") & QFile::WriteOwner);
    EXPECT_TRUE(QFile::permissions(userDir() + "Defaults.ini") & QFile::WriteOwner);
}

TEST_F(AppDirTest, SeedingKeepsTheUsersFilesAndFillsOnlyGaps)
{
    writeFile(shareDir + "/Config.ini", "installed config\n");
    writeFile(shareDir + "/Defaults.ini", "installed defaults\n");
    writeFile(userDir() + "Config.ini", "user config\n");

    // The user's existing Config.ini is kept as it is; only the missing Defaults.ini is copied
    // from share.
    EXPECT_EQ(zv::resolveAppDir(sources()), userDir());
    EXPECT_EQ(readFile(userDir() + "Config.ini"), "user config\n");
    EXPECT_EQ(readFile(userDir() + "Defaults.ini"), "installed defaults\n");
}

TEST_F(AppDirTest, WithoutAnySeedTheUserFolderGetsTheShippedFiles)
{
    // With no files beside the executable and no seeds, the user folder is created and filled with
    // the built-in contents.
    EXPECT_EQ(zv::resolveAppDir(sources()), userDir());
    EXPECT_TRUE(QFileInfo(userDir()).isDir());
    const QByteArray config = zv::builtInSettingsFile("Config.ini");
    const QByteArray defaults = zv::builtInSettingsFile("Defaults.ini");
    EXPECT_TRUE(config.contains("[Visualization]\nUpperColor=clRed\n"));
    EXPECT_FALSE(config.contains('@')) << "the version is filled in";
    EXPECT_TRUE(defaults.contains("[PCRWizard]\n"));
    EXPECT_EQ(readFile(userDir() + "Config.ini"), config);
    EXPECT_EQ(readFile(userDir() + "Defaults.ini"), defaults);
    // A name that is not one of the built-in files gives empty content.
    EXPECT_TRUE(zv::builtInSettingsFile("Other.ini").isEmpty());
}

// A seed that another user can have put in place or changed (or a link,
// which may point anywhere) never becomes the user's settings: the next
// trusted seed does, else the shipped file.
TEST_F(AppDirTest, OnlySeedsNobodyElseCanHavePlantedAreCopied)
{
    // dirMode gives the owner full rights and everyone else read and execute; fileMode gives the
    // owner read and write and everyone else read. Each case adds one write bit or makes one other
    // change.
    const QFile::Permissions dirMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                       QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    const QFile::Permissions fileMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    // Only root can change a file's owner, so the cases that give a file to another user run only
    // as root.
    const bool asRoot = ::geteuid() == 0;
    struct Case {
        const char* name;
        // plant receives the share folder and its Config.ini, and runs after the good seed is in
        // place.
        std::function<void(const QString& dir, const QString& file)> plant;  // after a good seed in dir
        bool trusted;
        bool rootOnly;
    };
    const Case cases[] = {
        {"good seed", [](const QString&, const QString&) {}, true, false},
        {"read-only seed", [](const QString&, const QString& f) { QFile::setPermissions(f, QFile::ReadOwner); }, true,
         false},
        {"group may write the file",
         [&](const QString&, const QString& f) { QFile::setPermissions(f, fileMode | QFile::WriteGroup); }, false,
         false},
        {"others may write the file",
         [&](const QString&, const QString& f) { QFile::setPermissions(f, fileMode | QFile::WriteOther); }, false,
         false},
        {"group may write the folder",
         [&](const QString& d, const QString&) { QFile::setPermissions(d, dirMode | QFile::WriteGroup); }, false,
         false},
        {"others may write the folder",
         [&](const QString& d, const QString&) { QFile::setPermissions(d, dirMode | QFile::WriteOther); }, false,
         false},
        {"a link to a good file",
         [&](const QString& d, const QString& f) {
             // The good file moves aside and a link to it takes the seed's name, so the content is
             // good but the entry is a link.
             ASSERT_TRUE(QFile::rename(f, d + "/elsewhere.ini"));
             ASSERT_TRUE(QFile::link(d + "/elsewhere.ini", f));
         },
         false, false},
        {"a folder of that name",
         [&](const QString&, const QString& f) {
             QFile::remove(f);
             QDir().mkpath(f);
         },
         false, false},
        {"the file belongs to another user",
         [](const QString&, const QString& f) {
             // Gives the seed to another uid and gid, which takes root.
             ASSERT_EQ(::chown(QFile::encodeName(f).constData(), 65534, 65534), 0);
         },
         false, true},
        {"the folder belongs to another user",
         [](const QString& d, const QString&) {
             ASSERT_EQ(::chown(QFile::encodeName(d).constData(), 65534, 65534), 0);
         },
         false, true},
    };
    const QByteArray builtIn = zv::builtInSettingsFile("Config.ini");
    int n = 0;
    // Each case gets its own numbered base folder, so no case sees a user folder an earlier case
    // filled.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rootOnly && !asRoot)
            continue;  // only root can give a file to another user
        // A shared program folder: others may write to it, so it is not the
        // program folder, but its files are seeds.
        const QString base = root.filePath(QString::number(++n));
        const QString bin = base + "/bin";
        const QString share = base + "/share/zentrovia";
        for (const QString& d : {bin, share})
            QDir().mkpath(d);
        // Because others may write to bin, it fails as the program folder, and its Config.ini,
        // writable by others too, fails as a seed; only share can supply the expected content.
        QFile::setPermissions(bin, dirMode | QFile::WriteGroup | QFile::WriteOther);
        writeFile(bin + "/Config.ini", "[Externals]\nBrellicor=/tmp/planted\n",
                  fileMode | QFile::WriteGroup | QFile::WriteOther);
        writeFile(share + "/Config.ini", "[Analyze]\nTemp=25\n", fileMode);
        QFile::setPermissions(share, dirMode);
        c.plant(share, share + "/Config.ini");
        const zv::AppDirSources s{{}, bin, base + "/config", {bin, share}};
        const QString user = base + "/config/zentrovia/";
        EXPECT_EQ(zv::resolveAppDir(s), user);
        // A trusted share seed is copied; otherwise the built-in file is written, never the
        // content planted in bin.
        EXPECT_EQ(readFile(user + "Config.ini"), c.trusted ? QByteArray("[Analyze]\nTemp=25\n") : builtIn);
        // The copy is a regular file even when the seed was a link.
        EXPECT_FALSE(QFileInfo(user + "Config.ini").isSymLink());
    }
}

TEST_F(AppDirTest, ReadOnlyConfigBesideTheExecutableSeedsTheUserFolder)
{
    // The owner may only read Config.ini, so the executable's folder fails as the program folder,
    // though its files can still seed the user folder.
    writeFile(exeDir + "/Config.ini", "beside\n", QFile::ReadOwner);
    writeFile(exeDir + "/Defaults.ini", "beside defaults\n", QFile::ReadOwner);
    // The check returns a bool because it runs in a child process, whose exit code 0 means it
    // held.
    const auto check = [this] {
        return zv::resolveAppDir(sources()) == userDir() && readFile(userDir() + "Config.ini") == "beside\n" &&
               readFile(userDir() + "Defaults.ini") == "beside defaults\n";
    };
    // Root may write every file: the check runs with the permission bits in force.
    EXPECT_EQ(zvtest::RunWithoutPrivileges(check), 0);
}

// A folder that another user may write to, or that belongs to another user,
// could hold files planted there: it is never the program folder.
TEST_F(AppDirTest, ExecutableFolderOthersMayWriteToIsNotUsed)
{
    writeFile(exeDir + "/Config.ini", "beside\n");
    // Adding full rights for others or for the group makes the folder be passed over in favour of
    // the user folder.
    for (QFile::Permissions extra : {QFile::Permissions(QFile::WriteOther | QFile::ExeOther | QFile::ReadOther),
                                     QFile::Permissions(QFile::WriteGroup | QFile::ExeGroup | QFile::ReadGroup)}) {
        QFile::setPermissions(exeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | extra);
        EXPECT_EQ(zv::resolveAppDir(sources()), userDir());
    }
    // The same folder is accepted again once only the owner has rights.
    QFile::setPermissions(exeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(zv::resolveAppDir(sources()), exeDir + "/");
}

TEST_F(AppDirTest, ExecutableFolderOfAnotherUserIsNotUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    // The folder and Config.ini belong to nobody and are writable for all:
    // root could write there, yet another user could plant links in it.
    writeFile(exeDir + "/Config.ini", "beside\n",
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
    ASSERT_EQ(::chown(QFile::encodeName(exeDir).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chown(QFile::encodeName(exeDir + "/Config.ini").constData(), 65534, 65534), 0);
    // The mode now gives the owner alone full rights, so the folder is refused because of who owns
    // it.
    QFile::setPermissions(exeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(zv::resolveAppDir(sources()), userDir());
}

TEST(AppDirEnvironment, ReadsHomeAndConfigFolderFromTheEnvironment)
{
    // Both variables are wrapped in ScopedEnv before the loop sets them with qputenv.
    const zvtest::ScopedEnv home("ZENTROVIA_HOME", {});
    const zvtest::ScopedEnv xdg("XDG_CONFIG_HOME", {});

    struct Case {
        const char* home;
        const char* xdg;
        QString expectedConfigHome;
    } cases[] = {
        {"/srv/zv", "/tmp/xdg", "/tmp/xdg"},
        {"", "relative/xdg", QDir::homePath() + "/.config"},  // not absolute: ignored
        {"", "", QDir::homePath() + "/.config"},
    };
    for (const Case& c : cases) {
        qputenv("ZENTROVIA_HOME", c.home);
        qputenv("XDG_CONFIG_HOME", c.xdg);
        const zv::AppDirSources s = zv::appDirSourcesFromEnvironment();
        // The explicit home is taken exactly as set, and is empty when the variable is empty.
        EXPECT_EQ(s.explicitHome, QString(c.home));
        EXPECT_EQ(s.configHome, c.expectedConfigHome) << c.xdg;
        ASSERT_EQ(s.seedDirs.size(), 2);
        // The first seed folder is always the executable's folder, and the second is the share
        // folder.
        EXPECT_EQ(s.seedDirs[0], s.executableDir);
        EXPECT_TRUE(s.seedDirs[1].endsWith("/share/zentrovia"));
    }
}

}  // namespace
