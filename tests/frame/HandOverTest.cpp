// Hand-overs between real processes: a second start of zentrex hands its file
// to the running window, busy or not; a first start listens and opens only
// regular files; a second start that the running window does not answer
// says so; primers go to a running Brellicor, or to one started for them; a
// busy Brellicor gets them later, and one that never answers is reported,
// without blocking the window.
#include "FrameEnvironment.h"
#include "platform/qt/ScopedEnv.h"

#include "frame/ExportPrimer.h"
#include "frame/Main.h"
#include "platform/qt/InstanceChannel.h"
#include "platform/qt/Prompts.h"
#include "platform/qt/ShellOpener.h"
#include "seqwindow/ChildWin.h"

#include <QDir>
#include <QLocalServer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

using namespace zv::frame;

namespace {

const bool kEnvReady = (zvtest::Env(), true);
constexpr int kBoundMs = 20000;

// Starts programs as the desktop does and remembers their process ids.
class RecordingOpener : public zv::ShellOpener {
public:
    bool openDocument(const QString& path) override { return real.openDocument(path); }
    bool openAddress(const QString& address) override { return real.openAddress(address); }
    zv::ProgramStart startProgram(const QString& program, const QStringList& arguments,
                                  const QString& workingDirectory) override
    {
        programs << program;
        argumentLists << arguments;
        const zv::ProgramStart s = real.startProgram(program, arguments, workingDirectory);
        if (s.started)
            pids << s.pid;
        return s;
    }
    ~RecordingOpener() override
    {
        for (qint64 pid : pids)
            ::kill(static_cast<pid_t>(pid), SIGTERM);
    }
    zv::DesktopShellOpener real;
    QStringList programs;
    QList<QStringList> argumentLists;
    QList<qint64> pids;
};

class FailingOpener : public zv::DesktopShellOpener {
public:
    zv::ProgramStart startProgram(const QString&, const QStringList&, const QString&) override
    {
        zv::ProgramStart s;
        s.errorCode = zv::kShellErrorFileNotFound;
        return s;
    }
};

class HandOver : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kEnvReady);
        home = zvtest::Env().home;
        zvtest::WriteBytes(home + "Config.ini", zvtest::TestConfig());
        zvtest::WriteBytes(home + "demo.gb", zvtest::GenBankEntry("DEMO1", 600));
        QFile::remove(home + "state.txt");
    }

    // Waits, with the event loop running, until the process has ended.
    static bool Finished(QProcess& p)
    {
        return QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, kBoundMs);
    }

    static bool Listening(const char* program)
    {
        return QTest::qWaitFor(
            [&] {
                return zv::sendHandOver(QString::fromLatin1(program), zv::HandOverKind::OpenFile, QString(), 2000) ==
                       zv::HandOverStatus::Handled;
            },
            kBoundMs);
    }

    QString home;
    zv::RecordingPrompter prompts;
    zv::ScopedPrompter scoped{&prompts};
};

} // namespace

TEST_F(HandOver, SecondStartHandsItsFileToTheRunningWindow)
{
    TMainVantorForm window({}, home);
    zv::InstanceServer server(QString::fromLatin1(zv::kDesignProgram));
    server.setHandler([&window](const zv::HandOverMessage& m) { window.HandleHandOver(m); });
    ASSERT_TRUE(server.listen());

    struct Case {
        QStringList arguments;
        int windowsAfter;
    } cases[] = {
        {{QStringLiteral("demo.gb")}, 1},      // relative to the second start's folder
        {{QStringLiteral("missing.gb")}, 1},   // only comes to the front
        {{}, 1},
        {{home + QStringLiteral("demo.gb")}, 2},
    };
    for (const Case& c : cases) {
        QProcess second;
        second.setWorkingDirectory(home);
        second.start(QStringLiteral(ZV_ZENTREX_EXE), c.arguments);
        ASSERT_TRUE(second.waitForStarted());
        ASSERT_TRUE(Finished(second)) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.Children().size() == c.windowsAfter; }, 2000));
        EXPECT_EQ(window.Children().size(), c.windowsAfter) << c.arguments.join(' ').toStdString();
    }
    // The relative argument arrived as an absolute path.
    ASSERT_FALSE(window.Children().isEmpty());
    EXPECT_EQ(QString::fromStdString(window.Children().front()->Mol().FileName), home + QStringLiteral("demo.gb"));
    for (TChildFormSeq* c : window.Children())
        c->Mol().Stored = true;
}

// A running window that does not answer (stopped, or its event loop stands
// still) takes nothing: the second start says so in Zentrovia's name and
// fails, instead of ending as if the file had been handed over.
TEST_F(HandOver, SecondStartSaysWhenTheRunningWindowDoesNotAnswer)
{
    const std::string noAnswer = "prompt " + std::to_string(static_cast<int>(zv::PromptIcon::Warning)) +
                                 ": Zentrovia is running but did not answer in time; nothing was handed over. "
                                 "Please try again.\n";
    const QString program = QString::fromLatin1(zv::kDesignProgram);
    for (const bool answers : {false, true}) {
        SCOPED_TRACE(answers ? "answers" : "does not answer");
        // Takes connections and never reads them, or a receiver that answers.
        const zv::LocalSocketAddress address(zv::instanceSocketPath(program));
        QLocalServer stuck;
        zv::InstanceServer server(program);
        QStringList opened;
        server.setHandler([&opened](const zv::HandOverMessage& m) { opened << m.text; });
        ASSERT_TRUE(answers ? server.listen() : stuck.listen(address.name()));

        QProcess second;
        second.start(QStringLiteral(ZV_START_PROBE),
                     {QStringLiteral("--hand-over-timeout=300"), home + QStringLiteral("demo.gb")});
        ASSERT_TRUE(second.waitForStarted());
        ASSERT_TRUE(Finished(second));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        const std::string out = second.readAllStandardOutput().toStdString();
        if (answers) {
            EXPECT_EQ(second.exitCode(), 0);
            EXPECT_EQ(out, "");
            EXPECT_TRUE(QTest::qWaitFor([&] { return opened.size() == 1; }, kBoundMs));
        } else {
            EXPECT_NE(second.exitCode(), 0);
            EXPECT_EQ(out, noAnswer);
            EXPECT_TRUE(stuck.hasPendingConnections());  // it was reached
        }
    }
}

// A runtime folder so deep that the socket's path does not fit in a socket
// address still keeps Zentrovia to one instance.
TEST_F(HandOver, SecondStartReachesTheRunningWindowFromADeepRuntimeFolder)
{
    QString deep = zvtest::Env().runtime + QStringLiteral("deep");
    while (QFile::encodeName(deep).size() < 110)
        deep += QStringLiteral("/a-deep-runtime-folder");
    ASSERT_TRUE(QDir().mkpath(deep));
    QFile::setPermissions(deep, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const zvtest::ScopedEnv deepEnv("XDG_RUNTIME_DIR", QFile::encodeName(deep));

    TMainVantorForm window({}, home);
    zv::InstanceServer server(QString::fromLatin1(zv::kDesignProgram));
    server.setHandler([&window](const zv::HandOverMessage& m) { window.HandleHandOver(m); });
    ASSERT_TRUE(server.listen());
    EXPECT_TRUE(server.socketPath().startsWith(deep + QLatin1Char('/')));

    QProcess second;
    second.start(QStringLiteral(ZV_ZENTREX_EXE), {home + QStringLiteral("demo.gb")});
    ASSERT_TRUE(second.waitForStarted());
    ASSERT_TRUE(Finished(second)) << "the second start ran as an instance of its own";
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.Children().size() == 1; }, kBoundMs));
    for (TChildFormSeq* c : window.Children())
        c->Mol().Stored = true;
}

TEST_F(HandOver, FirstStartListensAndOpensOnlyRegularFiles)
{
    QProcess first;
    first.setWorkingDirectory(home);
    // The program ends killed and cannot remove its temporary folder: it makes
    // it in the tests' own folder, which goes with them.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), home);
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(ZV_ZENTREX_EXE), {QStringLiteral("demo.gb")});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(Listening(zv::kDesignProgram));
    const QString program = QString::fromLatin1(zv::kDesignProgram);
    EXPECT_EQ(zv::sendHandOver(program, zv::HandOverKind::OpenFile, home), zv::HandOverStatus::Refused);
    EXPECT_EQ(zv::sendHandOver(program, zv::HandOverKind::OpenFile, home + "nothing.gb"), zv::HandOverStatus::Refused);
    EXPECT_EQ(zv::sendHandOver(program, zv::HandOverKind::OpenFile, home + "demo.gb"), zv::HandOverStatus::Handled);
    first.kill();
    first.waitForFinished();
}

TEST_F(HandOver, PrimerGoesToTheRunningBrellicor)
{
    QProcess brellicor;
    brellicor.start(QStringLiteral(ZV_ANALYZE_TEST_PEER),
                    {QStringLiteral("--new-instance"), QStringLiteral("--state-file=") + home + "state.txt"});
    ASSERT_TRUE(brellicor.waitForStarted());
    ASSERT_TRUE(Listening(zv::kAnalysisProgram));

    RecordingOpener opener;
    zv::setShellOpener(&opener);
    TPrimerExporter exporter;
    QSignalSpy done(&exporter, &TPrimerExporter::ExportFinished);
    exporter.Export(QStringLiteral("ACGTACGTACGTACGTACGT + demo.fst -  Upper primer"), QString(), nullptr);
    exporter.Export(QStringLiteral("TTTTCCCCGGGGAAAA + demo.fst -  Lower primer"), QString(), nullptr);
    ASSERT_TRUE(done.wait(kBoundMs));
    EXPECT_EQ(done.count(), 1);  // both texts, one end
    EXPECT_TRUE(done.front().front().toBool());
    EXPECT_TRUE(opener.programs.isEmpty());  // nothing started
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QByteArray state = zvtest::ReadBytes(home + "state.txt");
            return state.contains("Primer=ACGTACGTACGTACGTACGT|demo.fst -  Upper primer\n") &&
                   state.contains("Primer=TTTTCCCCGGGGAAAA|demo.fst -  Lower primer\n");
        },
        kBoundMs))
        << zvtest::ReadBytes(home + "state.txt").toStdString();
    zv::setShellOpener(nullptr);
    brellicor.kill();
    brellicor.waitForFinished();
}

TEST_F(HandOver, ExportStartsBrellicorAndSendsOnceItAnswers)
{
    // Brellicor as the tests start it: a script that runs the test peer with
    // its state file (the exporter itself starts programs without arguments).
    const QString brellicor = home + QStringLiteral("brellicor.sh");
    zvtest::WriteBytes(brellicor, "#!/bin/sh\nexec '" + QByteArray(ZV_ANALYZE_TEST_PEER) + "' '--state-file=" +
                                      QFile::encodeName(home + "state.txt") + "'\n");
    QFile::setPermissions(brellicor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    RecordingOpener opener;
    zv::setShellOpener(&opener);
    TPrimerExporter exporter;
    QSignalSpy done(&exporter, &TPrimerExporter::ExportFinished);
    // Shell syntax in the text reaches Brellicor as text and runs nothing.
    const QString marker = home + QStringLiteral("ran");
    const QString text = QStringLiteral("GGGCCCAAATTT + $(touch %1) `touch %1`;touch %1 -  Lower primer").arg(marker);
    exporter.Export(text, brellicor, nullptr);
    EXPECT_TRUE(exporter.Waiting());  // returned at once; sends from a worker, tries again from the event loop
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opener.programs.isEmpty(); }, kBoundMs));
    ASSERT_EQ(opener.programs.size(), 1);
    EXPECT_EQ(opener.programs[0], brellicor);
    EXPECT_TRUE(opener.argumentLists[0].isEmpty());
    ASSERT_TRUE(done.wait(kBoundMs));
    EXPECT_TRUE(done.front().front().toBool());
    EXPECT_TRUE(QTest::qWaitFor([&] { return zvtest::ReadBytes(home + "state.txt").contains("Primer=GGGCCCAAATTT|"); },
                                kBoundMs));
    EXPECT_TRUE(zvtest::ReadBytes(home + "state.txt").contains(text.mid(15).toUtf8()));
    EXPECT_FALSE(QFile::exists(marker));
    zv::setShellOpener(nullptr);
}

TEST_F(HandOver, BrellicorThatNeverAnswersIsReported)
{
    const QString hang = home + QStringLiteral("hang.sh");
    zvtest::WriteBytes(hang, "#!/bin/sh\nexec sleep 60\n");
    QFile::setPermissions(hang, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    RecordingOpener opener;
    zv::setShellOpener(&opener);
    TPrimerExporter exporter;
    exporter.StartTimeoutMs = 1000;
    QSignalSpy done(&exporter, &TPrimerExporter::ExportFinished);
    exporter.Export(QStringLiteral("ACGT + x -  Upper primer"), hang, nullptr);
    EXPECT_TRUE(exporter.Waiting());
    ASSERT_TRUE(done.wait(kBoundMs));
    EXPECT_FALSE(done.front().front().toBool());
    EXPECT_FALSE(exporter.Waiting());
    ASSERT_EQ(prompts.requests.size(), 1);
    EXPECT_EQ(prompts.requests[0].text, QString::fromLatin1(kBrellicorNoAnswer));
    zv::setShellOpener(nullptr);
}

TEST_F(HandOver, BrellicorThatCannotStartShowsTheCode)
{
    FailingOpener opener;
    zv::setShellOpener(&opener);
    TPrimerExporter exporter;
    QSignalSpy done(&exporter, &TPrimerExporter::ExportFinished);
    exporter.Export(QStringLiteral("ACGT + x -  Upper primer"), QStringLiteral("/nonexistent/analyze"), nullptr);
    ASSERT_TRUE(done.wait(kBoundMs));
    EXPECT_FALSE(done.front().front().toBool());
    ASSERT_EQ(prompts.requests.size(), 1);
    EXPECT_EQ(prompts.requests[0].text,
              QStringLiteral("Error occured when Zentrovia tried to open Brellicor! ErrorCode = 2"));
    zv::setShellOpener(nullptr);
}

TEST(BrellicorPath, ConfiguredElseBesideThisProgram)
{
    EXPECT_EQ(BrellicorProgramPath(QStringLiteral(ZV_ANALYZE_EXE)), QStringLiteral(ZV_ANALYZE_EXE));
    const QString beside = zv::programBesideThis(QStringLiteral("analyze"));
    for (const char* configured : {"", "analyze", "/nonexistent/analyze", "  "})
        EXPECT_EQ(BrellicorProgramPath(QString::fromLatin1(configured)), beside) << configured;
}

TEST_F(HandOver, BusyBrellicorNeverBlocksTheWindow)
{
    // A Brellicor that holds its messages (a dialog of its own is open).
    zv::InstanceServer brellicor(QString::fromLatin1(zv::kAnalysisProgram));
    QStringList received;
    brellicor.setHandler([&received](const zv::HandOverMessage& m) { received << m.text; });
    ASSERT_TRUE(brellicor.listen());
    brellicor.hold();

    TPrimerExporter exporter;
    QSignalSpy done(&exporter, &TPrimerExporter::ExportFinished);
    exporter.Export(QStringLiteral("ACGT + a -  Upper primer"), QString(), nullptr);
    exporter.Export(QStringLiteral("GGGG + b -  Lower primer"), QString(), nullptr);
    EXPECT_TRUE(exporter.Waiting());  // returned at once; sent from a worker

    // Both handed over while Brellicor is still busy, and the user is told
    // they arrive later: never that they were not exported.
    ASSERT_TRUE(done.wait(kBoundMs));
    EXPECT_TRUE(done.front().front().toBool());
    EXPECT_FALSE(exporter.Waiting());
    ASSERT_EQ(prompts.requests.size(), 1);
    EXPECT_EQ(prompts.requests[0].text, QString::fromLatin1(kBrellicorBusy));
    EXPECT_EQ(prompts.requests[0].icon, zv::PromptIcon::Information);
    EXPECT_TRUE(received.isEmpty());
    EXPECT_EQ(brellicor.pendingCount(), 2);

    // Once free, Brellicor adds each primer once.
    brellicor.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return brellicor.pendingCount() == 0; }, kBoundMs));
    EXPECT_EQ(received, (QStringList{QStringLiteral("ACGT + a -  Upper primer"),
                                     QStringLiteral("GGGG + b -  Lower primer")}));

    // A free Brellicor adds it at once, and nothing is said.
    prompts.requests.clear();
    done.clear();
    exporter.Export(QStringLiteral("TTTT + c -  Upper primer"), QString(), nullptr);
    ASSERT_TRUE(done.wait(kBoundMs));
    EXPECT_TRUE(done.front().front().toBool());
    EXPECT_TRUE(prompts.requests.isEmpty());
    EXPECT_EQ(received.size(), 3);

    // A Brellicor that takes nothing in (its window does not react) is
    // reported, and nothing waits any more.
    brellicor.close();
    const zv::LocalSocketAddress address(zv::instanceSocketPath(QString::fromLatin1(zv::kAnalysisProgram)));
    QLocalServer stuck;
    ASSERT_TRUE(stuck.listen(address.name()));
    exporter.AnswerTimeoutMs = 300;
    done.clear();
    exporter.Export(QStringLiteral("CCCC + d -  Lower primer"), QString(), nullptr);
    ASSERT_TRUE(done.wait(kBoundMs));
    EXPECT_FALSE(done.front().front().toBool());
    EXPECT_FALSE(exporter.Waiting());
    ASSERT_EQ(prompts.requests.size(), 1);
    EXPECT_EQ(prompts.requests[0].text, QString::fromLatin1(kBrellicorNoAnswer));
}

// A second start while the running window is busy (a dialog of its own
// holds the messages) ends at once; the file opens once, when the dialog
// has closed.
TEST_F(HandOver, SecondStartEndsAtOnceWhileTheRunningWindowIsBusy)
{
    TMainVantorForm window({}, home);
    zv::InstanceServer server(QString::fromLatin1(zv::kDesignProgram));
    server.setHandler([&window](const zv::HandOverMessage& m) { window.HandleHandOver(m); });
    ASSERT_TRUE(server.listen());
    server.hold();

    QProcess second;
    second.start(QStringLiteral(ZV_ZENTREX_EXE), {home + QStringLiteral("demo.gb")});
    ASSERT_TRUE(second.waitForStarted());
    ASSERT_TRUE(Finished(second)) << "the second start waited for the busy window";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(window.Children().isEmpty());
    EXPECT_EQ(server.pendingCount(), 1);

    server.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.pendingCount() == 0 && !window.Children().isEmpty(); },
                                kBoundMs));
    ASSERT_EQ(window.Children().size(), 1);
    EXPECT_EQ(QString::fromStdString(window.Children().front()->Mol().FileName), home + QStringLiteral("demo.gb"));
    for (TChildFormSeq* c : window.Children())
        c->Mol().Stored = true;
}
