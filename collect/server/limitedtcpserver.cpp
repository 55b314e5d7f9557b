#include "collect/server/limitedtcpserver.h"

#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <unistd.h>

namespace nettarin::collect {

namespace {

constexpr int ListenBacklog = 50;

// Closes the socket once the signal that called for it has been handled by
// everyone listening to it.
void closeLater(QTcpSocket *socket)
{
    QMetaObject::invokeMethod(
        socket, [socket] { socket->abort(); }, Qt::QueuedConnection);
}

} // namespace

LimitedTcpServer::LimitedTcpServer(const ConnectionLimits &limits, QObject *parent)
    : QTcpServer(parent)
    , m_limits(limits)
{
    // A whole class may connect at once: the system keeps that many waiting
    // to be taken rather than making them try again a second later.
    setListenBacklogSize(std::max(limits.maxConnections, ListenBacklog));
}

void LimitedTcpServer::incomingConnection(qintptr handle)
{
    if (m_open >= m_limits.maxConnections) {
        ::close(int(handle));
        return;
    }
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        ::close(int(handle));
        delete socket;
        return;
    }
    ++m_open;
    connect(socket, &QObject::destroyed, this, [this] {
        if (--m_open == 0)
            emit allClosed();
    });

    // A request held back by the server's reader stays in the socket's
    // buffer until it is whole: the buffer never grows past the limit.
    socket->setReadBufferSize(m_limits.maxUnansweredBytes);
    auto *timer = new QTimer(socket);
    timer->setSingleShot(true);
    timer->setInterval(m_limits.requestTimeout);
    connect(timer, &QTimer::timeout, socket, [socket] { socket->abort(); });
    timer->start();

    // Connected before the server's reader, so this sees each piece first,
    // while the reader has not taken it.
    auto unanswered = std::make_shared<qint64>(0);
    connect(socket, &QIODevice::readyRead, socket, [socket, unanswered, limit = m_limits.maxUnansweredBytes] {
        *unanswered += socket->bytesAvailable();
        if (*unanswered >= limit)
            closeLater(socket);
    });
    connect(socket, &QIODevice::bytesWritten, socket, [timer, unanswered] {
        *unanswered = 0;
        timer->start();
    });
    addPendingConnection(socket);
}

void LimitedTcpServer::closeConnections()
{
    const QList<QTcpSocket *> sockets = findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly);
    for (QTcpSocket *socket : sockets) {
        if (socket->bytesToWrite() > 0)
            socket->disconnectFromHost();
        else
            closeLater(socket);
    }
}

} // namespace nettarin::collect
