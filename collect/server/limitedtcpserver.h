#pragma once

#include <QTcpServer>
#include <QtGlobal>

#include <chrono>

namespace nettarin::collect {

// How much a connection may take of the server.
struct ConnectionLimits {
    // Connections open at once; any more is closed as soon as it is taken.
    int maxConnections = 200;
    // How long a connection may go without a whole request answered, from
    // its opening or its last answer, before it is closed.
    std::chrono::milliseconds requestTimeout{10000};
    // How many bytes a connection may send without an answer before it is
    // closed: nothing is kept without end for a client that never stops.
    qint64 maxUnansweredBytes = 64 * 1024;
};

// The listening socket of the tasting room's server: it takes at most so
// many connections at once, and closes a connection that is too slow or
// sends too much, each connection watched by its own timer in the thread's
// event loop, so that no client waits for another.
class LimitedTcpServer final : public QTcpServer
{
    Q_OBJECT

public:
    explicit LimitedTcpServer(const ConnectionLimits &limits, QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(LimitedTcpServer)

    // The connections open now.
    int openConnections() const { return m_open; }
    // Closes every connection that has nothing left to send, and the others
    // once they have sent it.
    void closeConnections();

signals:
    // The last open connection has closed.
    void allClosed();

private:
    void incomingConnection(qintptr handle) override;

    ConnectionLimits m_limits;
    int m_open = 0;
};

} // namespace nettarin::collect
