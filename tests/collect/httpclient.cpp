#include "tests/collect/httpclient.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace collecttest {

namespace {

// Whether the bytes hold a whole answer; fills it when they do.
bool parseAnswer(const QByteArray &bytes, HttpAnswer &answer)
{
    // The blank line ends the head; before it has arrived nothing can be told about the body's
    // length.
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    HttpAnswer parsed;
    parsed.head = bytes.left(end);
    // "HTTP/1.1 201 Created" gives 201; a line without a second word gives 0.
    const QList<QByteArray> statusLine = parsed.head.split('\n').constFirst().split(' ');
    parsed.status = statusLine.value(1).toInt();
    // Without the header this is 0, and the answer counts as whole at the end of its head, with an
    // empty body.
    const qsizetype length = parsed.header("content-length").toLongLong();
    // The 4 is the blank line's "\r\n\r\n": a head of 100 bytes and a length of 20 need 124 bytes.
    if (bytes.size() < end + 4 + length)
        return false;
    parsed.body = bytes.mid(end + 4, length);
    // Written only now, so a partial answer leaves the caller's untouched.
    answer = parsed;
    return true;
}

} // namespace

QByteArray HttpAnswer::header(const QByteArray &name) const
{
    for (const QByteArray &line : head.split('\n')) {
        // The first colon splits the line, so a value may hold more of them. The status line has
        // none before its end and is passed over; trimming drops the "\r" that split('\n') leaves.
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.sliced(colon + 1).trimmed();
    }
    return {};
}

QJsonObject HttpAnswer::json() const
{
    // A body that isn't a JSON object gives an empty one, and error() then an empty string.
    return QJsonDocument::fromJson(body).object();
}

QString HttpAnswer::error() const
{
    return json().value(QStringLiteral("error")).toString();
}

QByteArray requestBytes(const QByteArray &method, const QByteArray &target, const QByteArray &contentType,
                        const QByteArray &body)
{
    QByteArray bytes = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!contentType.isEmpty())
        bytes += "Content-Type: " + contentType + "\r\n";
    // A POST states its length even when the body is empty, as "Content-Length: 0"; a GET without
    // body leaves the header out.
    if (!body.isEmpty() || method == "POST")
        bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return bytes + "\r\n" + body;
}

HttpAnswer exchange(quint16 port, const QByteArray &request, int waitMs)
{
    QTcpSocket socket;
    QByteArray received;
    HttpAnswer answer;
    bool done = false;
    // The handlers are connected before connectToHost(), so no signal can be missed.
    QObject::connect(&socket, &QTcpSocket::connected, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] {
        received += socket.readAll();
        done = parseAnswer(received, answer);
    });
    // A connection closed early ends the wait too, with whatever `answer` holds by then.
    QObject::connect(&socket, &QTcpSocket::disconnected, [&] { done = true; });
    // A port nobody listens on any more is refused at once.
    QObject::connect(&socket, &QTcpSocket::errorOccurred, [&] { done = true; });
    socket.connectToHost(QHostAddress::LocalHost, port);
    waitUntil([&] { return done; }, waitMs);
    return answer;
}

QList<HttpAnswer> exchangeAll(quint16 port, const QList<QByteArray> &requests, int waitMs)
{
    // Sized before any socket exists, and not resized later: the handlers reach their own slot by
    // index.
    QList<QByteArray> received(requests.size());
    QList<HttpAnswer> answers(requests.size());
    std::vector<char> done(std::size_t(requests.size()), 0);
    // Last: a socket deleted may still say it disconnected.
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (qsizetype i = 0; i < requests.size(); ++i) {
        QTcpSocket *socket = sockets.emplace_back(std::make_unique<QTcpSocket>()).get();
        // Copied into the handler, which runs from the event loop after this turn of the loop is
        // over.
        const QByteArray request = requests[i];
        QObject::connect(socket, &QTcpSocket::connected, socket, [socket, request] { socket->write(request); });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket, i] {
            received[i] += socket->readAll();
            done[std::size_t(i)] = parseAnswer(received[i], answers[i]) ? 1 : 0;
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [&done, i] { done[std::size_t(i)] = 1; });
        socket->connectToHost(QHostAddress::LocalHost, port);
    }
    // True at once for an empty list of requests.
    waitUntil([&] { return std::all_of(done.begin(), done.end(), [](char one) { return one != 0; }); }, waitMs);
    return answers;
}

HttpAnswer get(quint16 port, const QByteArray &target)
{
    return exchange(port, requestBytes("GET", target));
}

HttpAnswer post(quint16 port, const QByteArray &target, const QByteArray &contentType, const QByteArray &body)
{
    return exchange(port, requestBytes("POST", target, contentType, body));
}

bool waitUntil(const std::function<bool()> &done, int waitMs)
{
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // wait of 0.
    const QDeadlineTimer deadline(waitMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Runs events for about 5 ms, then looks again; this bounds how late a condition is
        // noticed when no signal announces it.
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

} // namespace collecttest
