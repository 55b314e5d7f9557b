#include "app/cardreceiver.h"

#include "app/runninginstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <memory>
#include <optional>

#include <unistd.h>

namespace nettarin::app {

CardReceiver::CardReceiver(QObject *parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &CardReceiver::acceptNewcomers);
}

CardReceiver::~CardReceiver() = default;

bool CardReceiver::listen(const QString &socketName, bool replaceStale)
{
    if (replaceStale)
        QLocalServer::removeServer(socketName);
    return m_server->listen(socketName);
}

bool CardReceiver::isListening() const
{
    return m_server->isListening();
}

void CardReceiver::acceptNewcomers()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (peerUserId(socket->socketDescriptor()) != uint(::getuid())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        serve(socket);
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

StartRole handOverOrListen(CardReceiver &receiver, const QString &socketName, const QByteArray &message)
{
    switch (handCardsOver(socketName, message)) {
    case HandOver::Delivered:
        return StartRole::HandedOver;
    case HandOver::NoAnswer:
        return StartRole::Alone;
    case HandOver::StaleSocket:
        return receiver.listen(socketName, true) ? StartRole::Listening : StartRole::Alone;
    case HandOver::NoWindow:
        break;
    }
    return receiver.listen(socketName, false) ? StartRole::Listening : StartRole::Alone;
}

} // namespace nettarin::app
