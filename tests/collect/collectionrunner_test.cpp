// A collection run by CollectionRunner on 127.0.0.1, driven over real HTTP
// from the test's thread, as the window's thread would see it: the states
// it is sent after the cards, the reveal, the reference and the close, the
// refusals in Italian, the stop and a resumed collection, the starts it
// refuses, and that its cards are answered while the test's thread waits.

#include "collect/collectionrunner.h"
#include "collect/server/collectionworker.h"
#include "tests/collect/httpclient.h"
#include "tests/support/testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include "tests/collect/qtprinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

using namespace nettarin;
using namespace nettarin::collect;
using collecttest::HttpAnswer;
namespace files = nettarin::testing;

namespace {

// A wine card's nine values in field order. Anna, Bruno and Carla have nine as well, so their
// cards can be compared with this reference.
const classroom::Values Reference{6, 7, 5, 3, 4, 8, 2, 6, 9};
const classroom::Values Anna{6, 7, 4, 3, 5, 8, 2, 6, 8};
const classroom::Values Bruno{8, 9, 7, 5, 6, 9, 4, 8, 9};
const classroom::Values Carla{5, 6, 5, 2, 4, 7, 2, 5, 7};
// Eleven values make this a card of the other kind. It serves as the reference that a wine
// collection has to refuse.
const classroom::Values Food{5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};

// Builds the text of a card file: one value per line, then the colour, with CRLF line ends. The
// nine values of Reference give ten lines, from "6" to "clPurple". The same function writes the
// food card, which simply has two more value lines.
QByteArray cardFile(const classroom::Values &values)
{
    QByteArray bytes;
    for (const int value : values)
        bytes += QByteArray::number(value) + "\r\n";
    return bytes + "clPurple\r\n";
}

// Builds the JSON body of a posted card. The key member is left out when the key is empty, since a
// card without a key is a new one, while a card with its key corrects the one already sent.
QByteArray cardJson(const QString &name, const classroom::Values &values, const QString &key = {})
{
    QJsonArray array;
    for (const int value : values)
        array.append(value);
    QJsonObject object{{QStringLiteral("name"), name}, {QStringLiteral("values"), array}};
    if (!key.isEmpty())
        object.insert(QStringLiteral("key"), key);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Plain vectors of int compare element by element, and GoogleTest prints their numbers when a
// check fails.
std::vector<std::vector<int>> asVectors(const QList<classroom::Values> &values)
{
    std::vector<std::vector<int>> vectors;
    for (const classroom::Values &one : values)
        vectors.emplace_back(one.begin(), one.end());
    return vectors;
}

// A missing reference becomes an empty vector, so comparing it with nine expected values fails the
// check instead of reading an empty optional.
std::vector<int> asVector(const std::optional<classroom::Values> &values)
{
    return values ? std::vector<int>(values->begin(), values->end()) : std::vector<int>{};
}

// What the runner told the test's thread, and from which thread.
struct Heard {
    QList<CollectionState> states;
    // The card's file name without its folder, and whether it replaced a card already there. A
    // first card from anna is {"anna.vvv", false}, her correction {"anna.vvv", true}.
    QList<std::pair<QString, bool>> cards;
    QStringList refusals;
    QStringList warnings;
    // Counts the stopped signals, so that a test can tell one stop from a stop told twice, and
    // check that a refused start gives none.
    int stops = 0;
    QList<QThread *> threads;

    // The runner is the context object of these connections, so the handlers run in the runner's
    // thread and the connections end with it. The handlers keep a pointer to this object, so it
    // has to stay where it was built: a copy would hear nothing.
    explicit Heard(CollectionRunner &runner)
    {
        QObject::connect(&runner, &CollectionRunner::stateChanged, &runner, [this](const CollectionState &state) {
            states.append(state);
            threads.append(QThread::currentThread());
        });
        QObject::connect(&runner, &CollectionRunner::cardArrived, &runner, [this](const QString &card, bool replaced) {
            cards.append({card, replaced});
            threads.append(QThread::currentThread());
        });
        QObject::connect(&runner, &CollectionRunner::refused, &runner,
                         [this](const QString &message) { refusals.append(message); });
        QObject::connect(&runner, &CollectionRunner::warning, &runner,
                         [this](const QString &message) { warnings.append(message); });
        QObject::connect(&runner, &CollectionRunner::stopped, &runner, [this] { ++stops; });
    }
};

// Gives each test its own temporary folder with a wine reference and a food card beside the
// class's folder. The class's folder itself is only named here and not made, so a test can check
// whether a start created it.
class CollectionRunnerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Hands the runner the worker linked into the test program, so that no library file has to
        // be found and loaded. The setting is shared by the whole program, which is why it is made
        // again before each test.
        useCollectionWork(&makeCollectionWork);
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.path() + QStringLiteral("/classe");
        ASSERT_TRUE(files::writeFile(referencePath(), cardFile(Reference)));
        ASSERT_TRUE(files::writeFile(m_dir.path() + QStringLiteral("/piatto.aaa"), cardFile(Food)));
    }

    CollectionStart startOn(const QString &folder) const
    {
        CollectionStart start;
        start.session.folder = folder;
        start.bind = QStringLiteral("127.0.0.1");
        // Port 0 lets the system pick a free port, so tests running side by side do not clash. The
        // port really taken is read back from the student address by portOf.
        start.port = 0;
        return start;
    }

    // Starts the runner on the class's folder, on 127.0.0.1 and a free port.
    CollectionState started(CollectionRunner &runner, const CollectionStart &start) const
    {
        // A refused start is reported with its message and an empty state is returned. The checks
        // are not fatal, so the calling test goes on and its later checks fail as well.
        const Result<CollectionState> state = runner.start(start);
        EXPECT_EQ(state ? QString() : state.error().message, QString());
        return state.value_or(CollectionState{});
    }

    // An address without a port makes QUrl::port() return -1, which this cast turns into 65535.
    static quint16 portOf(const CollectionState &state) { return quint16(QUrl(state.studentAddress).port()); }
    // The path that cards are posted to. A class with the code ABCDEF gives /ABCDEF/schede.
    static QByteArray cardsTarget(const CollectionState &state) { return '/' + state.code.toLatin1() + "/schede"; }

    // Posts one card and returns once its answer is in, so cards sent by successive calls reach
    // the server in the order of the calls. The state in the test's thread may still lag behind
    // the answer, and has to be waited for.
    static HttpAnswer send(const CollectionState &state, const QString &name, const classroom::Values &values,
                           const QString &key = {})
    {
        return collecttest::post(portOf(state), cardsTarget(state), "application/json", cardJson(name, values, key));
    }
    static QString keyOf(const HttpAnswer &answer) { return answer.json().value(QStringLiteral("key")).toString(); }

    QString referencePath() const { return m_dir.path() + QStringLiteral("/docente.vvv"); }
    // The state gives absolute paths, so the expected ones are made absolute too. The folder need
    // not exist for that.
    QString inFolder(const QString &name) const { return QFileInfo(m_folder).absoluteFilePath() + '/' + name; }

    QTemporaryDir m_dir;
    QString m_folder;
};

// ------------------------------------------------------------ the state

// Without the tasting room's library where the program looks for it (no
// test's folder has one beside it), a collection does not start, the
// folder is left alone, and the message names the file looked for.
TEST_F(CollectionRunnerTest, WithoutTheTastingRoomsLibraryNothingStarts)
{
    // With no worker set, the runner turns to the library file, which the test's program does not
    // have beside it.
    useCollectionWork(nullptr);
    CollectionRunner runner;
    const Result<CollectionState> state = runner.start(startOn(m_folder));
    // Put back before the first ASSERT, which would leave the test at once and skip anything after
    // it.
    useCollectionWork(&makeCollectionWork);
    ASSERT_FALSE(state);
    const QString expected =
        QStringLiteral("Manca la parte di Nettarin che serve le pagine agli studenti (%1): "
                       "installa di nuovo il programma.")
            .arg(QDir::cleanPath(QCoreApplication::applicationDirPath()
                                 + QStringLiteral("/" NETTARIN_TASTING_ROOM_FOLDER "/" NETTARIN_TASTING_ROOM_FILE)));
    // The whole sentence is compared, including the cleaned path of the file that was looked for,
    // since that path is what tells the user what is missing.
    EXPECT_EQ(state.error().message, expected);
    EXPECT_EQ(runner.isRunning(), false);
    EXPECT_EQ(QFileInfo::exists(m_folder), false);
}

TEST_F(CollectionRunnerTest, TheFirstStateNamesTheCollection)
{
    CollectionRunner runner;
    CollectionStart start = startOn(m_folder);
    // The six texts of the context go in with the start and have to come back unchanged in the
    // first state.
    start.session.context = TastingContext{QStringLiteral("Barolo 2019"),     QStringLiteral("Barolo"),
                                           QStringLiteral("Brasato"),         QStringLiteral("2026-12-18"),
                                           QStringLiteral("Secondo livello"), QStringLiteral("anna")};
    const CollectionState state = started(runner, start);
    EXPECT_EQ(runner.isRunning(), true);
    EXPECT_EQ(state.folder, QFileInfo(m_folder).absoluteFilePath());
    EXPECT_EQ(state.kind, ProfileKind::Wine);
    EXPECT_EQ(state.code.size(), 6);
    EXPECT_EQ(state.context, *start.session.context);
    EXPECT_EQ(state.studentAddress, QStringLiteral("http://127.0.0.1:%1/%2/").arg(portOf(state)).arg(state.code));
    // The teacher's address lies under the students' one. What follows docente/ differs from run
    // to run, so only the beginning is compared.
    EXPECT_EQ(state.teacherAddress.startsWith(state.studentAddress + QStringLiteral("docente/")), true);
    EXPECT_EQ(state.cardCount(), 0);
    EXPECT_EQ(state.referencePath, QString());
    EXPECT_EQ(state.revealed, false);
    EXPECT_EQ(state.closed, false);
    // The state returned by start and the one the runner keeps describe the same collection, so a
    // caller may use either.
    EXPECT_EQ(runner.state().code, state.code);
}

TEST_F(CollectionRunnerTest, PostedCardsReachTheStateWithTheirPathsValuesAndOrder)
{
    CollectionRunner runner;
    Heard heard(runner);
    const CollectionState first = started(runner, startOn(m_folder));
    // Anna's key is kept from her first answer: without it the second card under her name would be
    // a new card rather than a correction.
    const QString annaKey = keyOf(send(first, QStringLiteral("anna"), Anna));
    EXPECT_EQ(send(first, QStringLiteral("bruno"), Bruno).status, 201);
    EXPECT_EQ(send(first, QStringLiteral("carla"), Carla).status, 201);
    // The answers come from the worker, and the state reaches this thread later through its event
    // loop. Reading the state right after the last 201 could still find fewer than three cards.
    ASSERT_TRUE(collecttest::waitUntil([&] { return runner.state().cardCount() == 3; }));

    CollectionState state = runner.state();
    EXPECT_EQ(state.students.cards,
              (QStringList{inFolder(QStringLiteral("anna.vvv")), inFolder(QStringLiteral("bruno.vvv")),
                           inFolder(QStringLiteral("carla.vvv"))}));
    // Cards and values are parallel lists: index 0 is anna's path in one and Anna's nine values in
    // the other.
    EXPECT_EQ(asVectors(state.students.values), asVectors({Anna, Bruno, Carla}));
    EXPECT_EQ(state.students.color, CardColor::purple);
    EXPECT_EQ(state.newestFirst,
              (QStringList{QStringLiteral("carla"), QStringLiteral("bruno"), QStringLiteral("anna")}));

    // Anna corrects her card: it keeps its place in the class, and comes
    // first among the newest.
    EXPECT_EQ(send(first, QStringLiteral("anna"), Carla, annaKey).status, 200);
    // The number of cards stays 3 after a correction, so waiting for the count would return at
    // once with the old state. The order of the newest is what changes. value(0) gives an empty
    // string if the list is empty.
    ASSERT_TRUE(collecttest::waitUntil([&] { return runner.state().newestFirst.value(0) == QLatin1String("anna"); }));
    state = runner.state();
    // Anna has sent Carla's values, so they now stand at index 0 as well as at index 2, and
    // Bruno's are untouched between them.
    EXPECT_EQ(asVectors(state.students.values), asVectors({Carla, Bruno, Carla}));
    EXPECT_EQ(state.newestFirst,
              (QStringList{QStringLiteral("anna"), QStringLiteral("carla"), QStringLiteral("bruno")}));
    // Three new cards and one correction make four signals. They are waited for on their own,
    // since the state and the card are told by separate signals.
    ASSERT_TRUE(collecttest::waitUntil([&] { return heard.cards.size() == 4; }));
    EXPECT_EQ(heard.cards,
              (QList<std::pair<QString, bool>>{{QStringLiteral("anna.vvv"), false},
                                               {QStringLiteral("bruno.vvv"), false},
                                               {QStringLiteral("carla.vvv"), false},
                                               {QStringLiteral("anna.vvv"), true}}));
    // What the window is told, it is told in its own thread.
    for (QThread *thread : std::as_const(heard.threads))
        EXPECT_EQ(thread, QThread::currentThread());
}

TEST_F(CollectionRunnerTest, ABurstOfCardsEndsWithAStateHoldingThemAll)
{
    CollectionRunner runner;
    Heard heard(runner);
    const CollectionState first = started(runner, startOn(m_folder));
    // All the requests are built first and handed over together, so that the cards arrive close to
    // one another instead of one after each answer.
    constexpr int Students = 20;
    QList<QByteArray> requests;
    for (int i = 0; i < Students; ++i) {
        requests.append(collecttest::requestBytes("POST", cardsTarget(first), "application/json",
                                                  cardJson(QStringLiteral("studente %1").arg(i), Anna)));
    }
    const QList<HttpAnswer> answers = collecttest::exchangeAll(portOf(first), requests);
    std::vector<int> statuses;
    for (const HttpAnswer &answer : answers)
        statuses.push_back(answer.status);
    // The cards have twenty different names and no keys, so each is a new card and gets 201,
    // whichever is handled first.
    EXPECT_EQ(statuses, std::vector<int>(Students, 201));

    // Every card is on disk before its answer: the last state sent holds
    // them all, whatever bursts the states were made of.
    ASSERT_TRUE(collecttest::waitUntil(
        [&] { return !heard.states.isEmpty() && heard.states.constLast().cardCount() == Students; }));
    EXPECT_EQ(heard.states.constLast().newestFirst.size(), Students);
    EXPECT_EQ(runner.state().cardCount(), Students);
    // States may stand for several cards at once, so there can be fewer than 20 of them, but one
    // card must not cause more than one state.
    EXPECT_LE(heard.states.size(), Students);
    // The card signals are not merged as the states may be: 20 cards give 20 signals.
    ASSERT_TRUE(collecttest::waitUntil([&] { return heard.cards.size() == Students; }));
}

// ------------------------------------------------------- reveal and close

TEST_F(CollectionRunnerTest, TheRevealNeedsAReferenceOfTheCollectionsKind)
{
    CollectionRunner runner;
    Heard heard(runner);
    const CollectionState first = started(runner, startOn(m_folder));
    const QString key = keyOf(send(first, QStringLiteral("anna"), Anna));
    ASSERT_TRUE(collecttest::waitUntil([&] { return runner.state().cardCount() == 1; }));

    // Commands to the runner return before they are carried out, and a refusal comes back as a
    // signal. The count of refusals tells which command has been answered: one after this reveal,
    // two after the food card.
    runner.reveal();
    ASSERT_TRUE(collecttest::waitUntil([&] { return heard.refusals.size() == 1; }));
    EXPECT_EQ(heard.refusals.constLast(),
              QStringLiteral("Non c'è una scheda di riferimento da rivelare: sceglila prima con «Riferimento…»."));

    runner.setReference(m_dir.path() + QStringLiteral("/piatto.aaa"));
    ASSERT_TRUE(collecttest::waitUntil([&] { return heard.refusals.size() == 2; }));
    EXPECT_EQ(heard.refusals.constLast(),
              QStringLiteral("Il riferimento «piatto.aaa» è una scheda alimenti: la raccolta è di schede vino."));
    // A refused reference leaves the state as it was, with no reference at all.
    EXPECT_EQ(runner.state().referencePath, QString());

    // The reference can be given while the collection runs. It does not reveal anything by itself,
    // as the check on revealed below shows.
    runner.setReference(referencePath());
    ASSERT_TRUE(collecttest::waitUntil([&] { return !runner.state().referencePath.isEmpty(); }));
    EXPECT_EQ(runner.state().referencePath, referencePath());
    EXPECT_EQ(asVector(runner.state().reference), asVector(Reference));
    EXPECT_EQ(runner.state().revealed, false);

    runner.reveal();
    ASSERT_TRUE(collecttest::waitUntil([&] { return runner.state().revealed; }));
    // Revealing also closes the collection, without a call to closeCollection. Bruno's card at the
    // end is therefore answered with 410.
    EXPECT_EQ(runner.state().closed, true);
    // Still the two refusals from before, so neither the good reference nor the second reveal was
    // refused.
    EXPECT_EQ(heard.refusals.size(), 2);
    // The students' pages see the reference the window revealed.
    const HttpAnswer correction = collecttest::get(portOf(first),
                                                   '/' + first.code.toLatin1() + "/esito?key=" + key.toLatin1());
    EXPECT_EQ(correction.json().value(QStringLiteral("revealed")).toBool(), true);
    EXPECT_EQ(send(first, QStringLiteral("bruno"), Bruno).status, 410);
}

TEST_F(CollectionRunnerTest, AContextEditedWhileRunningReachesTheStateAndTheFile)
{
    CollectionRunner runner;
    started(runner, startOn(m_folder));
    const TastingContext edited{QStringLiteral("Lezione 6"), QStringLiteral("Barolo 2019"), {}, {}, {}, {}};
    runner.setContext(edited);
    ASSERT_TRUE(collecttest::waitUntil([&] { return runner.state().context == edited; }));
    // The file is read once, without waiting, so the context has to be on disk before the state
    // that carries it is told.
    EXPECT_EQ(previewSession(m_folder)->context, edited);
}

TEST_F(CollectionRunnerTest, AClosedCollectionStopsAndResumesAsItWas)
{
    CollectionRunner runner;
    Heard heard(runner);
    const CollectionState first = started(runner, startOn(m_folder));
    EXPECT_EQ(send(first, QStringLiteral("anna"), Anna).status, 201);
    runner.closeCollection();
    // Closing ends the taking of cards but not the server, which still answers Bruno with 410.
    // Only stop gives up the port.
    ASSERT_TRUE(collecttest::waitUntil([&] { return runner.state().closed; }));
    EXPECT_EQ(runner.state().cardCount(), 1);
    EXPECT_EQ(send(first, QStringLiteral("bruno"), Bruno).status, 410);

    runner.stop();
    // stop returns before the collection has ended. The port and the session file are looked at
    // only after the stopped signal.
    ASSERT_TRUE(collecttest::waitUntil([&] { return heard.stops == 1; }));
    EXPECT_EQ(runner.isRunning(), false);
    // The port is closed.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, portOf(first));
    EXPECT_EQ(socket.waitForConnected(5000), false);
    // A refused connection shows that nobody listens on the port. A plain failure to connect could
    // also be a timeout.
    EXPECT_EQ(socket.error(), QAbstractSocket::ConnectionRefusedError);
    // The session file holds what happened.
    const std::optional<SessionPreview> preview = previewSession(m_folder);
    ASSERT_TRUE(preview.has_value());
    EXPECT_EQ(preview->code, first.code);
    EXPECT_EQ(preview->cardCount, 1);
    EXPECT_EQ(preview->closed, true);

    // A new collection on the folder resumes the same class.
    const CollectionState again = started(runner, startOn(m_folder));
    EXPECT_EQ(again.code, first.code);
    EXPECT_EQ(again.students.cards, QStringList{inFolder(QStringLiteral("anna.vvv"))});
    EXPECT_EQ(again.closed, true);
    EXPECT_EQ(send(again, QStringLiteral("bruno"), Bruno).status, 410);
    runner.stop();
    // The second stop brings the count to 2, so each of the two runs has told its end exactly
    // once.
    ASSERT_TRUE(collecttest::waitUntil([&] { return heard.stops == 2; }));
}

// ------------------------------------------------------- refused starts

TEST_F(CollectionRunnerTest, AStartThatCannotBeIsRefusedInItalian)
{
    ASSERT_TRUE(files::writeFile(m_dir.path() + QStringLiteral("/file"), "x"));
    // Holds a port for the length of the test, so that the third row finds it taken. It has to
    // outlive the loop below.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    // The rows are built inside the test because their paths and the port number are known only at
    // run time.
    const struct Row {
        const char *name;
        CollectionStart start;
        QString message;
    } rows[] = {
        {"a folder that is a file", startOn(m_dir.path() + QStringLiteral("/file")),
         QStringLiteral("«%1/file» non è una cartella.").arg(m_dir.path())},
        {"a folder that cannot be made", startOn(m_dir.path() + QStringLiteral("/file/classe")),
         QStringLiteral("La cartella «%1/file/classe» non si può creare: Invalid filename.").arg(m_dir.path())},
        {"a port already in use",
         [&] {
             // An otherwise good start, changed only in its port, so that the port is the one
             // reason for the refusal.
             CollectionStart start = startOn(m_folder);
             start.port = taken.serverPort();
             return start;
         }(),
         QStringLiteral("La porta %1 è già in uso: un altro programma la tiene aperta. Scegli un'altra porta.")
             .arg(taken.serverPort())},
        {"a reference of the other kind",
         [&] {
             CollectionStart start = startOn(m_folder);
             // The kind is stated here, so the food card contradicts it and cannot decide the kind
             // itself.
             start.session.kind = ProfileKind::Wine;
             start.session.reference = m_dir.path() + QStringLiteral("/piatto.aaa");
             return start;
         }(),
         QStringLiteral("Il riferimento «piatto.aaa» è una scheda alimenti: la raccolta è di schede vino.")},
    };
    // A new runner for each row, so that one refusal cannot influence the next.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        CollectionRunner runner;
        Heard heard(runner);
        const Result<CollectionState> state = runner.start(row.start);
        EXPECT_EQ(state ? QString() : state.error().message, row.message);
        EXPECT_EQ(runner.isRunning(), false);
        // A refused start is told by its result alone. Nothing had begun, so there is no stopped
        // signal to wait for.
        EXPECT_EQ(heard.stops, 0);
    }
}

TEST_F(CollectionRunnerTest, OneCollectionAtATime)
{
    CollectionRunner runner;
    const CollectionState first = started(runner, startOn(m_folder));
    const Result<CollectionState> second = runner.start(startOn(m_dir.path() + QStringLiteral("/altra")));
    EXPECT_EQ(second ? QString() : second.error().message,
              QStringLiteral("È già in corso una raccolta: fermala prima di cominciarne un'altra."));
    // The second start is turned down before it touches the disk: its folder has not been made.
    EXPECT_EQ(QFileInfo::exists(m_dir.path() + QStringLiteral("/altra")), false);
    EXPECT_EQ(runner.isRunning(), true);
    // The running collection is not disturbed by the refusal and still takes a card.
    EXPECT_EQ(send(first, QStringLiteral("anna"), Anna).status, 201);
}

// --------------------------------------------------- the window's thread

TEST_F(CollectionRunnerTest, CardsAreAnsweredWhileTheWindowsThreadIsBusy)
{
    CollectionRunner runner;
    Heard heard(runner);
    const CollectionState first = started(runner, startOn(m_folder));
    // A blocking client: this thread's event loop does not run until the
    // answer is read, so only a server in another thread can give it.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, portOf(first));
    ASSERT_TRUE(socket.waitForConnected(10000));
    socket.write(collecttest::requestBytes("POST", cardsTarget(first), "application/json",
                                           cardJson(QStringLiteral("anna"), Anna)));
    ASSERT_TRUE(socket.waitForBytesWritten(10000));
    QByteArray answer;
    // Reads until the blank line that ends the headers, or gives up after ten seconds without new
    // data.
    while (!answer.contains("\r\n\r\n") && socket.waitForReadyRead(10000))
        answer += socket.readAll();
    // The status is the second word of the first line: "HTTP/1.1 201 Created" gives "201". With no
    // answer at all value(1) is empty and the check fails.
    EXPECT_EQ(answer.left(answer.indexOf("\r\n")).split(' ').value(1), QByteArray("201"));
    // The card is on disk by the time its answer is read, although this thread has not yet heard
    // of it.
    EXPECT_EQ(QFileInfo::exists(inFolder(QStringLiteral("anna.vvv"))), true);
    // The state comes once this thread's loop runs again.
    ASSERT_TRUE(collecttest::waitUntil([&] { return runner.state().cardCount() == 1; }));
}

TEST_F(CollectionRunnerTest, StoppingAndWaitingWhileCardsArriveEndsTheCollection)
{
    CollectionRunner runner;
    Heard heard(runner);
    const CollectionState first = started(runner, startOn(m_folder));
    // Cards on their way while the window quits.
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (int i = 0; i < 10; ++i) {
        // Sockets can be neither copied nor moved, so the vector holds pointers to them.
        QTcpSocket *socket = sockets.emplace_back(std::make_unique<QTcpSocket>()).get();
        socket->connectToHost(QHostAddress::LocalHost, portOf(first));
        // Qt keeps what is written before the connection is made and sends it afterwards, so no
        // wait is needed here.
        socket->write(collecttest::requestBytes("POST", cardsTarget(first), "application/json",
                                                cardJson(QStringLiteral("studente %1").arg(i), Anna)));
    }
    // Connected with nothing left to write means that the requests have been handed to the system.
    // The server may have read all, some or none of them, and the checks below allow for each
    // case.
    ASSERT_TRUE(collecttest::waitUntil([&] {
        return std::all_of(sockets.begin(), sockets.end(), [](const std::unique_ptr<QTcpSocket> &socket) {
            return socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() == 0;
        });
    }));
    // Blocks this thread until the collection has ended, for at most ten seconds. The stopped
    // signal has already been heard when the call returns.
    runner.stopAndWait(10000);
    EXPECT_EQ(runner.isRunning(), false);
    EXPECT_EQ(heard.stops, 1);
    // Whatever was written, the session file names the cards on disk.
    const std::optional<SessionPreview> preview = previewSession(m_folder);
    ASSERT_TRUE(preview.has_value());
    // The pattern leaves out the session file. How many of the ten cards were saved depends on
    // timing, so the count is taken from the folder and not fixed in the test.
    const QStringList onDisk = QDir(m_folder).entryList({QStringLiteral("*.vvv")}, QDir::Files);
    EXPECT_EQ(preview->cardCount, onDisk.size());
    // Nothing of it is told later, and a new one starts.
    collecttest::waitUntil([] { return false; }, 100);
    EXPECT_EQ(heard.stops, 1);
    const CollectionState again = started(runner, startOn(m_folder));
    EXPECT_EQ(again.code, first.code);
    // The resumed class finds the same cards that were counted on disk after the stop.
    EXPECT_EQ(again.cardCount(), onDisk.size());
}

TEST_F(CollectionRunnerTest, ARunnerDeletedWhileRunningClosesItsPort)
{
    // Kept outside the block, so that the port is still known once the runner is gone.
    quint16 port = 0;
    {
        // Nothing stops this runner: leaving the block destroys it while the collection runs, and
        // its destructor has to end the server and free the port.
        CollectionRunner runner;
        const CollectionState state = started(runner, startOn(m_folder));
        port = portOf(state);
        EXPECT_EQ(send(state, QStringLiteral("anna"), Anna).status, 201);
    }
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_EQ(socket.waitForConnected(5000), false);
    // The card answered before the end is in the session file. A folder without a session would
    // give an empty preview here rather than a crash.
    EXPECT_EQ(previewSession(m_folder).value_or(SessionPreview{}).cardCount, 1);
}

TEST(AddressHost, NamesTheBoundAddressOrAMachinesOne)
{
    EXPECT_EQ(addressHost(QHostAddress(QHostAddress::LocalHost)), QStringLiteral("127.0.0.1"));
    // The IPv6 address comes back without the square brackets that it would need inside a URL.
    EXPECT_EQ(addressHost(QHostAddress(QHostAddress::LocalHostIPv6)), QStringLiteral("::1"));
    const QHostAddress any(addressHost(QHostAddress(QHostAddress::AnyIPv4)));
    EXPECT_EQ(any.protocol(), QAbstractSocket::IPv4Protocol);
    EXPECT_NE(any, QHostAddress(QHostAddress::AnyIPv4));
}

} // namespace
