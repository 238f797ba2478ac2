// Hand-over messages: projects and primers sent by other processes, held
// while a command or a question runs, and the real program in a second
// process.
#include "AnalysisWindowSupport.h"

#include "analysis/PrimerInsert.h"
#include "platform/qt/InstanceChannel.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <future>
#include <optional>

using namespace zv::analysis;
using zv::HandOverKind;
using zv::HandOverStatus;
using zv::analysis::test::ReadFile;
using zv::analysis::test::TestHome;
using zv::analysis::test::WindowRig;
using zv::analysis::test::WriteFile;

TEST(HandOver, PrimersReplaceTheUntouchedStartPanelAndAreCleaned)
{
    WindowRig rig;
    auto& w = rig.w();
    w.HandleHandOver({HandOverKind::Primer, QStringLiteral("ACGTACGTAC + seq.fasta -  Upper primer")});
    ASSERT_EQ(w.PrimerPanels().size(), 1);
    EXPECT_EQ(w.PrimerPanels()[0]->Sequence(), QStringLiteral("ACGTACGTAC"));
    EXPECT_EQ(w.PrimerPanels()[0]->PrimerName(), QStringLiteral("seq.fasta -  Upper primer"));
    EXPECT_EQ(w.PageControl()->currentIndex(), 0);

    // Control characters never reach a panel name or the project file.
    w.HandleHandOver({HandOverKind::Primer, QStringLiteral("GGGCCC + evil\nname\x01\x1b[2J + more")});
    ASSERT_EQ(w.PrimerPanels().size(), 2);
    EXPECT_EQ(w.PrimerPanels()[1]->PrimerName(), QStringLiteral("evilname[2J + more"));
    const QString file = TestHome() + QStringLiteral("handover.qrw");
    QFile::remove(file);
    rig.nextFile = file;
    ASSERT_TRUE(w.FileProjectSaveExecute());
    EXPECT_TRUE(ReadFile(file).contains("\nPrimerName1=evilname[2J + more\n"));

    // A text without " + " is ignored.
    w.HandleHandOver({HandOverKind::Primer, QStringLiteral("ACGT")});
    EXPECT_EQ(w.PrimerPanels().size(), 2);
    EXPECT_TRUE(rig.prompter.requests.isEmpty());
}

TEST(HandOver, OpenFileAsksFirst)
{
    const QString file = TestHome() + QStringLiteral("asked.qrw");
    WriteFile(file, "[Multiplex]\nPrimer0=TTTT\nPrimerName0=Asked\n");
    for (zv::PromptButton answer : {zv::PromptButton::Cancel, zv::PromptButton::Ok}) {
        WindowRig rig;
        auto& w = rig.w();
        rig.prompter.answers = {answer};
        w.HandleHandOver({HandOverKind::OpenFile, file});
        ASSERT_EQ(rig.prompter.requests.size(), 1);
        EXPECT_EQ(rig.prompter.requests[0].text,
                  QStringLiteral("Do you really want to load 'asked.qrw' project file? You will lose current project!"));
        EXPECT_EQ(rig.prompter.requests[0].icon, zv::PromptIcon::Confirmation);
        EXPECT_EQ(rig.prompter.requests[0].buttons, zv::PromptButton::Ok | zv::PromptButton::Cancel);
        EXPECT_EQ(w.PrimerPanels()[0]->PrimerName(),
                  answer == zv::PromptButton::Ok ? QStringLiteral("Asked") : QStringLiteral("Primer 1"));
    }
}

namespace {

// Answers the length question only after a primer hand-over has arrived
// while the question is up, and checks that it waits.
class SendDuringQuestion : public zv::Prompter {
public:
    SendDuringQuestion(zv::InstanceServer& server, TMainQuorinForm& w, QString program)
        : server_(server), w_(w), program_(std::move(program))
    {
    }

    zv::PromptButton ask(const zv::PromptRequest& request) override
    {
        texts << request.text;
        sent = std::async(std::launch::async, [p = program_] {
            return zv::sendHandOver(p, HandOverKind::Primer, QStringLiteral("CCCGGG + queued"), 20000);
        });
        QDeadlineTimer deadline(10000);
        while (server_.pendingCount() == 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        queuedWhileAsking = server_.pendingCount() == 1;
        // A few more turns of the event loop must not hand it over either.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        panelsWhileAsking = static_cast<int>(w_.PrimerPanels().size());
        return zv::PromptButton::Ok;
    }
    void beep() override {}

    QStringList texts;
    std::future<HandOverStatus> sent;
    bool queuedWhileAsking = false;
    int panelsWhileAsking = -1;

private:
    zv::InstanceServer& server_;
    TMainQuorinForm& w_;
    QString program_;
};

} // namespace

TEST(HandOver, ArrivingDuringAQuestionWaitsForTheCommand)
{
    WindowRig rig("[Application]\nAppversion=2.1\n[Analyze]\nMaxPrimerLength=20\n");
    auto& w = rig.w();
    const QString program = QStringLiteral("analyze-queue-test");
    zv::InstanceServer server(program);
    server.setHandler([&w](const zv::HandOverMessage& m) { w.HandleHandOver(m); });
    ASSERT_TRUE(server.listen());
    w.AttachInstanceServer(&server);

    SendDuringQuestion prompter(server, w, program);
    zv::ScopedPrompter scope(&prompter);
    w.PrimerPanels()[0]->SetSequence(QString(25, QLatin1Char('A')));
    w.PrimerPanels()[0]->PropertiesButton()->click();
    ASSERT_EQ(prompter.texts.size(), 1);
    EXPECT_TRUE(prompter.queuedWhileAsking);
    EXPECT_EQ(prompter.panelsWhileAsking, 1);
    EXPECT_TRUE(w.ResultsPane()->toPlainText().contains(QStringLiteral("Primer 1 loops:")));

    // Delivered at once (the sender does not wait for the command), and
    // handled once the command is over.
    QTRY_VERIFY_WITH_TIMEOUT(prompter.sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready, 20000);
    EXPECT_EQ(prompter.sent.get(), HandOverStatus::Delivered);
    QTRY_COMPARE_WITH_TIMEOUT(w.PrimerPanels().size(), 2, 20000);
    QCoreApplication::processEvents();
    ASSERT_EQ(w.PrimerPanels().size(), 2);  // once
    EXPECT_EQ(w.PrimerPanels()[1]->PrimerName(), QStringLiteral("queued"));
    w.AttachInstanceServer(nullptr);
}

TEST(HandOver, RealProgramReceivesProjectsAndPrimers)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    TestHome();  // the runtime folder of the sockets
    WriteFile(home.filePath(QStringLiteral("Config.ini")), zv::analysis::test::kDefaultConfig);
    WriteFile(home.filePath(QStringLiteral("Defaults.ini")), "[Analyze]\n");
    const QString project = home.filePath(QStringLiteral("sent.qrw"));
    WriteFile(project, "[Multiplex]\nPrimer0=ACGTACGTAC\nPrimerName0=Fwd\nPrimer1=GGGCCCAAAT\nPrimerName1=Rev\n");
    const QString state = home.filePath(QStringLiteral("state.txt"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZENTROVIA_HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), qEnvironmentVariable("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess first;
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The tests' entry point: questions answered, state written after each hand-over.
    first.start(QStringLiteral(ZV_ANALYZE_TEST_PEER),
                {QStringLiteral("--new-instance"), QStringLiteral("--answer-questions"),
                 QStringLiteral("--state-file=") + state});
    ASSERT_TRUE(first.waitForStarted(20000));
    struct Stop {
        QProcess& p;
        ~Stop()
        {
            p.kill();
            p.waitForFinished(20000);
        }
    } stop{first};

    const QString program = QString::fromLatin1(zv::kAnalysisProgram);
    // Up once it answers; an empty open request only brings it to the front.
    QTRY_VERIFY_WITH_TIMEOUT(zv::sendHandOver(program, HandOverKind::OpenFile, QString(), 5000) ==
                                 HandOverStatus::Handled,
                             30000);

    ASSERT_EQ(zv::sendHandOver(program, HandOverKind::OpenFile, project), HandOverStatus::Handled);
    EXPECT_EQ(QString::fromUtf8(ReadFile(state)),
              QStringLiteral("Project=%1\nPrimer=ACGTACGTAC|Fwd\nPrimer=GGGCCCAAAT|Rev\nBeacon=|\n").arg(project));

    ASSERT_EQ(zv::sendHandOver(program, HandOverKind::Primer, QStringLiteral("ttaacc + seq.fasta -  Lower primer")),
              HandOverStatus::Handled);
    EXPECT_TRUE(QString::fromUtf8(ReadFile(state)).endsWith(
        QStringLiteral("Primer=GGGCCCAAAT|Rev\nPrimer=TTAACC|seq.fasta -  Lower primer\nBeacon=|\n")));

    // A file that does not exist is refused by the channel.
    EXPECT_EQ(zv::sendHandOver(program, HandOverKind::OpenFile, home.filePath(QStringLiteral("none.qrw"))),
              HandOverStatus::Refused);

    // A second start of the shipped program hands its project over and ends.
    QFile::remove(state);
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(ZV_ANALYZE_EXE), {project});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 0);
    // The start ends once the instance has taken the project; it opens it
    // right after.
    QTRY_VERIFY_WITH_TIMEOUT(
        QString::fromUtf8(ReadFile(state)).startsWith(QStringLiteral("Project=%1\nPrimer=ACGTACGTAC|Fwd\n").arg(project)),
        20000);
    EXPECT_EQ(first.state(), QProcess::Running);
}

// A second start of the shipped program while the window shows its open
// dialog ends at once, without a word; once the dialog has closed, the
// window asks about the project once and opens it.
TEST(HandOver, SecondStartEndsAtOnceWhileADialogIsOpen)
{
    WindowRig rig;
    auto& w = rig.w();
    const QString project = TestHome() + QStringLiteral("busy.qrw");
    WriteFile(project, "[Multiplex]\nPrimer0=ACGTACGTAC\nPrimerName0=Busy\n");
    zv::InstanceServer server(QString::fromLatin1(zv::kAnalysisProgram));
    server.setHandler([&w](const zv::HandOverMessage& m) { w.HandleHandOver(m); });
    ASSERT_TRUE(server.listen());
    w.AttachInstanceServer(&server);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    bool endedWhileOpen = false;
    int exitCode = -1;
    int pendingWhileOpen = -1;
    qsizetype questionsWhileOpen = -1;
    w.FileDialogs.openFile = [&](QWidget*, const QString&, const QString&) {
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(ZV_ANALYZE_EXE), {project});
        endedWhileOpen = QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 20000);
        exitCode = second.exitCode();
        pendingWhileOpen = server.pendingCount();
        questionsWhileOpen = rig.prompter.requests.size();
        return QString();  // cancelled
    };
    rig.prompter.answers = {zv::PromptButton::Ok};
    w.Action(QStringLiteral("FileOpenProject"))->trigger();
    EXPECT_TRUE(endedWhileOpen) << "the second start waited for the dialog";
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(pendingWhileOpen, 1);
    EXPECT_EQ(questionsWhileOpen, 0);

    QTRY_VERIFY_WITH_TIMEOUT(server.pendingCount() == 0 && !rig.prompter.requests.isEmpty(), 20000);
    ASSERT_EQ(rig.prompter.requests.size(), 1);
    EXPECT_EQ(rig.prompter.requests[0].text,
              QStringLiteral("Do you really want to load 'busy.qrw' project file? You will lose current project!"));
    ASSERT_EQ(w.PrimerPanels().size(), 1);
    EXPECT_EQ(w.PrimerPanels()[0]->PrimerName(), QStringLiteral("Busy"));
    EXPECT_EQ(w.ProjectFile(), project);
    w.AttachInstanceServer(nullptr);
}

TEST(HandOver, SecondStartEndsOnceAnInstanceWasReached)
{
    // A running instance too busy to answer (a question of its own is open)
    // still gets no second window beside it.
    const std::pair<HandOverStatus, bool> cases[] = {
        {HandOverStatus::Handled, true},     {HandOverStatus::Refused, true},
        {HandOverStatus::Delivered, true},   {HandOverStatus::TimedOut, true},
        {HandOverStatus::NoReceiver, false},
        {HandOverStatus::Failed, false},     {HandOverStatus::StartFailed, false},
    };
    for (const auto& [status, ends] : cases) {
        SCOPED_TRACE(static_cast<int>(status));
        EXPECT_EQ(StartEndsAfterHandOver(status), ends);
    }
}

TEST(HandOver, SecondStartSaysWhenTheInstanceDidNotAnswer)
{
    // The exit status of a start that ends after its hand-over; none when
    // it goes on as the first instance.
    const std::pair<HandOverStatus, std::optional<int>> cases[] = {
        {HandOverStatus::Handled, 0},           {HandOverStatus::Delivered, 0},
        {HandOverStatus::Refused, 0},           {HandOverStatus::TimedOut, 1},
        {HandOverStatus::NoReceiver, std::nullopt}, {HandOverStatus::Failed, std::nullopt},
    };
    for (const auto& [status, exit] : cases) {
        SCOPED_TRACE(static_cast<int>(status));
        zv::RecordingPrompter prompter;
        zv::ScopedPrompter scope(&prompter);
        EXPECT_EQ(zv::FinishSecondStart(QString::fromLatin1(kApplicationTitle), status), exit);
        if (status == HandOverStatus::TimedOut) {
            ASSERT_EQ(prompter.requests.size(), 1);
            EXPECT_EQ(prompter.requests[0].text,
                      QStringLiteral("Brellicor is running but did not answer in time; nothing was handed over. "
                                     "Please try again."));
            EXPECT_EQ(prompter.requests[0].icon, zv::PromptIcon::Warning);
        } else {
            EXPECT_TRUE(prompter.requests.isEmpty());
        }
    }
}

// The shipped program reads no test switch from its environment: a state
// file named there is never written, whatever the program handles.
TEST(HandOver, ShippedProgramHasNoTestSwitches)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    TestHome();
    WriteFile(home.filePath(QStringLiteral("Config.ini")), zv::analysis::test::kDefaultConfig);
    const QString state = home.filePath(QStringLiteral("state.txt"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZENTROVIA_HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), qEnvironmentVariable("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("BRELLICOR_TEST_PROMPTS"), QStringLiteral("1"));
    env.insert(QStringLiteral("BRELLICOR_TEST_STATE"), state);
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZV_ANALYZE_EXE), {QStringLiteral("--new-instance")});
    ASSERT_TRUE(program.waitForStarted(20000));
    struct Stop {
        QProcess& p;
        ~Stop()
        {
            p.kill();
            p.waitForFinished(20000);
        }
    } stop{program};
    const QString name = QString::fromLatin1(zv::kAnalysisProgram);
    QTRY_VERIFY_WITH_TIMEOUT(zv::sendHandOver(name, HandOverKind::OpenFile, QString(), 5000) == HandOverStatus::Handled,
                             30000);
    ASSERT_EQ(zv::sendHandOver(name, HandOverKind::Primer, QStringLiteral("ACGT + sent")), HandOverStatus::Handled);
    EXPECT_FALSE(QFileInfo::exists(state));
}
