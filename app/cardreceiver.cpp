#include "app/cardreceiver.h"

#include "app/runninginstance.h"
#include "model/localtext.h"

#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nettarin::app {

namespace {

// Connections the kernel keeps waiting until the window takes them.
constexpr int ListenBacklog = 50;
// The most connections taken at one wake-up, so that a flood never keeps
// the window from its own events; the rest are taken at the next.
constexpr int AcceptsPerWakeUp = 64;
// The most bytes read from a newcomer at once.
constexpr qsizetype ReadChunk = qsizetype(64) * 1024;

// Takes the lock on the file beside the socket: its descriptor, or none
// when another program holds it or the file is not this user's own.
FileDescriptor takeLock(const QString &socketName)
{
    const QByteArray path = localBytes(instanceLockName(socketName));
    FileDescriptor lock(::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock.isValid())
        return {};
    struct stat info { };
    if (::fstat(lock.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()
        || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0)
        return {};
    return lock;
}

// A listening socket on the file at `path`, which only this user may open:
// none when the path is too long or the file cannot be made.
FileDescriptor listenOn(const QString &socketName, const QByteArray &path)
{
    const std::optional<sockaddr_un> address = localSocketAddress(socketName);
    if (!address)
        return {};
    FileDescriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!listener.isValid()
        || ::bind(listener.get(), reinterpret_cast<const sockaddr *>(&*address), sizeof *address) != 0)
        return {};
    // Bound but not yet listening, the socket refuses every connection:
    // its file is the user's alone before anyone can connect.
    if (::chmod(path.constData(), S_IRWXU) != 0 || ::listen(listener.get(), ListenBacklog) != 0) {
        ::unlink(path.constData());
        return {};
    }
    return listener;
}

// One newcomer's connection and what it has said so far. Its socket is
// closed once, when the exchange ends or the receiver goes.
class Newcomer final : public QObject
{
    Q_DISABLE_COPY_MOVE(Newcomer)
public:
    Newcomer(FileDescriptor socket, QObject *parent)
        : QObject(parent)
        , m_socket(std::move(socket))
        , m_readable(new QSocketNotifier(m_socket.get(), QSocketNotifier::Read, this))
    {
    }
    ~Newcomer() override { m_readable->setEnabled(false); }

    const QSocketNotifier *readable() const { return m_readable; }

    // Reads what the newcomer sent: true once it said go after a whole
    // message, which the members then hold. The exchange is over (the
    // socket closed) when it said go, sent what no newcomer sends or went.
    bool takeWhatArrived();
    // Closes the connection at once and deletes this later.
    void end()
    {
        m_readable->setEnabled(false);
        m_socket.reset();
        deleteLater();
    }

    QStringList paths;
    QString reference;
    std::optional<CollectCommand> collect;

private:
    bool readMessage();
    bool readGo();

    FileDescriptor m_socket;
    QSocketNotifier *m_readable;
    QByteArray m_received;
    bool m_whole = false; // the message is whole, and 'K' sent
};

bool Newcomer::takeWhatArrived()
{
    if (!m_socket.isValid())
        return false;
    if (!m_whole && !readMessage())
        return false;
    return readGo();
}

// Reads the message: true once it is whole and answered.
bool Newcomer::readMessage()
{
    // Everything that arrived, never more than the largest message, and
    // one byte to tell that it is longer.
    bool went = false;
    for (;;) {
        const qsizetype room = CardMessageHeaderSize + MaxCardMessagePayload + 1 - m_received.size();
        if (room == 0)
            break;
        const qsizetype before = m_received.size();
        const qsizetype wanted = qMin(room, ReadChunk);
        m_received.resize(before + wanted);
        const ssize_t read = ::recv(m_socket.get(), m_received.data() + before, size_t(wanted), 0);
        m_received.resize(before + qMax<qsizetype>(read, 0));
        if (read > 0)
            continue;
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            end();
            return false;
        }
        went = read == 0;
        break;
    }
    const ReceivedCards cards = readCardMessage(m_received);
    if (cards.state == ReceivedCards::State::Malformed) {
        end();
        return false;
    }
    if (cards.state == ReceivedCards::State::Incomplete) {
        if (went)
            end();
        return false;
    }
    paths = cards.paths;
    reference = cards.reference;
    collect = cards.collect;
    m_received.clear();
    m_whole = true;
    // One byte into an empty socket: it never waits.
    if (::send(m_socket.get(), &CardMessageTaken, 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1 || went) {
        end();
        return false;
    }
    return true;
}

// Reads the answer to 'K'. A newcomer that gave up waiting has gone
// without it and opened the cards itself.
bool Newcomer::readGo()
{
    for (;;) {
        char go = 0;
        const ssize_t read = ::recv(m_socket.get(), &go, 1, 0);
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return false;
        end();
        return read == 1 && go == CardMessageGo;
    }
}

} // namespace

CardReceiver::CardReceiver(QObject *parent)
    : QObject(parent)
{
}

QString instanceLockName(const QString &socketName)
{
    return socketName + QStringLiteral(".lock");
}

CardReceiver::~CardReceiver()
{
    // The socket goes before the lock that guards its name.
    if (m_listener.isValid()) {
        m_accepting->setEnabled(false);
        m_listener.reset();
        ::unlink(m_socketPath.constData());
    }
    m_lock.reset();
}

bool CardReceiver::listen(const QString &socketName)
{
    if (m_listener.isValid())
        return false;
    if (!m_lock.isValid())
        m_lock = takeLock(socketName);
    if (!m_lock.isValid())
        return false;
    // Holding the lock, no running window listens there: a socket file is
    // one left by a program that ended.
    const QByteArray path = localSocketPath(socketName);
    ::unlink(path.constData());
    m_listener = listenOn(socketName, path);
    if (!m_listener.isValid()) {
        m_lock.reset();
        return false;
    }
    m_socketPath = path;
    m_accepting = new QSocketNotifier(m_listener.get(), QSocketNotifier::Read, this);
    connect(m_accepting, &QSocketNotifier::activated, this, &CardReceiver::acceptNewcomers);
    auto *watch = new QTimer(this);
    connect(watch, &QTimer::timeout, this, &CardReceiver::keepListening);
    watch->start(ListenCheckMilliseconds);
    return true;
}

bool CardReceiver::isListening() const
{
    return m_listener.isValid();
}

void CardReceiver::acceptNewcomers()
{
    for (int taken = 0; taken < AcceptsPerWakeUp; ++taken) {
        FileDescriptor socket(::accept4(m_listener.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!socket.isValid()) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            // No file descriptor left in the whole program (or no memory):
            // the connections wait in the kernel's queue until the next
            // check, rather than wake the window again and again.
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                m_accepting->setEnabled(false);
            return;
        }
        // Closed at once, as `socket` goes.
        if (m_newcomers >= MaxNewcomers || peerUserId(socket.get()) != uint(::getuid()))
            continue;
        serve(std::move(socket));
    }
}

void CardReceiver::keepListening()
{
    if (m_listener.isValid() && !m_accepting->isEnabled())
        m_accepting->setEnabled(true);
}

void CardReceiver::serve(FileDescriptor socket)
{
    ++m_newcomers;
    auto *newcomer = new Newcomer(std::move(socket), this);
    connect(newcomer, &QObject::destroyed, this, [this] { --m_newcomers; });
    QTimer::singleShot(ConnectionMilliseconds, newcomer, [newcomer] { newcomer->end(); });
    connect(newcomer->readable(), &QSocketNotifier::activated, this, [this, newcomer] {
        if (!newcomer->takeWhatArrived())
            return;
        // Opening may bring up an error box: after this exchange.
        QTimer::singleShot(
            0, this, [this, paths = newcomer->paths, reference = newcomer->reference, collect = newcomer->collect] {
                if (collect)
                    emit collectArrived(*collect, reference);
                else
                    emit cardsArrived(paths, reference);
            });
    });
}

StartRole handOverOrListen(CardReceiver &receiver, const QString &socketName, const std::optional<QByteArray> &message)
{
    if (!message)
        return receiver.listen(socketName) ? StartRole::Listening : StartRole::Alone;
    // Two launches at once: one takes the name and listens, the other hands
    // its cards to it as soon as it does.
    const QDeadlineTimer deadline(HandOverRaceMilliseconds);
    for (;;) {
        switch (handCardsOver(socketName, *message)) {
        case HandOver::Delivered:
            return StartRole::HandedOver;
        case HandOver::NoAnswer:
            return StartRole::Alone;
        case HandOver::StaleSocket:
        case HandOver::NoWindow:
            break;
        }
        if (receiver.listen(socketName))
            return StartRole::Listening;
        if (deadline.hasExpired())
            return StartRole::Alone;
        QThread::msleep(HandOverRetryMilliseconds);
    }
}

} // namespace nettarin::app
