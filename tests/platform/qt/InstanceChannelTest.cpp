// The instance channel between two real processes: this test process on one
// end, the instance_peer helper on the other.
#include "platform/qt/InstanceChannel.h"
#include "ScopedEnv.h"
#include "tests/platform/WithoutPrivileges.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {

constexpr int kBoundMs = 20000;

// A private runtime folder for the sockets of each test.
class InstanceChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        program = QStringLiteral("zvtest-%1-%2").arg(::getpid()).arg(info->name());
    }
    // Runs the helper to its end while this process keeps its event loop
    // going (so a server here can answer); returns its exit code.
    int runPeer(const QStringList& args, const QString& workingDir = {})
    {
        QProcess peer;
        peer.setProgram(ZV_INSTANCE_PEER);
        peer.setArguments(args);
        if (!workingDir.isEmpty())
            peer.setWorkingDirectory(workingDir);
        QSignalSpy finished(&peer, &QProcess::finished);
        peer.start();
        EXPECT_TRUE(finished.wait(kBoundMs)) << "peer did not end";
        return peer.exitStatus() == QProcess::NormalExit ? peer.exitCode() : -1;
    }

    int sendFromPeer(zv::HandOverKind kind, const QString& text, const QString& workingDir = {},
                     int timeoutMs = zv::kDefaultHandOverTimeoutMs)
    {
        return runPeer({"send", program, QString::number(static_cast<unsigned>(kind)), text,
                        QString::number(timeoutMs)},
                       workingDir);
    }

    // Starts the helper as a receiver and waits until it listens.
    void startServingPeer(QProcess& peer)
    {
        peer.setProgram(ZV_INSTANCE_PEER);
        peer.setArguments({"serve", program});
        peer.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return peer.canReadLine(); }, kBoundMs));
        ASSERT_EQ(peer.readLine().trimmed(), "listening");
    }

    QTemporaryDir runtime;
    zvtest::ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())};
    QString program;
};

int code(zv::HandOverStatus s)
{
    return static_cast<int>(s);
}

// Takes on the user inside `folder` (a child process of root): entered
// before, the folder's parents need not be open to that user.
bool EnterAs(const QByteArray& folder, uid_t uid, gid_t gid)
{
    ::setgroups(0, nullptr);
    return ::chdir(folder.constData()) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
}

// Whether the user may execute `program` in `folder`, reached as the peer
// reaches it below.
bool runsAs(uid_t uid, gid_t gid, const QString& folder, const QString& program)
{
    const QByteArray dir = QFile::encodeName(folder);
    const QByteArray name = QFile::encodeName(program);
    return zvtest::RunInChild([&] { return EnterAs(dir, uid, gid); },
                              [&] { return ::access(name.constData(), X_OK) == 0; }) == 0;
}

TEST_F(InstanceChannelTest, SocketLivesInTheUsersRuntimeFolder)
{
    EXPECT_EQ(zv::instanceSocketPath("analyze"), runtime.path() + "/zentrovia-analyze.sock");
    // Anything but a plain word is dropped from the name.
    EXPECT_EQ(zv::instanceSocketPath("../x y"), runtime.path() + "/zentrovia-xy.sock");

    zv::InstanceServer server(program);
    ASSERT_TRUE(server.listen());
    const QFileInfo socket(server.socketPath());
    EXPECT_TRUE(socket.exists());
    EXPECT_FALSE(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                                         QFile::WriteOther));
    server.close();
    EXPECT_FALSE(QFileInfo::exists(server.socketPath()));
}

TEST_F(InstanceChannelTest, OpenFileMessagesFromAnotherProcess)
{
    QTemporaryDir work;
    QFile existing(work.filePath("my project.qrw"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    QDir(work.path()).mkdir("folder.qrw");

    zv::InstanceServer server(program);
    QList<zv::HandOverMessage> got;
    server.setHandler([&](const zv::HandOverMessage& m) { got.append(m); });
    QSignalSpy activations(&server, &zv::InstanceServer::activationRequested);
    ASSERT_TRUE(server.listen());

    struct Case {
        QString sent;         // as given on the sender's command line (run in work/)
        int status;
        QString received;     // empty: the handler is not called
    } cases[] = {
        // A relative path is made absolute by the sender.
        {"my project.qrw", code(zv::HandOverStatus::Handled), work.filePath("my project.qrw")},
        {work.filePath("my project.qrw"), code(zv::HandOverStatus::Handled),
         work.filePath("my project.qrw")},
        {"missing.qrw", code(zv::HandOverStatus::Refused), {}},
        {"folder.qrw", code(zv::HandOverStatus::Refused), {}},  // not a regular file
        {"", code(zv::HandOverStatus::Handled), {}},             // only come to the front
    };
    int expectedActivations = 0;
    for (const Case& c : cases) {
        got.clear();
        EXPECT_EQ(sendFromPeer(zv::HandOverKind::OpenFile, c.sent, work.path()), c.status)
            << c.sent.toStdString();
        EXPECT_EQ(activations.count(), ++expectedActivations) << c.sent.toStdString();
        if (c.received.isEmpty()) {
            EXPECT_TRUE(got.isEmpty()) << c.sent.toStdString();
        } else {
            ASSERT_EQ(got.size(), 1) << c.sent.toStdString();
            EXPECT_EQ(got[0].kind, zv::HandOverKind::OpenFile);
            EXPECT_EQ(got[0].text, c.received);
        }
    }

    // Other kinds are ignored without bringing anything to the front.
    got.clear();
    EXPECT_EQ(runPeer({"send", program, "7", work.filePath("my project.qrw")}),
              code(zv::HandOverStatus::Refused));
    EXPECT_TRUE(got.isEmpty());
    EXPECT_EQ(activations.count(), expectedActivations);
}

TEST_F(InstanceChannelTest, PrimerTextLosesControlCharacters)
{
    zv::InstanceServer server(program);
    QList<zv::HandOverMessage> got;
    server.setHandler([&](const zv::HandOverMessage& m) { got.append(m); });
    ASSERT_TRUE(server.listen());

    const QString sent = QString("ACGTTGCA\r\n + demo.fst\t -  Upper primer\x1b[2J") + QChar(0x85) +
                         QString::fromUtf8(" \xc2\xb5");
    EXPECT_EQ(sendFromPeer(zv::HandOverKind::Primer, sent), code(zv::HandOverStatus::Handled));
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].kind, zv::HandOverKind::Primer);
    EXPECT_EQ(got[0].text, QString::fromUtf8("ACGTTGCA + demo.fst -  Upper primer[2J \xc2\xb5"));

    const auto split = zv::splitPrimerHandOver(got[0].text);
    ASSERT_TRUE(split.has_value());
    EXPECT_EQ(split->sequence, "ACGTTGCA");
    EXPECT_EQ(split->name, QString::fromUtf8("demo.fst -  Upper primer[2J \xc2\xb5"));
    EXPECT_FALSE(zv::splitPrimerHandOver("ACGT+name").has_value());
    const auto leading = zv::splitPrimerHandOver(" + demo.fst -  Upper primer");
    ASSERT_TRUE(leading.has_value());
    EXPECT_EQ(leading->sequence, "");
}

TEST_F(InstanceChannelTest, TextEndsAtTheMessageLengthAndAtAZeroByte)
{
    // Written by hand: a length shorter than what follows, a zero byte
    // inside the counted bytes, and a text that is no UTF-8.
    zv::InstanceServer server(program);
    QList<zv::HandOverMessage> got;
    server.setHandler([&](const zv::HandOverMessage& m) { got.append(m); });
    ASSERT_TRUE(server.listen());
    const zv::LocalSocketAddress address(server.socketPath());

    struct Case {
        QByteArray body;
        quint32 length;
        QString expected;  // null: refused, the handler not called
    } cases[] = {
        {"ACGT + \xC3(", 9, QString()},
        {"ACGT + P1 and more that is not counted", 9, "ACGT + P1"},
        {QByteArray("ACGT + P2\0hidden", 16), 16, "ACGT + P2"},
    };
    const QByteArray refused("\1\0\0\0", 4), taken("\2\0\0\0", 4), confirmed("\2\0\0\0", 4);
    for (const Case& c : cases) {
        got.clear();
        QLocalSocket socket;
        socket.connectToServer(address.name());
        ASSERT_TRUE(socket.waitForConnected(kBoundMs));
        QByteArray frame(8, '\0');
        frame[0] = 1;  // kind 1, little-endian
        frame[4] = static_cast<char>(c.length);
        socket.write(frame + c.body);
        ASSERT_TRUE(QTest::qWaitFor([&] { return socket.bytesAvailable() >= 4; }, kBoundMs));
        if (c.expected.isNull()) {
            EXPECT_EQ(socket.read(4), refused);
            EXPECT_TRUE(got.isEmpty());
            continue;
        }
        // Taken at once; handled only once the sender has confirmed.
        ASSERT_EQ(socket.read(4), taken);
        EXPECT_TRUE(got.isEmpty());
        socket.write(confirmed);
        ASSERT_TRUE(QTest::qWaitFor([&] { return socket.bytesAvailable() >= 4; }, kBoundMs));
        EXPECT_EQ(socket.read(4), QByteArray(4, '\0'));
        ASSERT_EQ(got.size(), 1);
        EXPECT_EQ(got[0].text, c.expected);
    }

    // Anything but the confirmation after "taken" drops the message.
    {
        got.clear();
        QLocalSocket socket;
        socket.connectToServer(address.name());
        ASSERT_TRUE(socket.waitForConnected(kBoundMs));
        socket.write(QByteArray("\1\0\0\0\4\0\0\0A + B", 12));
        ASSERT_TRUE(QTest::qWaitFor([&] { return socket.bytesAvailable() >= 4; }, kBoundMs));
        ASSERT_EQ(socket.read(4), taken);
        socket.write(QByteArray("\7\0\0\0", 4));
        ASSERT_TRUE(QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; },
                                    kBoundMs));
        EXPECT_EQ(server.pendingCount(), 0);
        EXPECT_TRUE(got.isEmpty());
    }

    // A length over the bound ends the connection unread.
    QLocalSocket socket;
    socket.connectToServer(address.name());
    ASSERT_TRUE(socket.waitForConnected(kBoundMs));
    QByteArray frame(8, '\0');
    frame[0] = 1;
    frame[7] = 0x7f;
    socket.write(frame + "ACGT");
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; },
                                kBoundMs));
    EXPECT_TRUE(got.isEmpty());
}

TEST_F(InstanceChannelTest, PeerReceivesWhatThisProcessSends)
{
    QProcess peer;
    startServingPeer(peer);
    EXPECT_EQ(zv::sendHandOver(program, zv::HandOverKind::Primer, "GATTACA + x.fst -  Lower primer",
                               kBoundMs),
              zv::HandOverStatus::Handled);
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.canReadLine(); }, kBoundMs));
    EXPECT_EQ(peer.readLine().trimmed(),
              "1 " + QByteArray("GATTACA + x.fst -  Lower primer").toHex());

    // A second receiver for the same program does not take over a live one.
    zv::InstanceServer second(program);
    EXPECT_FALSE(second.listen());
    EXPECT_EQ(zv::sendHandOver(program, zv::HandOverKind::Primer, "A + B", kBoundMs),
              zv::HandOverStatus::Handled);
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.canReadLine(); }, kBoundMs));
    EXPECT_EQ(peer.readLine().trimmed(), "1 " + QByteArray("A + B").toHex());

    peer.kill();
    peer.waitForFinished(kBoundMs);
}

TEST_F(InstanceChannelTest, StaleSocketOfADeadInstanceIsReplaced)
{
    QProcess peer;
    startServingPeer(peer);
    const QString path = zv::instanceSocketPath(program);
    peer.kill();  // SIGKILL: the socket file stays behind
    ASSERT_TRUE(peer.waitForFinished(kBoundMs));
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(zv::sendHandOver(program, zv::HandOverKind::OpenFile, "", kBoundMs),
              zv::HandOverStatus::NoReceiver);

    zv::InstanceServer server(program);
    int handled = 0;
    server.setHandler([&](const zv::HandOverMessage&) { ++handled; });
    ASSERT_TRUE(server.listen());
    EXPECT_EQ(sendFromPeer(zv::HandOverKind::Primer, "ACGT + P"), code(zv::HandOverStatus::Handled));
    EXPECT_EQ(handled, 1);
}

// A runtime folder so deep that the socket's path does not fit in a socket
// address: the socket still lies in that folder, for this user only, one
// receiver listens there, and another process reaches it.
TEST_F(InstanceChannelTest, DeepRuntimeFolderStillGivesOneChannel)
{
    QString deep = runtime.path();
    while (QFile::encodeName(deep).size() < 110)
        deep += QStringLiteral("/a-deep-runtime-folder");
    ASSERT_TRUE(QDir().mkpath(deep));
    QFile::setPermissions(deep, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const zvtest::ScopedEnv deepEnv("XDG_RUNTIME_DIR", QFile::encodeName(deep));
    const QString path = zv::instanceSocketPath(program);
    ASSERT_EQ(path, deep + "/zentrovia-" + program + ".sock");

    zv::InstanceServer server(program);
    QStringList got;
    server.setHandler([&](const zv::HandOverMessage& m) { got.append(m.text); });
    ASSERT_TRUE(server.listen());
    EXPECT_EQ(server.socketPath(), path);
    const QFileInfo socket(path);
    EXPECT_TRUE(socket.exists());
    EXPECT_FALSE(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                                         QFile::WriteOther));

    zv::InstanceServer second(program);
    EXPECT_FALSE(second.listen());
    EXPECT_EQ(sendFromPeer(zv::HandOverKind::Primer, "ACGT + deep"), code(zv::HandOverStatus::Handled));
    EXPECT_EQ(got, QStringList{"ACGT + deep"});
    server.close();
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(InstanceChannelTest, AFileThatIsNoSocketIsLeftAlone)
{
    QFile plain(zv::instanceSocketPath(program));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("keep");
    plain.close();
    zv::InstanceServer server(program);
    EXPECT_FALSE(server.listen());
    EXPECT_TRUE(QFileInfo(plain.fileName()).isFile());
}

TEST_F(InstanceChannelTest, NobodyListeningAndNobodyAnswering)
{
    EXPECT_EQ(zv::sendHandOver(program, zv::HandOverKind::OpenFile, "", 1000),
              zv::HandOverStatus::NoReceiver);

    // A receiver that does not take the message in time (its event loop
    // stands still, as in a long command on its own thread): the sender
    // gives up, and the message is never handled, also not once the
    // receiver runs again.
    zv::InstanceServer server(program);
    QStringList got;
    server.setHandler([&](const zv::HandOverMessage& m) { got.append(m.text); });
    ASSERT_TRUE(server.listen());
    QProcess peer;
    peer.start(ZV_INSTANCE_PEER, {"send", program, "1", "ACGT + given up", "300"});
    ASSERT_TRUE(peer.waitForFinished(kBoundMs));  // runs no event loop here
    EXPECT_EQ(peer.exitCode(), code(zv::HandOverStatus::TimedOut));
    // Messages are handled in the order they came; the next one is handled
    // alone.
    EXPECT_EQ(sendFromPeer(zv::HandOverKind::Primer, "ACGT + next"), code(zv::HandOverStatus::Handled));
    EXPECT_EQ(got, QStringList{"ACGT + next"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 0; }, kBoundMs));
    EXPECT_EQ(server.pendingCount(), 0);
    EXPECT_EQ(got, QStringList{"ACGT + next"});
}

// A busy receiver (a command of its own or a dialog holds the messages)
// takes a message at once: the sender learns that it was delivered and
// will be handled later, never that it failed, and the receiver handles it
// exactly once, when it is free.
TEST_F(InstanceChannelTest, BusyReceiverHandlesOnceWhenFree)
{
    QTemporaryDir work;
    QFile file(work.filePath("busy.qrw"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    zv::InstanceServer server(program);
    QStringList got;
    server.setHandler([&](const zv::HandOverMessage& m) { got.append(m.text); });
    QSignalSpy activations(&server, &zv::InstanceServer::activationRequested);
    ASSERT_TRUE(server.listen());

    struct Case {
        zv::HandOverKind kind;
        QString text;
        const char* wait;   // "receipt" or "handling"
        bool held;
        int status;
    } cases[] = {
        {zv::HandOverKind::Primer, "ACGT + held", "handling", true, code(zv::HandOverStatus::Delivered)},
        {zv::HandOverKind::OpenFile, file.fileName(), "receipt", true, code(zv::HandOverStatus::Delivered)},
        {zv::HandOverKind::OpenFile, file.fileName(), "receipt", false, code(zv::HandOverStatus::Delivered)},
        {zv::HandOverKind::Primer, "ACGT + free", "handling", false, code(zv::HandOverStatus::Handled)},
        // Refused at once, busy or not.
        {zv::HandOverKind::OpenFile, work.filePath("none.qrw"), "receipt", true,
         code(zv::HandOverStatus::Refused)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " " + c.wait);
        got.clear();
        activations.clear();
        if (c.held)
            server.hold();
        // The sender's time-out is far longer than it needs.
        EXPECT_EQ(runPeer({"send", program, QString::number(static_cast<unsigned>(c.kind)), c.text, "15000",
                           c.wait}),
                  c.status);
        const bool handles = c.status != code(zv::HandOverStatus::Refused);
        if (c.held) {
            EXPECT_TRUE(got.isEmpty());
            EXPECT_EQ(server.pendingCount(), 1);
            server.release();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.pendingCount() == 0 && activations.count() == 1; },
                                    kBoundMs));
        EXPECT_EQ(got, handles ? QStringList{c.text} : QStringList{});
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 0; }, kBoundMs));
        EXPECT_EQ(got.size(), handles ? 1 : 0);
    }
}

TEST_F(InstanceChannelTest, MessagesWaitWhileTheHandlerRuns)
{
    zv::InstanceServer server(program);
    QStringList log;
    QProcess second;
    server.setHandler([&](const zv::HandOverMessage& m) {
        log.append("begin " + m.text);
        if (m.text == "A + first") {
            // While a question is open (a nested event loop), a second
            // message arrives; it must wait until this one is done.
            second.setProgram(ZV_INSTANCE_PEER);
            second.setArguments({"send", program, "1", "A + second"});
            second.start();
            EXPECT_TRUE(QTest::qWaitFor([&] { return server.pendingCount() == 1; }, kBoundMs));
            QCoreApplication::sendPostedEvents();  // a queued dispatch gets its chance
            EXPECT_EQ(server.pendingCount(), 1);
        }
        log.append("end " + m.text);
    });
    ASSERT_TRUE(server.listen());
    EXPECT_EQ(sendFromPeer(zv::HandOverKind::Primer, "A + first"), code(zv::HandOverStatus::Handled));
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, kBoundMs));
    // Taken while the first was handled: delivered, handled after it.
    EXPECT_EQ(second.exitCode(), code(zv::HandOverStatus::Delivered));
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.size() == 4; }, kBoundMs));
    EXPECT_EQ(log, (QStringList{"begin A + first", "end A + first", "begin A + second",
                                "end A + second"}));
}

TEST_F(InstanceChannelTest, IdleConnectionsAreClosed)
{
    zv::InstanceServer server(program);
    server.setIdleTimeout(200);
    ASSERT_TRUE(server.listen());
    // Half a header, then nothing.
    const zv::LocalSocketAddress address(server.socketPath());
    QLocalSocket idle;
    idle.connectToServer(address.name());
    ASSERT_TRUE(idle.waitForConnected(kBoundMs));
    idle.write("\1\0\0", 3);
    idle.flush();
    EXPECT_TRUE(QTest::qWaitFor([&] { return idle.state() == QLocalSocket::UnconnectedState; }, kBoundMs))
        << "the receiver kept an idle connection";
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 0; }, kBoundMs));
}

TEST_F(InstanceChannelTest, OpenConnectionsAreCapped)
{
    zv::InstanceServer server(program);
    server.setMaxConnections(3);
    int handled = 0;
    server.setHandler([&](const zv::HandOverMessage&) { ++handled; });
    ASSERT_TRUE(server.listen());
    const zv::LocalSocketAddress address(server.socketPath());
    std::vector<std::unique_ptr<QLocalSocket>> clients;
    for (int i = 0; i < 5; ++i) {
        clients.push_back(std::make_unique<QLocalSocket>());
        clients.back()->connectToServer(address.name());
        ASSERT_TRUE(clients.back()->waitForConnected(kBoundMs));
    }
    const auto closed = [&] {
        int n = 0;
        for (const auto& c : clients)
            n += c->state() == QLocalSocket::UnconnectedState ? 1 : 0;
        return n;
    };
    // Three stay open; the ones beyond the cap are closed at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed() == 2; }, kBoundMs));
    EXPECT_EQ(server.openConnections(), 3);
    EXPECT_EQ(sendFromPeer(zv::HandOverKind::Primer, "ACGT + full"), code(zv::HandOverStatus::Failed));
    EXPECT_EQ(handled, 0);

    // Once they are gone, messages come through again.
    clients.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 0; }, kBoundMs));
    EXPECT_EQ(sendFromPeer(zv::HandOverKind::Primer, "ACGT + again"), code(zv::HandOverStatus::Handled));
    EXPECT_EQ(handled, 1);
}

// A receiver that runs out of descriptors loses its listening socket; it
// listens again once connections have closed.
TEST_F(InstanceChannelTest, ListensAgainAfterAnError)
{
    QProcess peer;
    peer.setProgram(ZV_INSTANCE_PEER);
    peer.setArguments({"serve", program, "60000", "2"});
    peer.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.canReadLine(); }, kBoundMs));
    ASSERT_EQ(peer.readLine().trimmed(), "listening");
    const QString path = zv::instanceSocketPath(program);
    const zv::LocalSocketAddress address(path);

    std::vector<std::unique_ptr<QLocalSocket>> clients;
    for (int i = 0; i < 40 && QFileInfo::exists(path); ++i) {
        clients.push_back(std::make_unique<QLocalSocket>());
        clients.back()->connectToServer(address.name());
        clients.back()->waitForConnected(1000);
        QTest::qWait(0);
        (void)QTest::qWaitFor([&] { return !QFileInfo::exists(path); }, 200);
    }
    ASSERT_FALSE(QFileInfo::exists(path)) << "the receiver never ran out of descriptors";
    clients.clear();

    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return zv::sendHandOver(program, zv::HandOverKind::Primer, "ACGT + back", 2000) ==
                     zv::HandOverStatus::Handled; },
        kBoundMs))
        << "the receiver did not listen again";
    peer.kill();
    peer.waitForFinished(kBoundMs);
}

TEST_F(InstanceChannelTest, StartingTheReceiverWhenNobodyAnswers)
{
    QProcess peer;
    int starts = 0;
    const auto status = zv::sendHandOverStarting(
        program, zv::HandOverKind::Primer, "TTT + started", [&] {
            ++starts;
            peer.setProgram(ZV_INSTANCE_PEER);
            peer.setArguments({"serve", program});
            peer.start();
            return peer.waitForStarted(kBoundMs);
        },
        kBoundMs, kBoundMs);
    EXPECT_EQ(status, zv::HandOverStatus::Handled);
    EXPECT_EQ(starts, 1);
    QByteArray out;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            out += peer.readAll();
            return out.contains("1 " + QByteArray("TTT + started").toHex());
        },
        kBoundMs))
        << out.toStdString();

    // Already running: sent at once, no start.
    EXPECT_EQ(zv::sendHandOverStarting(program, zv::HandOverKind::Primer, "A + B",
                                       [&] { ++starts; return true; }, kBoundMs, kBoundMs),
              zv::HandOverStatus::Handled);
    EXPECT_EQ(starts, 1);
    peer.kill();
    peer.waitForFinished(kBoundMs);

    EXPECT_EQ(zv::sendHandOverStarting(program + "-none", zv::HandOverKind::Primer, "A + B",
                                       [] { return false; }),
              zv::HandOverStatus::StartFailed);
}

// When the runtime folder Qt would fall back to is not the user's own
// (another user made /tmp/runtime-<name> first), there is no runtime folder.
// The channel must then not end up in the shared temporary folder, where
// anybody could listen in the program's place.
TEST_F(InstanceChannelTest, NoPrivateRuntimeFolderMeansNoChannel)
{
    QTemporaryDir sharedTmp;
    ASSERT_TRUE(sharedTmp.isValid());
    const passwd* user = ::getpwuid(::geteuid());
    ASSERT_NE(user, nullptr);
    QFile blocker(sharedTmp.filePath(QStringLiteral("runtime-") + QString::fromLocal8Bit(user->pw_name)));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // not a folder: Qt refuses it
    blocker.close();

    const zvtest::ScopedEnv tmpEnv("TMPDIR", QFile::encodeName(sharedTmp.path()));
    qputenv("XDG_RUNTIME_DIR", "");

    // Someone listening in the shared folder under the socket's name.
    const zv::LocalSocketAddress intruderAddress(
        sharedTmp.filePath(QStringLiteral("zentrovia-%1.sock").arg(program)));
    QLocalServer intruder;
    ASSERT_TRUE(intruder.listen(intruderAddress.name()));

    EXPECT_TRUE(zv::instanceSocketPath(program).isEmpty());
    zv::InstanceServer server(program);
    EXPECT_FALSE(server.listen());
    EXPECT_EQ(zv::sendHandOver(program, zv::HandOverKind::Primer, "ACGT + secret", 300),
              zv::HandOverStatus::Failed);
    EXPECT_FALSE(intruder.waitForNewConnection(0));
    EXPECT_EQ(QDir(sharedTmp.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(),
              2);  // the blocker and the intruder's socket, nothing of ours
}

// The sender hands paths and primers only to a receiver of the same user,
// as the receiver takes messages only from one.
TEST_F(InstanceChannelTest, SenderRefusesAReceiverOfAnotherUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a receiver as another user";
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr)
        GTEST_SKIP() << "no user nobody";
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;

    // The other user runs a copy of the peer from a folder of its own. The
    // build tree and the temporary folder may lie where only root can go (a
    // clone in root's home, a private TMPDIR), so the peer starts inside that
    // folder and names its program and socket from there.
    QTemporaryDir shared;
    ASSERT_TRUE(shared.isValid());
    QFile::setPermissions(shared.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                             QFile::ReadOther | QFile::WriteOther | QFile::ExeOther |
                                             QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup);
    const QString peerCopy = shared.filePath("instance_peer");
    ASSERT_TRUE(QFile::copy(ZV_INSTANCE_PEER, peerCopy));
    QFile::setPermissions(peerCopy, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::ExeOther);
    if (!runsAs(uid, gid, shared.path(), "./instance_peer"))
        GTEST_SKIP() << "user nobody cannot run programs from " << shared.path().toStdString()
                     << " (mounted without execution)";
    const QString foreignSocket = shared.filePath("foreign.sock");

    QProcess peer;
    peer.setProgram("./instance_peer");
    peer.setArguments({"listen-at", "/proc/self/cwd/foreign.sock"});
    const QByteArray sharedDir = QFile::encodeName(shared.path());
    peer.setChildProcessModifier([uid, gid, sharedDir] {
        if (!EnterAs(sharedDir, uid, gid))
            ::_exit(120);
    });
    peer.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.canReadLine() || peer.state() == QProcess::NotRunning; },
                                kBoundMs));
    ASSERT_EQ(peer.readLine().trimmed(), "listening");

    // The program's socket name leads to the other user's receiver.
    ASSERT_TRUE(QFile::link(foreignSocket, zv::instanceSocketPath(program)));
    EXPECT_EQ(zv::sendHandOver(program, zv::HandOverKind::Primer, "ACGT + secret", kBoundMs),
              zv::HandOverStatus::Failed);

    peer.kill();
    peer.waitForFinished(kBoundMs);
    EXPECT_FALSE(peer.readAllStandardOutput().contains("got")) << "the text reached the other user";
}

TEST(StartArguments, NewInstanceSwitchIsTakenOutAnywhere)
{
    struct Case {
        QStringList args;
        bool newInstance;
        QStringList rest;
    } cases[] = {
        {{"analyze"}, false, {}},
        {{"analyze", "p.qrw"}, false, {"p.qrw"}},
        {{"analyze", "--new-instance", "p.qrw"}, true, {"p.qrw"}},
        {{"analyze", "p.qrw", "--new-instance"}, true, {"p.qrw"}},
    };
    for (const Case& c : cases) {
        const zv::StartArguments a = zv::parseStartArguments(c.args);
        EXPECT_EQ(a.newInstance, c.newInstance) << c.args.join(' ').toStdString();
        EXPECT_EQ(a.arguments, c.rest) << c.args.join(' ').toStdString();
    }
}

}  // namespace
