#pragma once

#include "collect/collectsession.h"
#include "collect/server/limitedtcpserver.h"
#include "model/result.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHostAddress>
#include <QString>

namespace nettarin::collect {

// How big a request's body may be.
inline constexpr qsizetype MaxBodyBytes = 16 * 1024;

// The tasting room's server: the students' page and card API and the
// teacher's routes, over one session. It runs in the thread of the
// application's event loop, never waiting for a client: each request is
// answered as soon as it is whole, and the limits of the listening socket
// (LimitedTcpServer) keep slow or greedy clients from the others.
class CollectServer final : public QAbstractHttpServer
{
    Q_OBJECT

public:
    CollectServer(CollectSession &session, const ConnectionLimits &limits = {}, QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(CollectServer)

    // Starts listening, or gives the system's words for why it cannot, and
    // the same in Italian as the shown message (the port in use, the
    // address not the machine's...).
    Result<void> start(const QHostAddress &address, quint16 port);
    quint16 port() const;
    // The host the addresses name (an address or a name, IPv6 bracketed by
    // this).
    void setHost(const QString &host);
    // "http://HOST:PORT/CODE/" and "http://HOST:PORT/CODE/docente/KEY".
    QString studentAddress() const;
    QString teacherAddress() const;
    int openConnections() const;

    // The session was changed besides the server's routes (the window's
    // reveal, close or reference): the teacher's chart is drawn anew, and
    // changed() is emitted.
    void noteChange();

    // Stops taking connections, answers what has already arrived, closes
    // every connection once its answer is sent; stopped() then.
    void stop();

signals:
    // A card was saved: new, or replacing the same student's card.
    void cardSaved(const QString &card, bool replaced, int cardCount);
    // The collection changed (a card, the reveal, the close).
    void changed();
    // Something went wrong that does not stop the collection.
    void warning(const QString &message);
    void stopped();

private:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

    struct Answer;
    Answer route(const QHttpServerRequest &request);
    Answer studentRoute(const QHttpServerRequest &request, const QString &route);
    Answer teacherRoute(const QHttpServerRequest &request, const QString &route);
    Answer postCard(const QHttpServerRequest &request);
    Answer correction(const QHttpServerRequest &request);
    Answer studentChart(const QHttpServerRequest &request);
    Answer teacherChart();
    Answer state();
    void reportWarnings();

    CollectSession &m_session;
    LimitedTcpServer *m_listener;
    QString m_host = QStringLiteral("127.0.0.1");
    bool m_stopping = false;
    quint64 m_version = 0;
    quint64 m_teacherChartVersion = ~quint64(0);
    QByteArray m_teacherChart;
};

} // namespace nettarin::collect
