#pragma once

#include "app/commandline.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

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

    explicit CardReceiver(QObject *parent = nullptr);
    ~CardReceiver() override;

    // Listens on `socketName`, which only this user may connect to. With
    // `replaceStale` a socket file left there is removed first. False when
    // the name is taken or cannot be made.
    bool listen(const QString &socketName, bool replaceStale);
    bool isListening() const;

signals:
    // A newcomer handed these absolute paths over (none: just show the
    // window).
    void cardsArrived(const QStringList &paths, const QString &reference);
    // A newcomer asked for a collection into the folder its command names
    // (absolute), with that reference (absolute; empty: none).
    void collectArrived(const nettarin::app::CollectCommand &command, const QString &reference);

private:
    void acceptNewcomers();
    void serve(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;
};

// How the program starts: it handed its cards to the window already running,
// or it opens a window of its own, listening for later launches or (when
// the name is held by someone who does not answer) not.
enum class StartRole { HandedOver, Listening, Alone };

// Hands `message` to the running window on `socketName` or, with no window
// there, starts listening on it with `receiver`; a socket left by a program
// that ended without removing it is replaced.
StartRole handOverOrListen(CardReceiver &receiver, const QString &socketName, const QByteArray &message);

} // namespace nettarin::app
