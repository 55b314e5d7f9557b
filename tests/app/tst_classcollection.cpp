// The collection run from the main window: started from the chart's menu
// through its dialog, cards posted over loopback joining the class window,
// the chart's class and the Raccolta window one by one, the reference
// chosen in the class window, the reveal and the close from the Raccolta
// window's buttons, the end of the window closing the port, a collection
// resumed, a second one refused.

#include "app/windows/chartactions.h"
#include "app/windows/classcollection.h"
#include "app/windows/classwindow.h"
#include "app/windows/collectdialog.h"
#include "app/windows/collectwindow.h"
#include "app/windows/mainwindow.h"
#include "app/windows/profilepanel.h"
#include "chartexport/chartencoding.h"
#include "collect/collectsession.h"
#include "collect/server/collectionworker.h"
#include "model/classsummary.h"
#include "tests/app/support/samplecards.h"
#include "tests/app/support/scripteddialogs.h"
#include "tests/collect/httpclient.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <vector>

using nettarin::app::ClassCollection;
using nettarin::app::ClassWindow;
using nettarin::app::CollectWindow;
using nettarin::app::MainWindow;
using nettarin::testing::cardLines;

namespace {

// The teacher's reference and four students of one wine: marks 10, 6, 9.5
// and 4.5 out of 10.
const QStringList Reference{"6", "7", "5", "3", "4", "8", "2", "6", "9"};
// The order matters: tests pick students by position, and the running class means follow from it.
// The marks give 10, then 16 / 2 = 8, then 25.5 / 3 = 8.5, then 30 / 4 = 7.5, so a changed value
// or a moved row also changes the expected texts further down.
const QList<std::pair<QString, QList<int>>> Students{
    {"anna", {6, 7, 4, 3, 5, 8, 2, 6, 8}},
    {"bruno", {8, 9, 7, 5, 6, 9, 4, 8, 9}},
    {"carla", {5, 6, 5, 2, 4, 7, 2, 5, 7}},
    {"dario", {2, 7, 0, 3, 9, 4, 2, 6, 3}},
};

// Iterators do not convert to int, so the braces select the vector's range constructor and copy
// the values instead of building a two-element list.
std::vector<int> asVector(const QList<int> &values)
{
    return {values.cbegin(), values.cend()};
}

// Reads from the top row down, so the result also fixes the order on screen; an empty list gives
// an empty QStringList.
QStringList itemTexts(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

} // namespace

// Each test drives a real main window and talks to its collection over HTTP, as a phone or a
// browser would. An answer to a request does not mean the windows have caught up, so the tests
// wait with waitUntil for a row count or a runner state before comparing texts. Port and code are
// read from the runner's state, never fixed in advance.
class TestClassCollection : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each test function, so no folder, window or
    // running collection passes from one test to the next.
    void init();
    void cleanup();

    void startsFromTheChartMenuThroughItsDialog();
    void cardsJoinTheClassAndTheChartOneByOne();
    void referenceChosenInTheClassWindowGoesToTheCollection();
    void contextEditedInTheClassWindowGoesToTheCollection();
    void revealAndCloseFromTheRaccoltaWindow();
    void theTeachersPageActsOnTheSameCollection();
    void closingTheRaccoltaWindowStopsAndTheFolderResumes();
    void theWindowsEndClosesThePort();
    void aSecondCollectionIsRefusedWhileOneRuns();

private:
    // Starts a collection in `folder` on loopback, marked against the
    // reference when asked.
    bool start(const QString &folder, bool withReference);
    // Both are read from the runner on every call, so a test that checks the port after the
    // collection has ended must take its copy first.
    quint16 port() const;
    QString code() const;
    // Posts a student's card as a phone does; the key, or empty.
    QString post(const QString &name, const QList<int> &values);
    // Goes through the main window, so it must not be called once m_window has been reset.
    ClassCollection &collection() const { return *m_window->collection(); }
    // Finds a descendant by object name and type, at any depth, and gives null when either
    // differs. Callers use the result directly, so the names and types in these tests have to
    // follow those of the windows.
    template<typename T>
    T *control(QWidget *window, const char *name) const
    {
        return window->findChild<T *>(QString::fromLatin1(name));
    }

    // Members are destroyed in reverse order: the window goes before the dialogs it was
    // constructed with and before the folder its collection writes into. Keep m_window last.
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_reference;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<MainWindow> m_window;
};

// A QVERIFY that fails here makes Qt Test skip the test function, so the tests may take the
// folder, the reference file and a shown window for granted.
void TestClassCollection::init()
{
    // The collection made here, not by the tasting room's library.
    nettarin::collect::useCollectionWork(&nettarin::collect::makeCollectionWork);
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_reference = m_folder->filePath(QStringLiteral("docente.vvv"));
    // The reference card is the nine values followed by a "clTeal" entry, all passed through
    // cardLines.
    QVERIFY(nettarin::testing::writeFiles(m_folder->path(),
                                          {{"docente.vvv", cardLines(Reference + QStringList{"clTeal"})}}));
    // Assigned in place, not recreated, so answers, errors and questions recorded by the previous
    // test are gone before the new window is handed the same object.
    m_dialogs = ScriptedDialogs();
    m_window = std::make_unique<MainWindow>(m_dialogs);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// The window goes first: its end also ends a collection still running, and only then is the folder
// removed from disk.
void TestClassCollection::cleanup()
{
    m_window.reset();
    m_folder.reset();
}

// Returns what the collection's own start returns, so a test can check a refusal as well as a
// success.
bool TestClassCollection::start(const QString &folder, bool withReference)
{
    nettarin::collect::CollectionStart settings;
    settings.session.folder = folder;
    if (withReference)
        settings.session.reference = m_reference;
    settings.bind = QStringLiteral("127.0.0.1");
    // Port 0 lets the system pick a free one, so runs side by side do not clash; port() reads the
    // real number back from the student address.
    settings.port = 0;
    return collection().start(settings, true);
}

// The address must name its port explicitly: QUrl gives -1 when there is none, which the cast
// would turn into 65535.
quint16 TestClassCollection::port() const
{
    return quint16(QUrl(collection().runner().state().studentAddress).port());
}

QString TestClassCollection::code() const
{
    return collection().runner().state().code;
}

// The body has the form {"name": ..., "values": [6, 7, 4, ...]}. Only status 201 yields the key;
// any other answer gives an empty string, which is why callers test isEmpty. The card may reach
// the windows after this returns, so wait before looking at them.
QString TestClassCollection::post(const QString &name, const QList<int> &values)
{
    QJsonArray numbers;
    for (const int value : values)
        numbers.append(value);
    const QByteArray body = QJsonDocument(QJsonObject{{"name", name}, {"values", numbers}}).toJson();
    const collecttest::HttpAnswer answer = collecttest::post(port(), "/" + code().toLatin1() + "/schede",
                                                             "application/json", body);
    return answer.status == 201 ? answer.json().value(QStringLiteral("key")).toString() : QString();
}

void TestClassCollection::startsFromTheChartMenuThroughItsDialog()
{
    const QString folder = m_folder->filePath(QStringLiteral("lezione 5"));
    bool filled = false;
    // Queued before the action is triggered, because trigger() does not return while the modal
    // dialog is open. The timer fires inside the dialog's own event loop and fills it in from
    // there.
    QTimer::singleShot(0, this, [&] {
        // If the active modal widget is not the expected dialog, the lambda leaves `filled` false
        // and the comparison after trigger() fails.
        auto *dialog = qobject_cast<nettarin::app::CollectDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        control<QLineEdit>(dialog, "folderEdit")->setText(folder);
        // Index 1 has to be the food entry: the runner's state and the session file are both
        // checked for that kind below.
        control<QComboBox>(dialog, "kindCombo")->setCurrentIndex(1);
        control<QLineEdit>(dialog, "titleEdit")->setText(QStringLiteral("Brasato – lezione 5"));
        control<QLineEdit>(dialog, "teacherEdit")->setText(QStringLiteral("Prof. Neri"));
        // Set before the click, so the flag tells only whether the dialog was found and filled;
        // whether the collection then started is checked separately.
        filled = true;
        control<QPushButton>(dialog, "startButton")->click();
    });
    QAction *action = m_window->chartActions()->collectAction();
    QCOMPARE(action->text(), QStringLiteral("Raccogli dalla classe…"));
    action->trigger();
    QCOMPARE(filled, true);
    QCOMPARE(m_dialogs.errors, QStringList());
    QCOMPARE(collection().isRunning(), true);
    const nettarin::collect::CollectionState &state = collection().runner().state();
    QCOMPARE(state.kind, nettarin::ProfileKind::Food);
    QCOMPARE(state.context.title, QStringLiteral("Brasato – lezione 5"));
    QCOMPARE(state.context.teacher, QStringLiteral("Prof. Neri"));

    CollectWindow *raccolta = collection().collectWindow();
    QVERIFY(raccolta);
    QCOMPARE(raccolta->isVisible(), true);
    QCOMPARE(raccolta->windowTitle(), QStringLiteral("Raccolta"));
    QCOMPARE(control<QLabel>(raccolta, "studentAddress")->text(), state.studentAddress);
    QCOMPARE(control<QLabel>(raccolta, "cardCount")->text(), QStringLiteral("0 schede ricevute"));
    ClassWindow *classWindow = m_window->classWindow();
    QVERIFY(classWindow);
    QCOMPARE(classWindow->isVisible(), true);
    QCOMPARE(classWindow->collectionFolder(), state.folder);

    // The session's file keeps what the dialog was given.
    QFile session(folder + QStringLiteral("/.nettarin-raccolta.json"));
    // Read while the collection is still running, so the file must be written at the start and not
    // only at the close.
    QVERIFY(session.open(QIODevice::ReadOnly));
    const QJsonObject saved = QJsonDocument::fromJson(session.readAll()).object();
    QCOMPARE(saved.value(QStringLiteral("title")).toString(), QStringLiteral("Brasato – lezione 5"));
    QCOMPARE(saved.value(QStringLiteral("teacher")).toString(), QStringLiteral("Prof. Neri"));
    QCOMPARE(saved.value(QStringLiteral("kind")).toString(), QStringLiteral("food"));

    // The menu, while it runs, brings its window back.
    raccolta->hide();
    // No timer is queued this time, so nothing would answer a dialog: the action must go straight
    // to the existing window.
    action->trigger();
    QCOMPARE(raccolta->isVisible(), true);
}

void TestClassCollection::cardsJoinTheClassAndTheChartOneByOne()
{
    QVERIFY(start(m_folder->filePath(QStringLiteral("classe")), true));
    ClassWindow *classWindow = m_window->classWindow();
    CollectWindow *raccolta = collection().collectWindow();
    auto *students = classWindow->studentsTable();
    auto *meanMark = control<QLabel>(classWindow, "meanMark");
    // The mean after each card, indexed by n and written with the Italian decimal comma: (10 + 6 +
    // 9.5) / 3 = 8.5 is shown as "8,5/10".
    const QStringList marks{"10/10", "8/10", "8,5/10", "7,5/10"};
    QList<nettarin::classroom::Values> posted;
    QStringList names;
    for (int n = 0; n < Students.size(); ++n) {
        // The names are already in alphabetical order, so arrival order and sorted order agree and
        // the card just posted is in row n under either.
        const auto &[name, values] = Students[n];
        QCOMPARE(post(name, values).isEmpty(), false);
        posted.append(values);
        // Prepended, because the arrivals list is expected to run from the newest card to the
        // oldest.
        names.prepend(name);
        // The row appears only once the card has travelled from the server to the window. On a
        // timeout the message gives the rows found and the cards sent.
        QVERIFY2(collecttest::waitUntil([&] { return students->rowCount() == n + 1; }),
                 qPrintable(QStringLiteral("%1 rows after %2 cards").arg(students->rowCount()).arg(n + 1)));
        // The class window, its heading, its marks.
        QCOMPARE(students->item(n, 0)->text(), name + QStringLiteral(".vvv"));
        QCOMPARE(meanMark->text(), QStringLiteral("Voto medio della classe: ") + marks[n]);
        // The chart draws the class as it now stands, the reference dotted.
        const nettarin::chartexport::ChartContent content = m_window->chartContent();
        // A failed QCOMPARE returns from the test, so the dereferences of classDrawing below are
        // reached only when it holds a value.
        QCOMPARE(content.classDrawing.has_value(), true);
        // The same nine numbers as the Reference strings; the two must change together.
        const nettarin::classroom::Values reference{6, 7, 5, 3, 4, 8, 2, 6, 9};
        // The expected outlines are worked out afresh from the values posted so far, so after the
        // second card they must cover exactly two students and a stale chart fails.
        const auto summary = nettarin::classroom::summarize(nettarin::ProfileKind::Wine, posted, reference);
        QCOMPARE(summary.has_value(), true);
        const nettarin::classroom::ClassOutlines expected = nettarin::classroom::outlinesOf(*summary);
        QCOMPARE(asVector(content.classDrawing->outlines.mean), asVector(expected.mean));
        QCOMPARE(asVector(content.classDrawing->outlines.upper), asVector(expected.upper));
        // A missing reference becomes an empty vector and fails as a plain mismatch, without
        // dereferencing an empty optional.
        QCOMPARE(asVector(content.classDrawing->reference.value_or(nettarin::classroom::Values{})),
                 asVector(reference));
        // The projector's window counts them, the newest first.
        QCOMPARE(control<QLabel>(raccolta, "cardCount")->text(),
                 n == 0 ? QStringLiteral("1 scheda ricevuta") : QStringLiteral("%1 schede ricevute").arg(n + 1));
        QCOMPARE(itemTexts(control<QListWidget>(raccolta, "arrivals")), names);
    }
    // A student clicked in the class window loads that card from the folder.
    QTest::mouseClick(students->viewport(), Qt::LeftButton, {},
                      students->visualItemRect(students->item(1, 0)).center());
    // Row 1 is the second student, and these are the nine values posted for that card, now read
    // back into the wine panel.
    QCOMPARE(m_window->winePanel()->profile().texts.join(QLatin1Char(' ')), QStringLiteral("8 9 7 5 6 9 4 8 9"));
    QCOMPARE(m_dialogs.errors, QStringList());
}

void TestClassCollection::referenceChosenInTheClassWindowGoesToTheCollection()
{
    QVERIFY(start(m_folder->filePath(QStringLiteral("classe")), false));
    CollectWindow *raccolta = collection().collectWindow();
    auto *reveal = control<QPushButton>(raccolta, "revealButton");
    // With no reference there is nothing to reveal; the button must become enabled once one is
    // chosen, without reopening the window.
    QCOMPARE(reveal->isEnabled(), false);
    QCOMPARE(post(QStringLiteral("anna"), Students[0].second).isEmpty(), false);
    QCOMPARE(post(QStringLiteral("bruno"), Students[1].second).isEmpty(), false);
    ClassWindow *classWindow = m_window->classWindow();
    QVERIFY(collecttest::waitUntil([&] { return classWindow->studentsTable()->rowCount() == 2; }));
    // Without a reference there is no mark to show.
    QCOMPARE(control<QLabel>(classWindow, "meanMark")->isVisible(), false);
    QCOMPARE(control<QPushButton>(classWindow, "dropReferenceButton")->isEnabled(), false);

    // Set before the click, because the scripted dialog is asked for the name while the click is
    // being handled.
    m_dialogs.nextFileName = m_reference;
    control<QPushButton>(classWindow, "chooseReferenceButton")->click();
    // The choice goes through the collection, so wait for the runner to hold the reference before
    // reading the labels that depend on it.
    QVERIFY(collecttest::waitUntil([&] { return collection().runner().state().reference.has_value(); }));
    QCOMPARE(collection().runner().state().referencePath, m_reference);
    QCOMPARE(control<QLabel>(classWindow, "referenceName")->text(), QStringLiteral("Riferimento: docente.vvv"));
    // The two cards already received are marked after the fact: (10 + 6) / 2 = 8.
    QCOMPARE(control<QLabel>(classWindow, "meanMark")->text(), QStringLiteral("Voto medio della classe: 8/10"));
    QCOMPARE(reveal->isEnabled(), true);
    // The reference stays the collection's: it cannot be dropped from here.
    QCOMPARE(control<QPushButton>(classWindow, "dropReferenceButton")->isEnabled(), false);
    QCOMPARE(m_dialogs.errors, QStringList());
}

void TestClassCollection::contextEditedInTheClassWindowGoesToTheCollection()
{
    const QString folder = m_folder->filePath(QStringLiteral("classe"));
    QVERIFY(start(folder, false));
    ClassWindow *classWindow = m_window->classWindow();
    // The values are positional: the second is read back below as the wine and the sixth as the
    // teacher, so a change in the order of the members would shift them.
    const nettarin::TastingContext edited{QStringLiteral("Lezione 6"), QStringLiteral("Barolo 2019"), {}, {}, {},
                                          QStringLiteral("marco")};
    m_dialogs.nextContext = edited;
    control<QPushButton>(classWindow, "contextButton")->click();
    QVERIFY(collecttest::waitUntil([&] { return collection().runner().state().context == edited; }));
    // Read from the folder, not from the runner, to show that the edit was saved and not just kept
    // in memory.
    const std::optional<nettarin::collect::SessionPreview> session = nettarin::collect::previewSession(folder);
    // The fallback text makes a missing session show up by name in the failure output.
    QCOMPARE(session ? session->context.teacher : QStringLiteral("no session file"), QStringLiteral("marco"));
    QCOMPARE(classWindow->tastingContext().value_or(nettarin::TastingContext()).wine, QStringLiteral("Barolo 2019"));
    QCOMPARE(m_dialogs.errors, QStringList());
}

void TestClassCollection::revealAndCloseFromTheRaccoltaWindow()
{
    const QString folder = m_folder->filePath(QStringLiteral("classe"));
    QVERIFY(start(folder, true));
    const QString key = post(QStringLiteral("bruno"), Students[1].second);
    QCOMPARE(key.isEmpty(), false);
    CollectWindow *raccolta = collection().collectWindow();
    auto *status = control<QLabel>(raccolta, "collectStatus");
    // The card must be in the class window before the close, since the test later expects that one
    // row to remain.
    QVERIFY(collecttest::waitUntil([&] { return m_window->classWindow()->studentsTable()->rowCount() == 1; }));

    control<QPushButton>(raccolta, "revealButton")->click();
    QVERIFY(collecttest::waitUntil([&] { return collection().runner().state().revealed; }));
    // The key travels in a query string, so it is percent-encoded to survive any reserved
    // characters.
    const QByteArray target = "/" + code().toLatin1() + "/esito?key=" + QUrl::toPercentEncoding(key);
    const QJsonObject correction = collecttest::get(port(), target).json();
    QCOMPARE(correction.value(QStringLiteral("revealed")).toBool(), true);
    // The second student's mark against the reference, 6 out of 10, as seen by that student after
    // the reveal.
    QCOMPARE(correction.value(QStringLiteral("mark")).toDouble(), 6.0);
    QCOMPARE(status->text().startsWith(QStringLiteral("Riferimento rivelato")), true);
    QCOMPARE(control<QPushButton>(raccolta, "revealButton")->isEnabled(), false);

    // "Chiudi la raccolta" asks first: no keeps it running.
    const quint16 open = port();
    m_dialogs.yesNoAnswer = false;
    control<QPushButton>(raccolta, "closeCollectionButton")->click();
    // One click, one question: the refusal is recorded and must leave the collection as it was.
    QCOMPARE(m_dialogs.questions.size(), 1);
    QCOMPARE(collection().isRunning(), true);
    m_dialogs.yesNoAnswer = true;
    control<QPushButton>(raccolta, "closeCollectionButton")->click();
    QVERIFY(collecttest::waitUntil([&] { return !collection().isRunning(); }));
    QCOMPARE(raccolta->isVisible(), false);
    // Status 0 stands for no HTTP answer at all; an error page would carry its own status and show
    // the server still listening.
    QCOMPARE(collecttest::get(open, "/" + code().toLatin1() + "/").status, 0);
    // The class stays in its window, as cards opened now.
    ClassWindow *classWindow = m_window->classWindow();
    // An empty folder marks the end of the link to the collection. That is also why the reference,
    // locked while it ran, can be dropped again.
    QCOMPARE(classWindow->collectionFolder(), QString());
    QCOMPARE(classWindow->studentsTable()->rowCount(), 1);
    QCOMPARE(control<QPushButton>(classWindow, "dropReferenceButton")->isEnabled(), true);
    QFile session(folder + QStringLiteral("/.nettarin-raccolta.json"));
    QVERIFY(session.open(QIODevice::ReadOnly));
    const QJsonObject saved = QJsonDocument::fromJson(session.readAll()).object();
    // The close button writes `closed` into the session, unlike closing the Raccolta window, after
    // which the folder resumes with `closed` false.
    QCOMPARE(saved.value(QStringLiteral("closed")).toBool(), true);
    QCOMPARE(saved.value(QStringLiteral("revealed")).toBool(), true);
}

void TestClassCollection::theTeachersPageActsOnTheSameCollection()
{
    QVERIFY(start(m_folder->filePath(QStringLiteral("classe")), true));
    QCOMPARE(post(QStringLiteral("anna"), Students[0].second).isEmpty(), false);
    // Only the path is kept, because the test client takes the port separately; the page's own
    // actions are appended to it.
    const QByteArray teacher = QUrl(collection().runner().state().teacherAddress).path().toUtf8();
    // The page in a browser sees the card the window shows...
    QVERIFY(collecttest::waitUntil([&] { return m_window->classWindow()->studentsTable()->rowCount() == 1; }));
    const QJsonObject page = collecttest::get(port(), teacher + "/stato").json();
    QCOMPARE(page.value(QStringLiteral("cards")).toInt(), 1);
    // ...and its reveal reaches the window.
    QCOMPARE(collecttest::post(port(), teacher + "/rivela", {}, {}).status, 200);
    CollectWindow *raccolta = collection().collectWindow();
    // The answer to the request may come before the state changes here, so the label and the
    // button are read only after the runner reports the reveal.
    QVERIFY(collecttest::waitUntil([&] { return collection().runner().state().revealed; }));
    QCOMPARE(control<QLabel>(raccolta, "collectStatus")->text(),
             QStringLiteral("Riferimento rivelato: ogni studente vede la sua correzione."));
    QCOMPARE(control<QPushButton>(raccolta, "revealButton")->isEnabled(), false);
}

void TestClassCollection::closingTheRaccoltaWindowStopsAndTheFolderResumes()
{
    const QString folder = m_folder->filePath(QStringLiteral("classe"));
    QVERIFY(start(folder, true));
    const QString firstCode = code();
    QCOMPARE(post(QStringLiteral("anna"), Students[0].second).isEmpty(), false);
    // Wait until the card is counted before closing, or the resumed collection could not be
    // expected to start with one.
    QVERIFY(collecttest::waitUntil([&] { return collection().runner().state().cardCount() == 1; }));
    const quint16 open = port();
    collection().collectWindow()->close();
    QVERIFY(collecttest::waitUntil([&] { return !collection().isRunning(); }));
    QCOMPARE(collecttest::get(open, "/" + firstCode.toLatin1() + "/").status, 0);

    // Collecting into the folder again resumes: the same code, the card
    // there, and the students may still send.
    QVERIFY(start(folder, false));
    // The code must survive the stop, so that an address already handed out differs at most in its
    // port.
    QCOMPARE(code(), firstCode);
    QCOMPARE(collection().runner().state().cardCount(), 1);
    QCOMPARE(collection().runner().state().closed, false);
    // post() asks for the port again, so this goes to the resumed server and not to the one that
    // was stopped.
    QCOMPARE(post(QStringLiteral("bruno"), Students[1].second).isEmpty(), false);
    // Two rows: the card found in the folder and the one just sent.
    QVERIFY(collecttest::waitUntil([&] { return m_window->classWindow()->studentsTable()->rowCount() == 2; }));
    QCOMPARE(collection().collectWindow()->isVisible(), true);
}

void TestClassCollection::theWindowsEndClosesThePort()
{
    QVERIFY(start(m_folder->filePath(QStringLiteral("classe")), false));
    // Port and path are copied now because both are reached through the window destroyed below.
    const quint16 open = port();
    const QByteArray page = "/" + code().toLatin1() + "/";
    // The page must answer first, otherwise the 0 at the end would prove nothing about the port
    // closing.
    QCOMPARE(collecttest::get(open, page).status, 200);
    // Destroying the window without closing the collection is the case under test; cleanup() then
    // resets a pointer that is already null, which does nothing.
    m_window.reset();
    QCOMPARE(collecttest::get(open, page).status, 0);
}

void TestClassCollection::aSecondCollectionIsRefusedWhileOneRuns()
{
    const QString folder = m_folder->filePath(QStringLiteral("classe"));
    QVERIFY(start(folder, false));
    // A copy, so that the comparison after the refused start is with the folder as it was before.
    const QString running = collection().runner().state().folder;
    // A different folder is refused: start returns false, one error names the running folder, and
    // the running collection stays on it.
    QCOMPARE(start(m_folder->filePath(QStringLiteral("altra")), false), false);
    QCOMPARE(m_dialogs.errors,
             QStringList{QStringLiteral("È già in corso una raccolta nella cartella \"%1\": chiudila prima di "
                                        "avviarne un'altra.")
                             .arg(running)});
    QCOMPARE(collection().runner().state().folder, running);
    // The same folder again only shows its window.
    collection().collectWindow()->hide();
    // Asking for the running folder counts as success and adds no error, so the list still holds
    // only the one from the refusal.
    QCOMPARE(start(folder, false), true);
    QCOMPARE(collection().collectWindow()->isVisible(), true);
    QCOMPARE(m_dialogs.errors.size(), 1);
}

// Supplies main() with the application object the widgets need. The moc file is included after it
// because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TestClassCollection)
#include "tst_classcollection.moc"
