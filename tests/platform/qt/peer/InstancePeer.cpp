// Second process for the instance-channel and shell tests.
//
//   instance_peer send <program> <kind> <text> [timeout-ms [receipt]]
//       sends one message; the exit code is the HandOverStatus. With
//       "receipt", waits only until the receiver has taken it.
//   instance_peer serve <program> [idle-ms [descriptors]]
//       listens; prints "listening" (or "refused") once, then one line
//       "<kind> <hex of the UTF-8 text>" per message it handles. With
//       idle-ms, idle connections close after that time; with descriptors,
//       the process may open only that many more descriptors once it listens.
//   instance_peer listen-at <socket path>
//       a bare listener that takes any message: prints
//       "listening", then "got <hex of the bytes>" per connection.
//   instance_peer args <file> <argument>...
//       writes its arguments, each followed by a zero byte, to <file>
//       (through a temporary name, so the file appears complete).
#include "platform/qt/InstanceChannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSaveFile>

#include <cstdio>

#include <sys/resource.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 100;
    const QString mode = args[1];

    if (mode == QLatin1String("send") && args.size() >= 5) {
        const int timeout = args.size() >= 6 ? args[5].toInt() : zv::kDefaultHandOverTimeoutMs;
        const zv::HandOverWait wait = args.size() >= 7 && args[6] == QLatin1String("receipt")
                                          ? zv::HandOverWait::Receipt
                                          : zv::HandOverWait::Handling;
        return static_cast<int>(zv::sendHandOver(
            args[2], static_cast<zv::HandOverKind>(args[3].toUInt()), args[4], timeout, wait));
    }

    if (mode == QLatin1String("serve")) {
        zv::InstanceServer server(args[2]);
        server.setHandler([](const zv::HandOverMessage& m) {
            std::printf("%u %s\n", static_cast<unsigned>(m.kind), m.text.toUtf8().toHex().constData());
            std::fflush(stdout);
        });
        if (args.size() >= 4)
            server.setIdleTimeout(args[3].toInt());
        if (!server.listen()) {
            std::printf("refused\n");
            return 1;
        }
        if (args.size() >= 5) {
            // The limit lies just above the first free descriptor numbers.
            QSet<int> open;
            for (const QString& fd : QDir(QStringLiteral("/proc/self/fd"))
                                         .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
                open.insert(fd.toInt());
            int free = args[4].toInt();
            int end = 0;
            for (; free > 0; ++end)
                if (!open.contains(end))
                    --free;
            rlimit limit{};
            ::getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = static_cast<rlim_t>(end);
            ::setrlimit(RLIMIT_NOFILE, &limit);
        }
        std::printf("listening\n");
        std::fflush(stdout);
        return app.exec();
    }

    if (mode == QLatin1String("listen-at")) {
        const zv::LocalSocketAddress address(args[2]);
        QLocalServer server;
        if (!server.listen(address.name())) {
            std::printf("refused\n");
            return 1;
        }
        QObject::connect(&server, &QLocalServer::newConnection, [&server] {
            while (QLocalSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                    std::printf("got %s\n", socket->readAll().toHex().constData());
                    std::fflush(stdout);
                    socket->write(QByteArray("\2\0\0\0", 4));  // "taken"
                    socket->flush();
                });
            }
        });
        std::printf("listening\n");
        std::fflush(stdout);
        return app.exec();
    }

    if (mode == QLatin1String("args")) {
        QSaveFile out(args[2]);
        if (!out.open(QIODevice::WriteOnly))
            return 101;
        for (qsizetype i = 3; i < args.size(); ++i) {
            out.write(args[i].toUtf8());
            out.write("", 1);
        }
        return out.commit() ? 0 : 102;
    }
    return 100;
}
