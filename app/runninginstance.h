#pragma once

#include "app/commandline.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

#include <sys/un.h>

// One window per user and display: a second `nettarin CARD ...` hands its
// cards to the window already running and ends.
//
// The running window listens on a local socket. The newcomer sends one
// message: the magic "NTRN", the payload's size as a 32-bit big-endian
// number, then each card's absolute path as its bytes followed by a NUL. The
// window answers 'K' once it has read a well-formed message; the newcomer
// answers 'G' and closes, and only then does the window open the cards, so
// that a newcomer that gave up waiting never has its cards opened twice.
namespace nettarin::app {

constexpr qsizetype CardMessageHeaderSize = 8;
constexpr qsizetype MaxCardMessagePayload = 1 << 20;
constexpr qsizetype MaxCardMessagePaths = 10000;
constexpr char CardMessageTaken = 'K';
constexpr char CardMessageGo = 'G';
// How long a newcomer waits to connect, and then for the answer, before it
// opens a window of its own.
constexpr int HandOverConnectMilliseconds = 1000;
constexpr int HandOverAnswerMilliseconds = 1000;
// How long a newcomer that finds the name taken by a launch not yet
// listening tries again, and how often.
constexpr int HandOverRaceMilliseconds = 3000;
constexpr int HandOverRetryMilliseconds = 50;

// The socket's full path for this user and this display: in
// XDG_RUNTIME_DIR when that is an absolute path, else in the temporary
// folder; the name holds the user id and the display.
QString instanceSocketName(const QProcessEnvironment &environment, uint userId);

// The message for these absolute paths and, when not empty, the absolute
// path of the class's reference card (sent as "R" and the path); nothing
// when they are too many or too long for one message. A collection's
// folder (absolute) goes as "C" and the path, its options as "K" and the
// kind, "T" and the title, "B" and the address, "P" and the port, in place of
// cards.
std::optional<QByteArray> cardMessage(const QStringList &absolutePaths, const QString &absoluteReference = QString(),
                                      const std::optional<CollectCommand> &collect = std::nullopt);

// What the bytes received so far amount to: a message still arriving, a
// whole message with its paths, or bytes that no newcomer sends (the window
// drops those).
struct ReceivedCards {
    enum class State { Incomplete, Complete, Malformed };
    State state = State::Incomplete;
    QStringList paths;
    QString reference; // empty when the newcomer named none
    std::optional<CollectCommand> collect;
};
ReceivedCards readCardMessage(const QByteArray &received);

// The cards as absolute paths, relative names taken from this process's
// working folder, byte for byte; nothing when that folder is unknown.
std::optional<QStringList> absoluteCardPaths(const QStringList &cards);

// The socket file's path: the name itself when it is absolute, else the
// name in the temporary folder.
QByteArray localSocketPath(const QString &socketName);
// The address to bind or connect to for that path; nothing when the path
// is longer than the window takes (106 bytes: two short of sun_path).
std::optional<sockaddr_un> localSocketAddress(const QString &socketName);

// How handing the message to a running window went.
enum class HandOver {
    Delivered,   // the window took the cards
    NoWindow,    // nobody listens there
    StaleSocket, // a socket file is left with nobody behind it
    NoAnswer     // someone is there but did not take them in time
};
HandOver handCardsOver(const QString &socketName, const QByteArray &message);

// The user id of the process at the other end of a connected local socket.
std::optional<uint> peerUserId(qintptr socketDescriptor);

} // namespace nettarin::app
