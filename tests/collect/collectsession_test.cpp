// A collection's session on its own: the tasting's context kept in the
// session file, a folder's session read without opening it, a reference
// taken once the collection runs, and why a session cannot be opened, in
// the command line's words and in Italian.

#include "collect/collectsession.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "tests/collect/qtprinters.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace nettarin;
using namespace nettarin::collect;
namespace files = nettarin::testing;

namespace {

// Reference and Anna differ in three places, the third (5 and 4), the fifth (4 and 5) and the
// ninth (9 and 8), so a check that compares values can tell the teacher's card from a student's.
const classroom::Values Reference{6, 7, 5, 3, 4, 8, 2, 6, 9};
const classroom::Values Anna{6, 7, 4, 3, 5, 8, 2, 6, 8};
const classroom::Values Food{5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};

// All six texts are filled and differ from one another, so a text lost or put in the wrong field
// fails the comparison. The order is title, wine, dish, date, course, teacher; the tests below
// that build a context by position, with {} for an empty text, depend on it.
const TastingContext Barolo{QStringLiteral("Barolo 2019 – lezione 5"),
                            QStringLiteral("Barolo 2019"),
                            QStringLiteral("Brasato"),
                            QStringLiteral("2026-12-18"),
                            QStringLiteral("Secondo livello"),
                            QStringLiteral("anna")};

// One decimal number per line with CRLF endings, then a closing text line: Reference begins
// "6\r\n7\r\n5\r\n". Nothing in the bytes names the kind of card, so the caller has to pick the
// file's extension, .vvv for wine or .aaa for food, to match the values.
QByteArray cardFile(const classroom::Values &values)
{
    QByteArray bytes;
    for (const int value : values)
        bytes += QByteArray::number(value) + "\r\n";
    return bytes + "clPurple\r\n";
}

// An absent value becomes an empty vector, so a session without a reference fails the comparison
// instead of dereferencing an empty optional. Plain Values convert to the optional parameter,
// which lets both sides of a comparison go through here.
std::vector<int> asVector(const std::optional<classroom::Values> &values)
{
    return values ? std::vector<int>(values->begin(), values->end()) : std::vector<int>{};
}

// GoogleTest builds a new fixture for each test, so each has its own temporary directory and no
// session file carries over from one test to another.
class CollectSessionTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on the
    // directory and both card files being there.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The folder is only named, not made. Some tests leave it to the session to create it;
        // those that need files in it beforehand call mkpath first.
        m_folder = m_dir.path() + QStringLiteral("/classe");
        // Both cards lie beside the session's folder, not in it, so they are not among the class's
        // cards when a session opens there.
        ASSERT_TRUE(files::writeFile(path(QStringLiteral("docente.vvv")), cardFile(Reference)));
        ASSERT_TRUE(files::writeFile(path(QStringLiteral("piatto.aaa")), cardFile(Food)));
    }

    // Relative to the temporary directory, not to the session's folder: a card of the class needs
    // "classe/" in front.
    QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    QString sessionFile() const { return m_folder + QLatin1Char('/') + QString::fromLatin1(SessionFileName); }

    SessionOptions options() const
    {
        SessionOptions options;
        options.folder = m_folder;
        return options;
    }

    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns one. The test therefore goes on after a failure, and a caller that keeps the session
    // checks it for null. The problem's message is printed only when opening fails.
    std::unique_ptr<CollectSession> open(const SessionOptions &options) const
    {
        SessionProblem problem;
        std::unique_ptr<CollectSession> session = CollectSession::open(options, problem);
        EXPECT_NE(session, nullptr) << problem.message.toStdString();
        return session;
    }

    // Calls post() directly, with no network in between; a status of 201 means the card was
    // created.
    static PostOutcome send(CollectSession &session, const QString &name, const classroom::Values &values)
    {
        CardRequest request;
        request.name = name;
        request.values = values;
        return session.post(request);
    }

    // Read from disk at each call, so it shows what has been written so far, even while a session
    // is open. Bytes that do not parse give an empty object, whose values read as empty strings.
    QJsonObject sessionJson() const { return QJsonDocument::fromJson(files::readAll(sessionFile())).object(); }

    // Deletes the directory and its contents when the fixture is destroyed, which is after the
    // sessions local to a test body are gone.
    QTemporaryDir m_dir;
    QString m_folder;
};

// ------------------------------------------------- the tasting's context

TEST_F(CollectSessionTest, TheContextIsKeptInTheSessionFileAndResumed)
{
    SessionOptions first = options();
    first.context = Barolo;
    {
        // The block destroys the session before the folder is opened again, so what comes back
        // later can only come from the file.
        const std::unique_ptr<CollectSession> session = open(first);
        ASSERT_NE(session, nullptr);
        EXPECT_EQ(session->context(), Barolo);
        EXPECT_EQ(session->title(), Barolo.title);
    }
    // Parsed with Qt alone, not with the session's own reader, so the key names are fixed too: a
    // key renamed in both writer and reader would still fail here.
    const QJsonObject json = sessionJson();
    EXPECT_EQ(json.value(QStringLiteral("title")).toString(), Barolo.title);
    EXPECT_EQ(json.value(QStringLiteral("wine")).toString(), Barolo.wine);
    EXPECT_EQ(json.value(QStringLiteral("dish")).toString(), Barolo.dish);
    EXPECT_EQ(json.value(QStringLiteral("date")).toString(), Barolo.date);
    EXPECT_EQ(json.value(QStringLiteral("course")).toString(), Barolo.course);
    EXPECT_EQ(json.value(QStringLiteral("teacher")).toString(), Barolo.teacher);

    // Resumed without a context, the file's is kept.
    EXPECT_EQ(open(options())->context(), Barolo);

    // The title option wins over the file's title, the rest stays.
    SessionOptions titled = options();
    // Only the title option is set, no context: the title becomes "Lezione 6" and the other five
    // texts are still Barolo's.
    titled.title = QStringLiteral("Lezione 6");
    TastingContext expected = Barolo;
    expected.title = QStringLiteral("Lezione 6");
    EXPECT_EQ(open(titled)->context(), expected);

    // A context given replaces all six texts; the title option still wins.
    SessionOptions replaced = options();
    // An empty text here means empty, not "keep the file's": the wine goes from "Barolo 2019" to
    // nothing, while the date moves from the 18th to the 19th. "Nuova" never shows, since the
    // title option is given as well.
    replaced.context = TastingContext{QStringLiteral("Nuova"), {}, {}, QStringLiteral("2026-12-19"), {}, {}};
    replaced.title = QStringLiteral("Dalla riga di comando");
    EXPECT_EQ(open(replaced)->context(),
              (TastingContext{QStringLiteral("Dalla riga di comando"), {}, {}, QStringLiteral("2026-12-19"), {}, {}}));
}

TEST_F(CollectSessionTest, AContextEditedLaterIsWrittenWhetherTheSessionIsOpenOrNot)
{
    // Only title and dish are filled. Coming after Barolo, the four empty texts show that an edit
    // replaces the whole context and is not merged into it.
    const TastingContext edited{QStringLiteral("Lezione 6"), {}, QStringLiteral("Formaggi"), {}, {}, {}};
    QString code;
    {
        const std::unique_ptr<CollectSession> session = open(options());
        ASSERT_NE(session, nullptr);
        // Kept to check below that rewriting the context from outside leaves the collection's code
        // alone.
        code = session->code();
        session->setContext(Barolo);
        EXPECT_EQ(session->context(), Barolo);
        // The preview reads the folder while the session is still open, so setContext() must have
        // written the file by the time it returns, not when the session closes.
        EXPECT_EQ(previewSession(m_folder)->context, Barolo);
    }
    // Without the session open: the six texts change, the rest stays.
    ASSERT_EQ(writeSessionContext(m_folder, edited).has_value(), true);
    // Checked through both readers: first the preview, then a session opened on the same folder.
    const std::optional<SessionPreview> preview = previewSession(m_folder);
    ASSERT_TRUE(preview.has_value());
    EXPECT_EQ(preview->context, edited);
    EXPECT_EQ(preview->code, code);
    EXPECT_EQ(open(options())->context(), edited);

    // A folder without a collection's file gets none.
    const QString other = m_dir.path() + QStringLiteral("/altra");
    // The folder exists, so the refusal is about the missing session file and not about a missing
    // folder.
    ASSERT_TRUE(QDir().mkpath(other));
    // A Result is true on success. Success would give an empty string below and fail against the
    // expected message, without asking for an error that is not there.
    const Result<void> refused = writeSessionContext(other, edited);
    EXPECT_EQ(refused ? QString() : refused.error().message,
              QStringLiteral("La cartella «%1» non ha il file di una raccolta.").arg(other));
    // Hidden entries are listed too, so a hidden file left by the refused write would be noticed.
    EXPECT_EQ(QDir(other).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// Of the six texts such a file has only the title; the other five must read as empty and not stop
// the session from opening.
TEST_F(CollectSessionTest, AnOlderSessionFileWithoutTheContextOpens)
{
    ASSERT_TRUE(QDir().mkpath(m_folder));
    ASSERT_TRUE(files::writeFile(path(QStringLiteral("classe/anna.vvv")), cardFile(Anna)));
    // The raw string is cut inside the JSON quotes to insert the hash: the first piece ends with
    // the opening quote, the second starts with the closing one. The file holds only the key's
    // hash, yet isCardKey() below is given the plain "chiave" and must recognise it.
    ASSERT_TRUE(files::writeFile(sessionFile(),
                                 R"({"format": 1, "code": "ABCDEF", "title": "Vecchia",
        "kind": "wine", "revealed": false, "closed": false,
        "cards": [{"card": "anna.vvv", "key_sha256": ")"
                                     + keyHash(QStringLiteral("chiave")) + R"(",
                   "received": "2026-12-01T10:00:00Z", "updated": "2026-12-01T10:00:00Z"}]})"));
    const std::unique_ptr<CollectSession> session = open(options());
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->code(), QStringLiteral("ABCDEF"));
    EXPECT_EQ(session->context(), (TastingContext{QStringLiteral("Vecchia"), {}, {}, {}, {}, {}}));
    EXPECT_EQ(session->cardCount(), 1);
    EXPECT_EQ(session->isCardKey(QStringLiteral("chiave")), true);
}

// ------------------------------------------------------ the preview

TEST_F(CollectSessionTest, APreviewReadsTheSessionFileAndTheCardsStillThere)
{
    EXPECT_EQ(previewSession(m_folder).has_value(), false);
    ASSERT_TRUE(QDir().mkpath(m_folder));
    // The first check had no folder at all, this one has an empty folder. Both give no preview,
    // and the listing that follows shows that looking created nothing.
    EXPECT_EQ(previewSession(m_folder).has_value(), false);
    EXPECT_EQ(QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

    SessionOptions withContext = options();
    withContext.context = Barolo;
    withContext.reference = path(QStringLiteral("docente.vvv"));
    QString code;
    {
        const std::unique_ptr<CollectSession> session = open(withContext);
        ASSERT_NE(session, nullptr);
        code = session->code();
        EXPECT_EQ(send(*session, QStringLiteral("anna"), Anna).status, 201);
        EXPECT_EQ(send(*session, QStringLiteral("bruno"), Anna).status, 201);
        EXPECT_EQ(send(*session, QStringLiteral("carla"), Anna).status, 201);
        // The cards are sent first, because revealing also ends the collection: the preview below
        // expects closed as well as revealed, though no other call asked for it.
        ASSERT_EQ(session->reveal().has_value(), true);
    }
    // Removed behind the session's back, with no session open to update the file. Three cards were
    // sent and one is gone, so the preview must count 2: it goes by the card files still there.
    ASSERT_TRUE(QFile::remove(m_folder + QStringLiteral("/bruno.vvv")));
    const QByteArray before = files::readAll(sessionFile());

    const std::optional<SessionPreview> preview = previewSession(m_folder);
    ASSERT_TRUE(preview.has_value());
    EXPECT_EQ(preview->kind, ProfileKind::Wine);
    EXPECT_EQ(preview->code, code);
    EXPECT_EQ(preview->context, Barolo);
    EXPECT_EQ(preview->referencePath, path(QStringLiteral("docente.vvv")));
    EXPECT_EQ(preview->cardCount, 2);
    EXPECT_EQ(preview->revealed, true);
    EXPECT_EQ(preview->closed, true);
    // Nothing written.
    EXPECT_EQ(files::readAll(sessionFile()), before);
}

TEST_F(CollectSessionTest, APreviewOfNoSessionFileIsNothing)
{
    // Each row has a single flaw. "ABCDE0" differs from the accepted "ABCDEF" only in its last
    // character, and the last two rows have a good code but a bad or absent kind.
    const struct Row {
        const char *name;
        QByteArray content;
    } rows[] = {
        {"text that is not JSON", "raccolta"},
        {"a JSON array", "[1, 2]"},
        {"a code of letters the codes never use", R"({"code": "ABCDE0", "kind": "wine"})"},
        {"a kind that is neither wine nor food", R"({"code": "ABCDEF", "kind": "beer"})"},
        {"no kind", R"({"code": "ABCDEF"})"},
    };
    ASSERT_TRUE(QDir().mkpath(m_folder));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(files::writeFile(sessionFile(), row.content));
        EXPECT_EQ(previewSession(m_folder).has_value(), false);
    }
    // A code and a kind are enough for a preview. This accepted file shows that the rows above
    // fail for their flaw and not for the other keys they lack.
    ASSERT_TRUE(files::writeFile(sessionFile(), R"({"code": "ABCDEF", "kind": "food"})"));
    EXPECT_EQ(previewSession(m_folder).value_or(SessionPreview{}).kind, ProfileKind::Food);
}

// ---------------------------------------------- a reference taken later

TEST_F(CollectSessionTest, AReferenceTakenLaterIsCheckedAndKept)
{
    ASSERT_TRUE(QDir().mkpath(m_folder));
    // A card already in the folder is one of the class until it is taken
    // as the reference.
    ASSERT_TRUE(files::writeFile(m_folder + QStringLiteral("/docente bis.vvv"), cardFile(Reference)));
    // Opened without a reference, with the teacher's card already in the folder: it counts as a
    // student's, which makes 2 cards once anna's is sent.
    const std::unique_ptr<CollectSession> session = open(options());
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(send(*session, QStringLiteral("anna"), Anna).status, 201);
    EXPECT_EQ(session->cardCount(), 2);

    // "note.txt" is never written, yet its message is about the kind of file: the extension is
    // judged before the file is read. "manca.vvv" has a good extension and so gets as far as the
    // reading error. anna.vvv is refused because it came in as a student's card; being in the
    // folder is not the reason, as "docente bis.vvv" is accepted below.
    const struct Row {
        const char *name;
        QString reference;
        QString message;
    } refused[] = {
        {"a food card for wine cards", path(QStringLiteral("piatto.aaa")),
         QStringLiteral("Il riferimento «piatto.aaa» è una scheda alimenti: la raccolta è di schede vino.")},
        {"a file that is no card", path(QStringLiteral("note.txt")),
         QStringLiteral("Il riferimento «note.txt» non è una scheda vino (.vvv) né una scheda alimenti (.aaa).")},
        {"a card that is not there", path(QStringLiteral("manca.vvv")),
         QStringLiteral("Il riferimento «manca.vvv» non si può leggere: File not found.")},
        {"a student's card", m_folder + QStringLiteral("/anna.vvv"),
         QStringLiteral("«anna.vvv» è la scheda di uno studente: il riferimento è la scheda del docente.")},
    };
    for (const Row &row : refused) {
        SCOPED_TRACE(row.name);
        const Result<void> taken = session->setReference(row.reference);
        EXPECT_EQ(taken ? QString() : taken.error().message, row.message);
        // A refused reference must leave the session without one, so each row starts from the same
        // state.
        EXPECT_EQ(session->hasReference(), false);
    }

    const QString inFolder = QFileInfo(m_folder + QStringLiteral("/docente bis.vvv")).absoluteFilePath();
    ASSERT_EQ(session->setReference(inFolder).has_value(), true);
    EXPECT_EQ(session->referencePath(), inFolder);
    EXPECT_EQ(asVector(session->reference()), asVector(Reference));
    // Taking the card as the reference removes it from the class: of the two cards counted before,
    // only anna's is left.
    EXPECT_EQ(session->studentCards().cards, QStringList{QStringLiteral("anna.vvv")});
    // The session is still open, so the path must be in the file as soon as setReference()
    // returns.
    EXPECT_EQ(sessionJson().value(QStringLiteral("reference")).toString(), inFolder);

    ASSERT_EQ(session->reveal().has_value(), true);
    // docente.vvv is a readable wine card from outside the folder, so only the reveal can be the
    // reason for refusing it. The reference taken before must stay in place.
    const Result<void> late = session->setReference(path(QStringLiteral("docente.vvv")));
    EXPECT_EQ(late ? QString() : late.error().message,
              QStringLiteral("Il riferimento è già stato rivelato: non si può più cambiare."));
    EXPECT_EQ(session->referencePath(), inFolder);
}

// ------------------------------------------------- why it cannot open

TEST_F(CollectSessionTest, AProblemIsSaidForTheCommandLineAndInItalian)
{
    // Serves three rows: as the folder itself, as the parent of a folder to be made, and as a
    // reference without a card's extension.
    ASSERT_TRUE(files::writeFile(path(QStringLiteral("file")), "x"));
    const QString food = m_dir.path() + QStringLiteral("/alimenti");
    ASSERT_TRUE(QDir().mkpath(food));
    // This folder has a food card but no session file, so the clash of kinds has to be found from
    // the card. The wine folder below is the opposite case, where the kind comes from the saved
    // session.
    ASSERT_TRUE(files::writeFile(food + QStringLiteral("/marco.aaa"), cardFile(Food)));
    const QString wineSession = m_dir.path() + QStringLiteral("/vino");
    {
        SessionOptions wine;
        wine.folder = wineSession;
        // No kind is asked for and the folder is new, which gives a collection of wine cards. The
        // session is a temporary that ends with this statement, so the food row meets only what
        // was saved in the folder.
        ASSERT_NE(open(wine), nullptr);
    }
    const QString broken = m_dir.path() + QStringLiteral("/rotta");
    ASSERT_TRUE(QDir().mkpath(broken));
    ASSERT_TRUE(files::writeFile(broken + QLatin1Char('/') + QString::fromLatin1(SessionFileName), "{"));

    const struct Row {
        const char *name;
        QString folder;
        std::optional<ProfileKind> kind;
        // An empty optional, for the kind as for the reference, means that the option was not
        // given.
        std::optional<QString> reference;
        QString message;
        QString shown;
        // True where what was asked for does not fit, such as a wrong kind or a file given as a
        // folder; false where the request is fine but the disk fails it, such as a missing card or
        // a broken session file.
        bool usage;
    } rows[] = {
        {"a folder that is a file",
         path(QStringLiteral("file")),
         {},
         {},
         QStringLiteral("'%1' is not a folder").arg(path(QStringLiteral("file"))),
         QStringLiteral("«%1» non è una cartella.").arg(path(QStringLiteral("file"))),
         true},
        {"a folder that cannot be made",
         path(QStringLiteral("file/classe")),
         {},
         {},
         QStringLiteral("%1: the folder cannot be made.").arg(path(QStringLiteral("file/classe"))),
         QStringLiteral("La cartella «%1» non si può creare: Invalid filename.")
             .arg(path(QStringLiteral("file/classe"))),
         false},
        {"a folder of wine cards asked for food",
         wineSession,
         ProfileKind::Food,
         {},
         QStringLiteral("the folder's collection is of wine cards (.vvv), not of food cards (.aaa)"),
         QStringLiteral("La cartella ha già una raccolta di schede vino, non alimenti."),
         true},
        {"a reference of the other kind", m_folder, ProfileKind::Wine, path(QStringLiteral("piatto.aaa")),
         QStringLiteral("the reference '%1' is one of the food cards (.aaa), --kind asks for wine cards (.vvv)")
             .arg(path(QStringLiteral("piatto.aaa"))),
         QStringLiteral("Il riferimento «piatto.aaa» è una scheda alimenti: la raccolta è di schede vino."), true},
        {"a reference that is no card",
         m_folder,
         {},
         path(QStringLiteral("file")),
         QStringLiteral("'%1' is neither a wine card (.vvv) nor a food card (.aaa)").arg(path(QStringLiteral("file"))),
         QStringLiteral("Il riferimento «file» non è una scheda vino (.vvv) né una scheda alimenti (.aaa)."),
         true},
        {"a reference that is not there",
         m_folder,
         {},
         path(QStringLiteral("manca.vvv")),
         QStringLiteral("%1: File not found.").arg(path(QStringLiteral("manca.vvv"))),
         QStringLiteral("Il riferimento «manca.vvv» non si può leggere: File not found."),
         false},
        {"a folder of food cards for wine cards",
         food,
         ProfileKind::Wine,
         {},
         QStringLiteral("'%1/marco.aaa' is one of the food cards (.aaa), the collection's are wine cards (.vvv)")
             .arg(food),
         QStringLiteral("Nella cartella c'è «marco.aaa», una scheda alimenti: la raccolta è di schede vino."),
         true},
        {"a session file that is not one",
         broken,
         {},
         {},
         QStringLiteral("%1/%2: not a collection's session file; move it away to start a new one.")
             .arg(broken, QString::fromLatin1(SessionFileName)),
         QStringLiteral("«%1/%2» non è il file di una raccolta: spostalo altrove per cominciarne una nuova.")
             .arg(broken, QString::fromLatin1(SessionFileName)),
         false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Three rows share m_folder and differ only in kind and reference, so a refused opening
        // must leave nothing there that changes the next row's problem.
        SessionOptions options;
        options.folder = row.folder;
        options.kind = row.kind;
        options.reference = row.reference;
        // New for each row, so a text left by the previous row cannot satisfy this one.
        SessionProblem problem;
        // Called directly, because the fixture's open() reports a null session as a failure, and
        // null is what is expected here.
        EXPECT_EQ(CollectSession::open(options, problem), nullptr);
        EXPECT_EQ(problem.message, row.message);
        EXPECT_EQ(problem.shown, row.shown);
        EXPECT_EQ(problem.usage, row.usage);
    }
}

} // namespace
