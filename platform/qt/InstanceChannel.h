// Hand-over messages between the programs and their instances.
//
// Each program listens on one local socket per user, named after the program
// ("zentrovia-<program>.sock" in the user's runtime folder, user-only
// access; reached through a descriptor of that folder when its path is too
// long for a socket address). A second start of a program hands its file
// over to the running instance, and the primer-design program hands primers
// to the analysis program.
//
// A message on the wire is encoded and decoded by platform/HandOver.h:
//   kind (0 open a file, 1 a primer), byte length n, n bytes of UTF-8 text.
// One message per connection. The two ends then exchange 32-bit
// little-endian words:
//   1. the receiver, as soon as it has read the whole message and checked
//      it: "taken" (2), or "refused" (1), which ends the exchange;
//   2. the sender, on "taken": "confirmed" (2). Only a confirmed message is
//      handled; a sender that gave up before the receiver's word never
//      confirms, and the receiver drops the message;
//   3. the receiver: "waits" (3) at once when it is busy (a command of its
//      own or another message is being handled), then "handled" (0) or
//      "refused" (1) once it has handled the message.
// So a message the sender reports as not delivered is never handled, and a
// confirmed message is handled exactly once, when the receiver is free.
//
// Senders make file paths absolute. Receivers check every message before the
// program sees it:
//   - kind 0: an empty text only asks the running instance to come to the
//     front; otherwise the text must be an absolute path to an existing
//     regular file, or the message is refused (checked when the message is
//     read, and again before it is handled);
//   - kind 1: the text ends at the message length (or at a zero byte) and its
//     control characters are removed;
//   - other kinds, and texts that are no UTF-8, are ignored; a length above kMaxHandOverBytes, a short
//     message or a peer of another user ends the connection unread.
// A connection that has not brought its whole message, or the confirmation
// of a taken one, within kHandOverIdleMs is closed; beyond kMaxHandOverConnections open
// connections, new ones are closed at once. When the listening socket fails
// (no descriptor left for a new connection closes it), the receiver listens
// again as soon as it can.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;

#include "platform/HandOver.h"

#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace zv {

inline constexpr int kDefaultHandOverTimeoutMs = 30000;
inline constexpr int kHandOverIdleMs = 10000;
inline constexpr int kMaxHandOverConnections = 32;
inline constexpr int kRelistenIntervalMs = 1000;

// Program names of the two programs (they pick the socket).
inline constexpr char kDesignProgram[] = "zentrex";
inline constexpr char kAnalysisProgram[] = "analyze";

// The command-line switch that makes a start skip the hand-over.
inline constexpr char kNewInstanceSwitch[] = "--new-instance";

struct HandOverMessage {
    HandOverKind kind = HandOverKind::OpenFile;
    QString text;
};

enum class HandOverStatus {
    Handled,      // the receiver handled the message
    Refused,      // the receiver refused or ignored it
    NoReceiver,   // nobody listens for that program
    TimedOut,     // the receiver did not take the message in time; it never
                  // handles it
    Failed,       // the message could not be sent (too long, broken connection,
                  // no runtime folder, a receiver of another user)
    StartFailed,  // sendHandOverStarting: the program could not be started
    Delivered,    // the receiver took the message and handles it when it is
                  // free; it has not answered that it did so yet
};

// How long a sender waits for the receiver.
enum class HandOverWait {
    Receipt,   // until the receiver has taken the message
    Handling,  // until it has handled it too, unless it says the message
               // waits for its turn (or the time-out comes first)
};

// The start-up arguments of a program: whether --new-instance was given, and
// the other arguments in order (the program's own path left out).
struct StartArguments {
    bool newInstance = false;
    QStringList arguments;
};
StartArguments parseStartArguments(const QStringList& applicationArguments);

// Full path of the socket of a program ("analyze", "zentrex") in the user's
// runtime folder. Program names are plain words (letters, digits, '-', '_').
// Empty when the user has no private runtime folder; there is no channel
// then (listen() fails, sending gives Failed).
QString instanceSocketPath(const QString& program);

// The name under which this process reaches a socket file with QLocalSocket
// or QLocalServer. A socket address holds a path of at most 106 bytes; a
// longer one (a deep runtime folder) is reached through a descriptor of its
// folder that this object holds, "/proc/self/fd/N/" + the file name, so the
// socket stays where it is, in the user's private folder. Keep the object
// while the name is in use: for a server, until it has closed.
class LocalSocketAddress {
public:
    explicit LocalSocketAddress(const QString& path);
    ~LocalSocketAddress();
    LocalSocketAddress(const LocalSocketAddress&) = delete;
    LocalSocketAddress& operator=(const LocalSocketAddress&) = delete;

    // Empty when the path is empty or cannot be reached.
    const QString& name() const { return name_; }

private:
    int folder_ = -1;
    QString name_;
};

// Whether a start of either program ends after offering its hand-over to a
// running instance: always once an instance was reached, also one too busy
// to take the message in time (a second start never opens a second window).
bool StartEndsAfterHandOver(HandOverStatus status);

// The end of a start that offered its hand-over: when the running instance
// did not answer in time, says so in a warning in the program's name, and the
// start ends with a failure status. The exit status when the start ends
// here; nothing when it goes on as the first instance.
std::optional<int> FinishSecondStart(const QString& title, HandOverStatus status);

// A start of either program that may hand over to its running instance:
// unless --new-instance was given, offers the first argument when it names
// an existing file (else only the request to come to the front) and waits
// until the instance has taken it, at most timeoutMs; then as
// FinishSecondStart.
std::optional<int> HandOverStart(const QString& program, const QString& title, const StartArguments& start,
                                 int timeoutMs = kDefaultHandOverTimeoutMs);

// Sends one message to the running instance of a program and waits for its
// answer. The text of kind 0 is made an absolute path first. The time-out
// bounds the whole call; once the receiver has taken the message, the result
// is Handled, Refused or Delivered, never a failure.
HandOverStatus sendHandOver(const QString& program, HandOverKind kind, const QString& text,
                            int timeoutMs = kDefaultHandOverTimeoutMs,
                            HandOverWait wait = HandOverWait::Handling);

// Sends a message; when nobody listens, calls start() (which starts the
// program and returns whether it started) and then sends the message as soon
// as the new instance listens, waiting at most startTimeoutMs for it.
HandOverStatus sendHandOverStarting(const QString& program, HandOverKind kind,
                                    const QString& text, const std::function<bool()>& start,
                                    int startTimeoutMs = 10000,
                                    int timeoutMs = kDefaultHandOverTimeoutMs);

// The primer text of a hand-over split at its first " + ": the sequence
// before it and the description after it; nothing when it holds no " + ".
struct PrimerHandOver {
    QString sequence;
    QString name;
};
std::optional<PrimerHandOver> splitPrimerHandOver(const QString& text);

// Removes control characters (C0, DEL, C1) from a text.
QString stripControlCharacters(const QString& text);


// The receiving end: listens for a program and hands each checked message to
// the handler, one at a time, in the order they arrived.
//
// Messages never interrupt each other: one that arrives while the handler
// runs (for instance while it asks a question) waits until the handler has
// returned. hold() makes messages wait as well, until the matching release()
// (the program holds while a command of its own runs). The handler is always
// called from the event loop, never from inside hold()/release() or a socket
// signal. A message is taken (and the sender told so) as soon as it is read
// and checked, also while messages are held; the final answer goes out when
// the handler returns.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const HandOverMessage&)>;

    explicit InstanceServer(const QString& program, QObject* parent = nullptr);
    ~InstanceServer() override;

    void setHandler(Handler handler) { handler_ = std::move(handler); }

    // Starts listening. A socket file that nobody listens on any more (left by
    // a process that died) is removed first; false when a live instance
    // already listens or the socket cannot be made.
    bool listen();
    void close();
    bool isListening() const;
    QString socketPath() const { return path_; }

    void hold();
    void release();
    int pendingCount() const { return static_cast<int>(queue_.size()); }

    // Limits of the connections (kHandOverIdleMs, kMaxHandOverConnections
    // unless set otherwise) and the connections open now.
    void setIdleTimeout(int ms) { idleTimeoutMs_ = ms; }
    void setMaxConnections(int count) { maxConnections_ = count; }
    int openConnections() const { return openConnections_; }

signals:
    // Every kind 0 or kind 1 message, refused or confirmed by its sender,
    // first asks the running instance to come to the front (in its turn).
    void activationRequested();

private:
    struct Pending {
        QPointer<QLocalSocket> socket;  // null: the sender has its answer already
        HandOverText message;
        bool refused = false;           // only the request to come to the front
    };

    bool listenNow();
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);
    void onConfirmation(QLocalSocket* socket);
    void scheduleDispatch();
    void dispatchPending();
    quint32 handle(const Pending& item);

    QString program_;
    QString path_;
    std::unique_ptr<LocalSocketAddress> address_;  // made with the first listen
    QLocalServer* server_ = nullptr;
    Handler handler_;
    QList<Pending> queue_;
    // Messages taken, waiting for their sender's confirmation.
    QHash<QLocalSocket*, HandOverText> taken_;
    int holds_ = 0;
    bool dispatching_ = false;
    bool dispatchScheduled_ = false;
    int idleTimeoutMs_ = kHandOverIdleMs;
    int maxConnections_ = kMaxHandOverConnections;
    int openConnections_ = 0;
    QTimer* relisten_ = nullptr;  // runs while the server is meant to listen
};

// Brings a program's main window to the front whenever another start of the
// program asks for it.
void raiseOnActivation(InstanceServer& server, QWidget& window);

// Runs the first instance of a program with its main window: listens for
// the program's hand-overs and gives each to `handle`, brings the window to
// the front when another start asks, lets the window know the server through
// `attach` while it runs (null afterwards), shows it and runs the event loop.
// The event loop's exit status.
int runFirstInstance(const QString& program, QWidget& window, const InstanceServer::Handler& handle,
                     const std::function<void(InstanceServer*)>& attach);

}  // namespace zv
