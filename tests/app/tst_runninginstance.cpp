// The message a later launch sends to the running window, the socket's
// name, and the running window's end of the socket, in one process.

#include "app/cardreceiver.h"
#include "app/runninginstance.h"
#include "model/localtext.h"

#include <QDir>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cerrno>
#include <optional>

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
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("nettarin-socket"));
    CardReceiver receiver;
    QCOMPARE(receiver.listen(name), true);
    QSignalSpy spy(&receiver, &CardReceiver::cardsArrived);

    QLocalSocket newcomer;
    newcomer.connectToServer(name);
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
    for (const QList<QVariant> &signal : spy)
        opened.append(signal.value(0).toStringList());
    QCOMPARE(opened, arrived);
}

QTEST_GUILESS_MAIN(TestRunningInstance)
#include "tst_runninginstance.moc"
