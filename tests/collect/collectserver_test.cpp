// The tasting room's server driven over real HTTP on 127.0.0.1: the card
// API's answers and the files they leave in the class's folder, the
// requests it refuses, names that try to leave the folder or clash, the
// reveal and the close, a resumed session and the limits on connections.

#include "collect/collectsession.h"
#include "collect/server/collectserver.h"
#include "tests/collect/httpclient.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "tests/collect/qtprinters.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <unistd.h>

using namespace nettarin;
using namespace nettarin::collect;
using collecttest::HttpAnswer;
namespace files = nettarin::testing;

namespace {

// The nine values follow the order of the card's fields. From the tests below, index 0 is "Intens.
// olfattiva", 1 "Acidità", 2 "Effervescenza", 4 "Tannicità", 5 "Alcolicità" and 8 "P.A.I.".
const classroom::Values Reference{6, 7, 5, 3, 4, 8, 2, 6, 9};
// Differs from the reference by 1 in three fields and by nothing in the others, which is still
// worth the full mark of 10.
const classroom::Values Anna{6, 7, 4, 3, 5, 8, 2, 6, 8};
// Above the reference in eight fields out of nine, by 2 in seven of them and by 1 in one, for a
// sum of +15.
const classroom::Values Bruno{8, 9, 7, 5, 6, 9, 4, 8, 9};
// Equal to the reference or below it in each field, by 1 in five fields and by 2 in the last.
const classroom::Values Carla{5, 6, 5, 2, 4, 7, 2, 5, 7};
// Equal to the reference in four fields and 4 to 6 points away in the other five. The gaps are -4,
// 0, -5, 0, +5, -4, 0, 0 and -6, for a sum of -14.
const classroom::Values Dario{2, 7, 0, 3, 9, 4, 2, 6, 3};

// A wine card as the window writes it, in its default purple.
QByteArray wineCard(const classroom::Values &values)
{
    // The tests compare whole files with these bytes, so the CRLF line ends and the colour line
    // count as much as the numbers.
    QByteArray bytes;
    for (const int value : values)
        bytes += QByteArray::number(value) + "\r\n";
    return bytes + "clPurple\r\n";
}

// Builds the body of a posted card, for instance {"name":"anna","values":[6,7,4,3,5,8,2,6,8]}. An
// empty key is left out altogether, which asks for a new card, and a key asks for the correction
// of the card it belongs to.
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

// Holds a session and the server that answers for it, over a temporary folder. Nothing starts in
// SetUp: a test calls start itself, so that it can first put cards or links in the class's folder
// or choose its options. Requests then go over HTTP, while the results are read from the answers,
// the session and the files.
class CollectServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.path() + QStringLiteral("/classe");
        ASSERT_TRUE(files::writeFile(m_dir.path() + QStringLiteral("/docente.vvv"), wineCard(Reference)));
    }

    SessionOptions withReference() const
    {
        SessionOptions options;
        options.folder = m_folder;
        options.reference = m_dir.path() + QStringLiteral("/docente.vvv");
        return options;
    }

    // Needed where a test wants no reference at all, or wants to see that a resumed session
    // remembers the one it had.
    SessionOptions withoutReference() const
    {
        SessionOptions options;
        options.folder = m_folder;
        return options;
    }

    // Opens the session and puts a server on it. After a first start, stop has to come before the
    // next one, because assigning the new session would free the old one while its server still
    // refers to it. A failed ASSERT leaves only this function, not the test that called it.
    void start(const SessionOptions &options, const ConnectionLimits &limits = {})
    {
        SessionProblem problem;
        m_session = CollectSession::open(options, problem);
        ASSERT_NE(m_session, nullptr) << problem.message.toStdString();
        m_server = std::make_unique<CollectServer>(*m_session, limits);
        // Port 0 takes a free port, which port() then gives to the requests.
        const Result<void> listening = m_server->start(QHostAddress(QHostAddress::LocalHost), 0);
        ASSERT_EQ(listening.has_value() ? QString() : listening.error().message, QString());
        m_server->setHost(QStringLiteral("127.0.0.1"));
    }

    void stop()
    {
        // The server goes first, since it holds a reference to the session.
        m_server.reset();
        m_session.reset();
    }

    quint16 port() const { return m_server->port(); }
    // Ends with a slash, so paths are added to it directly. teacher() ends with the key and has
    // none, so its paths begin with one, as in "/rivela".
    QByteArray base() const { return '/' + m_session->code().toLatin1() + '/'; }
    QByteArray teacher() const { return base() + "docente/" + m_session->teacherKey().toLatin1(); }
    QString path(const QString &name) const { return m_folder + QLatin1Char('/') + name; }
    QByteArray contentOf(const QString &name) const { return files::readAll(path(name)); }
    // The class's folder without the session file, sorted.
    QStringList cards() const { return QDir(m_folder).entryList(QDir::Files | QDir::System, QDir::Name); }

    // Without a key the server makes a new card, even if the name is taken. With the key from an
    // earlier answer it changes that card.
    HttpAnswer send(const QString &name, const classroom::Values &values, const QString &key = {}) const
    {
        return collecttest::post(port(), base() + "schede", "application/json", cardJson(name, values, key));
    }
    QString keyOf(const HttpAnswer &answer) const { return answer.json().value(QStringLiteral("key")).toString(); }

    // Declared first and so destroyed last: the folder is removed after the server and the session
    // are gone.
    QTemporaryDir m_dir;
    QString m_folder;
    // Has to be declared before the server. Members are destroyed in reverse order, so the server
    // goes before the session it refers to, even when a test ends without calling stop.
    std::unique_ptr<CollectSession> m_session;
    std::unique_ptr<CollectServer> m_server;
};

// ------------------------------------------------------------ cards sent

TEST_F(CollectServerTest, ANewCardIsWrittenAsTheWindowWritesIt)
{
    start(withReference());
    const HttpAnswer answer = send(QStringLiteral("anna"), Anna);
    EXPECT_EQ(answer.status, 201);
    EXPECT_EQ(answer.json().value(QStringLiteral("card")).toString(), QStringLiteral("anna.vvv"));
    // The key is what the student's page needs later to correct the card and to read the
    // correction, so it comes with the first answer.
    EXPECT_EQ(keyOf(answer).size(), 24);
    EXPECT_EQ(answer.header("content-type"), QByteArray("application/json; charset=utf-8"));
    EXPECT_EQ(contentOf(QStringLiteral("anna.vvv")), wineCard(Anna));
    // Exactly one file: writing the card leaves no other visible file in the folder.
    EXPECT_EQ(cards(), QStringList{QStringLiteral("anna.vvv")});
}

TEST_F(CollectServerTest, TheKeyReplacesTheSameCard)
{
    start(withReference());
    const QString key = keyOf(send(QStringLiteral("anna"), Anna));
    const HttpAnswer again = send(QStringLiteral("anna"), Bruno, key);
    // A replaced card is answered with 200, a new one with 201.
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.json().value(QStringLiteral("card")).toString(), QStringLiteral("anna.vvv"));
    // The key stays the same after a correction, so the student can go on using it.
    EXPECT_EQ(keyOf(again), key);
    EXPECT_EQ(contentOf(QStringLiteral("anna.vvv")), wineCard(Bruno));
    // The session counts students' cards, not the times they were sent.
    EXPECT_EQ(m_session->cardCount(), 1);
}

TEST_F(CollectServerTest, ANewNameMovesTheStudentsOneCard)
{
    start(withReference());
    const QString key = keyOf(send(QStringLiteral("anna"), Anna));
    // The key decides whose card this is, and the name only decides the file. The card moves from
    // anna.vvv to "Anna Rossi.vvv", and the listing below shows that the old file is gone.
    const HttpAnswer renamed = send(QStringLiteral("Anna Rossi"), Carla, key);
    EXPECT_EQ(renamed.status, 200);
    EXPECT_EQ(renamed.json().value(QStringLiteral("card")).toString(), QStringLiteral("Anna Rossi.vvv"));
    EXPECT_EQ(cards(), QStringList{QStringLiteral("Anna Rossi.vvv")});
    EXPECT_EQ(contentOf(QStringLiteral("Anna Rossi.vvv")), wineCard(Carla));
}

TEST_F(CollectServerTest, TwoStudentsOfOneNameKeepTheirCards)
{
    start(withReference());
    const HttpAnswer first = send(QStringLiteral("Marco"), Anna);
    // The same name without a key is taken for another student. The second gets " (2)" and the
    // third " (3)", and no earlier file is overwritten.
    const HttpAnswer second = send(QStringLiteral("Marco"), Bruno);
    const HttpAnswer third = send(QStringLiteral("Marco"), Carla);
    EXPECT_EQ(first.json().value(QStringLiteral("card")).toString(), QStringLiteral("Marco.vvv"));
    EXPECT_EQ(second.json().value(QStringLiteral("card")).toString(), QStringLiteral("Marco (2).vvv"));
    EXPECT_EQ(third.json().value(QStringLiteral("card")).toString(), QStringLiteral("Marco (3).vvv"));
    EXPECT_EQ(contentOf(QStringLiteral("Marco.vvv")), wineCard(Anna));
    EXPECT_EQ(contentOf(QStringLiteral("Marco (2).vvv")), wineCard(Bruno));
    // The first Marco corrects his card: the second's stays as it was.
    EXPECT_EQ(send(QStringLiteral("Marco"), Dario, keyOf(first)).status, 200);
    EXPECT_EQ(contentOf(QStringLiteral("Marco.vvv")), wineCard(Dario));
    EXPECT_EQ(contentOf(QStringLiteral("Marco (2).vvv")), wineCard(Bruno));
}

TEST_F(CollectServerTest, CardsAlreadyInTheFolderBelongToTheClassAndKeepTheirNames)
{
    ASSERT_TRUE(QDir().mkpath(m_folder));
    // Written before the start, so that the session finds the card when it opens the folder.
    ASSERT_TRUE(files::writeFile(path(QStringLiteral("bruno.vvv")), wineCard(Bruno)));
    start(withReference());
    EXPECT_EQ(m_session->cardCount(), 1);
    // Nobody holds a key from this class for the card found in the folder, so a student of the
    // same name gets a file of their own and the old one keeps its bytes.
    const HttpAnswer answer = send(QStringLiteral("bruno"), Anna);
    EXPECT_EQ(answer.json().value(QStringLiteral("card")).toString(), QStringLiteral("bruno (2).vvv"));
    EXPECT_EQ(contentOf(QStringLiteral("bruno.vvv")), wineCard(Bruno));
    EXPECT_EQ(m_session->cardCount(), 2);
}

TEST_F(CollectServerTest, AFormPostIsAnsweredWithAPageAndSavesTheCard)
{
    start(withReference());
    // The form sends the values as v1 to v9 and the name percent-encoded: %C3%AB is the UTF-8 of ë
    // and + is a space, which gives "Zoë Bianchi". The answer is a page because the content type
    // is the form's, while a JSON card is answered in JSON.
    const HttpAnswer answer = collecttest::post(port(), base() + "schede", "application/x-www-form-urlencoded",
                                                "name=Zo%C3%AB+Bianchi&v1=6&v2=7&v3=4&v4=3&v5=5&v6=8&v7=2&v8=6&v9=8");
    EXPECT_EQ(answer.status, 201);
    EXPECT_EQ(answer.header("content-type"), QByteArray("text/html; charset=utf-8"));
    EXPECT_EQ(contentOf(QStringLiteral("Zoë Bianchi.vvv")), wineCard(Anna));

    // v3 is missing here. The refusal comes as a page too, and Carlo gets no file.
    const HttpAnswer wrong = collecttest::post(port(), base() + "schede", "application/x-www-form-urlencoded",
                                               "name=Carlo&v1=6&v2=7&v4=3&v5=5&v6=8&v7=2&v8=6&v9=8");
    EXPECT_EQ(wrong.status, 400);
    EXPECT_EQ(wrong.header("content-type"), QByteArray("text/html; charset=utf-8"));
    EXPECT_EQ(cards(), QStringList{QStringLiteral("Zoë Bianchi.vvv")});
}

// ------------------------------------------------------ names and places

struct NameCase {
    const char *test;
    const char *name;
    const char *card;
};

// GoogleTest finds this function by its name and prints the label for a row, instead of the bytes
// of the struct.
void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << c.test;
}

// The base class is already a GoogleTest fixture, so the parameter is added through
// WithParamInterface. TestWithParam would bring in a second ::testing::Test.
class NamesInTheFolder
    : public CollectServerTest
    , public ::testing::WithParamInterface<NameCase>
{ };

// Whatever the name, the card is one file right in the class's folder, and
// nothing appears beside the folder.
TEST_P(NamesInTheFolder, TheCardStaysInTheFolder)
{
    start(withReference());
    // Lists what is on disk in the temporary folder except for the contents of classe/, where the
    // card is allowed to change things.
    const auto outsideTheClass = [this] {
        QStringList state = files::diskState(m_dir.path());
        state.removeIf([](const QString &entry) { return entry.startsWith(QLatin1String("classe/")); });
        return state;
    };
    // Taken after the start, so that what the start itself creates is not mistaken for an effect
    // of the name.
    const QStringList around = outsideTheClass();
    const HttpAnswer answer = send(QString::fromUtf8(GetParam().name), Anna);
    EXPECT_EQ(answer.status, 201);
    EXPECT_EQ(answer.json().value(QStringLiteral("card")).toString(), QString::fromUtf8(GetParam().card));
    EXPECT_EQ(cards(), QStringList{QString::fromUtf8(GetParam().card)});
    EXPECT_EQ(contentOf(QString::fromUtf8(GetParam().card)), wineCard(Anna));
    EXPECT_EQ(outsideTheClass(), around);
}

// A slash, a backslash, a leading dot and symbols each become an underscore, while letters of
// other scripts, apostrophes, hyphens and inner dots stay. So "../x" becomes "_._x": the first dot
// leads and is replaced, the second stays, the slash is replaced. The wine glass gives one
// underscore although it takes two UTF-16 units. Spaces at the ends are dropped, and a final dot
// stays, which explains the two dots in "Jr..vvv".
INSTANTIATE_TEST_SUITE_P(Collect, NamesInTheFolder,
                         ::testing::Values(NameCase{"Parent", "../x", "_._x.vvv"},
                                           NameCase{"Absolute", "/etc/x", "_etc_x.vvv"},
                                           NameCase{"Hidden", ".nettarin-raccolta.json", "_nettarin-raccolta.json.vvv"},
                                           NameCase{"DotsOnly", "..", "_..vvv"},
                                           NameCase{"Backslash", "a\\..\\b", "a_.._b.vvv"},
                                           NameCase{"Apostrophe", "Dell'Acqua-Rossi Jr.", "Dell'Acqua-Rossi Jr..vvv"},
                                           NameCase{"OtherScripts", "Ελένη 李小龙 Ørsted", "Ελένη 李小龙 Ørsted.vvv"},
                                           NameCase{"Symbols", "anna <b>&amp;</b> 🍷", "anna _b__amp___b_ _.vvv"},
                                           NameCase{"Trimmed", "  anna  ", "anna.vvv"}),
                         [](const ::testing::TestParamInfo<NameCase> &info) { return std::string(info.param.test); });

TEST_F(CollectServerTest, APlantedLinkNamedLikeTheCardIsNeverFollowed)
{
    ASSERT_TRUE(QDir().mkpath(m_folder));
    const QString outside = m_dir.path() + QStringLiteral("/fuori.txt");
    ASSERT_TRUE(files::writeFile(outside, "nobody's\n"));
    // The link has the very name that anna's card would get. If the server wrote through it, the
    // file outside the class's folder would be changed.
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                        QFile::encodeName(path(QStringLiteral("anna.vvv"))).constData()),
              0);
    start(withReference());
    const HttpAnswer answer = send(QStringLiteral("anna"), Anna);
    // The link counts as a name already taken, so the card goes to the next free one.
    EXPECT_EQ(answer.json().value(QStringLiteral("card")).toString(), QStringLiteral("anna (2).vvv"));
    EXPECT_EQ(files::readAll(outside), QByteArray("nobody's\n"));
    // The link itself is neither replaced nor removed.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("anna.vvv"))).symLinkTarget(), outside);
    EXPECT_EQ(contentOf(QStringLiteral("anna (2).vvv")), wineCard(Anna));
}

TEST_F(CollectServerTest, ALinkPlantedOverASentCardMakesTheCorrectionAnotherFile)
{
    start(withReference());
    const QString key = keyOf(send(QStringLiteral("anna"), Anna));
    const QString outside = m_dir.path() + QStringLiteral("/fuori.txt");
    ASSERT_TRUE(files::writeFile(outside, "nobody's\n"));
    // The card has to go first, because symlink fails when the path already exists.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("anna.vvv"))));
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                        QFile::encodeName(path(QStringLiteral("anna.vvv"))).constData()),
              0);
    // Even with the right key the server does not write to the old name, since a link stands there
    // now. The correction goes to "anna (2).vvv" and the file outside keeps its text.
    const HttpAnswer answer = send(QStringLiteral("anna"), Bruno, key);
    EXPECT_EQ(answer.json().value(QStringLiteral("card")).toString(), QStringLiteral("anna (2).vvv"));
    EXPECT_EQ(files::readAll(outside), QByteArray("nobody's\n"));
    EXPECT_EQ(contentOf(QStringLiteral("anna (2).vvv")), wineCard(Bruno));
}

// ------------------------------------------------------------ refused

struct BadRequest {
    const char *test;
    QByteArray method;
    QByteArray target; // "@" stands for the class's path, "#" for the teacher's
    QByteArray contentType;
    QByteArray body;
    int status;
    QString error;
};

void PrintTo(const BadRequest &c, std::ostream *os)
{
    *os << c.test;
}

class BadRequests
    : public CollectServerTest
    , public ::testing::WithParamInterface<BadRequest>
{ };

// Each refused request gets its status and its sentence, and changes
// nothing on disk: neither a card nor the session file.
TEST_P(BadRequests, AnswerTheirStatusAndChangeNothing)
{
    // There is no reference, because one row checks that a reveal is refused without one.
    start(withoutReference());
    // The class has one good card first, so that a refused request has something it could damage.
    const HttpAnswer first = send(QStringLiteral("anna"), Anna);
    ASSERT_EQ(first.status, 201);
    const QStringList before = files::diskState(m_dir.path());
    const BadRequest &c = GetParam();
    QByteArray target = c.target;
    // "@schede" becomes the class's path followed by schede, and "#/rivela" the teacher's path
    // followed by /rivela. The word KEY in a target is not replaced and is sent as it stands, as a
    // wrong key.
    target.replace("#", teacher()).replace("@", base());
    QByteArray body = c.body;
    // Only in the body is KEY replaced, by a text of the 24 characters a real key has, which no
    // card in the class was given.
    body.replace("KEY", "AAAAAAAAAAAAAAAAAAAAAAAA");
    const HttpAnswer answer = collecttest::exchange(port(),
                                                    collecttest::requestBytes(c.method, target, c.contentType, body));
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.error(), c.error);
    EXPECT_EQ(answer.header("content-type"), QByteArray("application/json; charset=utf-8"));
    EXPECT_EQ(files::diskState(m_dir.path()), before);
}

const QByteArray Json = "application/json";
// Anna's nine values as JSON text, for the rows whose fault lies elsewhere than in the values.
const QByteArray Nine = "[6,7,4,3,5,8,2,6,8]";

// Each row goes wrong in one respect. 400 is for a card that cannot be read, 403 for a wrong code
// or key, 404 for an unknown path, 405 for the wrong method, 409 for a reveal with nothing to
// reveal and 413 for a body that is too big. Several rows sit just past a limit: a name of 61
// letters against 60, the value 11 against 10, and a padding of 16384 bytes that fills 16 KiB
// before the rest of the card is counted.
INSTANTIATE_TEST_SUITE_P(
    Collect, BadRequests,
    ::testing::Values(
        BadRequest{"NotJson", "POST", "@schede", Json, "{\"name\": \"anna\"", 400,
                   "Invia la scheda come oggetto JSON con \"name\" e \"values\"."},
        BadRequest{"JsonArray", "POST", "@schede", Json, "[1, 2]", 400,
                   "Invia la scheda come oggetto JSON con \"name\" e \"values\"."},
        BadRequest{"NoName", "POST", "@schede", Json, "{\"values\": " + Nine + "}", 400,
                   "Scrivi il tuo nome e cognome."},
        BadRequest{"BlankName", "POST", "@schede", Json, "{\"name\": \" \\t \", \"values\": " + Nine + "}", 400,
                   "Scrivi il tuo nome e cognome."},
        BadRequest{"NameOf61", "POST", "@schede", Json,
                   "{\"name\": \"" + QByteArray(61, 'a') + "\", \"values\": " + Nine + "}", 400,
                   "Accorcia il nome a 60 caratteri al massimo."},
        BadRequest{"NameWithLineBreak", "POST", "@schede", Json, "{\"name\": \"an\\nna\", \"values\": " + Nine + "}",
                   400, "Togli dal nome i caratteri di controllo, come gli a capo e le tabulazioni."},
        BadRequest{"EightValues", "POST", "@schede", Json, "{\"name\": \"x\", \"values\": [1,2,3,4,5,6,7,8]}", 400,
                   "Invia 9 valori, uno per caratteristica, non 8."},
        BadRequest{"ElevenValues", "POST", "@schede", Json, "{\"name\": \"x\", \"values\": [1,2,3,4,5,6,7,8,9,10,0]}",
                   400, "Invia 9 valori, uno per caratteristica, non 11."},
        BadRequest{"ValueOver10", "POST", "@schede", Json, "{\"name\": \"x\", \"values\": [1,2,11,4,5,6,7,8,9]}", 400,
                   "Scrivi per \"Effervescenza\" un numero intero da 0 a 10."},
        BadRequest{"NegativeValue", "POST", "@schede", Json, "{\"name\": \"x\", \"values\": [-1,2,3,4,5,6,7,8,9]}", 400,
                   "Scrivi per \"Intens. olfattiva\" un numero intero da 0 a 10."},
        BadRequest{"HalfValue", "POST", "@schede", Json, "{\"name\": \"x\", \"values\": [1,2,3,4,5,6,7,8,9.5]}", 400,
                   "Scrivi per \"P.A.I.\" un numero intero da 0 a 10."},
        BadRequest{"ValueAsText", "POST", "@schede", Json, "{\"name\": \"x\", \"values\": [1,\"2\",3,4,5,6,7,8,9]}",
                   400, "Scrivi per \"Acidità\" un numero intero da 0 a 10."},
        BadRequest{"ValuesNotAList", "POST", "@schede", Json, "{\"name\": \"x\", \"values\": 5}", 400,
                   "Invia \"values\" come elenco di 9 numeri interi da 0 a 10."},
        BadRequest{"KeyNotText", "POST", "@schede", Json, "{\"name\": \"x\", \"values\": " + Nine + ", \"key\": 7}",
                   400, "Invia la chiave della scheda come testo."},
        BadRequest{"PlainText", "POST", "@schede", "text/plain", "name=x", 400,
                   "Invia la scheda dal modulo della pagina o come JSON."},
        BadRequest{"UnknownKey", "POST", "@schede", Json,
                   "{\"name\": \"x\", \"values\": " + Nine + ", \"key\": \"KEY\"}", 403,
                   "La chiave della scheda non è giusta: ricarica la pagina."},
        BadRequest{"WrongCode", "POST", "/ZZZZZZ/schede", Json, "{\"name\": \"x\", \"values\": " + Nine + "}", 403,
                   "Il codice della classe non è giusto: controlla l'indirizzo."},
        BadRequest{"WrongTeacherKey",
                   "POST",
                   "@docente/KEY/chiudi",
                   {},
                   {},
                   403,
                   "La chiave del docente non è giusta: usa l'indirizzo stampato all'avvio della raccolta."},
        BadRequest{"NoTeacherKey",
                   "GET",
                   "@docente",
                   {},
                   {},
                   403,
                   "La chiave del docente non è giusta: usa l'indirizzo stampato all'avvio della raccolta."},
        BadRequest{"CorrectionWithoutKey",
                   "GET",
                   "@esito",
                   {},
                   {},
                   403,
                   "La chiave della scheda non è giusta: invia prima la tua scheda."},
        BadRequest{"ChartWithWrongKey",
                   "GET",
                   "@grafico.svg?key=KEY",
                   {},
                   {},
                   403,
                   "La chiave della scheda non è giusta: invia prima la tua scheda."},
        BadRequest{"UnknownPath",
                   "GET",
                   "@altro",
                   {},
                   {},
                   404,
                   "Questo indirizzo non esiste: torna alla pagina della classe."},
        BadRequest{"DeeperPath",
                   "GET",
                   "@schede/anna.vvv",
                   {},
                   {},
                   404,
                   "Questo indirizzo non esiste: torna alla pagina della classe."},
        BadRequest{"Root", "GET", "/", {}, {}, 404, "Questo indirizzo non esiste: apri l'indirizzo della classe."},
        BadRequest{"UnknownTeacherPath",
                   "GET",
                   "#/schede",
                   {},
                   {},
                   404,
                   "Questo indirizzo non esiste: torna alla pagina del docente."},
        BadRequest{"GetCards", "GET", "@schede", {}, {}, 405, "Questo indirizzo accetta solo POST."},
        BadRequest{"DeletePage", "DELETE", "@", {}, {}, 405, "Questo indirizzo accetta solo GET."},
        BadRequest{"PostCorrection", "POST", "@esito", Json, "{}", 405, "Questo indirizzo accetta solo GET."},
        BadRequest{"GetReveal", "GET", "#/rivela", {}, {}, 405, "Questo indirizzo accetta solo POST."},
        BadRequest{"RevealWithoutReference",
                   "POST",
                   "#/rivela",
                   {},
                   {},
                   409,
                   "Non c'è una scheda di riferimento da rivelare: riavvia la raccolta con --reference."},
        BadRequest{"BodyOver16KiB", "POST", "@schede", Json,
                   "{\"name\": \"x\", \"values\": " + Nine + ", \"pad\": \"" + QByteArray(16 * 1024, 'p') + "\"}", 413,
                   "La richiesta è troppo grande: una scheda sta in 16 KiB."}),
    [](const ::testing::TestParamInfo<BadRequest> &info) { return std::string(info.param.test); });

TEST_F(CollectServerTest, AStudentsChartWaitsForTheReveal)
{
    start(withReference());
    const QString key = keyOf(send(QStringLiteral("anna"), Anna));
    const HttpAnswer chart = collecttest::get(port(), base() + "grafico.svg?key=" + key.toLatin1());
    // The key is right and only the time is wrong, hence 409. A wrong key gets 403 even before the
    // reveal, as the table above shows, so the key is checked first.
    EXPECT_EQ(chart.status, 409);
    EXPECT_EQ(chart.error(), QStringLiteral("Il grafico si vede quando il docente rivela il riferimento."));
}

TEST_F(CollectServerTest, TheClassIsFullAtItsLastCardButItsCardsMayStillBeCorrected)
{
    SessionOptions options = withReference();
    // A small limit lets the test fill the class with three cards: anna, bruno and carla.
    options.maxCards = 3;
    start(options);
    const QString key = keyOf(send(QStringLiteral("anna"), Anna));
    EXPECT_EQ(send(QStringLiteral("bruno"), Bruno).status, 201);
    EXPECT_EQ(send(QStringLiteral("carla"), Carla).status, 201);
    const QStringList before = files::diskState(m_dir.path());
    const HttpAnswer full = send(QStringLiteral("dario"), Dario);
    // The fourth card is turned away and leaves no trace, neither a file nor a change in the
    // session file.
    EXPECT_EQ(full.status, 503);
    EXPECT_EQ(full.error(), QStringLiteral("La classe ha già 3 schede: non ne entrano altre, avvisa il docente."));
    EXPECT_EQ(files::diskState(m_dir.path()), before);
    // A correction adds no card, so the limit does not apply to it even when the class is full.
    EXPECT_EQ(send(QStringLiteral("anna"), Dario, key).status, 200);
}

TEST_F(CollectServerTest, TheClassHoldsAtMost500CardsByDefault)
{
    start(withReference());
    EXPECT_EQ(m_session->maxCards(), 500);
}

// ---------------------------------------------------- reveal and close

TEST_F(CollectServerTest, BeforeTheRevealTheCorrectionOnlyCountsTheCards)
{
    start(withReference());
    const QString key = keyOf(send(QStringLiteral("anna"), Anna));
    send(QStringLiteral("bruno"), Bruno);
    const HttpAnswer answer = collecttest::get(port(), base() + "esito?key=" + key.toLatin1());
    EXPECT_EQ(answer.status, 200);
    // The whole object is compared, so a mark, a reference or a classmate's name added to this
    // answer would fail the test.
    EXPECT_EQ(answer.json(), (QJsonObject{{QStringLiteral("revealed"), false}, {QStringLiteral("cards"), 2}}));
}

// The worked example of four students against the reference.
TEST_F(CollectServerTest, AfterTheRevealEachStudentReadsTheirCorrection)
{
    start(withReference());
    send(QStringLiteral("anna"), Anna);
    // Bruno's and Dario's keys are kept because their corrections are read below. The other two
    // cards matter for the figures about the whole class.
    const QString bruno = keyOf(send(QStringLiteral("bruno"), Bruno));
    send(QStringLiteral("carla"), Carla);
    const QString dario = keyOf(send(QStringLiteral("dario"), Dario));

    // The teacher's commands need neither a content type nor a body: the key in the path is
    // enough.
    const HttpAnswer revealed = collecttest::post(port(), teacher() + "/rivela", {}, {});
    EXPECT_EQ(revealed.status, 200);
    EXPECT_EQ(revealed.json().value(QStringLiteral("revealed")), QJsonValue(true));

    const QJsonObject d = collecttest::get(port(), base() + "esito?key=" + dario.toLatin1()).json();
    EXPECT_EQ(d.value(QStringLiteral("revealed")), QJsonValue(true));
    // The expected marks fit one point for a field within 1 of the reference, half a point for a
    // gap of 2 and none beyond, scaled to 10 and rounded to the nearest half. Dario has 4 points
    // out of 9, which is 4.44 and gives 4.5.
    EXPECT_EQ(d.value(QStringLiteral("mark")).toDouble(), 4.5);
    // The bias is the mean of the signed gaps: -14 over nine fields, about -1.56. It is compared
    // with a tolerance because the division is not exact in a double.
    EXPECT_NEAR(d.value(QStringLiteral("bias")).toDouble(), -14.0 / 9, 1e-12);
    // The five fields where Dario is 4 or more points away, in the order of the card.
    EXPECT_EQ(d.value(QStringLiteral("far_fields")).toArray(),
              QJsonArray({"Intens. olfattiva", "Effervescenza", "Tannicità", "Alcolicità", "P.A.I."}));
    EXPECT_EQ(d.value(QStringLiteral("flags")).toArray(), QJsonArray({"Fuori dal coro", "Punteggi bassi"}));
    const QJsonArray fields = d.value(QStringLiteral("fields")).toArray();
    ASSERT_EQ(fields.size(), 9);
    // The gap is the student's value minus the reference, 2 - 6 = -4, so a negative gap means a
    // score that is too low.
    EXPECT_EQ(fields[0].toObject(),
              (QJsonObject{{QStringLiteral("caption"), QStringLiteral("Intens. olfattiva")},
                           {QStringLiteral("value"), 2},
                           {QStringLiteral("reference"), 6},
                           {QStringLiteral("gap"), -4},
                           {QStringLiteral("verdict"), QStringLiteral("Lontano")}}));
    EXPECT_EQ(fields[1].toObject().value(QStringLiteral("verdict")).toString(), QStringLiteral("Corretto"));

    const QJsonObject b = collecttest::get(port(), base() + "esito?key=" + bruno.toLatin1()).json();
    // Bruno has two fields within 1 and seven at a gap of 2, so 2 + 3.5 = 5.5 points out of 9,
    // which is 6.11 and gives 6. His bias is 15 / 9, about 1.67.
    EXPECT_EQ(b.value(QStringLiteral("mark")).toDouble(), 6);
    EXPECT_NEAR(b.value(QStringLiteral("bias")).toDouble(), 15.0 / 9, 1e-12);
    EXPECT_EQ(b.value(QStringLiteral("flags")).toArray(), QJsonArray({"Punteggi alti"}));
    // His first value is 8 against 6: a gap of 2 is near, neither correct nor far.
    EXPECT_EQ(b.value(QStringLiteral("fields")).toArray()[0].toObject().value(QStringLiteral("verdict")).toString(),
              QStringLiteral("Vicino"));
    // The mean of the whole class, not Bruno's own figure: 10 for Anna, 6 for Bruno, 9.5 for Carla
    // and 4.5 for Dario add up to 30, and 30 / 4 = 7.5.
    EXPECT_EQ(b.value(QStringLiteral("mean_mark")).toDouble(), 7.5);

    // After the reveal a student's key also opens the chart, which is refused with 409 before it.
    const HttpAnswer chart = collecttest::get(port(), base() + "grafico.svg?key=" + bruno.toLatin1());
    EXPECT_EQ(chart.status, 200);
    EXPECT_EQ(chart.header("content-type"), QByteArray("image/svg+xml"));
    EXPECT_TRUE(chart.body.contains("<svg")) << chart.body.left(200).toStdString();
}

// elena's card, edited in the folder between two runs, leaves V3 and V9
// empty: they are missing in her correction, with no value and no gap.
TEST_F(CollectServerTest, AFieldLeftEmptyInTheFolderIsMancanteInTheCorrection)
{
    start(withReference());
    send(QStringLiteral("anna"), Anna);
    send(QStringLiteral("bruno"), Bruno);
    send(QStringLiteral("carla"), Carla);
    send(QStringLiteral("dario"), Dario);
    // Elena first sends a complete card, which gives her a key. The values sent here do not
    // matter, since the file is rewritten below.
    const QString elena = keyOf(send(QStringLiteral("elena"), Anna));
    // The server is stopped before the file is edited, so that the next start reads the card from
    // the folder as it then is.
    stop();
    // The third and the ninth line are empty and the other seven equal the reference. The lines
    // have to stay, because a value is known by its place in the file.
    ASSERT_TRUE(
        files::writeFile(path(QStringLiteral("elena.vvv")), "6\r\n7\r\n\r\n3\r\n4\r\n8\r\n2\r\n6\r\n\r\nclPurple\r\n"));
    start(withReference());
    EXPECT_EQ(collecttest::post(port(), teacher() + "/rivela", {}, {}).status, 200);

    // Elena's key from before the restart still opens her correction.
    const QJsonObject e = collecttest::get(port(), base() + "esito?key=" + elena.toLatin1()).json();
    // An empty field earns nothing but still counts in the total: 7 points out of 9 are 7.78,
    // which gives 8.
    EXPECT_EQ(e.value(QStringLiteral("mark")).toDouble(), 8);
    // The missing fields are left out of the bias. The seven that are there match the reference,
    // so it is exactly 0.
    EXPECT_EQ(e.value(QStringLiteral("bias")), QJsonValue(0));
    EXPECT_EQ(e.value(QStringLiteral("flags")).toArray(), QJsonArray({"Scheda incompleta"}));
    const QJsonArray fields = e.value(QStringLiteral("fields")).toArray();
    ASSERT_EQ(fields.size(), 9);
    // The value and the gap are null and not 0, because 0 is a score a student may give. Read as
    // 0, this field would show a gap of -5.
    EXPECT_EQ(fields[2].toObject(),
              (QJsonObject{{QStringLiteral("caption"), QStringLiteral("Effervescenza")},
                           {QStringLiteral("value"), QJsonValue::Null},
                           {QStringLiteral("reference"), 5},
                           {QStringLiteral("gap"), QJsonValue::Null},
                           {QStringLiteral("verdict"), QStringLiteral("Mancante")}}));
    EXPECT_EQ(fields[0].toObject().value(QStringLiteral("verdict")).toString(), QStringLiteral("Corretto"));
}

TEST_F(CollectServerTest, TheTeachersStateListsTheNamesNewestFirst)
{
    SessionOptions options = withReference();
    options.title = QStringLiteral("Barolo 2019 – lezione 5");
    start(options);
    send(QStringLiteral("anna"), Anna);
    send(QStringLiteral("bruno"), Bruno);
    const HttpAnswer state = collecttest::get(port(), teacher() + "/stato");
    EXPECT_EQ(state.status, 200);
    // The whole object is compared, so it also fixes which members the teacher's page can count
    // on. Bruno sent his card last and comes first.
    EXPECT_EQ(state.json(),
              (QJsonObject{{QStringLiteral("title"), QStringLiteral("Barolo 2019 – lezione 5")},
                           {QStringLiteral("kind"), QStringLiteral("wine")},
                           {QStringLiteral("cards"), 2},
                           {QStringLiteral("names"), QJsonArray({"bruno", "anna"})},
                           {QStringLiteral("has_reference"), true},
                           {QStringLiteral("revealed"), false},
                           {QStringLiteral("closed"), false}}));
    // The teacher may see the chart before the reveal, when a student still gets 409.
    const HttpAnswer chart = collecttest::get(port(), teacher() + "/grafico.svg");
    EXPECT_EQ(chart.status, 200);
    EXPECT_EQ(chart.header("content-type"), QByteArray("image/svg+xml"));
}

TEST_F(CollectServerTest, AfterTheCloseNoCardIsTaken)
{
    start(withReference());
    const QString key = keyOf(send(QStringLiteral("anna"), Anna));
    const HttpAnswer closed = collecttest::post(port(), teacher() + "/chiudi", {}, {});
    EXPECT_EQ(closed.status, 200);
    EXPECT_EQ(closed.json().value(QStringLiteral("closed")), QJsonValue(true));
    // Taken after the close, since the close itself is recorded in the session file.
    const QStringList before = files::diskState(m_dir.path());
    // Tried once as a new card and once as a correction with a good key: the close refuses both
    // with the same answer.
    for (const QString &sentKey : {QString(), key}) {
        const HttpAnswer refused = send(QStringLiteral("anna"), Bruno, sentKey);
        EXPECT_EQ(refused.status, 410);
        EXPECT_EQ(refused.error(), QStringLiteral("La raccolta è chiusa: il docente non accetta più schede."));
    }
    EXPECT_EQ(files::diskState(m_dir.path()), before);
}

TEST_F(CollectServerTest, TheAddressWithoutItsSlashLeadsToThePage)
{
    start(withReference());
    // Takes the final slash off the class's path. From /CODE a relative link such as schede would
    // lead to /schede, outside the class, while from /CODE/ it leads to /CODE/schede.
    const HttpAnswer moved = collecttest::get(port(), base().chopped(1));
    EXPECT_EQ(moved.status, 301);
    EXPECT_EQ(moved.header("location"), base());
    const HttpAnswer page = collecttest::get(port(), base());
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.header("content-type"), QByteArray("text/html; charset=utf-8"));
}

// ------------------------------------------------------------ resumed

TEST_F(CollectServerTest, ARestartResumesTheSession)
{
    start(withReference());
    const QString code = m_session->code();
    // Copied before the stop, because the session that holds it is destroyed there.
    const QString oldTeacherKey = m_session->teacherKey();
    const QString key = keyOf(send(QStringLiteral("anna"), Anna));
    EXPECT_EQ(collecttest::post(port(), teacher() + "/rivela", {}, {}).status, 200);
    stop();

    // No reference is given this time, so the one found below can only come from the session
    // resumed from the folder.
    start(withoutReference());
    EXPECT_EQ(m_session->code(), code);
    // The class's code lasts, so the students' path stays the same, while the teacher's key is
    // made anew at each start.
    EXPECT_NE(m_session->teacherKey(), oldTeacherKey);
    EXPECT_EQ(m_session->revealed(), true);
    EXPECT_EQ(m_session->closed(), true);
    EXPECT_EQ(m_session->hasReference(), true);
    const QJsonObject correction = collecttest::get(port(), base() + "esito?key=" + key.toLatin1()).json();
    // Anna is never more than 1 away from the reference, so all nine fields count in full. The
    // reveal, the reference and her key have all survived the restart.
    EXPECT_EQ(correction.value(QStringLiteral("mark")).toDouble(), 10);
    // The teacher's old address is no longer the teacher's.
    EXPECT_EQ(collecttest::get(port(), base() + "docente/" + oldTeacherKey.toLatin1() + "/stato").status, 403);
}

TEST_F(CollectServerTest, AResumedSessionTakesTheOldKeys)
{
    start(withReference());
    const QString code = m_session->code();
    const QString key = keyOf(send(QStringLiteral("anna"), Anna));
    send(QStringLiteral("bruno"), Bruno);
    // Stopped without a close or a reveal, so the resumed session still takes cards.
    stop();

    start(withReference());
    EXPECT_EQ(m_session->code(), code);
    EXPECT_EQ(m_session->cardCount(), 2);
    // The key given before the restart is still tied to anna.vvv. Were it forgotten, the card
    // would be refused with 403, as an unknown key is.
    const HttpAnswer again = send(QStringLiteral("anna"), Carla, key);
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.json().value(QStringLiteral("card")).toString(), QStringLiteral("anna.vvv"));
    EXPECT_EQ(contentOf(QStringLiteral("anna.vvv")), wineCard(Carla));
    EXPECT_EQ(cards(), (QStringList{QStringLiteral("anna.vvv"), QStringLiteral("bruno.vvv")}));
}

TEST_F(CollectServerTest, TheSessionFileKeepsOnlyTheKeysHashes)
{
    start(withReference());
    const QString key = keyOf(send(QStringLiteral("anna"), Anna));
    // Read while the server runs, so the card has to be recorded when it is sent and not only at
    // the end.
    const QByteArray session = files::readAll(path(QString::fromLatin1(SessionFileName)));
    const QJsonObject object = QJsonDocument::fromJson(session).object();
    EXPECT_EQ(object.value(QStringLiteral("code")).toString(), m_session->code());
    const QJsonObject card = object.value(QStringLiteral("cards")).toArray()[0].toObject();
    EXPECT_EQ(card.value(QStringLiteral("card")).toString(), QStringLiteral("anna.vvv"));
    // The hash is enough to recognise a key that a student sends back, so the key itself need not
    // be stored.
    EXPECT_EQ(card.value(QStringLiteral("key_sha256")).toString(), QString::fromLatin1(keyHash(key)));
    // Looks through the raw bytes of the file and not only the known members, so a key written
    // anywhere in it would be found.
    EXPECT_EQ(session.indexOf(key.toLatin1()), -1);
    EXPECT_EQ(session.indexOf(m_session->teacherKey().toLatin1()), -1);
}

// ------------------------------------------------------------ limits

TEST_F(CollectServerTest, ASlowClientDoesNotStallAnotherAndIsClosed)
{
    ConnectionLimits limits;
    // Long enough for another client's card to be sent and answered before it runs out, as the
    // check on slowClosed below needs, and short enough to keep the test quick.
    limits.requestTimeout = std::chrono::milliseconds(500);
    start(withReference(), limits);
    QTcpSocket slow;
    bool slowClosed = false;
    QObject::connect(&slow, &QTcpSocket::disconnected, [&] { slowClosed = true; });
    slow.connectToHost(QHostAddress::LocalHost, port());
    ASSERT_TRUE(collecttest::waitUntil([&] { return slow.state() == QAbstractSocket::ConnectedState; }));
    // The headers promise 100 bytes and only the first 4 are sent, so the server is left waiting
    // for the other 96.
    slow.write("POST " + base() + "schede HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\n{\"na");
    EXPECT_EQ(send(QStringLiteral("anna"), Anna).status, 201);
    // The other card was answered while the slow request was still open, so it did not have to
    // wait for it to time out.
    EXPECT_EQ(slowClosed, false);
    EXPECT_EQ(collecttest::waitUntil([&] { return slowClosed; }), true);
    // The unfinished request is dropped without an answer.
    EXPECT_EQ(slow.readAll(), QByteArray());
}

TEST_F(CollectServerTest, AClientSendingWithoutEndIsClosed)
{
    start(withReference());
    QTcpSocket endless;
    bool closed = false;
    QObject::connect(&endless, &QTcpSocket::disconnected, [&] { closed = true; });
    endless.connectToHost(QHostAddress::LocalHost, port());
    ASSERT_TRUE(collecttest::waitUntil([&] { return endless.state() == QAbstractSocket::ConnectedState; }));
    // The headers promise ten million bytes. The 400 chunks sent at most come to 6,553,600, so the
    // body never becomes complete and only the server's own limit can end the request.
    endless.write("POST " + base() + "schede HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 10000000\r\n\r\n");
    const QByteArray chunk(16 * 1024, 'x');
    int sent = 0;
    EXPECT_EQ(collecttest::waitUntil([&] {
                  // Called again and again while the event loop runs. It writes a new chunk only
                  // when less than one is still pending, so the data goes out as fast as the
                  // server takes it and does not pile up in the socket.
                  if (!closed && sent < 400 && endless.bytesToWrite() < chunk.size()) {
                      endless.write(chunk);
                      ++sent;
                  }
                  return closed;
              }),
              true);
    // The server closed the connection before the supply of chunks ran out.
    EXPECT_LT(sent, 400);
    EXPECT_EQ(send(QStringLiteral("anna"), Anna).status, 201);
}

TEST_F(CollectServerTest, At200ConnectionsTheNextIsRefused)
{
    // The idle connections stay open while the test needs them.
    ConnectionLimits limits;
    // Two minutes, far longer than the test takes, so that no idle connection times out and frees
    // a place.
    limits.requestTimeout = std::chrono::milliseconds(120000);
    start(withReference(), limits);
    std::vector<std::unique_ptr<QTcpSocket>> open;
    for (int i = 0; i < 200; ++i) {
        open.push_back(std::make_unique<QTcpSocket>());
        open.back()->connectToHost(QHostAddress::LocalHost, port());
    }
    // A client can be connected before the server has accepted it, so the server's own count is
    // what is waited for.
    EXPECT_EQ(collecttest::waitUntil([&] { return m_server->openConnections() == 200; }), true);
    EXPECT_EQ(m_server->openConnections(), 200);
    const HttpAnswer refused = send(QStringLiteral("anna"), Anna);
    // Status 0 means that no HTTP answer came: the connection past the limit is ended without one,
    // and the card is not saved.
    EXPECT_EQ(refused.status, 0);
    EXPECT_EQ(cards(), QStringList());
    open.front()->abort();
    // The place is free only once the server has noticed that the client is gone. Sending the card
    // before that could meet the limit again.
    EXPECT_EQ(collecttest::waitUntil([&] { return m_server->openConnections() == 199; }), true);
    EXPECT_EQ(send(QStringLiteral("anna"), Anna).status, 201);
}

TEST_F(CollectServerTest, OneConnectionCarriesSeveralRequests)
{
    start(withReference());
    QTcpSocket socket;
    QByteArray received;
    // Collects everything that arrives on the one socket, so both answers end up one after the
    // other in the same bytes.
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received += socket.readAll(); });
    socket.connectToHost(QHostAddress::LocalHost, port());
    socket.write(collecttest::requestBytes("POST", base() + "schede", "application/json", cardJson("anna", Anna)));
    // The key is in the answer to the card, so the second request leaves only after the first has
    // been answered.
    ASSERT_TRUE(collecttest::waitUntil([&] { return received.contains("\"key\""); }));
    socket.write(collecttest::requestBytes("GET", teacher() + "/stato"));
    EXPECT_EQ(collecttest::waitUntil([&] { return received.contains("\"names\""); }), true);
    // Two status lines on one connection: the server kept it open after the first answer, and sent
    // just one answer to each request.
    EXPECT_EQ(received.count("HTTP/1.1 "), 2);
}

} // namespace
