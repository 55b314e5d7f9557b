#pragma once

// A plain HTTP/1.1 client for the tasting room's tests: it writes the bytes
// of a request on a connection of its own and reads the answer in the
// thread's event loop, where the server under test runs too.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

namespace collecttest {

struct HttpAnswer {
    int status = 0; // 0: the connection closed (or the wait ended) before an answer
    QByteArray head;
    QByteArray body;

    // A header's value, by its name in any letter case.
    QByteArray header(const QByteArray &name) const;
    QJsonObject json() const;
    // The "error" sentence of an error's JSON.
    QString error() const;
};

// The bytes of a request: the line, Host, Content-Type when given,
// Content-Length and the body.
QByteArray requestBytes(const QByteArray &method, const QByteArray &target, const QByteArray &contentType = {},
                        const QByteArray &body = {});

// Sends the bytes on a new connection to 127.0.0.1 and waits for the whole
// answer, at most `waitMs`.
HttpAnswer exchange(quint16 port, const QByteArray &request, int waitMs = 15000);
// Sends every request at once, each on a connection of its own, and waits
// for all the answers, at most `waitMs`; in the requests' order.
QList<HttpAnswer> exchangeAll(quint16 port, const QList<QByteArray> &requests, int waitMs = 15000);
HttpAnswer get(quint16 port, const QByteArray &target);
HttpAnswer post(quint16 port, const QByteArray &target, const QByteArray &contentType, const QByteArray &body);

// Runs the event loop until `done` holds or `waitMs` has passed; whether
// it holds.
bool waitUntil(const std::function<bool()> &done, int waitMs = 15000);

} // namespace collecttest
