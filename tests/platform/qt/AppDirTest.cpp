#include "platform/qt/AppDir.h"
#include "ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace {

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

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class AppDirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        exeDir = root.filePath("bin");
        shareDir = root.filePath("share/zentrovia");
        configHome = root.filePath("config");
        QDir().mkpath(exeDir);
    }
    zv::AppDirSources sources() const
    {
        return zv::AppDirSources{{}, exeDir, configHome, {exeDir, shareDir}};
    }
    QString userDir() const { return configHome + "/zentrovia/"; }

    QTemporaryDir root;
    QString exeDir, shareDir, configHome;
};

TEST_F(AppDirTest, ExplicitHomeWinsOverEverything)
{
    writeFile(exeDir + "/Config.ini", "[Application]\n");
    auto s = sources();
    s.explicitHome = root.filePath("home");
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

    EXPECT_EQ(zv::resolveAppDir(sources()), userDir());
    EXPECT_EQ(readFile(userDir() + "Config.ini"), "user config\n");
    EXPECT_EQ(readFile(userDir() + "Defaults.ini"), "installed defaults\n");
}

TEST_F(AppDirTest, WithoutAnyConfigIniTheUserFolderIsStillTheProgramFolder)
{
    EXPECT_EQ(zv::resolveAppDir(sources()), userDir());
    EXPECT_TRUE(QFileInfo(userDir()).isDir());
    EXPECT_FALSE(QFileInfo::exists(userDir() + "Config.ini"));
}

// Runs `check` as user nobody in a child process (permissions do not hold
// for root); its result is the child's exit code, 0 for success.
int runAsNobody(const std::function<bool()>& check)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        ::setgroups(0, nullptr);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST_F(AppDirTest, ReadOnlyConfigBesideTheExecutableSeedsTheUserFolder)
{
    writeFile(exeDir + "/Config.ini", "beside\n", QFile::ReadOwner);
    writeFile(exeDir + "/Defaults.ini", "beside defaults\n", QFile::ReadOwner);
    const auto check = [this] {
        return zv::resolveAppDir(sources()) == userDir() && readFile(userDir() + "Config.ini") == "beside\n" &&
               readFile(userDir() + "Defaults.ini") == "beside defaults\n";
    };
    if (::geteuid() != 0) {
        EXPECT_TRUE(check());
        return;
    }
    // Root may write every file: the check runs as an ordinary user who owns the tree.
    QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ExeOther | QFile::ExeGroup);
    for (const QString& p : {root.path(), exeDir, exeDir + "/Config.ini", exeDir + "/Defaults.ini"})
        ASSERT_EQ(::chown(QFile::encodeName(p).constData(), 65534, 65534), 0);
    EXPECT_EQ(runAsNobody(check), 0);
}

// A folder that another user may write to, or that belongs to another user,
// could hold files planted there: it is never the program folder.
TEST_F(AppDirTest, ExecutableFolderOthersMayWriteToIsNotUsed)
{
    writeFile(exeDir + "/Config.ini", "beside\n");
    for (QFile::Permissions extra : {QFile::Permissions(QFile::WriteOther | QFile::ExeOther | QFile::ReadOther),
                                     QFile::Permissions(QFile::WriteGroup | QFile::ExeGroup | QFile::ReadGroup)}) {
        QFile::setPermissions(exeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | extra);
        EXPECT_EQ(zv::resolveAppDir(sources()), userDir());
    }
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
    QFile::setPermissions(exeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(zv::resolveAppDir(sources()), userDir());
}

TEST(AppDirEnvironment, ReadsHomeAndConfigFolderFromTheEnvironment)
{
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
        EXPECT_EQ(s.explicitHome, QString(c.home));
        EXPECT_EQ(s.configHome, c.expectedConfigHome) << c.xdg;
        ASSERT_EQ(s.seedDirs.size(), 2);
        EXPECT_EQ(s.seedDirs[0], s.executableDir);
        EXPECT_TRUE(s.seedDirs[1].endsWith("/share/zentrovia"));
    }
}

}  // namespace
