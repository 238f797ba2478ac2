// Ending the program through the sequence window's File > Exit, in a process
// of its own as a user runs it: the process ends normally with status 0, Qt
// reports nothing amiss, the private temporary folder is gone, and a changed
// document still asks first (Cancel keeps the program and its windows).
#include "FrameEnvironment.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const bool kEnvReady = (zvtest::Env(), true);

struct ExitCase {
    const char* name;
    QStringList switches;
    int prompts;        // save prompts shown
    int stillRunning;   // Exits that left the program running
};

// Qt's warnings, criticals and fatals on the probe's error output (each
// message starts with its kind, see QT_MESSAGE_PATTERN below), one a line.
// The offscreen platform's notes on what it cannot do (raise a window, grab
// the keyboard) are no fault of the program.
std::string QtComplaints(const QString& errorOutput)
{
    static const QRegularExpression kind(QStringLiteral("^(warning|critical|fatal): "));
    static const QRegularExpression platformNote(QStringLiteral("^warning: This plugin does not support "));
    std::string found;
    for (const QString& line : errorOutput.split(QLatin1Char('\n')))
        if (kind.match(line).hasMatch() && !platformNote.match(line).hasMatch())
            found += line.toStdString() + "\n";
    return found;
}

} // namespace

TEST(ExitFromTheSequenceWindow, EndsCleanlyThroughTheFileMenu)
{
    ASSERT_TRUE(kEnvReady);
    const QString home = zvtest::Env().home;
    zvtest::WriteBytes(home + "exit.gb", zvtest::GenBankEntry("EXIT1", 600));

    const ExitCase cases[] = {
        {"Alt+F, X", {}, 0, 0},
        {"click on Exit", {QStringLiteral("--click")}, 0, 0},
        {"changed: Cancel, then No", {QStringLiteral("--changed"), QStringLiteral("--answers=CN")}, 2, 1},
        {"changed, clicked: No", {QStringLiteral("--changed"), QStringLiteral("--answers=N"), QStringLiteral("--click")}, 1, 0},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString temp = zvtest::MakePrivateDir("zvexit-tmp-XXXXXX");
        ASSERT_FALSE(temp.isEmpty());
        // No bounds stored: the window starts at 600 x 650 and writes them at exit.
        QByteArray config = zvtest::TestConfig();
        config.replace("[MainForm]\nLeft=10\nTop=10\nWidth=900\nHeight=700\n", "");
        zvtest::WriteBytes(home + "Config.ini", config);
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), temp);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{type}: %{message}"));
        env.remove(QStringLiteral("QT_FATAL_WARNINGS"));
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral(ZV_EXIT_PROBE), QStringList{home + "exit.gb"} + c.switches);
        ASSERT_TRUE(probe.waitForStarted(10000));
        ASSERT_TRUE(probe.waitForFinished(60000));
        const QString out = QString::fromUtf8(probe.readAllStandardOutput());
        const QString err = QString::fromUtf8(probe.readAllStandardError());

        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << err.toStdString();
        EXPECT_EQ(probe.exitCode(), 0) << out.toStdString() << err.toStdString();
        EXPECT_EQ(QtComplaints(err), "");
        EXPECT_EQ(out.count(QStringLiteral("prompt: File (exit.gb) has been changed! Do you want to save changes?")),
                  c.prompts) << out.toStdString();
        EXPECT_EQ(out.count(QStringLiteral("running: windows=1 visible=1")), c.stillRunning) << out.toStdString();
        EXPECT_FALSE(out.contains(QStringLiteral("no exit item"))) << out.toStdString();
        // The private temporary folder went with the program.
        EXPECT_EQ(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(QLatin1Char(' ')).toStdString(), "");
        // The bounds were written on the way out.
        zv::IniFile ini((home + "Config.ini").toStdString());
        ASSERT_TRUE(ini.Load());
        EXPECT_EQ(ini.ReadInteger("MainForm", "Width", 0), 600);
        QDir(temp).removeRecursively();
    }
}
