// The class window: which cards open it and how, its tables against the
// class's summary, the reference chosen and dropped, a student loaded by a
// click or the arrow keys and marked on the chart while its card is shown,
// the cards that cannot be read, the copy and the CSV file.

#include "app/widgets/chartview.h"
#include "app/windows/chartactions.h"
#include "app/windows/classcontextbar.h"
#include "app/windows/classwindow.h"
#include "app/windows/mainwindow.h"
#include "app/windows/presentationwindow.h"
#include "app/windows/profilepanel.h"
#include "chart/chartlegend.h"
#include "chart/classdrawing.h"
#include "chart/colorresolve.h"
#include "chart/pairingchart.h"
#include "chartexport/chartencoding.h"
#include "collect/collectsession.h"
#include "model/classreport.h"
#include "tests/app/support/samplecards.h"
#include "tests/app/support/scripteddialogs.h"
#include "tests/app/support/windowtesting.h"
#include "tests/support/testfiles.h"
#include "tests/support/workbookreader.h"
#include "tests/support/workedclasstexts.h"
#include "tools/classtool.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using nettarin::app::ClassWindow;
using nettarin::app::MainWindow;
using nettarin::testing::cardLines;
using nettarin::testing::firstScores;

namespace {

// A teacher's reference and four students' cards of one wine: marks 10,
// 6, 9.5 and 4.5 out of 10, a mean of 7.5.
const QList<std::pair<QString, QStringList>> ClassCards{
    {"docente.vvv", {"6", "7", "5", "3", "4", "8", "2", "6", "9"}},
    {"anna.vvv", {"6", "7", "4", "3", "5", "8", "2", "6", "8"}},
    {"bruno.vvv", {"8", "9", "7", "5", "6", "9", "4", "8", "9"}},
    {"carla.vvv", {"5", "6", "5", "2", "4", "7", "2", "5", "7"}},
    {"dario.vvv", {"2", "7", "0", "3", "9", "4", "2", "6", "3"}},
    // A fifth student who left V3 and V9 empty.
    {"elena.vvv", {"6", "7", "", "3", "4", "8", "2", "6", ""}},
};
// Each name matches the ClassCards entry one place further on, past the teacher's: Students[0] is
// ClassCards[1]. Tests that open these four in this order rely on a row of the unsorted students'
// table being an index here, and classIsDrawnInItsFirstCardsColor pairs the two lists by i + 1.
// Elena stays out, so that a test sees empty fields when it adds her itself.
const QStringList Students{"anna.vvv", "bruno.vvv", "carla.vvv", "dario.vvv"};

// A cell without an item gives an empty string instead of being skipped, so the list keeps one
// entry a row and an index into it is still a row number. The tests lean on that when they read
// bruno as entry 1 or count the "Disaccordo" cells.
QStringList column(const QTableWidget *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts.append(table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts;
}

// One tooltip a column, in column order, with an empty string where a column has no header item. A
// comparison with the expected list therefore checks the number of columns as well as the wording.
QStringList headerTips(const QTableWidget *table)
{
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c)
        texts.append(table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->toolTip() : QString());
    return texts;
}

// The column set depends on the class shown: a reference adds columns, and an empty score adds
// "Risposte" in the middle. Comparing the whole list fixes which number each column has before a
// test reads cells by that number, and headerClicksSortTheStudents looks its column up here by
// name.
QStringList headers(const QTableWidget *table)
{
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c)
        texts.append(table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->text() : QString());
    return texts;
}

} // namespace

// Qt Test runs each private slot as a test, once for every row its "_data" slot adds, with init
// before and cleanup after each run. The tests drive a real MainWindow on card files in a
// temporary folder. They put the answers of the coming dialogs into m_dialogs, press the window's
// own buttons or keys, then read the widgets, the chart image, the clipboard or the files written.
// A widget is found by its object name, so renaming one in the window breaks the lookup here.
class TestClassWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void whichCardsOpenAClass_data();
    void whichCardsOpenAClass();
    void tablesShowTheClassAgainstTheReference();
    void missingFieldsAreCountedOutOfTheTables();
    void referenceIsChosenAndDropped();
    void referenceOfTheOtherKindIsRefused();
    void clickOnAStudentLoadsTheCard();
    void arrowKeysLoadTheStudentReached_data();
    void arrowKeysLoadTheStudentReached();
    void studentStandsApartFromTheClassOnTheChart();
    void studentMarkGoesWithTheCardShown_data();
    void studentMarkGoesWithTheCardShown();
    void unreadableCardsAreListedNotReported();
    void manyUnreadableCardsScrollWithinTheScreen();
    void copyAndCsvGiveTheClassesTexts();
    void workbookIsSavedWithTheCollectionsTasting();
    void contextIsReadEditedAndKept_data();
    void contextIsReadEditedAndKept();
    void contextOfACollectionGoesToTheCollection();
    void chartMenuOpensAClass();
    void chartMenuRefusesMixedKinds();
    void escapeClosesAndHides();
    void copyEqualsTheCommandLinesText_data();
    void copyEqualsTheCommandLinesText();
    void tablesEqualTheCommandLinesJson();
    void classIsDrawnUnderTheProfilesWhileAsked();
    void presentationDrawsTheClassToo();
    void classIsDrawnInItsFirstCardsColor();
    void dialogsOpenInTheClasssFolder_data();
    void dialogsOpenInTheClasssFolder();
    void importMakesTheClassFromAFormsAnswers_data();
    void importMakesTheClassFromAFormsAnswers();
    void headerClicksSortTheStudents_data();
    void headerClicksSortTheStudents();
    void classOfOneReadableCardLoadsIt_data();
    void classOfOneReadableCardLoadsIt();
    void headersSayWhatTheirFiguresAre_data();
    void headersSayWhatTheirFiguresAre();
    void withoutAReferenceTheMedianIsSaid();
    void copyGivesAnHtmlTableWithEscapedNames();

private:
    // The file need not exist. Tests pass names nobody wrote, such as "missing.vvv", to get a card
    // that cannot be read, and names like "classe.csv" as the place to save to.
    QString path(const QString &name) const { return m_folder->filePath(name); }
    QStringList paths(const QStringList &names) const;
    ClassWindow *openedClass() const;
    // Opens the four students against the reference and clicks a student's
    // row; the window, or null.
    ClassWindow *openedWithStudentClicked(int row);
    // The colors of the wine polygon's vertices on the window's chart, for
    // the wine side's scores.
    QList<QColor> wineVertexColors() const;
    // The wine side's name and color in the legend of every copy.
    QString wineLegendText() const;

    // Held by pointer so that init can make a new folder for each run. A file one test writes,
    // such as a session file or a saved CSV, is then not there for the next.
    std::unique_ptr<QTemporaryDir> m_folder;
    // The main window is built on this object and goes on using it, so an answer set here after
    // init still reaches the next dialog. It is declared before m_window, which makes the window
    // go first when the members are destroyed.
    ScriptedDialogs m_dialogs;
    std::unique_ptr<MainWindow> m_window;
};

// Runs before each test and each data row. The files have to be on disk before a test opens them,
// and the dialogs have to be fresh before the window is built on them. If a check in here fails,
// Qt Test does not run the test body.
void TestClassWindow::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // The two dishes hold the same scores under two names, enough for a class of dishes where the
    // test looks at the count of cards. "rotta.vvv" has a wine card's extension but no scores: it
    // is taken for a wine by its name and fails when its contents are read.
    QList<std::pair<QString, QByteArray>> files{{"dish.aaa", QByteArray(nettarin::testing::Dish)},
                                                {"other.aaa", QByteArray(nettarin::testing::Dish)},
                                                {"rotta.vvv", QByteArray("not a card\r\n")}};
    // A card is its nine scores, a line each, and then its color. All of these cards are teal, so
    // a mark in another color on the chart cannot come from a card of the class. An empty string
    // among the scores leaves an empty line, as in elena's card.
    for (const auto &[name, values] : ClassCards)
        files.append({name, cardLines(values + QStringList{"clTeal"})});
    QVERIFY(nettarin::testing::writeFiles(m_folder->path(), files));
    // Assigning over the old object clears the requests, errors and answers the last run left. The
    // object itself stays in place, and no window is using it now, since cleanup has already
    // destroyed the last one.
    m_dialogs = ScriptedDialogs();
    m_window = std::make_unique<MainWindow>(m_dialogs);
    m_window->show();
    // Later steps click at places inside tables and read isVisible, which both need windows that
    // are really on the screen. Waiting here keeps a slow window system from failing them.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// The window goes first, while the folder its cards came from is still there. Then the temporary
// folder is deleted with whatever the test wrote into it.
void TestClassWindow::cleanup()
{
    m_window.reset();
    m_folder.reset();
}

// Keeps the order of the names. That order matters to the callers: it becomes the order of the
// students' rows, and the first card gives the class its color on the chart.
QStringList TestClassWindow::paths(const QStringList &names) const
{
    QStringList all;
    for (const QString &name : names)
        all.append(path(name));
    return all;
}

// The main window can keep its class window after it is closed, so a pointer alone does not say
// that a class is open. A hidden window counts as none here, which lets a test compare with
// nullptr after a refusal. A test that needs the hidden window asks classWindow() itself.
ClassWindow *TestClassWindow::openedClass() const
{
    ClassWindow *window = m_window->classWindow();
    return window && window->isVisible() ? window : nullptr;
}

// clang-format off
void TestClassWindow::whichCardsOpenAClass_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<int>("classCards"); // -1: no class window
    QTest::addColumn<QString>("wine");
    QTest::addColumn<QString>("food");

    QTest::newRow("one wine loads into its side") << QStringList{"anna.vvv"} << QString() << -1 << "6 7 4" << "0 0 0";
    QTest::newRow("a wine and a dish load as before") << QStringList{"anna.vvv", "dish.aaa"} << QString() << -1
                                                      << "6 7 4" << "6 7 5";
    QTest::newRow("two wines open a class") << QStringList{"anna.vvv", "bruno.vvv"} << QString() << 2 << "0 0 0"
                                            << "0 0 0";
    QTest::newRow("four wines and a dish: the wines are the class, the dish loads")
        << Students + QStringList{"dish.aaa"} << QString() << 4 << "0 0 0" << "6 7 5";
    QTest::newRow("two dishes open a class of dishes") << QStringList{"dish.aaa", "other.aaa"} << QString() << 2
                                                       << "0 0 0" << "0 0 0";
    QTest::newRow("one card with a reference is one student's correction")
        << QStringList{"anna.vvv"} << "docente.vvv" << 1 << "0 0 0" << "0 0 0";
    QTest::newRow("a reference makes its kind the class, the other side loads")
        << QStringList{"anna.vvv", "dish.aaa"} << "docente.vvv" << 1 << "0 0 0" << "6 7 5";
}
// clang-format on

void TestClassWindow::whichCardsOpenAClass()
{
    QFETCH(QStringList, names);
    QFETCH(QString, reference);
    QFETCH(int, classCards);
    QFETCH(QString, wine);
    QFETCH(QString, food);

    m_window->openCards(paths(names), reference.isEmpty() ? QString() : path(reference));

    ClassWindow *shown = openedClass();
    // Both outcomes go into one number, so a row that expects no class fails with the count of
    // cards when a window does open. The -1 cannot be mistaken for a class that holds no cards.
    QCOMPARE(shown ? int(shown->shownClass()->cards.size()) : -1, classCards);
    QCOMPARE(firstScores(m_window->winePanel()->profile()), wine);
    QCOMPARE(firstScores(m_window->foodPanel()->profile()), food);
    QCOMPARE(m_dialogs.errors, QStringList{});
}

// The expected figures can be worked out from ClassCards. For the first characteristic the four
// students gave 6, 8, 5 and 2: the mean is 21 / 4 = 5.25, shown as "5,3", and the median is
// halfway between 5 and 6, "5,5". The teacher gave 6, and two of the four are within a point of
// it, "2/4".
void TestClassWindow::tablesShowTheClassAgainstTheReference()
{
    m_window->openCards(paths(Students), path("docente.vvv"));
    ClassWindow *shown = openedClass();
    QVERIFY(shown);
    QCOMPARE(shown->findChild<QLabel *>("heading")->text(), QStringLiteral("4 schede di vino"));
    QCOMPARE(shown->findChild<QLabel *>("referenceName")->text(), QStringLiteral("Riferimento: docente.vvv"));

    const QTableWidget *fields = shown->fieldsTable();
    QCOMPARE(headers(fields),
             (QStringList{"Caratteristica", "Media", "Dev. std.", "Mediana", "Min", "Max", "Rif.", "Corretti", ""}));
    QCOMPARE(column(fields, 0).first(), QString::fromUtf8("Intens. olfattiva"));
    QCOMPARE(column(fields, 1), (QStringList{"5,3", "7,3", "4", "3,3", "6", "7", "2,5", "6,3", "6,8"}));
    QCOMPARE(column(fields, 3), (QStringList{"5,5", "7", "4,5", "3", "5,5", "7,5", "2", "6", "7,5"}));
    QCOMPARE(column(fields, 7), (QStringList{"2/4", "3/4", "2/4", "3/4", "2/4", "3/4", "3/4", "3/4", "2/4"}));
    // The count depends on the deviation being divided by n - 1. For the fifth characteristic, 5,
    // 6, 4 and 9 have a mean of 6 and squares that add up to 14: the root of 14 / 3 is 2.16, over
    // the limit of 2, while the root of 14 / 4 is 1.87. Dividing by n would lose the fifth and the
    // sixth and leave three.
    QCOMPARE(column(fields, 8).count("Disaccordo"), 5);

    const QTableWidget *students = shown->studentsTable();
    QCOMPARE(headers(students), (QStringList{"Scheda", "Voto", "Scarto medio", "Lontani", "Segnalazioni"}));
    QCOMPARE(column(students, 0), Students);
    // A score within a point of the reference counts one, a score less than three points away
    // counts half, and the total is put on a scale of 10 and rounded to the nearest half. Bruno
    // has two full scores and seven halves: 5.5 / 9 gives 6.11, shown as 6. Carla has eight and a
    // half: 9.44, shown as 9.5.
    QCOMPARE(column(students, 1), (QStringList{"10/10", "6/10", "9,5/10", "4,5/10"}));
    // The mean of student minus reference, with its sign. Dario's differences are -4, 0, -5, 0, 5,
    // -4, 0, 0 and -6: they add up to -14, and -14 / 9 is -1.56, shown as "-1,6". That passes the
    // limit of 1.5 for low scores, and his five differences of three or more put him out of the
    // chorus too.
    QCOMPARE(column(students, 2), (QStringList{"-0,1", "1,7", "-0,8", "-1,6"}));
    QCOMPARE(column(students, 4),
             (QStringList{QString::fromUtf8("–"), "Punteggi alti", QString::fromUtf8("–"),
                          "Fuori dal coro, Punteggi bassi"}));
    // Flags and far fields stand out in the evaluation window's red, each
    // in its own column: bruno has flags only, dario far fields and flags.
    QStringList redCells;
    for (int row = 0; row < students->rowCount(); ++row) {
        for (int c = 0; c < students->columnCount(); ++c) {
            if (students->item(row, c) && students->item(row, c)->foreground().color() == QColor(210, 0, 0))
                redCells.append(column(students, 0)[row] + QStringLiteral(" | ") + headers(students)[c]);
        }
    }
    QCOMPARE(redCells, (QStringList{"bruno.vvv | Segnalazioni", "dario.vvv | Lontani", "dario.vvv | Segnalazioni"}));
    QCOMPARE(shown->findChild<QLabel *>("meanMark")->text(), QStringLiteral("Voto medio della classe: 7,5/10"));
}

// Elena left two of nine fields empty. An empty field is left out of the class's figures instead
// of being counted as zero, and the table gains a "Risposte" column to say how many scores each
// row rests on. That column moves "Corretti" from 7 to 8.
void TestClassWindow::missingFieldsAreCountedOutOfTheTables()
{
    m_window->openCards(paths(Students + QStringList{"elena.vvv"}), path("docente.vvv"));
    ClassWindow *shown = openedClass();
    QVERIFY(shown);
    const QTableWidget *fields = shown->fieldsTable();
    QCOMPARE(headers(fields),
             (QStringList{"Caratteristica", "Media", "Dev. std.", "Mediana", "Min", "Max", "Risposte", "Rif.",
                          "Corretti", ""}));
    QCOMPARE(column(fields, 6), (QStringList{"5", "5", "4", "5", "5", "5", "5", "5", "4"}));
    QCOMPARE(column(fields, 1).first(), QStringLiteral("5,4"));
    // Still 16 / 4 = 4 with five students, since elena gave no score here. Counting her empty
    // field as zero would give 16 / 5 = 3.2.
    QCOMPARE(column(fields, 1)[2], QStringLiteral("4"));
    QCOMPARE(column(fields, 8).first(), QStringLiteral("3/5"));

    const QTableWidget *students = shown->studentsTable();
    QCOMPARE(students->rowCount(), 5);
    // Her seven scores all equal the reference, so the mean gap is 0. The mark still divides by
    // all nine fields: 7 / 9 gives 7.78, shown as 8 and not 10. The gap leaves empty fields out,
    // while the mark makes them cost something.
    QCOMPARE(
        (QStringList{column(students, 0)[4], column(students, 1)[4], column(students, 2)[4], column(students, 4)[4]}),
        (QStringList{"elena.vvv", "8/10", "0", "Scheda incompleta"}));
}

// Follows one window from no reference to a reference and back. Without one there is no "Voto"
// column, so the same column number holds the gap at the start and the mark after the choice.
void TestClassWindow::referenceIsChosenAndDropped()
{
    m_window->openCards(paths(Students));
    ClassWindow *shown = openedClass();
    QVERIFY(shown);
    QCOMPARE(headers(shown->studentsTable()), (QStringList{"Scheda", "Scarto medio", "Lontani", "Segnalazioni"}));
    QCOMPARE(shown->findChild<QPushButton *>("dropReferenceButton")->isEnabled(), false);
    // Against the median, bruno scores high by 1.8.
    QCOMPARE(column(shown->studentsTable(), 1).value(1), QStringLiteral("1,8"));

    m_dialogs.nextFileName = path("docente.vvv");
    shown->findChild<QPushButton *>("chooseReferenceButton")->click();
    QCOMPARE(m_dialogs.openRequests.size(), 1);
    QCOMPARE(m_dialogs.openRequests.front().filterPattern, QStringLiteral("*.vvv"));
    // The choice has put "Voto" in column 1, where the gap was, so reading the same column again
    // checks both the new layout and the marks.
    QCOMPARE(column(shown->studentsTable(), 1), (QStringList{"10/10", "6/10", "9,5/10", "4,5/10"}));
    QCOMPARE(shown->findChild<QLabel *>("meanMark")->isVisible(), true);

    shown->findChild<QPushButton *>("dropReferenceButton")->click();
    QCOMPARE(shown->shownClass()->reference, std::nullopt);
    QCOMPARE(shown->studentsTable()->columnCount(), 4);
    QCOMPARE(shown->findChild<QLabel *>("referenceName")->text(), QStringLiteral("Riferimento: nessuno"));
    QCOMPARE(shown->findChild<QLabel *>("meanMark")->isVisible(), false);
}

// Two refusals in a row: a readable card of the wrong kind, and a file with the right extension
// that cannot be read. Each adds one error, and in both cases the earlier reference must survive,
// so the new card has to be checked before the old one is given up.
void TestClassWindow::referenceOfTheOtherKindIsRefused()
{
    m_window->openCards(paths(Students), path("docente.vvv"));
    ClassWindow *shown = openedClass();
    QVERIFY(shown);
    m_dialogs.nextFileName = path("dish.aaa");
    shown->findChild<QPushButton *>("chooseReferenceButton")->click();
    QCOMPARE(m_dialogs.errors.size(), 1);
    QCOMPARE(m_dialogs.errors.front(),
             QString::fromUtf8("Il riferimento \"%1\" non è una scheda vino (.vvv)").arg(path("dish.aaa")));
    // The class stays marked against the reference it had.
    QCOMPARE(*shown->shownClass()->reference, path("docente.vvv"));
    m_dialogs.nextFileName = path("rotta.vvv");
    shown->findChild<QPushButton *>("chooseReferenceButton")->click();
    QCOMPARE(m_dialogs.errors.size(), 2);
    QCOMPARE(*shown->shownClass()->reference, path("docente.vvv"));
}

// The click goes to the table's viewport, because the rows are drawn there and visualItemRect
// gives its rectangle in the viewport's coordinates.
void TestClassWindow::clickOnAStudentLoadsTheCard()
{
    m_window->openCards(paths(Students), path("docente.vvv"));
    ClassWindow *shown = openedClass();
    QVERIFY(shown);
    QTableWidget *students = shown->studentsTable();
    const QRect bruno = students->visualItemRect(students->item(1, 0));
    QTest::mouseClick(students->viewport(), Qt::LeftButton, Qt::NoModifier, bruno.center());
    QCOMPARE(firstScores(m_window->winePanel()->profile()), QStringLiteral("8 9 7"));
    QCOMPARE(students->currentRow(), 1);
    // A card load is one step, as from the card button.
    m_window->undoAction()->trigger();
    QCOMPARE(firstScores(m_window->winePanel()->profile()), QStringLiteral("0 0 0"));
    // Another reference marks the same students: the row stays selected.
    shown->findChild<QPushButton *>("dropReferenceButton")->click();
    QCOMPARE(students->currentRow(), 1);
}

// Returns null instead of using QVERIFY, since that macro returns without a value and can be used
// in void functions alone. Each caller checks the pointer itself. The click loads the card, so on
// return the wine side holds that student and there is one step to undo.
ClassWindow *TestClassWindow::openedWithStudentClicked(int row)
{
    m_window->openCards(paths(Students), path("docente.vvv"));
    ClassWindow *shown = openedClass();
    if (!shown)
        return nullptr;
    QTableWidget *students = shown->studentsTable();
    QTest::mouseClick(students->viewport(), Qt::LeftButton, Qt::NoModifier,
                      students->visualItemRect(students->item(row, 0)).center());
    return shown;
}

// Reads the colors back from the drawn image, at the places where the chart code puts the vertices
// for these scores, and so tests what was painted and not what was asked for.
QList<QColor> TestClassWindow::wineVertexColors() const
{
    const nettarin::chart::VertexValues values = nettarin::chart::vertexValues(m_window->winePanel()->profile(),
                                                                               m_window->decimalSeparator());
    const QImage chart = m_window->chartView()->canvas().image();
    QList<QColor> colors;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A value of zero is skipped, so the list is as long as the number of vertices above zero
        // and is empty for a cleared side. Callers that don't know the scores build their expected
        // list from the size of this one.
        if (values[i] > 0)
            colors.append(nettarin::testing::logicalPixel(
                chart, nettarin::chart::vertexPixel(nettarin::chart::WineVertexBases[i], values[i])));
    }
    return colors;
}

// Joins name and color into one string, so that a test can check both together. The entry is
// counted from the end because a class and its reference add entries at the front: with both there
// are four and the wine is at index 2, without them there are two and it is at index 0.
QString TestClassWindow::wineLegendText() const
{
    const nettarin::chartexport::ChartContent content = m_window->chartContent();
    // The wine's entry comes just before the food's, the last.
    if (content.legend.size() < 2)
        return QStringLiteral("(no legend)");
    const nettarin::chart::LegendEntry &wine = content.legend[content.legend.size() - 2];
    return wine.name + QLatin1Char(' ') + nettarin::chart::resolveColor(wine.color).name();
}

// clang-format off
void TestClassWindow::arrowKeysLoadTheStudentReached_data()
{
    QTest::addColumn<int>("clicked"); // the row clicked first
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("reached");
    QTest::addColumn<QString>("scores"); // the wine side's first three after the key
    QTest::addColumn<int>("steps");      // the undo steps since the class opened

    QTest::newRow("Down from anna loads bruno") << 0 << Qt::Key_Down << Qt::KeyboardModifiers() << 1 << "8 9 7" << 2;
    QTest::newRow("Up from carla loads bruno") << 2 << Qt::Key_Up << Qt::KeyboardModifiers() << 1 << "8 9 7" << 2;
    QTest::newRow("End from anna loads the last student, dario") << 0 << Qt::Key_End << Qt::KeyboardModifiers() << 3 << "2 7 0" << 2;
    QTest::newRow("Home from dario loads the first student, anna") << 3 << Qt::Key_Home << Qt::KeyboardModifiers() << 0 << "6 7 4" << 2;
    QTest::newRow("Ctrl+End from bruno loads dario too") << 1 << Qt::Key_End << Qt::KeyboardModifiers(Qt::ControlModifier) << 3 << "2 7 0" << 2;
    QTest::newRow("Page Down from anna loads the last student on the page") << 0 << Qt::Key_PageDown << Qt::KeyboardModifiers() << 3 << "2 7 0" << 2;
    QTest::newRow("Page Up from dario loads the first student on the page") << 3 << Qt::Key_PageUp << Qt::KeyboardModifiers() << 0 << "6 7 4" << 2;
    QTest::newRow("Down on the last student loads nothing again") << 3 << Qt::Key_Down << Qt::KeyboardModifiers() << 3 << "2 7 0" << 1;
    QTest::newRow("Up on the first student loads nothing again") << 0 << Qt::Key_Up << Qt::KeyboardModifiers() << 0 << "6 7 4" << 1;
    QTest::newRow("Left moves no row and loads nothing again") << 1 << Qt::Key_Left << Qt::KeyboardModifiers() << 1 << "8 9 7" << 1;
}
// clang-format on

void TestClassWindow::arrowKeysLoadTheStudentReached()
{
    QFETCH(int, clicked);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, reached);
    QFETCH(QString, scores);
    QFETCH(int, steps);

    ClassWindow *shown = openedWithStudentClicked(clicked);
    QVERIFY(shown);
    QTableWidget *students = shown->studentsTable();
    QCOMPARE(students->currentRow(), clicked);
    QTest::keyClick(students, key, modifiers);
    QCOMPARE(students->currentRow(), reached);
    QCOMPARE(firstScores(m_window->winePanel()->profile()), scores);
    // The table isn't sorted in this test, so row and index in Students agree. Checking the path
    // beside the scores makes sure that the window's idea of the chosen student moved along with
    // the card on the chart.
    QCOMPARE(shown->chosenStudent(), path(Students[reached]));
    QCOMPARE(m_dialogs.errors, QStringList());
    // Each card reached is one step of its own: undoing them all empties the
    // side.
    for (int i = 0; i < steps; ++i) {
        QCOMPARE(m_window->undoAction()->isEnabled(), true);
        m_window->undoAction()->trigger();
    }
    QCOMPARE(m_window->undoAction()->isEnabled(), false);
    QCOMPARE(firstScores(m_window->winePanel()->profile()), QStringLiteral("0 0 0"));
}

// The teal of the cards makes the student's color easy to tell: a vertex in teal would mean that
// the mark was not drawn. The legend, the drawing's data, the chart image and the presentation are
// checked in turn, since each could miss the mark by itself.
void TestClassWindow::studentStandsApartFromTheClassOnTheChart()
{
    // Every card of the class is teal, as the class is.
    ClassWindow *shown = openedWithStudentClicked(0);
    QVERIFY(shown);
    QCOMPARE(shown->classColor(), nettarin::CardColor::teal);
    const QColor student = nettarin::chart::resolveColor(nettarin::chart::StudentColor);
    QCOMPARE(wineVertexColors(), QList<QColor>(6, student));
    QCOMPARE(wineLegendText(), QStringLiteral("Studente: anna ") + student.name());
    QCOMPARE(m_window->chartContent().classDrawing->studentShown, true);
    // The card keeps its own color in its panel and in a file saved from it.
    QCOMPARE(m_window->winePanel()->profile().color, nettarin::CardColor::teal);

    // The presentation draws it and names it alike.
    m_window->chartActions()->presentAction()->trigger();
    nettarin::app::PresentationWindow *presentation = m_window->presentation();
    QVERIFY(presentation);
    QStringList names;
    for (const nettarin::chart::LegendEntry &entry : presentation->names())
        names.append(entry.name);
    QCOMPARE(names, (QStringList{"Classe (4 schede)", "docente.vvv", "Studente: anna", "Olive"}));
    const QImage big = presentation->chartView()->canvas().image();
    const nettarin::chart::VertexValues values = nettarin::chart::vertexValues(m_window->winePanel()->profile(),
                                                                               m_window->decimalSeparator());
    // Its surface is in chart pixels, at the presentation's density.
    const QPoint vertex = nettarin::chart::vertexPixel(nettarin::chart::WineVertexBases[0], values[0]);
    QCOMPARE(nettarin::testing::logicalPixel(big, vertex), student);
}

// clang-format off
void TestClassWindow::studentMarkGoesWithTheCardShown_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("legend"); // the wine side's entry after the change

    const QString teal = QColor(0, 128, 128).name();
    QTest::newRow("another card loaded into the side") << "load docente" << "docente.vvv " + teal;
    QTest::newRow("the side cleared") << "clear" << "Teal " + teal;
    QTest::newRow("the load undone") << "undo" << "Purple " + QColor(128, 0, 128).name();
    QTest::newRow("the class window closed and opened again") << "reopen" << "anna.vvv " + teal;
    QTest::newRow("another class opened with the card still shown") << "other class" << "anna.vvv " + teal;
    QTest::newRow("another student chosen: the mark follows")
        << "choose bruno" << "Studente: bruno " + nettarin::chart::resolveColor(nettarin::chart::StudentColor).name();
}
// clang-format on

void TestClassWindow::studentMarkGoesWithTheCardShown()
{
    QFETCH(QString, change);
    QFETCH(QString, legend);

    ClassWindow *shown = openedWithStudentClicked(0);
    QVERIFY(shown);
    // The mark has to be there before the change, or the rows that expect it gone would pass
    // without testing anything.
    QCOMPARE(wineLegendText().startsWith(QStringLiteral("Studente: anna")), true);
    if (change == QStringLiteral("load docente")) {
        m_window->openCards({path("docente.vvv")});
    } else if (change == QStringLiteral("clear")) {
        m_window->clearSide(nettarin::ProfileKind::Wine);
    } else if (change == QStringLiteral("undo")) {
        m_window->undoAction()->trigger();
    } else if (change == QStringLiteral("reopen")) {
        shown->close();
        // The same window is opened again with the same class, and anna's card is still on the
        // wine side. With the row selection gone as well, nothing claims her as the chosen
        // student, and the legend returns to her file's name.
        shown->open(m_window.get(), m_window->chartView());
        QCOMPARE(shown->studentsTable()->currentRow(), -1);
    } else if (change == QStringLiteral("other class")) {
        // Anna is in the new class too, and her card is still the one shown. Being a member is not
        // enough: a student is marked after being chosen in the class now open.
        m_window->openCards(paths({"anna.vvv", "bruno.vvv", "carla.vvv"}));
    } else if (change == QStringLiteral("choose bruno")) {
        QTest::keyClick(shown->studentsTable(), Qt::Key_Down);
    }
    QCOMPARE(m_dialogs.errors, QStringList());
    QVERIFY(openedClass());
    QCOMPARE(wineLegendText(), legend);
    const bool marked = legend.startsWith(QStringLiteral("Studente"));
    QCOMPARE(m_window->chartContent().classDrawing->studentShown, marked);
    // The chart's wine vertices are in the card's own color unless marked.
    const QColor expected = nettarin::chart::resolveColor(marked ? nettarin::chart::StudentColor
                                                                 : m_window->winePanel()->profile().color);
    const QList<QColor> vertices = wineVertexColors();
    // The expected list takes its length from what was found. When the side is empty, as after the
    // clear and the undo, both lists are empty and the legend above is what decides those rows.
    QCOMPARE(vertices, QList<QColor>(vertices.size(), expected));
}

// Two cards out of four can be read, enough for a class, so the window opens and lists the others
// in itself with no error box. When fewer than two are left the cards go another way, which
// classOfOneReadableCardLoadsIt covers.
void TestClassWindow::unreadableCardsAreListedNotReported()
{
    m_window->openCards(paths({"anna.vvv", "rotta.vvv", "bruno.vvv", "missing.vvv"}));
    ClassWindow *shown = openedClass();
    QVERIFY(shown);
    QCOMPARE(m_dialogs.errors, QStringList{});
    QCOMPARE(column(shown->studentsTable(), 0), (QStringList{"anna.vvv", "bruno.vvv"}));
    QCOMPARE(shown->unreadableCards().size(), 2);
    const QString listed = shown->findChild<QLabel *>("unreadableList")->text();
    // One broken file and one absent file, each with its own reason, in the order in which they
    // were opened. The file name stands without its folder.
    QCOMPARE(listed,
             QStringLiteral("Schede non lette:\nrotta.vvv: '' is not a valid integer value.\n"
                            "missing.vvv: File not found."));
}

void TestClassWindow::manyUnreadableCardsScrollWithinTheScreen()
{
    QStringList names{"anna.vvv", "bruno.vvv"};
    // Two digits with a leading zero, "assente01" to "assente80". The two good cards in front are
    // what make this a class at all.
    for (int i = 1; i <= 80; ++i)
        names.append(QStringLiteral("assente%1.vvv").arg(i, 2, 10, QLatin1Char('0')));
    m_window->openCards(paths(names));
    ClassWindow *shown = openedClass();
    QVERIFY(shown);
    QCOMPARE(m_dialogs.errors, QStringList{});
    // The first twenty, then how many more, as the error box lists them.
    const QStringList lines = shown->findChild<QLabel *>("unreadableList")->text().split(u'\n');
    QCOMPARE(lines.size(), 22);
    QCOMPARE(lines.at(20), QStringLiteral("assente20.vvv: File not found."));
    QCOMPARE(lines.at(21), QStringLiteral("… e altre 60 schede."));
    // They scroll inside the window, which stays on the screen.
    const auto *area = shown->findChild<QWidget *>("unreadableArea");
    QVERIFY(area);
    // The area must have a height limit of its own. Without one the window would grow with the
    // list and could pass the bottom of the screen, which the checks on the frame below would
    // catch.
    QCOMPARE_LE(area->height(), area->maximumHeight());
    QCOMPARE_LT(area->maximumHeight(), 200);
    const QRect screen = shown->screen()->availableGeometry();
    QCOMPARE_LE(shown->frameGeometry().height(), screen.height());
    QCOMPARE(screen.contains(shown->frameGeometry()), true);
}

void TestClassWindow::copyAndCsvGiveTheClassesTexts()
{
    m_window->openCards(paths(Students), path("docente.vvv"));
    ClassWindow *shown = openedClass();
    QVERIFY(shown);
    QVERIFY(nettarin::testing::showActive(shown));
    // The key press has to arrive where the user would make it, in the students' table. The window
    // is made active first and the clipboard emptied, so text found there afterwards comes from
    // this Ctrl+C and not from an earlier test.
    shown->studentsTable()->setFocus();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(shown->studentsTable(), Qt::Key_C, Qt::ControlModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    QCOMPARE(copied, QString::fromUtf8(nettarin::testing::WorkedClassText));

    m_dialogs.nextFileName = path("classe.csv");
    shown->findChild<QPushButton *>("saveCsvButton")->click();
    QCOMPARE(m_dialogs.saveRequests.size(), 1);
    QCOMPARE(m_dialogs.saveRequests.front().filterPattern, QStringLiteral("*.csv"));
    // A row a student, by the card's path: its scores, the bias unrounded,
    // how many fields are far, the flags and the mark.
    const QString expectedCsv = QString::fromUtf8(
        "Scheda,Intens. olfattiva,Acidità,Effervescenza,Sapidità,Tannicità,Alcolicità,Dolcezza,Morbidezza,P.A.I.,"
        "Scarto medio,Campi lontani,Segnalazioni,Voto\r\n"
        "@/anna.vvv,6,7,4,3,5,8,2,6,8,-0.1111111111111111,0,,10\r\n"
        "@/bruno.vvv,8,9,7,5,6,9,4,8,9,1.6666666666666667,0,Punteggi alti,6\r\n"
        "@/carla.vvv,5,6,5,2,4,7,2,5,7,-0.7777777777777778,0,,9.5\r\n"
        "@/dario.vvv,2,7,0,3,9,4,2,6,3,-1.5555555555555556,5,Fuori dal coro; Punteggi bassi,4.5\r\n");
    QCOMPARE(QString::fromUtf8(nettarin::testing::readAll(path("classe.csv"))),
             QString(expectedCsv).replace("@", m_folder->path()));
    // An existing file is replaced only when the user says so.
    m_dialogs.overwriteAnswer = false;
    QVERIFY(nettarin::testing::writeFiles(m_folder->path(), {{"classe.csv", "kept"}}));
    shown->findChild<QPushButton *>("saveCsvButton")->click();
    QCOMPARE(m_dialogs.overwriteQuestions, 1);
    QCOMPARE(nettarin::testing::readAll(path("classe.csv")), QByteArray("kept"));
}

// The workbook's cells as "Sheet!A1=text" or "Sheet!B2#number", for the
// cells asked.
QStringList workbookCells(const QString &path, const QStringList &references)
{
    const nettarin::Result<QList<nettarin::testing::WorkbookSheet>> sheets = nettarin::testing::readWorkbook(
        nettarin::testing::readAll(path));
    if (!sheets)
        return {sheets.error().message};
    QStringList cells;
    for (const QString &reference : references) {
        const QString name = reference.section('!', 0, 0);
        const QString at = reference.section('!', 1);
        QString cell = reference + QStringLiteral(" missing");
        for (const nettarin::testing::WorkbookSheet &sheet : *sheets) {
            // A cell without a type is a number and is marked "#", one with a type is text and is
            // marked "=". The mark makes a score stored as text fail: "Studenti!B2=6" is not
            // "Studenti!B2#6".
            if (sheet.name == name && sheet.cells.contains(at))
                cell = reference + (sheet.cells[at].type.isEmpty() ? QStringLiteral("#") : QStringLiteral("="))
                    + sheet.cells[at].text;
        }
        cells.append(cell);
    }
    return cells;
}

// One window goes through four states: cards with a reference, a collection with a tasting's
// lines, plain cards again, and a save that fails. Each save goes to the same file name, so what
// is read back shows that the state before left nothing behind.
void TestClassWindow::workbookIsSavedWithTheCollectionsTasting()
{
    m_window->openCards(paths(Students), path("docente.vvv"));
    ClassWindow *shown = openedClass();
    QVERIFY(shown);
    QVERIFY(nettarin::testing::showActive(shown));
    QPushButton *button = shown->findChild<QPushButton *>("saveWorkbookButton");
    QVERIFY(button);
    QCOMPARE(button->text(), QString::fromUtf8("Salva foglio di calcolo…"));
    QCOMPARE(button->isEnabled(), true);

    m_dialogs.nextFileName = path("classe.xlsx");
    button->click();
    QCOMPARE(m_dialogs.saveRequests.size(), 1);
    QCOMPARE(m_dialogs.saveRequests.front().filterPattern, QStringLiteral("*.xlsx"));
    QCOMPARE(m_dialogs.saveRequests.front().defaultSuffix, QStringLiteral("xlsx"));
    QCOMPARE(m_dialogs.overwriteQuestions, 0);
    // Row 1 holds the headers and row 2 the reference, so the four students are in rows 3 to 6 and
    // N6 is dario's mark. B9 on the other sheet is the mean of the eighth characteristic, 25 / 4 =
    // 6.25: the workbook keeps the exact value that the window shows as "6,3".
    QCOMPARE(workbookCells(path("classe.xlsx"),
                           {"Studenti!A1", "Studenti!A2", "Studenti!B2", "Studenti!N6", "Caratteristiche!B9"}),
             QStringList({"Studenti!A1=Scheda", "Studenti!A2=Riferimento (docente.vvv)", "Studenti!B2#6",
                          "Studenti!N6#4.5", "Caratteristiche!B9#6.25"}));

    // An existing file is replaced only when the user says so.
    QVERIFY(nettarin::testing::writeFiles(m_folder->path(), {{"classe.xlsx", "kept"}}));
    // No overwrite answer has been set in this test, so this relies on the scripted dialogs
    // answering no by default. Further on the answer is turned to yes, because the later saves
    // have to replace the file.
    button->click();
    QCOMPARE(m_dialogs.overwriteQuestions, 1);
    QCOMPARE(nettarin::testing::readAll(path("classe.xlsx")), QByteArray("kept"));

    // A collection's class carries its tasting's lines.
    nettarin::collect::CollectionState state;
    state.folder = m_folder->path();
    // The fields stand in the order title, wine, dish, date, course, teacher. The three empty ones
    // get no row in the workbook: the teacher is in row 3, right after the wine. Row 4 parts these
    // lines from the table, whose headers are in row 5.
    state.context = {QStringLiteral("Lezione 5"), QStringLiteral("Barolo 2019"), {}, {}, {}, QStringLiteral("marco")};
    state.students.add(path("anna.vvv"), {6, 7, 4, 3, 5, 8, 2, 6, 8}, nettarin::CardColor::purple);
    state.students.add(path("bruno.vvv"), {8, 9, 7, 5, 6, 9, 4, 8, 9}, nettarin::CardColor::purple);
    shown->showCollection(state);
    m_dialogs.overwriteAnswer = true;
    button->click();
    QCOMPARE(m_dialogs.overwriteQuestions, 2);
    QCOMPARE(
        workbookCells(path("classe.xlsx"),
                      {"Studenti!A1", "Studenti!B1", "Studenti!A2", "Studenti!A3", "Studenti!B3", "Studenti!A5",
                       "Studenti!A6", "Caratteristiche!A1"}),
        QStringList({"Studenti!A1=Titolo", "Studenti!B1=Lezione 5", "Studenti!A2=Vino", "Studenti!A3=Docente",
                     "Studenti!B3=marco", "Studenti!A5=Scheda", "Studenti!A6=anna.vvv", "Caratteristiche!A1=Titolo"}));

    // Cards opened after it have no tasting's lines.
    shown->showClass(nettarin::ProfileKind::Wine, paths({"anna.vvv", "bruno.vvv"}), QString());
    button->click();
    QCOMPARE(workbookCells(path("classe.xlsx"), {"Studenti!A1", "Studenti!A2"}),
             QStringList({"Studenti!A1=Scheda", "Studenti!A2=anna.vvv"}));
    QCOMPARE(m_dialogs.errors, QStringList{});

    // A folder that does not exist is named in the error box.
    m_dialogs.nextFileName = path("nessuna/classe.xlsx");
    button->click();
    QCOMPARE(m_dialogs.errors.size(), 1);
    const QString said =
        QString::fromUtf8("Il foglio di calcolo non è stato salvato in \"%1\": ").arg(path("nessuna/classe.xlsx"));
    // Just the start of the message is compared, up to the colon. The reason after it is left
    // open, so the test doesn't depend on how a system words it.
    QCOMPARE(m_dialogs.errors.front().left(said.size()), said);
}

// clang-format off
void TestClassWindow::contextIsReadEditedAndKept_data()
{
    QTest::addColumn<bool>("withSession");
    QTest::addColumn<QString>("headBefore");
    QTest::addColumn<QString>("sessionAfter");

    QTest::newRow("a folder with a collection's session file shows it and keeps the edit there")
        << true << QStringLiteral("Titolo: Lezione 4\nVino: Barbaresco\n\n") << QStringLiteral("Lezione 6|Barolo 2019|||Primo livello|");
    QTest::newRow("a folder without one keeps the edit in the window and makes no file")
        << false << QString() << QStringLiteral("no session file");
}
// clang-format on

void TestClassWindow::contextIsReadEditedAndKept()
{
    QFETCH(bool, withSession);
    QFETCH(QString, headBefore);
    QFETCH(QString, sessionAfter);
    if (withSession) {
        QVERIFY(nettarin::testing::writeFiles(
            m_folder->path(),
            {{".nettarin-raccolta.json",
              R"({"format": 1, "code": "ABCDEF", "kind": "wine", "title": "Lezione 4", "wine": "Barbaresco",
                  "cards": []})"}}));
    }
    m_window->openCards(paths(Students), path("docente.vvv"));
    ClassWindow *shown = openedClass();
    QVERIFY(shown);
    QVERIFY(nettarin::testing::showActive(shown));
    // The report is built here from the same summary without a context. The tests below then
    // compare the window's text with a few head lines plus this, so they don't depend on the
    // figures and would notice an edit that changed the report itself.
    const QString withoutContext = nettarin::classroom::reportText(nettarin::classroom::NamedClass{
        shown->shownClass()->summary, shown->shownClass()->cards, shown->shownClass()->reference});
    QCOMPARE(shown->reportText(), headBefore + withoutContext);
    QCOMPARE(shown->contextBar()->contextLabel()->isVisible(), withSession);
    QCOMPARE(shown->contextBar()->contextLabel()->text(),
             withSession ? QStringLiteral("Titolo: Lezione 4 · Vino: Barbaresco") : QString());

    // "Contesto…" shows the texts known; "Annulla" changes nothing.
    QPushButton *button = shown->findChild<QPushButton *>("contextButton");
    QVERIFY(button);
    QCOMPARE(button->text(), QString::fromUtf8("Contesto…"));
    // No context has been set in m_dialogs yet, and that stands for a cancelled dialog. What the
    // dialog was opened with is checked too: the title from the session file, or an empty one.
    button->click();
    QCOMPARE(m_dialogs.contextRequests.size(), 1);
    QCOMPARE(m_dialogs.contextRequests.front().title, withSession ? QStringLiteral("Lezione 4") : QString());
    QCOMPARE(shown->reportText(), headBefore + withoutContext);

    m_dialogs.nextContext = nettarin::TastingContext{
        QStringLiteral("Lezione 6"), QStringLiteral("Barolo 2019"), {}, {}, QStringLiteral("Primo livello"), {}};
    button->click();
    QCOMPARE(shown->reportText(),
             QStringLiteral("Titolo: Lezione 6\nVino: Barolo 2019\nCorso: Primo livello\n\n") + withoutContext);
    QCOMPARE(shown->contextBar()->contextLabel()->text(),
             QStringLiteral("Titolo: Lezione 6 · Vino: Barolo 2019 · Corso: Primo livello"));
    QCOMPARE(shown->contextBar()->contextLabel()->isVisible(), true);
    // Read back from the disk through the collection's own reader and not from the window. The row
    // without a session file expects no session here, so an edit that created one would fail.
    const std::optional<nettarin::collect::SessionPreview> session = nettarin::collect::previewSession(
        m_folder->path());
    const nettarin::TastingContext kept = session ? session->context : nettarin::TastingContext();
    const QStringList texts{kept.title, kept.wine, kept.dish, kept.date, kept.course, kept.teacher};
    QCOMPARE(session ? texts.join('|') : QStringLiteral("no session file"), sessionAfter);
    QCOMPARE(m_dialogs.errors, QStringList{});

    // The workbook carries the edited texts.
    m_dialogs.nextFileName = path("classe.xlsx");
    shown->findChild<QPushButton *>("saveWorkbookButton")->click();
    // The course is in row 3, directly under the wine, because the empty dish and date take no
    // row. No session file is needed for this: the texts held by the window are enough.
    QCOMPARE(
        workbookCells(path("classe.xlsx"), {"Studenti!A1", "Studenti!B1", "Studenti!A3", "Studenti!B3"}),
        QStringList({"Studenti!A1=Titolo", "Studenti!B1=Lezione 6", "Studenti!A3=Corso", "Studenti!B3=Primo livello"}));
}

// A running collection's session is its thread's: the window hands the
// edit over and writes no file itself.
void TestClassWindow::contextOfACollectionGoesToTheCollection()
{
    m_window->openCards(paths(Students), path("docente.vvv"));
    ClassWindow *shown = openedClass();
    QVERIFY(shown);
    nettarin::collect::CollectionState state;
    state.folder = m_folder->path();
    state.context = {QStringLiteral("Lezione 5"), {}, {}, {}, {}, {}};
    state.students.add(path("anna.vvv"), {6, 7, 4, 3, 5, 8, 2, 6, 8}, nettarin::CardColor::purple);
    state.students.add(path("bruno.vvv"), {8, 9, 7, 5, 6, 9, 4, 8, 9}, nettarin::CardColor::purple);
    shown->showCollection(state);
    // The spy has to be connected before the button is pressed, or the signal would be missed. Its
    // argument is the whole context, so the title the user left alone must come along with the new
    // wine.
    QSignalSpy handed(shown, &ClassWindow::contextForCollection);
    m_dialogs.nextContext = nettarin::TastingContext{
        QStringLiteral("Lezione 5"), QStringLiteral("Barolo 2019"), {}, {}, {}, {}};
    shown->findChild<QPushButton *>("contextButton")->click();
    QCOMPARE(m_dialogs.contextRequests.front().title, QStringLiteral("Lezione 5"));
    QCOMPARE(handed.size(), 1);
    QCOMPARE(handed.front().front().value<nettarin::TastingContext>().wine, QStringLiteral("Barolo 2019"));
    // The window shows the edit at once in its own report. The third line taken by section is the
    // empty one that ends the head, which is why the expected text ends in a line break.
    QCOMPARE(shown->reportText().section('\n', 0, 2), QStringLiteral("Titolo: Lezione 5\nVino: Barolo 2019\n"));
    // No session may be found in the collection's folder. The running collection keeps that file,
    // and a second writer could overwrite what it has just stored.
    QCOMPARE(nettarin::collect::previewSession(m_folder->path()).has_value(), false);
}

void TestClassWindow::chartMenuOpensAClass()
{
    QAction *action = m_window->chartActions()->openClassAction();
    QCOMPARE(action->text(), QString::fromUtf8("Apri classe…"));
    QCOMPARE(m_window->chartView()->actions().contains(action), true);
    // A card chooser that takes several files has its own answer, nextFileNames, apart from the
    // single nextFileName used for references and saves. Bruno is left out, so the class must hold
    // exactly the chosen cards and not the whole folder.
    m_dialogs.nextFileNames = paths({"anna.vvv", "carla.vvv", "dario.vvv"});
    action->trigger();
    ClassWindow *shown = openedClass();
    QVERIFY(shown);
    QCOMPARE(shown->shownClass()->cards, paths({"anna.vvv", "carla.vvv", "dario.vvv"}));
    QCOMPARE(m_dialogs.errors, QStringList{});
}

// The same two cards given to openCards would load one into each side. Through "Apri classe…" the
// user has asked for a class, so a mixed choice is refused with a message and opens no window.
void TestClassWindow::chartMenuRefusesMixedKinds()
{
    m_dialogs.nextFileNames = paths({"anna.vvv", "dish.aaa"});
    m_window->chartActions()->openClassAction()->trigger();
    QCOMPARE(openedClass(), nullptr);
    QCOMPARE(m_dialogs.errors.size(), 1);
    QCOMPARE(m_dialogs.errors.front(),
             QString::fromUtf8("Una classe è fatta di schede di un solo tipo: tutte schede "
                               "vino (.vvv) o tutte schede alimenti (.aaa)."));
}

void TestClassWindow::escapeClosesAndHides()
{
    m_window->openCards(paths(Students));
    ClassWindow *shown = openedClass();
    QVERIFY(shown);
    QVERIFY(nettarin::testing::showActive(shown));
    // Closing has to do two things, hide the window and take the class off the chart. Both are
    // asked, since a class still drawn behind a closed window could not be switched off from
    // there.
    QTest::keyClick(shown, Qt::Key_Escape);
    QCOMPARE(shown->isVisible(), false);
    QCOMPARE(shown->drawsClassOnChart(), false);
    // Opened again, the same window shows the new class.
    m_window->openCards(paths({"anna.vvv", "bruno.vvv"}));
    // The main window reuses its one class window. Code that holds the pointer may go on using it
    // after a close, and opening again must turn the drawing on the chart back on.
    QCOMPARE(m_window->classWindow(), shown);
    QCOMPARE(shown->isVisible(), true);
    QCOMPARE(shown->drawsClassOnChart(), true);
    shown->findChild<QPushButton *>("closeButton")->click();
    QCOMPARE(shown->isVisible(), false);
}

// clang-format off
void TestClassWindow::copyEqualsTheCommandLinesText_data()
{
    QTest::addColumn<QStringList>("cards");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("text");

    QTest::newRow("four wines against the reference")
        << Students << "docente.vvv" << QString::fromUtf8(nettarin::testing::WorkedClassText);
    QTest::newRow("four wines against their median")
        << Students << QString() << QString::fromUtf8(nettarin::testing::WorkedClassMedianText);
    QTest::newRow("one student's correction")
        << QStringList{"dario.vvv"} << "docente.vvv" << QString::fromUtf8(nettarin::testing::WorkedClassDarioText);
}
// clang-format on

void TestClassWindow::copyEqualsTheCommandLinesText()
{
    QFETCH(QStringList, cards);
    QFETCH(QString, reference);
    QFETCH(QString, text);
    m_window->openCards(paths(cards), reference.isEmpty() ? QString() : path(reference));
    ClassWindow *shown = openedClass();
    QVERIFY(shown);
    shown->findChild<QPushButton *>("copyButton")->click();

    // The first argument is the program's name, as in main, and is followed by the options and the
    // cards. The tool gets the window's decimal separator so that both read the cards alike on a
    // system with another locale.
    QStringList arguments{"nettarin-class"};
    if (!reference.isEmpty())
        arguments << "--reference" << path(reference);
    arguments += paths(cards);
    const nettarin::tools::ToolResult tool = nettarin::tools::runClassTool(arguments, m_window->decimalSeparator());
    QCOMPARE(tool.exitStatus, 0);
    QCOMPARE(nettarin::tools::wholeOutput(tool), text);
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
}

// Compares the tables with the tool's JSON, where the figures are plain numbers. They pass through
// numberText before the comparison, so the rounding and the decimal comma are the same on both
// sides and a difference means another value.
void TestClassWindow::tablesEqualTheCommandLinesJson()
{
    m_window->openCards(paths(Students), path("docente.vvv"));
    ClassWindow *shown = openedClass();
    QVERIFY(shown);
    const nettarin::tools::ToolResult tool = nettarin::tools::runClassTool(
        QStringList{"nettarin-class", "--json", "--reference", path("docente.vvv")} + paths(Students),
        m_window->decimalSeparator());
    QCOMPARE(tool.exitStatus, 0);
    const QJsonObject json = QJsonDocument::fromJson(nettarin::tools::wholeOutput(tool).toUtf8()).object();
    // The two sides must have the same number of students before the rows are compared. The loop
    // further down runs over the JSON's students, and a shorter table would otherwise leave it
    // without a cell to read.
    QCOMPARE(json.value("cards").toInt(), shown->studentsTable()->rowCount());

    // Each shown number is the tool's, written as the texts write numbers.
    const QJsonArray fields = json.value("characteristics").toArray();
    QCOMPARE(fields.size(), shown->fieldsTable()->rowCount());
    for (int row = 0; row < fields.size(); ++row) {
        const QJsonObject field = fields[row].toObject();
        const QTableWidget *table = shown->fieldsTable();
        QCOMPARE(table->item(row, 0)->text(), field.value("caption").toString());
        QCOMPARE(table->item(row, 1)->text(), nettarin::classroom::numberText(field.value("mean").toDouble()));
        QCOMPARE(table->item(row, 2)->text(), nettarin::classroom::numberText(field.value("sd").toDouble()));
        QCOMPARE(table->item(row, 3)->text(), nettarin::classroom::numberText(field.value("median").toDouble()));
        // Columns 6 and 8 are the reference and the disagreement because every student here filled
        // in all nine fields. With an empty field "Risposte" would come in at 6 and move both by
        // one.
        QCOMPARE(table->item(row, 6)->text(), QString::number(field.value("reference").toInt()));
        QCOMPARE(table->item(row, 8)->text(),
                 field.value("disagreement").toBool() ? QStringLiteral("Disaccordo") : QString());
    }
    const QJsonArray students = json.value("students").toArray();
    for (int row = 0; row < students.size(); ++row) {
        const QJsonObject student = students[row].toObject();
        const QTableWidget *table = shown->studentsTable();
        QCOMPARE(table->item(row, 1)->text(),
                 nettarin::classroom::numberText(student.value("mark").toDouble()) + QStringLiteral("/10"));
        QCOMPARE(table->item(row, 2)->text(), nettarin::classroom::numberText(student.value("bias").toDouble()));
    }
}

void TestClassWindow::classIsDrawnUnderTheProfilesWhileAsked()
{
    // The dish is loaded before the first picture is taken, so the chart is not empty when the
    // class arrives. Opening the wines leaves that side alone, and the picture must come back
    // exactly once the class is hidden.
    m_window->openCards(paths({"dish.aaa"}));
    const QImage today = m_window->chartView()->canvas().image();

    m_window->openCards(paths(Students), path("docente.vvv"));
    ClassWindow *shown = openedClass();
    QVERIFY(shown);
    QCOMPARE(shown->chartBox()->isChecked(), true);
    const QImage withClass = m_window->chartView()->canvas().image();
    QCOMPARE(withClass == today, false);
    // The legend of every copy names the class and its reference first.
    const nettarin::chartexport::ChartContent content = m_window->chartContent();
    // The class, its reference, the wine side and the food side, in that order. After the window
    // is closed the first two go and the count falls to 2.
    QCOMPARE(content.legend.size(), 4);
    QCOMPARE(content.legend[0].name, QStringLiteral("Classe (4 schede)"));
    QCOMPARE(content.legend[1].name, QStringLiteral("docente.vvv"));
    QCOMPARE(content.legend[3].name, QStringLiteral("dish.aaa"));

    shown->chartBox()->setChecked(false);
    // The images are compared pixel for pixel. Hiding the class must leave nothing behind, and
    // showing it again must draw the same picture as before.
    QCOMPARE(m_window->chartView()->canvas().image(), today);
    QCOMPARE(m_window->chartContent().classDrawing.has_value(), false);
    shown->chartBox()->setChecked(true);
    QCOMPARE(m_window->chartView()->canvas().image(), withClass);
    shown->close();
    QCOMPARE(m_window->chartView()->canvas().image(), today);
    QCOMPARE(m_window->chartContent().legend.size(), 2);
}

void TestClassWindow::presentationDrawsTheClassToo()
{
    m_window->openCards(paths(Students), path("docente.vvv"));
    ClassWindow *shown = openedClass();
    QVERIFY(shown);
    m_window->chartActions()->presentAction()->trigger();
    nettarin::app::PresentationWindow *presentation = m_window->presentation();
    QVERIFY(presentation);
    QCOMPARE(presentation->isVisible(), true);
    const QImage withClass = presentation->chartView()->canvas().image();
    const int redraws = presentation->redrawCount();

    shown->chartBox()->setChecked(false);
    // Exactly one redraw for one change of the box. None would leave the audience with the old
    // picture, and two would mean that the change reaches the presentation twice.
    QCOMPARE(presentation->redrawCount(), redraws + 1);
    const QImage withoutClass = presentation->chartView()->canvas().image();
    QCOMPARE(withoutClass == withClass, false);
    shown->chartBox()->setChecked(true);
    QCOMPARE(presentation->chartView()->canvas().image(), withClass);
}

// Each card of its own color: the band, the mean and the legend take the
// first card's, whatever the cards after it hold.
void TestClassWindow::classIsDrawnInItsFirstCardsColor()
{
    const QStringList colors{"clMaroon", "clTeal", "clGreen", "clNavy"};
    QList<std::pair<QString, QByteArray>> files;
    for (int i = 0; i < Students.size(); ++i)
        files.append({"colori-" + Students[i], cardLines(ClassCards[i + 1].second + QStringList{colors[i]})});
    QVERIFY(nettarin::testing::writeFiles(m_folder->path(), files));
    m_window->openCards(paths({"colori-anna.vvv", "colori-bruno.vvv", "colori-carla.vvv", "colori-dario.vvv"}));
    QVERIFY(openedClass());

    const nettarin::chartexport::ChartContent content = m_window->chartContent();
    QVERIFY(content.classDrawing.has_value());
    QCOMPARE(content.classDrawing->color.value(), nettarin::CardColor::maroon.value());
    QCOMPARE(content.legend.value(0).color.value(), nettarin::CardColor::maroon.value());
    const QImage chart = m_window->chartView()->canvas().image();
    // Counts the pixels of exactly this color. qRgb gives full opacity, so a pixel blended at the
    // edge of a line or inside the band doesn't count. That is why the check for maroon asks for
    // more than 50 and not for a fixed number.
    const auto count = [&chart](QRgb color) {
        int pixels = 0;
        for (int y = 0; y < chart.height(); ++y) {
            for (int x = 0; x < chart.width(); ++x)
                pixels += chart.pixel(x, y) == color ? 1 : 0;
        }
        return pixels;
    };
    // The mean's lines in the first card's maroon; the last card's navy
    // nowhere.
    QCOMPARE_GT(count(qRgb(128, 0, 0)), 50);
    QCOMPARE(count(qRgb(0, 0, 128)), 0);
}

void TestClassWindow::dialogsOpenInTheClasssFolder_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("dialog"); // "open", "save" or "folder"

    QTest::newRow("Riferimento… looks for the reference there") << "chooseReferenceButton"
                                                                << "open";
    QTest::newRow("Salva CSV… saves there") << "saveCsvButton"
                                            << "save";
    QTest::newRow("Salva foglio di calcolo… saves there") << "saveWorkbookButton"
                                                          << "save";
    QTest::newRow("Importa risposte… looks for the answers there") << "importButton"
                                                                   << "open";
    QTest::newRow("Importa risposte… asks for the cards' folder from there") << "importButton"
                                                                             << "folder";
}

// The class's cards are in a folder of their own, not the one the program
// started in: each dialog of the window first opens there.
void TestClassWindow::dialogsOpenInTheClasssFolder()
{
    QFETCH(QString, button);
    QFETCH(QString, dialog);

    const QString lesson = path("lezione");
    QVERIFY(QDir().mkpath(lesson));
    QStringList cards;
    for (const QString &name : Students) {
        // The originals stay one folder up, where every other test opens them. A dialog that
        // started in that folder, or in the working directory, would give a path other than the
        // lesson's.
        QVERIFY(QFile::copy(path(name), lesson + "/" + name));
        cards.append(lesson + "/" + name);
    }
    QVERIFY(nettarin::testing::writeFile(lesson + "/risposte.csv", "Nome\r\n"));
    m_window->openCards(cards);
    ClassWindow *shown = openedClass();
    QVERIFY(shown);

    // The folder dialog comes once the answers' file is chosen; every
    // dialog is then cancelled.
    m_dialogs.nextFileName = dialog == "folder" ? lesson + "/risposte.csv" : QString();
    m_dialogs.nextFolder.clear();
    shown->findChild<QPushButton *>(button)->click();
    QStringList started;
    if (dialog == "folder") {
        started = m_dialogs.folderRequests;
    } else {
        for (const auto &request : dialog == "open" ? m_dialogs.openRequests : m_dialogs.saveRequests)
            started.append(request.initialFolder);
    }
    // One entry is expected, so a button that opened its dialog twice would fail as well. In the
    // folder row the file dialog opened too, but its request is in another list and isn't counted
    // here.
    QCOMPARE(started, QStringList{lesson});
}

void TestClassWindow::importMakesTheClassFromAFormsAnswers_data()
{
    QTest::addColumn<QStringList>("openWith"); // the class shown before
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("csvAnswer");    // the file dialog's answer, empty: cancelled
    QTest::addColumn<QString>("folderAnswer"); // the folder dialog's answer, empty: cancelled
    QTest::addColumn<QStringList>("errors");   // "@" stands for the class's folder
    QTest::addColumn<QStringList>("classAfter");
    QTest::addColumn<QStringList>("folderAfter");

    const QByteArray wine = "Informazioni cronologiche;Nome;Intens. olfattiva;Acidità;Effervescenza;Sapidità;"
                            "Tannicità;Alcolicità;Dolcezza;Morbidezza;P.A.I.\r\n"
                            "x;anna;6;7;4;3;5;8;2;6;8\r\n"
                            "x;bruno;8;9;7;5;6;9;4;8;99\r\n"
                            "x;carla;5;6;5;2;4;7;2;5;7\r\n";
    // Anna, carla and dario, without bruno: mid(0, 1) takes the first and mid(2, 2) the last two.
    // Bruno is the one whose row in the answers is bad, so he is in neither the class before nor
    // the one after.
    const QStringList wineClass = Students.mid(0, 1) + Students.mid(2, 2);
    QTest::newRow("a wine class takes the good rows beside the cards there, the bad one named")
        << wineClass << wine << "risposte.csv"
        << "lezione"
        << QStringList{"2 schede create nella cartella \"@\".\n\nRighe senza scheda:\n"
                       "risposte.csv:3: P.A.I. \"99\" non è un numero intero da 0 a 10"}
        << QStringList{"anna (2).vvv", "anna.vvv", "carla.vvv"} << QStringList{"anna (2).vvv", "anna.vvv", "carla.vvv"};
    // The class shown decides which columns are looked for. The export has wine columns, so a
    // class of dishes misses all nine of its own. Nothing is written then, and the class stays as
    // it was.
    QTest::newRow("a dish class reads the export as dishes and lacks their columns")
        << QStringList{"dish.aaa", "other.aaa"} << wine << "risposte.csv"
        << "lezione"
        << QStringList{"Le risposte non sono state importate: risposte.csv: mancano le colonne \"Aromaticità\", "
                       "\"Speziatura\", \"Tend. amarognola\", \"Tendenza acida\", \"Grassezza\", \"Tendenza dolce\", "
                       "\"Succulenza\", \"Untuosità\" e \"Pers. gusto/olfattiva\""}
        << QStringList{"dish.aaa", "other.aaa"} << QStringList{"anna.vvv"};
    QTest::newRow("no file chosen asks no folder")
        << wineClass << wine << ""
        << "lezione" << QStringList{} << wineClass << QStringList{"anna.vvv"};
    QTest::newRow("no folder chosen writes nothing") << wineClass << wine << "risposte.csv"
                                                     << "" << QStringList{} << wineClass << QStringList{"anna.vvv"};
}

// The class's folder "lezione" holds a card of anna's already: the import
// keeps it and names the new one "anna (2).vvv".
void TestClassWindow::importMakesTheClassFromAFormsAnswers()
{
    QFETCH(QStringList, openWith);
    QFETCH(QByteArray, csv);
    QFETCH(QString, csvAnswer);
    QFETCH(QString, folderAnswer);
    QFETCH(QStringList, errors);
    QFETCH(QStringList, classAfter);
    QFETCH(QStringList, folderAfter);

    const QString lesson = path("lezione");
    QVERIFY(QDir().mkpath(lesson));
    QVERIFY(
        nettarin::testing::writeFile(lesson + "/anna.vvv", cardLines(ClassCards[1].second + QStringList{"clTeal"})));
    QVERIFY(nettarin::testing::writeFile(path("risposte.csv"), csv));
    // A wine class is opened with the teacher's card and a dish class without one. The kind is
    // taken from the first card's extension, and the same test decides further down whether a
    // reference must still be there.
    m_window->openCards(paths(openWith), openWith.front().endsWith(".vvv") ? path("docente.vvv") : QString());
    ClassWindow *shown = openedClass();
    QVERIFY(shown);

    m_dialogs.nextFileName = csvAnswer.isEmpty() ? QString() : path(csvAnswer);
    m_dialogs.nextFolder = folderAnswer.isEmpty() ? QString() : path(folderAnswer);
    shown->findChild<QPushButton *>("importButton")->click();

    QCOMPARE(m_dialogs.openRequests.size(), 1);
    QCOMPARE(m_dialogs.openRequests.front().filterPattern, QStringLiteral("*.csv"));
    // Cancelling the file dialog must end the import before the second question. In the other rows
    // the folder is asked once, even where the export then turns out to lack the columns.
    QCOMPARE(m_dialogs.folderRequests.size(), csvAnswer.isEmpty() ? 0 : 1);
    QCOMPARE(m_dialogs.errors, QStringList(errors).replaceInStrings("@", lesson));
    QStringList names;
    for (const QString &card : shown->shownClass()->cards)
        names.append(QFileInfo(card).fileName());
    QCOMPARE(names, classAfter);
    // The reference stays.
    QCOMPARE(shown->shownClass()->reference.has_value(), openWith.front().endsWith(".vvv"));
    // Looks at the disk and not at the window, so a card written in spite of a refusal is found.
    // By name "anna (2).vvv" comes before "anna.vvv", since a space sorts before a full stop.
    QCOMPARE(QDir(lesson).entryList(QDir::Files, QDir::Name), folderAfter);
    if (classAfter.contains("anna (2).vvv")) {
        // The answers hold no color, so the new card is purple while the anna already there is
        // teal. The bytes also show that the scores were written in the card's order, a line each,
        // each ending in CR LF.
        QCOMPARE(nettarin::testing::readAll(lesson + "/anna (2).vvv"),
                 QByteArray("6\r\n7\r\n4\r\n3\r\n5\r\n8\r\n2\r\n6\r\n8\r\nclPurple\r\n"));
    }
}

// clang-format off
void TestClassWindow::headerClicksSortTheStudents_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QList<QStringList>>("orders"); // after one, two and three clicks

    const QStringList given{"anna.vvv", "bruno.vvv", "carla.vvv", "dario.vvv", "Élia.vvv", "zeno.vvv"};
    QTest::newRow("marks as numbers, up, down, then as given") << "Voto"
        << QList<QStringList>{{"dario.vvv", "bruno.vvv", "Élia.vvv", "zeno.vvv", "carla.vvv", "anna.vvv"},
                              {"anna.vvv", "carla.vvv", "bruno.vvv", "Élia.vvv", "zeno.vvv", "dario.vvv"},
                              given};
    QTest::newRow("gaps as numbers, a minus sign below zero") << "Scarto medio"
        << QList<QStringList>{{"dario.vvv", "carla.vvv", "anna.vvv", "bruno.vvv", "Élia.vvv", "zeno.vvv"},
                              {"bruno.vvv", "Élia.vvv", "zeno.vvv", "anna.vvv", "carla.vvv", "dario.vvv"},
                              given};
    QTest::newRow("names as the language sorts them, accents and case aside") << "Scheda"
        << QList<QStringList>{given,
                              {"zeno.vvv", "Élia.vvv", "dario.vvv", "carla.vvv", "bruno.vvv", "anna.vvv"},
                              given};
}
// clang-format on

void TestClassWindow::headerClicksSortTheStudents()
{
    QFETCH(QString, header);
    QFETCH(QList<QStringList>, orders);
    QVERIFY(nettarin::testing::writeFiles(m_folder->path(),
                                          {{"Élia.vvv", cardLines(ClassCards[2].second + QStringList{"clTeal"})},
                                           {"zeno.vvv", cardLines(ClassCards[2].second + QStringList{"clTeal"})}}));
    m_window->openCards(paths(Students + QStringList{"Élia.vvv", "zeno.vvv"}), path("docente.vvv"));
    ClassWindow *shown = openedClass();
    QVERIFY(shown);
    QTableWidget *students = shown->studentsTable();
    QHeaderView *top = students->horizontalHeader();
    // Looked up by its title because the position depends on the columns shown. indexOf gives -1
    // for a title that isn't there, and the next line stops the test before that could be used as
    // a section number.
    const int sorted = int(headers(students).indexOf(header));
    QCOMPARE_GE(sorted, 0);
    // carla chosen: she stays chosen wherever her row goes.
    students->selectRow(2);
    for (const QStringList &order : orders) {
        // The header's sections are drawn in its viewport, and the click goes a few pixels inside
        // the section's left edge at half height. Real clicks are used because the third one has
        // to remove the sorting, which is part of what is tested.
        QTest::mouseClick(top->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(top->sectionViewportPosition(sorted) + 5, top->height() / 2));
        QCOMPARE(column(students, 0), order);
        // The current row is read again after every click and turned into a name. Keeping the row
        // number would be wrong here: row 2 holds carla as given, but another student once the
        // table is sorted by mark.
        QCOMPARE(students->item(students->currentRow(), 0)->text(), QStringLiteral("carla.vvv"));
    }
    // The fields sort the same way, by their mean as a number; a third
    // click gives back the characteristics' order.
    QTableWidget *fields = shown->fieldsTable();
    const QStringList captions = column(fields, 0);
    QList<std::pair<double, QString>> byMean;
    for (const QString &mean : column(fields, 1))
        byMean.append({QString(mean).replace(',', '.').toDouble(), mean});
    std::stable_sort(byMean.begin(), byMean.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList ascending;
    for (const auto &[value, text] : byMean)
        ascending.append(text);
    fields->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
    QCOMPARE(column(fields, 1), ascending);
    // Section -1 means that no column is sorted, the state that a third click on a header leaves.
    fields->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    QCOMPARE(column(fields, 0), captions);
    // A click on a sorted row loads that row's card: dario, the lowest mark.
    top->setSortIndicator(1, Qt::AscendingOrder);
    QCOMPARE(column(students, 0).front(), QStringLiteral("dario.vvv"));
    QTest::mouseClick(students->viewport(), Qt::LeftButton, Qt::NoModifier,
                      students->visualItemRect(students->item(0, 0)).center());
    QCOMPARE(firstScores(m_window->winePanel()->profile()), QStringLiteral("2 7 0"));
}

// clang-format off
void TestClassWindow::classOfOneReadableCardLoadsIt_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("chosen"); // with "Apri classe…", else opened together
    QTest::addColumn<QString>("wine");
    QTest::addColumn<QString>("food");
    QTest::addColumn<QStringList>("errors"); // "@/" stands for the cards' folder

    QTest::newRow("a wine and a missing one: the wine loads, the missing one is reported")
        << QStringList{"anna.vvv", "manca.vvv"} << false << "6 7 4" << "0 0 0"
        << QStringList{"File not found."};
    QTest::newRow("a broken wine, a wine and a dish: both sides load")
        << QStringList{"rotta.vvv", "dish.aaa", "bruno.vvv"} << false << "8 9 7" << "6 7 5"
        << QStringList{"'' is not a valid integer value."};
    QTest::newRow("two missing dishes: nothing loads, both reported")
        << QStringList{"manca1.aaa", "manca2.aaa"} << false << "0 0 0" << "0 0 0"
        << QStringList{"2 schede non sono state aperte:\n@/manca1.aaa: File not found.\n@/manca2.aaa: File not found."};
    QTest::newRow("chosen as a class, a wine and a missing one: the wine loads")
        << QStringList{"manca.vvv", "carla.vvv"} << true << "5 6 5" << "0 0 0" << QStringList{"File not found."};
}
// clang-format on

void TestClassWindow::classOfOneReadableCardLoadsIt()
{
    QFETCH(QStringList, names);
    QFETCH(bool, chosen);
    QFETCH(QString, wine);
    QFETCH(QString, food);
    QFETCH(QStringList, errors);

    if (chosen) {
        m_dialogs.nextFileNames = paths(names);
        m_window->chartActions()->openClassAction()->trigger();
    } else {
        m_window->openCards(paths(names));
    }
    // Asked before the sides are read: a class window that opened with one student would also
    // leave the wine side at "0 0 0", and this says more plainly what went wrong.
    QCOMPARE(openedClass(), nullptr);
    QCOMPARE(firstScores(m_window->winePanel()->profile()), wine);
    QCOMPARE(firstScores(m_window->foodPanel()->profile()), food);
    QCOMPARE(m_dialogs.errors, QStringList(errors).replaceInStrings("@", m_folder->path()));
}

// clang-format off
void TestClassWindow::headersSayWhatTheirFiguresAre_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("tips");

    const QStringList fieldTips{
        "La caratteristica della scheda.",
        "La media dei punteggi dati dalla classe.",
        "La deviazione standard: quanto i punteggi si allontanano dalla media.",
        "Il punteggio di mezzo: metà della classe ha dato di meno, metà di più.",
        "Il punteggio più basso dato dalla classe.",
        "Il punteggio più alto dato dalla classe."};
    const QString disagreement = "Disaccordo: la deviazione standard è di 2 o più, la classe non è concorde.";
    const QString flags = "Fuori dal coro (tre caratteristiche lontane o più), punteggi alti o bassi "
                          "(scarto medio di 1,5 o più) e scheda incompleta.";
    QTest::newRow("the fields against a reference: its score and how many are within a point of it")
        << "docente.vvv" << "fields"
        << fieldTips + QStringList{"Il punteggio della scheda di riferimento.",
                                   "Quante risposte sono entro un punto dal riferimento, su quante sono.",
                                   disagreement};
    QTest::newRow("the fields without a reference") << "" << "fields" << fieldTips + QStringList{disagreement};
    QTest::newRow("the students against a reference: the mark, and gaps from the reference")
        << "docente.vvv" << "students"
        << QStringList{"Il nome della scheda dello studente.",
                       "Il voto su 10: pieno per le caratteristiche entro un punto dal riferimento, metà per "
                       "quelle entro meno di tre.",
                       "La media degli scarti dal riferimento: positiva se lo studente dà punteggi più alti.",
                       "Le caratteristiche lontane tre punti o più dal riferimento.", flags};
    QTest::newRow("the students without a reference: gaps from the class's median")
        << "" << "students"
        << QStringList{"Il nome della scheda dello studente.",
                       "La media degli scarti dalla mediana della classe: positiva se lo studente dà punteggi "
                       "più alti.",
                       "Le caratteristiche lontane tre punti o più dalla mediana della classe.", flags};
}
// clang-format on

void TestClassWindow::headersSayWhatTheirFiguresAre()
{
    QFETCH(QString, reference);
    QFETCH(QString, table);
    QFETCH(QStringList, tips);
    m_window->openCards(paths(Students), reference.isEmpty() ? QString() : path(reference));
    ClassWindow *shown = openedClass();
    QVERIFY(shown);
    QCOMPARE(headerTips(table == "fields" ? shown->fieldsTable() : shown->studentsTable()), tips);
}

void TestClassWindow::withoutAReferenceTheMedianIsSaid()
{
    m_window->openCards(paths(Students));
    ClassWindow *shown = openedClass();
    QVERIFY(shown);
    // The label is found once and then watched through the choice and the drop of a reference. The
    // window must show and hide this same label, not make a new one, for the pointer to go on
    // telling the truth.
    const QLabel *note = shown->findChild<QLabel *>("yardstickNote");
    QVERIFY(note);
    QCOMPARE(note->text(), QStringLiteral("Senza riferimento, gli scarti sono misurati dalla mediana della classe."));
    QCOMPARE(note->isVisible(), true);
    m_dialogs.nextFileName = path("docente.vvv");
    shown->findChild<QPushButton *>("chooseReferenceButton")->click();
    QCOMPARE(note->isVisible(), false);
    shown->findChild<QPushButton *>("dropReferenceButton")->click();
    QCOMPARE(note->isVisible(), true);
}

// The name holds a tag, a quote and text that already looks like an entity. The "&" in it must be
// escaped too, so "&amp;" becomes "&amp;amp;"; left alone, it would be shown as a bare "&". The
// file system has to accept these characters in a name.
void TestClassWindow::copyGivesAnHtmlTableWithEscapedNames()
{
    QVERIFY(nettarin::testing::writeFiles(
        m_folder->path(), {{"<b>&amp;\"x\".vvv", cardLines(ClassCards[1].second + QStringList{"clTeal"})}}));
    m_window->openCards(paths({"<b>&amp;\"x\".vvv", "bruno.vvv"}), path("docente.vvv"));
    ClassWindow *shown = openedClass();
    QVERIFY(shown);
    QGuiApplication::clipboard()->clear();
    shown->findChild<QPushButton *>("copyButton")->click();
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied);
    // One copy puts two forms on the clipboard, the plain report and the HTML, and the program
    // that pastes takes the one it can use. The plain text must stay unescaped and equal to the
    // report.
    QCOMPARE(copied->text(), nettarin::classroom::reportText(*shown->shownClass()));
    const QString html = copied->html();
    QCOMPARE(html.count("<table"), 2);
    // A header and nine characteristics in the first table, a header and two students in the
    // second.
    QCOMPARE(html.count("<tr>"), 1 + 9 + 1 + 2);
    QCOMPARE(html.contains("<tr><td>&lt;b&gt;&amp;amp;&quot;x&quot;.vvv</td><td align=\"right\">"), true);
    QCOMPARE(html.contains("<b>"), false);
    QCOMPARE(html.contains("Riferimento: docente.vvv"), true);
    QCOMPARE(html.contains("<th>Scheda</th><th align=\"right\">Voto</th>"), true);
}

QTEST_MAIN(TestClassWindow)
#include "tst_classwindow.moc"
