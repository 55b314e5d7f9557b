#include "app/runninginstance.h"

#include "app/filedescriptor.h"
#include "model/localtext.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nettarin::app {

namespace {

// Marks the class's reference card among the paths, and a collection's
// folder and options.
constexpr const char *ReferenceMark = "R";
constexpr char CollectMark = 'C';
constexpr char KindMark = 'K';
constexpr char TitleMark = 'T';
constexpr char BindMark = 'B';
constexpr char PortMark = 'P';

constexpr std::array<char, CardMessageHeaderSize - 4> Magic{'N', 'T', 'R', 'N'};
constexpr qsizetype MaxDisplayKey = 40;

QByteArrayView magic()
{
    return QByteArrayView(Magic.data(), qsizetype(Magic.size()));
}

// The display the window shows on, as a piece of a file name: the Wayland
// display, else the X display without its screen number, else the platform.
QString displayKey(const QProcessEnvironment &environment)
{
    QString key = environment.value(QStringLiteral("WAYLAND_DISPLAY"));
    if (key.isEmpty()) {
        QString x = environment.value(QStringLiteral("DISPLAY"));
        const qsizetype colon = x.lastIndexOf(QLatin1Char(':'));
        const qsizetype dot = x.indexOf(QLatin1Char('.'), colon + 1);
        if (colon >= 0 && dot > colon)
            x.truncate(dot);
        if (!x.isEmpty())
            key = QStringLiteral("x") + x;
    }
    if (key.isEmpty())
        key = environment.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("none"));
    const auto plain = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-'
            || c == u'.' || c == u'_';
    };
    for (QChar &c : key) {
        if (!plain(c))
            c = QLatin1Char('_');
    }
    if (key.size() > MaxDisplayKey) {
        const QByteArray digest = QCryptographicHash::hash(localBytes(key), QCryptographicHash::Sha256).toHex();
        key = QStringLiteral("h") + QString::fromLatin1(digest.left(32));
    }
    return key;
}

} // namespace

QString instanceSocketName(const QProcessEnvironment &environment, uint userId)
{
    QString folder = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (!folder.startsWith(QLatin1Char('/')))
        folder = QDir::tempPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("nettarin-%1-%2").arg(userId).arg(displayKey(environment));
}

namespace {

// Adds a collection's folder and options to a message with `add` (a path
// after its mark) and `addText` (any entry); false when they do not fit.
template<typename AddPath, typename AddText>
bool addCollect(const CollectCommand &collect, const AddPath &add, const AddText &addText)
{
    const char folderMark[] = {CollectMark, '\0'};
    if (!add(collect.folder, folderMark))
        return false;
    if (collect.kind && !addText(KindMark + QByteArray(*collect.kind == ProfileKind::Wine ? "wine" : "food")))
        return false;
    if (collect.title && !addText(TitleMark + localBytes(*collect.title)))
        return false;
    if (!collect.bind.isEmpty() && !addText(BindMark + collect.bind.toLatin1()))
        return false;
    return !collect.port || addText(PortMark + QByteArray::number(*collect.port));
}

} // namespace

std::optional<QByteArray> cardMessage(const QStringList &absolutePaths, const QString &absoluteReference,
                                      const std::optional<CollectCommand> &collect)
{
    if (absolutePaths.size() > MaxCardMessagePaths)
        return std::nullopt;
    QByteArray payload;
    const auto addText = [&payload](const QByteArray &bytes) {
        if (bytes.contains('\0'))
            return false;
        payload += bytes + '\0';
        return payload.size() <= MaxCardMessagePayload;
    };
    const auto add = [&addText](const QString &path, const char *mark) {
        const QByteArray bytes = localBytes(path);
        return bytes.startsWith('/') && addText(mark + bytes);
    };
    for (const QString &path : absolutePaths) {
        if (!add(path, ""))
            return std::nullopt;
    }
    if (!absoluteReference.isEmpty() && !add(absoluteReference, ReferenceMark))
        return std::nullopt;
    if (collect && !addCollect(*collect, add, addText))
        return std::nullopt;
    QByteArray message(magic().data(), magic().size());
    std::array<char, 4> size{};
    qToBigEndian(quint32(payload.size()), size.data());
    message.append(size.data(), qsizetype(size.size()));
    return message + payload;
}

namespace {

// Takes one marked entry of a message into `cards`; false for an entry no
// newcomer sends (an unknown mark, one given twice, a bad value).
bool takeMarkedEntry(QByteArrayView entry, ReceivedCards &cards, CollectCommand &collect, QByteArray &seen)
{
    const char mark = entry.front();
    const QByteArrayView value = entry.sliced(1);
    if (seen.contains(mark))
        return false;
    seen += mark;
    switch (mark) {
    case 'R':
        if (!value.startsWith('/'))
            return false;
        cards.reference = fromLocalBytes(value.toByteArray());
        return true;
    case CollectMark:
        if (!value.startsWith('/'))
            return false;
        collect.folder = fromLocalBytes(value.toByteArray());
        return true;
    case KindMark:
        if (value != "wine" && value != "food")
            return false;
        collect.kind = value == "wine" ? ProfileKind::Wine : ProfileKind::Food;
        return true;
    case TitleMark:
        collect.title = fromLocalBytes(value.toByteArray());
        return true;
    case BindMark:
        collect.bind = QString::fromLatin1(value);
        return !collect.bind.isEmpty();
    case PortMark: {
        bool number = false;
        const uint port = value.toByteArray().toUInt(&number);
        if (!number || port > 65535 || value.isEmpty() || value.front() < '0' || value.front() > '9')
            return false;
        collect.port = quint16(port);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

ReceivedCards readCardMessage(const QByteArray &received)
{
    using State = ReceivedCards::State;
    const QByteArrayView start = QByteArrayView(received).first(qMin(received.size(), magic().size()));
    if (!magic().startsWith(start))
        return {State::Malformed, {}, {}, {}};
    if (received.size() < CardMessageHeaderSize)
        return {State::Incomplete, {}, {}, {}};
    const qsizetype payloadSize = qFromBigEndian<quint32>(received.constData() + magic().size());
    if (payloadSize > MaxCardMessagePayload || received.size() > CardMessageHeaderSize + payloadSize)
        return {State::Malformed, {}, {}, {}};
    if (received.size() < CardMessageHeaderSize + payloadSize)
        return {State::Incomplete, {}, {}, {}};
    const QByteArrayView payload = QByteArrayView(received).sliced(CardMessageHeaderSize);
    if (!payload.isEmpty() && !payload.endsWith('\0'))
        return {State::Malformed, {}, {}, {}};
    ReceivedCards cards{State::Complete, {}, {}, {}};
    CollectCommand collect;
    QByteArray seen;
    for (qsizetype from = 0; from < payload.size();) {
        const qsizetype end = payload.indexOf('\0', from);
        const QByteArrayView entry = payload.sliced(from, end - from);
        from = end + 1;
        if (entry.startsWith('/')) {
            if (cards.paths.size() == MaxCardMessagePaths)
                return {State::Malformed, {}, {}, {}};
            cards.paths.append(fromLocalBytes(entry.toByteArray()));
            continue;
        }
        if (entry.isEmpty() || !takeMarkedEntry(entry, cards, collect, seen))
            return {State::Malformed, {}, {}, {}};
    }
    // A collection's options come with its folder, and no card with them.
    const bool collects = seen.contains(CollectMark);
    const bool collectOptions = std::any_of(seen.cbegin(), seen.cend(), [](char mark) {
        return mark == KindMark || mark == TitleMark || mark == BindMark || mark == PortMark;
    });
    if (!collects && collectOptions)
        return {State::Malformed, {}, {}, {}};
    if (collects) {
        if (!cards.paths.isEmpty())
            return {State::Malformed, {}, {}, {}};
        cards.collect = collect;
    }
    return cards;
}

std::optional<QStringList> absoluteCardPaths(const QStringList &cards)
{
    QByteArray folder;
    QStringList paths;
    for (const QString &card : cards) {
        const QByteArray bytes = localBytes(card);
        if (bytes.startsWith('/')) {
            paths.append(card);
            continue;
        }
        if (folder.isEmpty()) {
            QByteArray buffer(4096, '\0');
            while (!::getcwd(buffer.data(), size_t(buffer.size()))) {
                if (errno != ERANGE || buffer.size() > MaxCardMessagePayload)
                    return std::nullopt;
                buffer.resize(buffer.size() * 2);
            }
            folder = QByteArray(buffer.constData());
            if (!folder.endsWith('/'))
                folder += '/';
        }
        paths.append(fromLocalBytes(folder + bytes));
    }
    return paths;
}

std::optional<uint> peerUserId(qintptr socketDescriptor)
{
    struct ucred peer { };
    socklen_t size = sizeof peer;
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return std::nullopt;
    return uint(peer.uid);
}

QByteArray localSocketPath(const QString &socketName)
{
    if (socketName.startsWith(QLatin1Char('/')))
        return localBytes(socketName);
    return localBytes(QDir::tempPath() + QLatin1Char('/') + socketName);
}

std::optional<sockaddr_un> localSocketAddress(const QString &socketName)
{
    const QByteArray path = localSocketPath(socketName);
    sockaddr_un address{};
    if (path.isEmpty() || path.contains('\0') || size_t(path.size()) + 2 > sizeof address.sun_path)
        return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return address;
}

namespace {

// Waits until `socket` is ready for `events` (or closed at the other end,
// which the next call tells); false once the deadline has passed.
bool waitFor(int socket, short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        pollfd ready{socket, events, 0};
        const int found = ::poll(&ready, 1, int(qMax<qint64>(deadline.remainingTime(), 0)));
        if (found > 0)
            return true;
        if (found == 0 || errno != EINTR)
            return false;
    }
}

// Sends all of `bytes` before the deadline; false when the other end went
// (never a SIGPIPE) or did not read them in time.
bool sendAll(int socket, QByteArrayView bytes, const QDeadlineTimer &deadline)
{
    while (!bytes.isEmpty()) {
        const ssize_t sent = ::send(socket, bytes.data(), size_t(bytes.size()), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes = bytes.sliced(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || !waitFor(socket, POLLOUT, deadline))
            return false;
    }
    return true;
}

// The one byte the window answers, or nothing when it closed or said
// nothing before the deadline.
std::optional<char> receiveByte(int socket, const QDeadlineTimer &deadline)
{
    for (;;) {
        char byte = 0;
        const ssize_t received = ::recv(socket, &byte, 1, 0);
        if (received == 1)
            return byte;
        if (received < 0 && errno == EINTR)
            continue;
        if (received == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || !waitFor(socket, POLLIN, deadline))
            return std::nullopt;
    }
}

// Connects `socket` to the window's address: nothing when connected, else
// how the hand-over ends. A window whose queue of connections is full is
// tried again until the deadline.
std::optional<HandOver> connectToWindow(int socket, const sockaddr_un &address, const QDeadlineTimer &deadline)
{
    for (;;) {
        if (::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
            return std::nullopt;
        switch (errno) {
        case EINTR:
            continue;
        case EISCONN: // connected while an interrupted call went on
            return std::nullopt;
        case ENOENT:
            return HandOver::NoWindow;
        case ECONNREFUSED:
        case EINVAL:
            return HandOver::StaleSocket;
        case EAGAIN:
            if (deadline.hasExpired())
                return HandOver::NoAnswer;
            ::poll(nullptr, 0, HandOverRetryMilliseconds / 5);
            continue;
        default:
            return HandOver::NoAnswer;
        }
    }
}

} // namespace

HandOver handCardsOver(const QString &socketName, const QByteArray &message)
{
    // A path too long for a socket's address names no window.
    const std::optional<sockaddr_un> address = localSocketAddress(socketName);
    if (!address)
        return HandOver::NoWindow;
    const FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.isValid())
        return HandOver::NoAnswer;
    if (const std::optional<HandOver> failed = connectToWindow(socket.get(), *address,
                                                               QDeadlineTimer(HandOverConnectMilliseconds)))
        return *failed;
    // Another user's socket in a shared folder gets no names.
    if (peerUserId(socket.get()) != uint(::getuid()))
        return HandOver::NoAnswer;
    const QDeadlineTimer deadline(HandOverAnswerMilliseconds);
    if (!sendAll(socket.get(), message, deadline))
        return HandOver::NoAnswer;
    if (receiveByte(socket.get(), deadline) != CardMessageTaken)
        return HandOver::NoAnswer;
    // The window has the cards and opens them on this byte, sent as well
    // as it can be in the time left.
    const char go = CardMessageGo;
    sendAll(socket.get(), QByteArrayView(&go, 1), deadline);
    return HandOver::Delivered;
}

} // namespace nettarin::app
