// The message a later launch sends to the running window, the socket's
// name, and the running window's end of the socket, in one process.

#include "app/cardreceiver.h"
#include "app/runninginstance.h"
#include "model/localtext.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cerrno>
#include <csignal>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/sockios.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using nettarin::fromLocalBytes;
using nettarin::localBytes;
using nettarin::app::CardReceiver;
using nettarin::app::CollectCommand;
using nettarin::app::HandOver;
using nettarin::app::ReceivedCards;
using nettarin::app::StartRole;

Q_DECLARE_METATYPE(CollectCommand)

namespace {

const QByteArray NotMade("<not made>");

QByteArray header(quint32 payloadSize)
{
    QByteArray bytes("NTRN");
    char size[4];
    qToBigEndian(payloadSize, size);
    return bytes + QByteArray(size, 4);
}

QByteArray message(const QByteArray &payload)
{
    return header(quint32(payload.size())) + payload;
}

QStringList repeated(const QString &path, qsizetype count)
{
    QStringList paths;
    for (qsizetype i = 0; i < count; ++i)
        paths.append(path);
    return paths;
}

// connect(2) or bind(2) of a fresh socket to a socket file's path, then
// closed: 0, or the errno it failed with. Bound and closed, the file stays
// behind with nobody listening, as a program that crashed leaves it.
int onSocketPath(int (*call)(int, const sockaddr *, socklen_t), const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = localBytes(path);
    qstrncpy(address.sun_path, bytes.constData(), sizeof address.sun_path);
    const int result = call(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

// A newcomer on a plain socket of its own, that the test drives byte by
// byte while the window (this process's event loop) serves it.
class RawNewcomer
{
public:
    explicit RawNewcomer(const QString &socketName)
        : m_socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, localBytes(socketName).constData(), sizeof address.sun_path);
        m_connected = ::connect(m_socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }
    ~RawNewcomer() { close(); }
    RawNewcomer(const RawNewcomer &) = delete;
    RawNewcomer &operator=(const RawNewcomer &) = delete;

    bool connected() const { return m_connected; }
    bool send(QByteArrayView bytes) const
    {
        return ::send(m_socket, bytes.data(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    }
    // The bytes sent that the window has not read yet.
    int unread() const
    {
        int bytes = -1;
        ::ioctl(m_socket, SIOCOUTQ, &bytes);
        return bytes;
    }
    // What the window said so far: its answer's byte, "closed" once it
    // ended the exchange, or nothing yet.
    QString heard()
    {
        if (!m_heard.isEmpty())
            return m_heard;
        char byte = 0;
        const ssize_t read = ::recv(m_socket, &byte, 1, 0);
        if (read == 1)
            m_heard = QString(QLatin1Char(byte));
        else if (read == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            m_heard = QStringLiteral("closed");
        return m_heard;
    }
    // Once the answer is heard: "closed" when the window ended the
    // exchange, nothing while it still holds it.
    QString heardMore()
    {
        char byte = 0;
        const ssize_t read = ::recv(m_socket, &byte, 1, 0);
        if (read == 0 || (read < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
            return QStringLiteral("closed");
        return read == 1 ? QString(QLatin1Char(byte)) : QString();
    }
    void close()
    {
        if (m_socket >= 0)
            ::close(m_socket);
        m_socket = -1;
    }

private:
    int m_socket = -1;
    bool m_connected = false;
    QString m_heard;
};

// The cards a receiver's signal gave, one list per arrival.
QList<QStringList> openedCards(const QSignalSpy &spy)
{
    QList<QStringList> opened;
    for (const QList<QVariant> &signal : spy)
        opened.append(signal.value(0).toStringList());
    return opened;
}

// Hands `cards` over to the receiver served by this process's own event
// loop, as a newcomer does: the window's answer.
QString handOverServed(const QString &socketName, const QByteArray &cards)
{
    RawNewcomer newcomer(socketName);
    if (!newcomer.connected() || !newcomer.send(cards))
        return QStringLiteral("not sent");
    QDeadlineTimer deadline(10000);
    while (newcomer.heard().isEmpty() && !deadline.hasExpired())
        QTest::qWait(10);
    const QString answer = newcomer.heard();
    if (answer == QStringLiteral("K"))
        newcomer.send("G");
    return answer;
}

// Every descriptor number below a lowered limit taken, so that the process
// can open no file and accept no connection until this goes.
class DescriptorsTaken
{
public:
    DescriptorsTaken()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_limit);
        int highest = 0;
        const QStringList open =
            QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &entry : open)
            highest = qMax(highest, entry.toInt());
        rlimit lowered = m_limit;
        lowered.rlim_cur = rlim_t(highest + 8);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        for (;;) {
            const int taken = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (taken < 0)
                break;
            m_taken.push_back(taken);
        }
        m_exhausted = errno == EMFILE;
    }
    ~DescriptorsTaken()
    {
        for (const int taken : m_taken)
            ::close(taken);
        ::setrlimit(RLIMIT_NOFILE, &m_limit);
    }
    DescriptorsTaken(const DescriptorsTaken &) = delete;
    DescriptorsTaken &operator=(const DescriptorsTaken &) = delete;

    bool exhausted() const { return m_exhausted; }

private:
    rlimit m_limit{};
    std::vector<int> m_taken;
    bool m_exhausted = false;
};

// A window's receiver listening in a folder of its own, and the cards it
// has told of.
struct ListeningWindow {
    QTemporaryDir dir;
    QString name = dir.filePath(QStringLiteral("nettarin-socket"));
    CardReceiver receiver;
    QSignalSpy opened{&receiver, &CardReceiver::cardsArrived};
    bool listening = dir.isValid() && receiver.listen(name);
};

} // namespace

class TestRunningInstance : public QObject
{
    Q_OBJECT
private slots:
    void messageBytes();
    void messageRoundTrip_data();
    void messageRoundTrip();
    void collectRoundTrip_data();
    void collectRoundTrip();
    void messagesNotMade_data();
    void messagesNotMade();
    void readingMessages_data();
    void readingMessages();
    void messageArrivingInPieces();
    void socketName_data();
    void socketName();
    void longDisplayNamesAreShortened();
    void relativeNamesTakeTheWorkingFolder();
    void startWithASocketThere_data();
    void startWithASocketThere();
    void windowThatDoesNotAnswerKeepsItsName();
    void receiverExchange_data();
    void receiverExchange();
    void newcomersThatGoEarly_data();
    void newcomersThatGoEarly();
    void messageOneByteAtATime();
    void floodOfSilentNewcomers();
    void windowOutOfDescriptorsTakesCardsAgain();
    void socketPathLengths_data();
    void socketPathLengths();
    void windowThatClosesMidMessage();
};

void TestRunningInstance::messageBytes()
{
    const std::optional<QByteArray> made = nettarin::app::cardMessage(
        {QStringLiteral("/a.vvv"), fromLocalBytes("/\xe9.aaa")});
    QCOMPARE(made.value_or(NotMade), QByteArray("NTRN\0\0\0\x0e/a.vvv\0/\xe9.aaa\0", 22));
}

// clang-format off
void TestRunningInstance::messageRoundTrip_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("reference");

    QTest::newRow("no paths: the window only comes forward") << QStringList{} << QString();
    QTest::newRow("one path") << QStringList{"/vini/bianco.vvv"} << QString();
    QTest::newRow("names that are not UTF-8 keep their bytes")
        << QStringList{fromLocalBytes("/cantina\xe9/lat\xe9.vvv"), fromLocalBytes("/\xff\xfe.aaa")} << QString();
    QTest::newRow("UTF-8 names, spaces and signs")
        << QStringList{"/vini/rosé frizzante.vvv", "/cibi/50% manzo.aaa", "/a\nb.vvv"} << QString();
    QTest::newRow("the most paths one message holds")
        << repeated(QStringLiteral("/c.vvv"), nettarin::app::MaxCardMessagePaths) << QString();
    QTest::newRow("a class with its reference")
        << QStringList{"/classe/anna.vvv", "/classe/bruno.vvv"} << QStringLiteral("/classe/docente.vvv");
    QTest::newRow("a reference alone") << QStringList{} << fromLocalBytes("/R\xe9.vvv");
}
// clang-format on

void TestRunningInstance::messageRoundTrip()
{
    QFETCH(QStringList, paths);
    QFETCH(QString, reference);
    const QByteArray made = nettarin::app::cardMessage(paths, reference).value_or(NotMade);
    const ReceivedCards received = nettarin::app::readCardMessage(made);
    QCOMPARE(received.state, ReceivedCards::State::Complete);
    QCOMPARE(received.paths, paths);
    QCOMPARE(received.reference, reference);
}

// clang-format off
void TestRunningInstance::collectRoundTrip_data()
{
    QTest::addColumn<CollectCommand>("collect");
    QTest::addColumn<QString>("reference");

    const auto folder = [](const QString &path) {
        CollectCommand command;
        command.folder = path;
        return command;
    };
    CollectCommand everything = folder(QStringLiteral("/corso/lezione 5"));
    everything.kind = nettarin::ProfileKind::Food;
    everything.title = QStringLiteral("Barolo 2019 – lezione 5");
    everything.bind = QStringLiteral("127.0.0.1");
    everything.port = 0;
    CollectCommand emptyTitle = folder(QStringLiteral("/classe"));
    emptyTitle.title = QString();
    emptyTitle.kind = nettarin::ProfileKind::Wine;
    emptyTitle.port = 65535;
    QTest::newRow("a folder alone") << folder(QStringLiteral("/classe")) << QString();
    QTest::newRow("a folder whose name is not UTF-8 keeps its bytes")
        << folder(fromLocalBytes("/cantina\xe9")) << QString();
    QTest::newRow("every option, with a reference") << everything << QStringLiteral("/corso/docente.aaa");
    QTest::newRow("an empty title stays given, the last port") << emptyTitle << QString();
}
// clang-format on

void TestRunningInstance::collectRoundTrip()
{
    QFETCH(CollectCommand, collect);
    QFETCH(QString, reference);
    const QByteArray made = nettarin::app::cardMessage({}, reference, collect).value_or(NotMade);
    const ReceivedCards received = nettarin::app::readCardMessage(made);
    QCOMPARE(received.state, ReceivedCards::State::Complete);
    QCOMPARE(received.paths, QStringList());
    QCOMPARE(received.reference, reference);
    QCOMPARE(received.collect.has_value(), true);
    QCOMPARE(received.collect->folder, collect.folder);
    QCOMPARE(received.collect->kind, collect.kind);
    QCOMPARE(received.collect->title, collect.title);
    QCOMPARE(received.collect->bind, collect.bind);
    QCOMPARE(received.collect->port, collect.port);
}

// clang-format off
void TestRunningInstance::messagesNotMade_data()
{
    QTest::addColumn<QStringList>("paths");

    QTest::newRow("a relative path") << QStringList{"/a.vvv", "b.vvv"};
    QTest::newRow("an empty path") << QStringList{""};
    QTest::newRow("a NUL in a path") << QStringList{QStringLiteral("/a") + QChar(u'\0') + QStringLiteral(".vvv")};
    QTest::newRow("more paths than one message holds")
        << repeated(QStringLiteral("/c.vvv"), nettarin::app::MaxCardMessagePaths + 1);
    QTest::newRow("more bytes than one message holds")
        << QStringList{QStringLiteral("/") + QString(nettarin::app::MaxCardMessagePayload, QLatin1Char('a'))};
}
// clang-format on

void TestRunningInstance::messagesNotMade()
{
    QFETCH(QStringList, paths);
    QCOMPARE(nettarin::app::cardMessage(paths).value_or(NotMade), NotMade);
}

// clang-format off
void TestRunningInstance::readingMessages_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<ReceivedCards::State>("state");
    QTest::addColumn<QStringList>("paths");

    using State = ReceivedCards::State;
    const qsizetype most = nettarin::app::MaxCardMessagePayload;
    const QByteArray longest = '/' + QByteArray(most - 2, 'a') + '\0';
    QTest::newRow("a whole message") << message(QByteArray("/a.vvv\0/b.aaa\0", 14)) << State::Complete
                                     << QStringList{"/a.vvv", "/b.aaa"};
    QTest::newRow("a whole message without paths") << message({}) << State::Complete << QStringList{};
    QTest::newRow("the largest payload") << message(longest) << State::Complete
                                         << QStringList{fromLocalBytes(longest.chopped(1))};
    QTest::newRow("nothing yet") << QByteArray() << State::Incomplete << QStringList{};
    QTest::newRow("part of the magic") << QByteArray("NT") << State::Incomplete << QStringList{};
    QTest::newRow("the header alone") << header(7) << State::Incomplete << QStringList{};
    QTest::newRow("part of the payload") << header(7) + "/a.v" << State::Incomplete << QStringList{};
    QTest::newRow("a first byte that is not the magic") << QByteArray("X") << State::Malformed << QStringList{};
    QTest::newRow("another magic") << QByteArray("NTRX\0\0\0\0", 8) << State::Malformed << QStringList{};
    QTest::newRow("a payload declared larger than allowed")
        << header(quint32(most + 1)) << State::Malformed << QStringList{};
    QTest::newRow("a payload declared at 4 GiB") << header(0xffffffffu) << State::Malformed << QStringList{};
    QTest::newRow("bytes after the message")
        << message(QByteArray("/a.vvv\0", 7)) + 'G' << State::Malformed << QStringList{};
    QTest::newRow("a last path without its NUL")
        << message("/a.vvv") << State::Malformed << QStringList{};
    QTest::newRow("a relative path") << message(QByteArray("/a.vvv\0b.vvv\0", 13)) << State::Malformed
                                     << QStringList{};
    QTest::newRow("an empty path") << message(QByteArray("/a.vvv\0\0", 8)) << State::Malformed << QStringList{};
    QByteArray tooMany;
    for (qsizetype i = 0; i <= nettarin::app::MaxCardMessagePaths; ++i)
        tooMany += QByteArray("/\0", 2);
    QTest::newRow("more paths than allowed") << message(tooMany) << State::Malformed << QStringList{};
    QTest::newRow("two references") << message(QByteArray("R/a.vvv\0R/b.vvv\0", 16)) << State::Malformed
                                    << QStringList{};
    QTest::newRow("a relative reference") << message(QByteArray("Ra.vvv\0", 7)) << State::Malformed
                                          << QStringList{};
    QTest::newRow("a collection and its options")
        << message(QByteArray("C/classe\0Kfood\0P8080\0", 21)) << State::Complete << QStringList{};
    QTest::newRow("a collection with cards") << message(QByteArray("C/classe\0/a.vvv\0", 16)) << State::Malformed
                                             << QStringList{};
    QTest::newRow("a collection's option without its folder") << message(QByteArray("Tlezione\0", 9))
                                                              << State::Malformed << QStringList{};
    QTest::newRow("a relative folder") << message(QByteArray("Cclasse\0", 8)) << State::Malformed
                                       << QStringList{};
    QTest::newRow("two folders") << message(QByteArray("C/a\0C/b\0", 8)) << State::Malformed << QStringList{};
    QTest::newRow("a kind that is neither") << message(QByteArray("C/a\0Kvino\0", 10)) << State::Malformed
                                            << QStringList{};
    QTest::newRow("a port past the last") << message(QByteArray("C/a\0P65536\0", 11)) << State::Malformed
                                          << QStringList{};
    QTest::newRow("a port with a sign") << message(QByteArray("C/a\0P+80\0", 9)) << State::Malformed
                                        << QStringList{};
    QTest::newRow("an empty address") << message(QByteArray("C/a\0B\0", 6)) << State::Malformed << QStringList{};
    QTest::newRow("a mark no launch sends") << message(QByteArray("X/a\0", 4)) << State::Malformed
                                            << QStringList{};
}
// clang-format on

void TestRunningInstance::readingMessages()
{
    QFETCH(QByteArray, received);
    QFETCH(ReceivedCards::State, state);
    QFETCH(QStringList, paths);
    const ReceivedCards read = nettarin::app::readCardMessage(received);
    QCOMPARE(read.state, state);
    QCOMPARE(read.paths, paths);
}

void TestRunningInstance::messageArrivingInPieces()
{
    const QByteArray whole = message(QByteArray("/a.vvv\0/\xe9.aaa\0", 14));
    for (qsizetype size = 0; size < whole.size(); ++size) {
        const ReceivedCards read = nettarin::app::readCardMessage(whole.first(size));
        QCOMPARE(read.state, ReceivedCards::State::Incomplete);
    }
    QCOMPARE(nettarin::app::readCardMessage(whole).paths, QStringList({"/a.vvv", fromLocalBytes("/\xe9.aaa")}));
}

// clang-format off
void TestRunningInstance::socketName_data()
{
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<uint>("user");
    QTest::addColumn<QString>("name");

    const QString temporary = QDir::tempPath();
    QTest::newRow("in the runtime folder, for the X display")
        << QStringList{"XDG_RUNTIME_DIR=/run/user/1000", "DISPLAY=:0"} << 1000u << "/run/user/1000/nettarin-1000-x_0";
    QTest::newRow("the screen number names the same display")
        << QStringList{"XDG_RUNTIME_DIR=/run/user/1000", "DISPLAY=:0.1"} << 1000u << "/run/user/1000/nettarin-1000-x_0";
    QTest::newRow("another X display")
        << QStringList{"XDG_RUNTIME_DIR=/run/user/1000", "DISPLAY=cantina:10.0"} << 1000u
        << "/run/user/1000/nettarin-1000-xcantina_10";
    QTest::newRow("the Wayland display before the X one")
        << QStringList{"XDG_RUNTIME_DIR=/run/user/1000/", "WAYLAND_DISPLAY=wayland-1", "DISPLAY=:0"} << 1000u
        << "/run/user/1000/nettarin-1000-wayland-1";
    QTest::newRow("another user")
        << QStringList{"XDG_RUNTIME_DIR=/run/user/1001", "DISPLAY=:0"} << 1001u << "/run/user/1001/nettarin-1001-x_0";
    QTest::newRow("without a runtime folder, the temporary folder")
        << QStringList{"DISPLAY=:0"} << 1000u << temporary + "/nettarin-1000-x_0";
    QTest::newRow("a relative runtime folder is not used")
        << QStringList{"XDG_RUNTIME_DIR=run", "DISPLAY=:0"} << 1000u << temporary + "/nettarin-1000-x_0";
    QTest::newRow("without a display, the platform")
        << QStringList{"XDG_RUNTIME_DIR=/run/user/0", "QT_QPA_PLATFORM=offscreen"} << 0u
        << "/run/user/0/nettarin-0-offscreen";
    QTest::newRow("with nothing named") << QStringList{} << 0u << temporary + "/nettarin-0-none";
}
// clang-format on

void TestRunningInstance::socketName()
{
    QFETCH(QStringList, variables);
    QFETCH(uint, user);
    QFETCH(QString, name);
    QProcessEnvironment environment;
    for (const QString &variable : variables)
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    QCOMPARE(nettarin::app::instanceSocketName(environment, user), name);
}

void TestRunningInstance::longDisplayNamesAreShortened()
{
    QProcessEnvironment first;
    first.insert(QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("/run/user/7"));
    QProcessEnvironment second = first;
    first.insert(QStringLiteral("WAYLAND_DISPLAY"),
                 QStringLiteral("/run/user/7/compositors/the-first-wayland-display"));
    second.insert(QStringLiteral("WAYLAND_DISPLAY"),
                  QStringLiteral("/run/user/7/compositors/the-other-wayland-display"));
    const QString firstName = nettarin::app::instanceSocketName(first, 7);
    const QString secondName = nettarin::app::instanceSocketName(second, 7);
    QCOMPARE(firstName.size(), QStringLiteral("/run/user/7/nettarin-7-h").size() + 32);
    QCOMPARE(secondName.size(), firstName.size());
    QCOMPARE_NE(secondName, firstName);
}

void TestRunningInstance::relativeNamesTakeTheWorkingFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path()) + "/cantina\xe9";
    QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    const QByteArray before = QFile::encodeName(QDir::currentPath());
    QCOMPARE(::chdir(folder.constData()), 0);
    const std::optional<QStringList> paths = nettarin::app::absoluteCardPaths(
        {fromLocalBytes("lat\xe9.vvv"), QStringLiteral("/vini/a.vvv"), QStringLiteral("../b.aaa")});
    QCOMPARE(::chdir(before.constData()), 0);
    QCOMPARE(::rmdir(folder.constData()), 0);
    QCOMPARE(paths.value_or(QStringList{"<none>"}),
             QStringList({fromLocalBytes(folder + "/lat\xe9.vvv"), QStringLiteral("/vini/a.vvv"),
                          fromLocalBytes(folder + "/../b.aaa")}));
}

// clang-format off
void TestRunningInstance::startWithASocketThere_data()
{
    QTest::addColumn<bool>("staleSocket");
    QTest::addColumn<HandOver>("handOver");

    QTest::newRow("nothing there") << false << HandOver::NoWindow;
    QTest::newRow("a socket file left by a crash") << true << HandOver::StaleSocket;
}
// clang-format on

void TestRunningInstance::startWithASocketThere()
{
    QFETCH(bool, staleSocket);
    QFETCH(HandOver, handOver);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("nettarin-socket"));
    if (staleSocket)
        QCOMPARE(onSocketPath(::bind, name), 0);
    const QByteArray cards = nettarin::app::cardMessage({}).value_or(NotMade);
    QCOMPARE(nettarin::app::handCardsOver(name, cards), handOver);

    CardReceiver receiver;
    QCOMPARE(nettarin::app::handOverOrListen(receiver, name, cards), StartRole::Listening);
    // Listening: the kernel takes a connection even before the window reads.
    QCOMPARE(onSocketPath(::connect, name), 0);
    struct stat info { };
    QCOMPARE(::stat(localBytes(name).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, mode_t(0700));
}

void TestRunningInstance::windowThatDoesNotAnswerKeepsItsName()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("nettarin-socket"));
    CardReceiver running;
    QCOMPARE(running.listen(name), true);
    QSignalSpy arrived(&running, &CardReceiver::cardsArrived);

    // The running window's events wait while this blocks: it does not
    // answer, and the newcomer goes on alone.
    CardReceiver newcomer;
    const QByteArray cards = nettarin::app::cardMessage({QStringLiteral("/a.vvv")}).value_or(NotMade);
    QCOMPARE(nettarin::app::handOverOrListen(newcomer, name, cards), StartRole::Alone);
    QCOMPARE(newcomer.isListening(), false);

    // Late, the window reads the message, but without the newcomer's go-ahead
    // it opens nothing.
    QTest::qWait(300);
    QCOMPARE(arrived.count(), 0);
    QCOMPARE(running.isListening(), true);
}

// clang-format off
void TestRunningInstance::receiverExchange_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QByteArray>("goAhead");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QList<QStringList>>("arrived");

    const QByteArray cards = message(QByteArray("/a.vvv\0/\xe9.aaa\0", 14));
    QTest::newRow("a whole message opens once the newcomer says go")
        << cards << QByteArray("G") << "K" << QList<QStringList>{{"/a.vvv", fromLocalBytes("/\xe9.aaa")}};
    QTest::newRow("a message in two writes is one message")
        << cards << QByteArray("G") << "K" << QList<QStringList>{{"/a.vvv", fromLocalBytes("/\xe9.aaa")}};
    QTest::newRow("without go-ahead nothing opens")
        << cards << QByteArray("X") << "K" << QList<QStringList>{};
    QTest::newRow("a malformed message is refused")
        << QByteArray("GET / HTTP/1.0\r\n\r\n") << QByteArray() << "closed" << QList<QStringList>{};
    QTest::newRow("a message too large is refused at its header")
        << header(quint32(nettarin::app::MaxCardMessagePayload + 1)) << QByteArray() << "closed"
        << QList<QStringList>{};
    QTest::newRow("bytes past the message are refused")
        << cards + "GG" << QByteArray() << "closed" << QList<QStringList>{};
}
// clang-format on

void TestRunningInstance::receiverExchange()
{
    QFETCH(QByteArray, sent);
    QFETCH(QByteArray, goAhead);
    QFETCH(QString, answer);
    QFETCH(QList<QStringList>, arrived);
    ListeningWindow window;
    QCOMPARE(window.listening, true);

    QLocalSocket newcomer;
    newcomer.connectToServer(window.name);
    QCOMPARE(newcomer.waitForConnected(5000), true);
    if (QByteArrayView(QTest::currentDataTag()).contains("two writes")) {
        newcomer.write(sent.first(5));
        newcomer.flush();
        QTest::qWait(50);
        newcomer.write(sent.sliced(5));
    } else {
        newcomer.write(sent);
    }
    // The window's answer, or "closed" when it ended the exchange instead.
    QString reply;
    const auto heard = [&newcomer, &reply] {
        if (reply.isEmpty() && newcomer.bytesAvailable() > 0)
            reply = QString::fromLatin1(newcomer.read(1));
        else if (reply.isEmpty() && newcomer.state() == QLocalSocket::UnconnectedState)
            reply = QStringLiteral("closed");
        return reply;
    };
    QTRY_COMPARE_WITH_TIMEOUT(heard(), answer, 10000);
    if (!goAhead.isEmpty())
        newcomer.write(goAhead);
    // Either way the window ends the exchange.
    QTRY_COMPARE_WITH_TIMEOUT(newcomer.state(), QLocalSocket::UnconnectedState, 10000);
    QTest::qWait(50);
    QList<QStringList> opened;
    for (const QList<QVariant> &signal : window.opened)
        opened.append(signal.value(0).toStringList());
    QCOMPARE(opened, arrived);
}

// clang-format off
void TestRunningInstance::newcomersThatGoEarly_data()
{
    QTest::addColumn<int>("sentBytes");
    QTest::addColumn<bool>("waitsForTheAnswer");

    QTest::newRow("a newcomer that connects and closes at once") << 0 << false;
    QTest::newRow("a newcomer that closes halfway through its message") << 5 << false;
    QTest::newRow("a newcomer that closes after its message, before the answer") << -1 << false;
    QTest::newRow("a newcomer that closes after the answer, without go-ahead") << -1 << true;
}
// clang-format on

void TestRunningInstance::newcomersThatGoEarly()
{
    QFETCH(int, sentBytes);
    QFETCH(bool, waitsForTheAnswer);
    // Answering a newcomer that went must not end the window.
    const auto pipeSignal = std::signal(SIGPIPE, SIG_DFL);
    const auto restore = qScopeGuard([pipeSignal] { std::signal(SIGPIPE, pipeSignal); });
    ListeningWindow window;
    QCOMPARE(window.listening, true);

    const QByteArray cards = message(QByteArray("/a.vvv\0", 7));
    {
        RawNewcomer newcomer(window.name);
        QCOMPARE(newcomer.connected(), true);
        QCOMPARE(newcomer.send(sentBytes < 0 ? cards : cards.first(sentBytes)), true);
        if (waitsForTheAnswer)
            QTRY_COMPARE(newcomer.heard(), QStringLiteral("K"));
    }
    // The window goes on taking cards, the early newcomer's never among
    // them (it was taken first), and serves nobody once both are gone.
    const QByteArray other = message(QByteArray("/b.vvv\0", 7));
    QCOMPARE(handOverServed(window.name, other), QStringLiteral("K"));
    QTRY_COMPARE(openedCards(window.opened), QList<QStringList>({{"/b.vvv"}}));
    QTRY_COMPARE(window.receiver.newcomers(), 0);
}

void TestRunningInstance::messageOneByteAtATime()
{
    ListeningWindow window;
    QCOMPARE(window.listening, true);

    const QByteArray cards = message(QByteArray("/a.vvv\0/\xe9.aaa\0", 14));
    RawNewcomer newcomer(window.name);
    QCOMPARE(newcomer.connected(), true);
    // What the window answered after each byte read: nothing until the
    // message is whole.
    QStringList answers;
    for (const char byte : cards) {
        QCOMPARE(newcomer.send(QByteArrayView(&byte, 1)), true);
        QTRY_COMPARE(newcomer.unread(), 0);
        answers.append(newcomer.heard());
    }
    QStringList expected(cards.size() - 1, QString());
    expected.append(QStringLiteral("K"));
    QCOMPARE(answers, expected);
    QCOMPARE(openedCards(window.opened), QList<QStringList>{});
    QCOMPARE(newcomer.send("G"), true);
    QTRY_COMPARE(openedCards(window.opened), QList<QStringList>({{"/a.vvv", fromLocalBytes("/\xe9.aaa")}}));
    QTRY_COMPARE(newcomer.heardMore(), QStringLiteral("closed"));
}

void TestRunningInstance::floodOfSilentNewcomers()
{
    ListeningWindow window;
    QCOMPARE(window.listening, true);

    // Connections that say nothing: the window serves as many as it may at
    // once and closes the others as soon as it takes them.
    constexpr int Flood = 200;
    std::vector<std::unique_ptr<RawNewcomer>> flood;
    const QDeadlineTimer patience(10000);
    while (int(flood.size()) < Flood && !patience.hasExpired()) {
        // A connection the kernel's full queue refuses is tried again once
        // the window took some.
        auto newcomer = std::make_unique<RawNewcomer>(window.name);
        if (newcomer->connected())
            flood.push_back(std::move(newcomer));
        QCoreApplication::processEvents();
    }
    QCOMPARE(int(flood.size()), Flood);
    const auto closed = [&flood] {
        int count = 0;
        for (const auto &newcomer : flood)
            count += newcomer->heard() == QStringLiteral("closed") ? 1 : 0;
        return count;
    };
    QTRY_COMPARE(closed(), Flood - CardReceiver::MaxNewcomers);
    QCOMPARE(window.receiver.newcomers(), CardReceiver::MaxNewcomers);

    // Meanwhile a newcomer with cards is turned away too...
    RawNewcomer late(window.name);
    QCOMPARE(late.connected(), true);
    QCOMPARE(late.send(message(QByteArray("/a.vvv\0", 7))), true);
    QTRY_COMPARE(late.heard(), QStringLiteral("closed"));

    // ...until the silent ones run out of time, and then served.
    QTRY_COMPARE_WITH_TIMEOUT(closed(), Flood, 3 * CardReceiver::ConnectionMilliseconds);
    QTRY_COMPARE(window.receiver.newcomers(), 0);
    QCOMPARE(handOverServed(window.name, message(QByteArray("/b.vvv\0", 7))), QStringLiteral("K"));
    QTRY_COMPARE(openedCards(window.opened), QList<QStringList>({{"/b.vvv"}}));
}

void TestRunningInstance::windowOutOfDescriptorsTakesCardsAgain()
{
    ListeningWindow window;
    QCOMPARE(window.listening, true);

    RawNewcomer newcomer(window.name);
    QCOMPARE(newcomer.connected(), true);
    QCOMPARE(newcomer.send(message(QByteArray("/a.vvv\0", 7))), true);
    {
        // The connection waits in the kernel's queue while the window
        // can open no descriptor.
        const DescriptorsTaken taken;
        QCOMPARE(taken.exhausted(), true);
        QTest::qWait(300);
        QCOMPARE(newcomer.heard(), QString());
        QCOMPARE(window.receiver.isListening(), true);
    }
    QTRY_COMPARE_WITH_TIMEOUT(newcomer.heard(), QStringLiteral("K"), 3 * CardReceiver::ListenCheckMilliseconds);
    QCOMPARE(newcomer.send("G"), true);
    QTRY_COMPARE(openedCards(window.opened), QList<QStringList>({{"/a.vvv"}}));
}

// clang-format off
void TestRunningInstance::socketPathLengths_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<HandOver>("handOver");
    QTest::addColumn<bool>("listens");

    QTest::newRow("the longest path the window takes, 106 bytes") << 106 << HandOver::NoWindow << true;
    QTest::newRow("a path of 107 bytes names no window") << 107 << HandOver::NoWindow << false;
    QTest::newRow("a path of 200 bytes, far longer than a socket's address") << 200 << HandOver::NoWindow << false;
}
// clang-format on

void TestRunningInstance::socketPathLengths()
{
    QFETCH(int, length);
    QFETCH(HandOver, handOver);
    QFETCH(bool, listens);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/');
    QCOMPARE_LT(folder.size(), 100);
    const QString name = folder + QString(length - folder.size(), QLatin1Char('n'));
    const QByteArray cards = nettarin::app::cardMessage({}).value_or(NotMade);
    QCOMPARE(nettarin::app::handCardsOver(name, cards), handOver);
    CardReceiver receiver;
    QCOMPARE(receiver.listen(name), listens);
    QCOMPARE(receiver.isListening(), listens);
    // A receiver that could not listen leaves the name's lock to others.
    const int lock = ::open(localBytes(nettarin::app::instanceLockName(name)).constData(), O_RDWR | O_CLOEXEC);
    QCOMPARE_GE(lock, 0);
    const bool held = ::flock(lock, LOCK_EX | LOCK_NB) != 0;
    ::close(lock);
    QCOMPARE(held, listens);
}

void TestRunningInstance::windowThatClosesMidMessage()
{
    // Writing to a window that went must not end the newcomer.
    const auto pipeSignal = std::signal(SIGPIPE, SIG_DFL);
    const auto restore = qScopeGuard([pipeSignal] { std::signal(SIGPIPE, pipeSignal); });
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("nettarin-socket"));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, localBytes(name).constData(), sizeof address.sun_path);
    QCOMPARE(::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    QCOMPARE(::listen(listener, 1), 0);
    // A window that reads the header of the message and closes.
    std::thread window([listener] {
        const int newcomer = ::accept(listener, nullptr, nullptr);
        char header[nettarin::app::CardMessageHeaderSize];
        [[maybe_unused]] const ssize_t read = ::recv(newcomer, header, sizeof header, MSG_WAITALL);
        ::close(newcomer);
    });
    const QByteArray cards = nettarin::app::cardMessage(
                                 {QStringLiteral("/") + QString(nettarin::app::MaxCardMessagePayload - 2, u'a')})
                                 .value_or(NotMade);
    const HandOver handed = nettarin::app::handCardsOver(name, cards);
    window.join();
    ::close(listener);
    QCOMPARE(handed, HandOver::NoAnswer);
}

QTEST_GUILESS_MAIN(TestRunningInstance)
#include "tst_runninginstance.moc"
