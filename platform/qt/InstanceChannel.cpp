#include "platform/qt/InstanceChannel.h"

#include "platform/qt/Prompts.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QtEndian>

#include <algorithm>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zv {

namespace {

// The words exchanged after a message (see the header).
constexpr quint32 kStatusHandled = 0;
constexpr quint32 kStatusRefused = 1;
constexpr quint32 kStatusTaken = 2;
constexpr quint32 kStatusWaits = 3;
constexpr quint32 kConfirmed = 2;
constexpr int kStartPollMs = 50;

// What a second start says when the running instance of the program named
// `title` ("Zentrovia", "Brellicor") did not answer in time.
QString handOverNoAnswerMessage(const QString& title)
{
    return QStringLiteral("%1 is running but did not answer in time; nothing was handed over. Please try again.")
        .arg(title);
}

// Writes one word and pushes it out without waiting; false when it could
// not be written. The receiver's words go out so: they are small, and the
// sender reads them.
bool sendWord(QLocalSocket& socket, quint32 word)
{
    char bytes[4];
    qToLittleEndian<quint32>(word, bytes);
    if (socket.write(bytes, 4) != 4)
        return false;
    socket.flush();
    return true;
}

// Writes one word and waits until it is out; false when it could not be
// written (the peer has gone).
bool writeWord(QLocalSocket& socket, quint32 word)
{
    if (!sendWord(socket, word))
        return false;
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(kHandOverIdleMs))
            return false;
    return socket.state() == QLocalSocket::ConnectedState;
}

// Reads the peer's next word, waiting until the deadline. Nothing when the
// connection ended first or the time ran out (then timedOut is set).
std::optional<quint32> readWord(QLocalSocket& socket, const QDeadlineTimer& deadline, bool& timedOut)
{
    timedOut = false;
    while (socket.bytesAvailable() < 4) {
        if (socket.state() != QLocalSocket::ConnectedState)
            return std::nullopt;
        if (deadline.hasExpired()) {
            timedOut = true;
            return std::nullopt;
        }
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            if (socket.bytesAvailable() >= 4)
                break;
            timedOut = socket.state() == QLocalSocket::ConnectedState;
            return std::nullopt;
        }
    }
    char bytes[4];
    if (socket.read(bytes, 4) != 4)
        return std::nullopt;
    return qFromLittleEndian<quint32>(bytes);
}

bool peerIsSameUser(QLocalSocket* socket)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    const int fd = static_cast<int>(socket->socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == ::geteuid();
}

bool isSocketFile(const QString& path)
{
    struct stat st{};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace

QString instanceSocketPath(const QString& program)
{
    QString name;
    for (QChar c : program)
        if (c.isLetterOrNumber() && c.unicode() < 128)
            name += c;
        else if (c == QLatin1Char('-') || c == QLatin1Char('_'))
            name += c;
    // Qt gives no runtime folder when the one it would use is not the user's
    // own (another user may have made it). A relative name would then put
    // the socket in the shared temporary folder, where anybody can listen
    // in our place: no folder, no channel.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty() || !QDir::isAbsolutePath(runtime))
        return {};
    return QDir(runtime).filePath(QStringLiteral("zentrovia-%1.sock").arg(name));
}

LocalSocketAddress::LocalSocketAddress(const QString& path)
{
    if (path.isEmpty())
        return;
    // Qt takes a path up to two bytes shorter than the address field.
    constexpr qsizetype kMaxAddressBytes = static_cast<qsizetype>(sizeof(sockaddr_un::sun_path)) - 2;
    if (QFile::encodeName(path).size() <= kMaxAddressBytes) {
        name_ = path;
        return;
    }
    const QFileInfo info(path);
    folder_ = ::open(QFile::encodeName(info.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0)
        return;
    const QString descriptor = QStringLiteral("/proc/self/fd/%1").arg(folder_);
    const QString viaFolder = descriptor + QLatin1Char('/') + info.fileName();
    if (QFileInfo(descriptor).isDir() && QFile::encodeName(viaFolder).size() <= kMaxAddressBytes)
        name_ = viaFolder;
}

LocalSocketAddress::~LocalSocketAddress()
{
    if (folder_ >= 0)
        ::close(folder_);
}

bool StartEndsAfterHandOver(HandOverStatus status)
{
    switch (status) {
    case HandOverStatus::Handled:
    case HandOverStatus::Refused:
    case HandOverStatus::Delivered:
    case HandOverStatus::TimedOut:
        return true;
    case HandOverStatus::NoReceiver:
    case HandOverStatus::Failed:
    case HandOverStatus::StartFailed:
        break;
    }
    return false;
}

std::optional<int> FinishSecondStart(const QString& title, HandOverStatus status)
{
    if (!StartEndsAfterHandOver(status))
        return std::nullopt;
    if (status == HandOverStatus::TimedOut) {
        showMessage(handOverNoAnswerMessage(title), PromptIcon::Warning, nullptr);
        return 1;
    }
    return 0;
}

std::optional<int> HandOverStart(const QString& program, const QString& title, const StartArguments& start,
                                 int timeoutMs)
{
    if (start.newInstance)
        return std::nullopt;
    // The instance opens the file when it is free (after a dialog of its
    // own, say); the start ends as soon as it has taken the message.
    QString file;
    if (!start.arguments.isEmpty() && QFileInfo(start.arguments.front()).isFile())
        file = start.arguments.front();
    return FinishSecondStart(title, sendHandOver(program, HandOverKind::OpenFile, file, timeoutMs,
                                                 HandOverWait::Receipt));
}

HandOverStatus sendHandOver(const QString& program, HandOverKind kind, const QString& text,
                            int timeoutMs, HandOverWait wait)
{
    QString sent = text;
    if (kind == HandOverKind::OpenFile && !sent.isEmpty())
        sent = QDir::cleanPath(QFileInfo(sent).absoluteFilePath());
    const std::optional<std::string> encoded = EncodeHandOver(kind, sent.toUtf8().toStdString());
    if (!encoded)
        return HandOverStatus::Failed;

    const LocalSocketAddress address(instanceSocketPath(program));
    if (address.name().isEmpty())
        return HandOverStatus::Failed;

    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(address.name());
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
        switch (socket.error()) {
        case QLocalSocket::ServerNotFoundError:
        case QLocalSocket::ConnectionRefusedError:
            return HandOverStatus::NoReceiver;
        case QLocalSocket::SocketTimeoutError:
            return HandOverStatus::TimedOut;
        default:
            return HandOverStatus::Failed;
        }
    }
    // Paths and primers go only to a program of this user.
    if (!peerIsSameUser(&socket)) {
        socket.abort();
        return HandOverStatus::Failed;
    }

    const QByteArray frame = QByteArray::fromStdString(*encoded);
    if (socket.write(frame) != frame.size())
        return HandOverStatus::Failed;
    while (socket.bytesToWrite() > 0) {
        if (deadline.hasExpired())
            return HandOverStatus::TimedOut;
        if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
            return socket.state() == QLocalSocket::ConnectedState ? HandOverStatus::TimedOut
                                                                  : HandOverStatus::Failed;
    }

    // Until the receiver has taken the message, giving up loses nothing: a
    // message that is not confirmed is dropped by the receiver.
    bool timedOut = false;
    const std::optional<quint32> receipt = readWord(socket, deadline, timedOut);
    if (!receipt)
        return timedOut ? HandOverStatus::TimedOut : HandOverStatus::Failed;
    if (*receipt == kStatusRefused)
        return HandOverStatus::Refused;
    if (*receipt != kStatusTaken)
        return HandOverStatus::Failed;
    // Confirmed whatever the time: from here on the receiver handles it.
    if (!writeWord(socket, kConfirmed))
        return HandOverStatus::Failed;  // the receiver had closed: it dropped the message
    if (wait == HandOverWait::Receipt)
        return HandOverStatus::Delivered;

    const std::optional<quint32> answer = readWord(socket, deadline, timedOut);
    socket.abort();
    if (answer == kStatusHandled)
        return HandOverStatus::Handled;
    if (answer == kStatusRefused)
        return HandOverStatus::Refused;
    return HandOverStatus::Delivered;  // it waits for its turn, or handling takes longer
}

HandOverStatus sendHandOverStarting(const QString& program, HandOverKind kind,
                                    const QString& text, const std::function<bool()>& start,
                                    int startTimeoutMs, int timeoutMs)
{
    HandOverStatus status = sendHandOver(program, kind, text, timeoutMs);
    if (status != HandOverStatus::NoReceiver)
        return status;
    if (!start || !start())
        return HandOverStatus::StartFailed;
    // The new instance listens once its main window exists; try until then.
    QDeadlineTimer deadline(startTimeoutMs);
    for (;;) {
        status = sendHandOver(program, kind, text, timeoutMs);
        if (status != HandOverStatus::NoReceiver || deadline.hasExpired())
            return status;
        QThread::msleep(kStartPollMs);
    }
}

std::optional<PrimerHandOver> splitPrimerHandOver(const QString& text)
{
    const qsizetype p = text.indexOf(QLatin1String(" + "));
    if (p < 0)
        return std::nullopt;
    return PrimerHandOver{text.left(p), text.mid(p + 3)};
}

QString stripControlCharacters(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c.category() != QChar::Other_Control)
            out += c;
    return out;
}

StartArguments parseStartArguments(const QStringList& applicationArguments)
{
    StartArguments result;
    for (qsizetype i = 1; i < applicationArguments.size(); ++i) {
        if (applicationArguments[i] == QLatin1String(kNewInstanceSwitch))
            result.newInstance = true;
        else
            result.arguments.append(applicationArguments[i]);
    }
    return result;
}

// --- InstanceServer ---------------------------------------------------------

InstanceServer::InstanceServer(const QString& program, QObject* parent)
    : QObject(parent), program_(program), path_(instanceSocketPath(program)),
      server_(new QLocalServer(this)), relisten_(new QTimer(this))
{
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::onNewConnection);
    // The listening socket closes for good when accepting fails (for
    // instance when no descriptor is left): listen again once possible.
    relisten_->setInterval(kRelistenIntervalMs);
    connect(relisten_, &QTimer::timeout, this, [this] {
        if (!server_->isListening())
            listenNow();
    });
}

InstanceServer::~InstanceServer()
{
    close();
}

bool InstanceServer::listen()
{
    if (!listenNow())
        return false;
    relisten_->start();
    return true;
}

bool InstanceServer::listenNow()
{
    if (server_->isListening())
        return true;
    if (path_.isEmpty())
        return false;  // no private runtime folder
    QDir().mkpath(QFileInfo(path_).absolutePath());
    if (!address_)
        address_ = std::make_unique<LocalSocketAddress>(path_);
    if (address_->name().isEmpty()) {
        qWarning("Cannot listen for other starts of %s: the socket %s cannot be reached", qPrintable(program_),
                 qPrintable(path_));
        return false;
    }
    if (QFileInfo(path_).exists() || QFileInfo(path_).isSymLink()) {
        QLocalSocket probe;
        probe.connectToServer(address_->name());
        if (probe.waitForConnected(1000)) {
            probe.abort();
            return false;  // a live instance owns the socket
        }
        if (!isSocketFile(path_))
            return false;  // not ours to remove
        QLocalServer::removeServer(path_);
    }
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    return server_->listen(address_->name());
}

void InstanceServer::close()
{
    relisten_->stop();
    if (server_ && server_->isListening())
        server_->close();  // also removes the socket file
}

bool InstanceServer::isListening() const
{
    return server_->isListening();
}

void InstanceServer::hold()
{
    ++holds_;
}

void InstanceServer::release()
{
    if (holds_ > 0 && --holds_ == 0)
        scheduleDispatch();
}

void InstanceServer::onNewConnection()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (openConnections_ >= maxConnections_ || !peerIsSameUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++openConnections_;
        // Through the server object: the connections to this object are
        // dropped once the exchange is over.
        connect(socket, &QObject::destroyed, server_, [this, socket] {
            --openConnections_;
            taken_.remove(socket);  // never confirmed: dropped
        });
        // Until its whole message and the confirmation are in, a connection
        // may stay idle only so long.
        auto* idle = new QTimer(socket);
        idle->setObjectName(QStringLiteral("idle"));
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        idle->start(idleTimeoutMs_);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

namespace {

// The timer that closes a connection left idle (made with the connection).
QTimer* idleTimer(QLocalSocket* socket)
{
    return socket->findChild<QTimer*>(QStringLiteral("idle"), Qt::FindDirectChildrenOnly);
}

void stopIdleTimer(QLocalSocket* socket)
{
    if (QTimer* idle = idleTimer(socket))
        idle->stop();
}

// Whether a message may go to the program: a kind 0 text is empty or an
// absolute path to an existing regular file.
bool isAcceptable(const HandOverText& message)
{
    if (message.kind != HandOverKind::OpenFile || message.text.empty())
        return true;
    const QString path = QString::fromStdString(message.text);
    return QDir::isAbsolutePath(path) && QFileInfo(path).isFile();
}

}  // namespace

void InstanceServer::onReadyRead(QLocalSocket* socket)
{
    if (taken_.contains(socket)) {
        onConfirmation(socket);
        return;
    }
    const qint64 wanted = std::min<qint64>(socket->bytesAvailable(),
                                           static_cast<qint64>(kHandOverHeaderBytes + kMaxHandOverBytes));
    const QByteArray bytes = socket->peek(wanted);
    const HandOverDecoding decoded =
        DecodeHandOvers(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), 1);
    if (decoded.tooLong) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (decoded.messages.empty())
        return;  // the message is not all in yet
    socket->skip(static_cast<qint64>(decoded.consumed));
    const std::optional<HandOverText>& message = decoded.messages.front();
    if (!message || !isAcceptable(*message)) {
        // Refused at once; one message per connection.
        socket->disconnect(this);
        stopIdleTimer(socket);
        sendWord(*socket, kStatusRefused);
        socket->disconnectFromServer();
        if (message) {
            // A refused open request still asks to come to the front, in its turn.
            queue_.append(Pending{nullptr, *message, true});
            scheduleDispatch();
        }
        return;
    }
    // Taken: the sender confirms, or the message is dropped when the
    // connection ends or stays idle. Bytes beyond the message came before
    // the sender could know it was taken: they are no confirmation.
    socket->readAll();
    taken_.insert(socket, *message);
    if (QTimer* idle = idleTimer(socket))
        idle->start(idleTimeoutMs_);
    sendWord(*socket, kStatusTaken);
}

void InstanceServer::onConfirmation(QLocalSocket* socket)
{
    if (socket->bytesAvailable() < 4)
        return;
    char word[4];
    socket->read(word, 4);
    const HandOverText message = taken_.take(socket);
    socket->disconnect(this);  // nothing more is read
    if (qFromLittleEndian<quint32>(word) != kConfirmed) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    stopIdleTimer(socket);  // the message waits for its turn
    // A held receiver, or one inside a handler, tells the sender at once
    // that the message waits.
    if (holds_ > 0 || dispatching_)
        sendWord(*socket, kStatusWaits);
    queue_.append(Pending{socket, message, false});
    scheduleDispatch();
}

void InstanceServer::scheduleDispatch()
{
    if (dispatchScheduled_)
        return;
    dispatchScheduled_ = true;
    QMetaObject::invokeMethod(this, [this] { dispatchPending(); }, Qt::QueuedConnection);
}

void InstanceServer::dispatchPending()
{
    dispatchScheduled_ = false;
    if (dispatching_)
        return;
    QPointer<InstanceServer> self(this);
    dispatching_ = true;
    while (!queue_.isEmpty() && holds_ == 0) {
        const Pending item = queue_.takeFirst();
        const quint32 status = handle(item);
        if (!self)
            return;  // the handler ended this server
        if (QLocalSocket* socket = item.socket.data()) {
            sendWord(*socket, status);
            socket->disconnectFromServer();
        }
    }
    dispatching_ = false;
}

quint32 InstanceServer::handle(const Pending& item)
{
    emit activationRequested();
    if (item.refused)
        return kStatusRefused;
    const QString text = QString::fromStdString(item.message.text);
    switch (item.message.kind) {
    case HandOverKind::OpenFile: {
        if (text.isEmpty())
            return kStatusHandled;  // only come to the front
        // Checked again: the file may have gone while the message waited.
        if (!isAcceptable(item.message) || !handler_)
            return kStatusRefused;
        handler_(HandOverMessage{HandOverKind::OpenFile, QDir::cleanPath(text)});
        return kStatusHandled;
    }
    case HandOverKind::Primer: {
        if (!handler_)
            return kStatusRefused;
        handler_(HandOverMessage{HandOverKind::Primer, stripControlCharacters(text)});
        return kStatusHandled;
    }
    }
    return kStatusRefused;
}

void raiseOnActivation(InstanceServer& server, QWidget& window)
{
    QObject::connect(&server, &InstanceServer::activationRequested, &window, [&window] {
        if (window.isMinimized())
            window.showNormal();
        window.raise();
        window.activateWindow();
    });
}

int runFirstInstance(const QString& program, QWidget& window, const InstanceServer::Handler& handle,
                     const std::function<void(InstanceServer*)>& attach)
{
    InstanceServer server(program);
    server.setHandler(handle);
    raiseOnActivation(server, window);
    server.listen();
    attach(&server);
    window.show();
    const int rc = QApplication::exec();
    attach(nullptr);
    return rc;
}

}  // namespace zv
