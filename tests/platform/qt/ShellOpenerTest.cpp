/*
 * Tests the desktop shell opener. It must start a helper program with arguments that arrive
 * unchanged, map start failures to shell error codes, pass documents and web addresses to the
 * desktop's URL handlers, pick a program path from settings or from beside the running program,
 * and let a test replace the process-wide opener. Desktop calls are caught by registering a
 * QObject as the QDesktopServices handler for a scheme, so nothing leaves the test. The argument
 * test uses the peer's "args" mode, which writes each argument followed by a zero byte through a
 * save file.
 */
#include "platform/qt/ShellOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Catches what would go to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every URL the desktop would have opened, in call order; the last test checks their count and
    // order.
    QList<QUrl> urls;
public slots:
    // Must be a slot named "open", because setUrlHandler is given that method name and calls it
    // with the URL.
    void open(const QUrl& url) { urls.append(url); }
};

TEST(ShellOpener, ArgumentsReachTheProgramUnchanged)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("args.bin");
    // The strings hold characters a shell would interpret (spaces, quotes, $, ;, |, *, backslash,
    // backticks, $(...)), plus an empty argument and non-ASCII UTF-8; any shell parsing on the way
    // would change or drop one of them.
    const QStringList passed = {
        "two words",
        "\"double\" and 'single' quotes",
        "$HOME; echo injected | cat > /dev/null",
        "*",
        "back\\slash `tick` $(sub)",
        "",
        QString::fromUtf8("\xc2\xb5M 5\xc2\xb4"),
    };
    zv::DesktopShellOpener shell;
    // The first two arguments select the peer's "args" mode and its output file; only the rest are
    // compared.
    const zv::ProgramStart start =
        shell.startProgram(ZV_INSTANCE_PEER, QStringList{"args", out} + passed, dir.path());
    ASSERT_TRUE(start.started);
    EXPECT_GT(start.pid, 0);
    // The peer writes through a save file, so the file existing means it is complete; the wait
    // lasts up to 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(out); }, 20000));

    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray all = f.readAll();
    // Every argument ends in a zero byte, so one is chopped before splitting, and empty arguments
    // survive: "a\0\0" becomes "a\0", which splits into "a" and "".
    ASSERT_TRUE(all.endsWith('\0'));
    all.chop(1);
    QStringList received;
    for (const QByteArray& a : all.split('\0'))
        received.append(QString::fromUtf8(a));
    EXPECT_EQ(received, passed);
}

TEST(ShellOpener, ProgramsThatCannotStartGiveTheShellsCodes)
{
    QTemporaryDir dir;
    QFile plain(dir.filePath("not-a-program"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Read and write for the owner only, with no execute bit, so starting it must fail with access
    // denied rather than not found.
    QFile::setPermissions(plain.fileName(), QFile::ReadOwner | QFile::WriteOwner);

    struct Case {
        QString program;
        int code;
    } cases[] = {
        {dir.filePath("missing"), zv::kShellErrorFileNotFound},
        {"zv-no-such-program-on-the-path", zv::kShellErrorFileNotFound},
        {"", zv::kShellErrorFileNotFound},
        {plain.fileName(), zv::kShellErrorAccessDenied},
        {dir.path(), zv::kShellErrorAccessDenied},  // a folder
        // Only absolute paths: a name on the search path is not looked up.
        {"sh", zv::kShellErrorFileNotFound},
        {"./instance_peer", zv::kShellErrorFileNotFound},
    };
    zv::DesktopShellOpener shell;
    for (const Case& c : cases) {
        // Only the program is passed; the arguments and folder take the declaration's defaults.
        const zv::ProgramStart start = shell.startProgram(c.program);
        EXPECT_FALSE(start.started) << c.program.toStdString();
        EXPECT_EQ(start.errorCode, c.code) << c.program.toStdString();
    }
}

TEST(ShellOpener, DocumentsAndAddressesGoToTheDesktop)
{
    UrlCatcher catcher;
    // Handlers for "file" and "https" send the desktop calls to the catcher, so no real viewer
    // starts.
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    QDesktopServices::setUrlHandler("https", &catcher, "open");

    zv::DesktopShellOpener shell;
    QTemporaryDir dir;
    // The space and '#' check that the document reaches the desktop as a local file and is not
    // parsed as an address with a fragment.
    const QString help = dir.filePath("help file #1.html");
    EXPECT_TRUE(shell.openDocument(help));
    EXPECT_TRUE(shell.openAddress("https://blast.example.org/Blast.cgi?QUERY=ACGT&PROGRAM=blastn"));
    EXPECT_FALSE(shell.openAddress("no address at all"));
    EXPECT_FALSE(shell.openDocument(""));
    // Web addresses only: no other scheme reaches the desktop.
    QDesktopServices::setUrlHandler("http", &catcher, "open");
    for (const char* other : {"file:///etc/passwd", "ftp://example.org/x", "javascript:alert(1)",
                              "mailto:a@example.org", "smb://host/share", "https:///no-host"})
        EXPECT_FALSE(shell.openAddress(other)) << other;
    // The scheme test ignores case, so this is the third URL caught.
    EXPECT_TRUE(shell.openAddress("HTTP://example.org/"));

    QDesktopServices::unsetUrlHandler("file");
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("http");

    ASSERT_EQ(catcher.urls.size(), 3);
    EXPECT_EQ(catcher.urls[0].toLocalFile(), help);
    // The query arrives intact, with '&' and '=' neither escaped nor split.
    EXPECT_EQ(catcher.urls[1].query(), "QUERY=ACGT&PROGRAM=blastn");
    EXPECT_EQ(catcher.urls[1].host(), "blast.example.org");
}

TEST(ShellOpener, ProgramPathFromSettingsElseBesideThisProgram)
{
    const QString self = QCoreApplication::applicationFilePath();
    const QString selfName = QFileInfo(self).fileName();
    EXPECT_EQ(zv::chooseProgramPath(ZV_INSTANCE_PEER, "analyze"), QFileInfo(ZV_INSTANCE_PEER).absoluteFilePath());
    // A configured path that does not exist falls back to the named program beside this one, here
    // the test binary itself.
    EXPECT_EQ(zv::chooseProgramPath("/nonexistent/analyze", selfName), self);
    EXPECT_EQ(zv::chooseProgramPath("", selfName), self);
    // Never a bare name for the search path: the place beside this program.
    EXPECT_EQ(zv::chooseProgramPath("", "zv-not-beside"), zv::programBesideThis("zv-not-beside"));
    // A bare name such as "sh" is not looked up on the search path; the place beside this program
    // is used even when no file is there.
    EXPECT_EQ(zv::chooseProgramPath("sh", "zv-not-beside"), zv::programBesideThis("zv-not-beside"));
    EXPECT_EQ(zv::programBesideThis("analyze"),
              QDir(QCoreApplication::applicationDirPath()).filePath("analyze"));
}

// Records each call as "doc", "url" or "run" plus its argument, and returns a default
// ProgramStart.
class RecordingShell : public zv::ShellOpener {
public:
    bool openDocument(const QString& p) override { calls.append("doc " + p); return true; }
    bool openAddress(const QString& a) override { calls.append("url " + a); return true; }
    zv::ProgramStart startProgram(const QString& p, const QStringList&, const QString&) override
    {
        calls.append("run " + p);
        return {};
    }
    QStringList calls;
};

TEST(ShellOpener, TestsCanStandInForTheDesktop)
{
    EXPECT_NE(dynamic_cast<zv::DesktopShellOpener*>(&zv::shellOpener()), nullptr);
    RecordingShell fake;
    // Changes what shellOpener() returns for every caller; passing nullptr below brings back the
    // desktop opener.
    zv::setShellOpener(&fake);
    zv::shellOpener().openDocument("/x/QRHelp.html");
    zv::shellOpener().startProgram("analyze");
    zv::setShellOpener(nullptr);
    EXPECT_EQ(fake.calls, (QStringList{"doc /x/QRHelp.html", "run analyze"}));
    EXPECT_NE(dynamic_cast<zv::DesktopShellOpener*>(&zv::shellOpener()), nullptr);
}

}  // namespace

#include "ShellOpenerTest.moc"
