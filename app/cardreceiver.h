#pragma once

#include "app/commandline.h"
#include "app/filedescriptor.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QSocketNotifier;

namespace nettarin::app {

// The running window's end of the local socket that later launches hand
// their cards to (see runninginstance.h): it reads each newcomer's message,
// refuses what is malformed or too large, and tells which cards arrived.
class CardReceiver final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardReceiver)
public:
    // How long one newcomer may take to say all it has to say.
    static constexpr int ConnectionMilliseconds = 5000;
    // The most newcomers served at once; the rest are closed at once, so
    // that a flood of connections never takes every file descriptor.
    static constexpr int MaxNewcomers = 32;
    // How often the window takes connections again after it had to stop
    // (no file descriptor left in the whole program).
    static constexpr int ListenCheckMilliseconds = 2000;

    explicit CardReceiver(QObject *parent = nullptr);
    ~CardReceiver() override;

    // Takes the socket's name under a lock (a file beside it, held while
    // the receiver lives), then listens on it, a socket file left there
    // removed first; only this user may connect. False when another
    // program holds the name or it cannot be made.
    bool listen(const QString &socketName);
    bool isListening() const;
    // The newcomers being served now.
    int newcomers() const { return m_newcomers; }

signals:
    // A newcomer handed these absolute paths over (none: just show the
    // window).
    void cardsArrived(const QStringList &paths, const QString &reference);
    // A newcomer asked for a collection into the folder its command names
    // (absolute), with that reference (absolute; empty: none).
    void collectArrived(const nettarin::app::CollectCommand &command, const QString &reference);

private:
    void acceptNewcomers();
    void keepListening();
    void serve(FileDescriptor socket);

    FileDescriptor m_listener;              // the listening socket
    QSocketNotifier *m_accepting = nullptr; // the listener's, while it listens
    QByteArray m_socketPath;                // its file, removed when the receiver goes
    FileDescriptor m_lock;                  // the lock file, held while listening
    int m_newcomers = 0;
};

// The lock file that guards a socket's name.
QString instanceLockName(const QString &socketName);

// How the program starts: it handed its cards to the window already running,
// or it opens a window of its own, listening for later launches or (when
// the name is held by someone who does not answer) not.
enum class StartRole { HandedOver, Listening, Alone };

// Hands `message` to the running window on `socketName` or, with no window
// there, starts listening on it with `receiver`; a socket left by a program
// that ended without removing it is replaced. Without a message (more cards
// than one holds) it only listens, when no window holds the name.
StartRole handOverOrListen(CardReceiver &receiver, const QString &socketName, const std::optional<QByteArray> &message);

} // namespace nettarin::app
