#include "app/cardreceiver.h"

#include "app/runninginstance.h"
#include "model/localtext.h"

#include <QDeadlineTimer>
#include <QThread>

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nettarin::app {

CardReceiver::CardReceiver(QObject *parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &CardReceiver::acceptNewcomers);
}

namespace {

// Takes the lock on the file beside the socket: its descriptor, or -1 when
// another program holds it or the file is not this user's own.
int takeLock(const QString &socketName)
{
    const QByteArray path = localBytes(instanceLockName(socketName));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    struct stat info { };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()
        || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

QString instanceLockName(const QString &socketName)
{
    return socketName + QStringLiteral(".lock");
}

CardReceiver::~CardReceiver()
{
    // The socket goes before the lock that guards its name.
    m_server->close();
    if (m_lock >= 0)
        ::close(m_lock);
}

bool CardReceiver::listen(const QString &socketName)
{
    if (m_lock < 0)
        m_lock = takeLock(socketName);
    if (m_lock < 0)
        return false;
    m_socketName = socketName;
    // Holding the lock, no running window listens there: a socket file is
    // one left by a program that ended.
    QLocalServer::removeServer(socketName);
    if (m_server->listen(socketName)) {
        auto *watch = new QTimer(this);
        connect(watch, &QTimer::timeout, this, &CardReceiver::keepListening);
        watch->start(ListenCheckMilliseconds);
        return true;
    }
    ::close(m_lock);
    m_lock = -1;
    return false;
}

bool CardReceiver::isListening() const
{
    return m_server->isListening();
}

void CardReceiver::acceptNewcomers()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (m_newcomers >= MaxNewcomers || peerUserId(socket->socketDescriptor()) != uint(::getuid())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_newcomers;
        connect(socket, &QObject::destroyed, this, [this] { --m_newcomers; });
        serve(socket);
    }
}

void CardReceiver::keepListening()
{
    // The toolkit closes the server when a connection cannot be accepted
    // (no file descriptor left in the whole program): the window listens
    // again, as the name is still its own.
    if (!m_server->isListening() && m_lock >= 0) {
        QLocalServer::removeServer(m_socketName);
        m_server->listen(m_socketName);
    }
}

void CardReceiver::serve(QLocalSocket *socket)
{
    struct Exchange {
        QByteArray received;
        std::optional<QStringList> paths; // once the message is whole
        QString reference;
        std::optional<CollectCommand> collect;
    };
    auto exchange = std::make_shared<Exchange>();
    const auto drop = [socket] {
        socket->abort();
        socket->deleteLater();
    };
    auto *limit = new QTimer(socket);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, socket, drop);
    limit->start(ConnectionMilliseconds);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, exchange, drop] {
        while (socket->bytesAvailable() > 0) {
            if (exchange->paths) {
                // The answer to 'K'. A newcomer that gave up waiting has
                // gone without it and opened the cards itself.
                char go = 0;
                if (!socket->getChar(&go) || go != CardMessageGo)
                    return drop();
                socket->disconnectFromServer();
                // Opening may bring up an error box: after this exchange.
                QTimer::singleShot(
                    0, this,
                    [this, paths = *exchange->paths, reference = exchange->reference, collect = exchange->collect] {
                        if (collect)
                            emit collectArrived(*collect, reference);
                        else
                            emit cardsArrived(paths, reference);
                    });
                return;
            }
            // Never more than the largest message, and one byte to tell
            // that it is longer.
            const qsizetype room = CardMessageHeaderSize + MaxCardMessagePayload + 1 - exchange->received.size();
            exchange->received += socket->read(room);
            const ReceivedCards cards = readCardMessage(exchange->received);
            if (cards.state == ReceivedCards::State::Malformed)
                return drop();
            if (cards.state == ReceivedCards::State::Complete) {
                exchange->paths = cards.paths;
                exchange->reference = cards.reference;
                exchange->collect = cards.collect;
                socket->putChar(CardMessageTaken);
            }
        }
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
