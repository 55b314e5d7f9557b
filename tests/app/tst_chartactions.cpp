// The chart out of the window: the context menu and its shortcuts, the copy
// to the clipboard, the chart saved as a file and printed, and the pairing
// sheet saved as a PDF file and printed.

#include "app/widgets/chartview.h"
#include "app/widgets/clearbutton.h"
#include "app/widgets/colorcombo.h"
#include "app/widgets/scorefield.h"
#include "app/windows/chartactions.h"
#include "app/windows/evaluationwindow.h"
#include "app/windows/mainwindow.h"
#include "app/windows/profilepanel.h"
#include "chartexport/chartencoding.h"
#include "chartexport/chartpage.h"
#include "chartexport/pairingsheet.h"
#include "tests/app/support/samplecards.h"
#include "tests/app/support/scripteddialogs.h"
#include "tests/app/support/windowtesting.h"
#include "tests/support/testfiles.h"
#include "tools/chartrender.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using nettarin::app::ChartActions;
using nettarin::app::MainWindow;

namespace {

// The worked example: wine 6 7 5 3 4 8 2 6 9 in purple, dish
// 3 6 2 0 5 1 0 4 10 7 0 in olive, as the program writes cards.
const char *const WineCard = "6\r\n7\r\n5\r\n3\r\n4\r\n8\r\n2\r\n6\r\n9\r\nclPurple\r\n";
// Tests lean on single scores here: the ninth, 10, is what openWorkedExample() looks for, and the
// second, 6, is what the Ctrl+X row expects on the clipboard. Changing a score moves the vertices
// below as well.
const char *const FoodCard = "3\r\n6\r\n2\r\n0\r\n5\r\n1\r\n0\r\n4\r\n10\r\n7\r\n0\r\nclOlive\r\n";

// Its vertices in chart pixels (the dish's sixth is at the centre).
const QList<QPoint> WineVertices{{351, 62}, {518, 419}, {443, 427}, {243, 410}, {115, 435}, {308, 152}};
// Points are in the 660-pixel chart, so a test that reads a larger picture scales them first.
// copyFollowsTheWindow_data() picks points by index, so the order matters too.
const QList<QPoint> FoodVertices{{358, 506}, {306, 475}, {244, 246}, {541, 119}, {527, 259}};

// The name of the profile color a pixel is close to, or its value.
QString colorName(const QColor &color)
{
    // Any two of these colors differ by at least 127 in some channel. With a tolerance of 12 a
    // pixel can therefore match one name at most, and the order of the table does not matter.
    const struct {
        const char *name;
        QColor color;
    } known[] = {{"purple", QColor(128, 0, 128)}, {"olive", QColor(128, 128, 0)}, {"white", QColor(255, 255, 255)},
                 {"teal", QColor(0, 128, 128)},   {"black", QColor(0, 0, 0)},     {"red", QColor(255, 0, 0)}};
    for (const auto &k : known) {
        // The distance is the largest difference in a single channel. For (130, 5, 120) against
        // purple the differences are 2, 5 and 8, so the distance is 8 and the pixel counts as
        // purple.
        const int distance = std::max({std::abs(color.red() - k.color.red()), std::abs(color.green() - k.color.green()),
                                       std::abs(color.blue() - k.color.blue())});
        if (distance <= 12)
            return QString::fromLatin1(k.name);
    }
    // An unknown color comes back as #rrggbb, which no test expects, so a failed comparison shows
    // the pixel that was really there.
    return color.name();
}

// What a poppler tool printed on standard output; empty when it did not
// run.
QString popplerOutput(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // waitForFinished() is also false when the tool could not start, so a missing tool and one
    // still running after 60 seconds both give the empty string. The exit status rules out a
    // crash; the exit code is not looked at.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A line of pdfinfo's report ("Pages", "Page size"), its value.
QString pdfInfo(const QString &pdf, const QString &key)
{
    // The multiline option lets ^ and $ match at each line of the report, and the colon right
    // after the key keeps a longer key from matching. The key goes into the pattern unescaped, so
    // it must hold no special characters. A line "Pages:   1" gives "1".
    const QRegularExpression line(QStringLiteral("^") + key + QStringLiteral(":\\s*(.*)$"),
                                  QRegularExpression::MultilineOption);
    // Without a match captured(1) is empty, so a missing line or a tool that did not run gives an
    // empty value and the caller's comparison fails.
    return line.match(popplerOutput(QStringLiteral("pdfinfo"), {pdf})).captured(1).trimmed();
}

// Of the phrases, those the PDF's text holds (or lacks, when `held` is
// false), whitespace runs counted as one space.
QStringList phrasesOfText(const QString &pdf, const QStringList &phrases, bool held)
{
    // The "-" sends the text to standard output. simplified() also turns line breaks into spaces,
    // so a phrase the page wraps over two lines is still found.
    const QString text = popplerOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
    QStringList matching;
    for (const QString &phrase : phrases) {
        // Callers compare the result with an empty list, so a failure names the very phrases at
        // fault. With `held` false an empty text returns all the phrases, which makes the check
        // fail when pdftotext did not run.
        if (text.contains(phrase) == held)
            matching.append(phrase);
    }
    return matching;
}

// The first page of the PDF drawn at `dpi` by pdftoppm into STEM.png; null
// when it could not be drawn.
QImage pageImage(const QString &pdf, const QString &stem, int dpi)
{
    QProcess poppler;
    // With -singlefile the picture is named STEM.png; without it pdftoppm adds a page number to
    // the name and the file read below would not be found.
    poppler.start(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem});
    if (!poppler.waitForFinished(60000) || poppler.exitCode() != 0)
        return QImage();
    return QImage(stem + QStringLiteral(".png"));
}

// A file that cannot be opened reads as empty. Tests that compare the first bytes with a signature
// therefore fail for a missing file, with no separate check that it exists.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

// Each test drives the real window through its actions or keys, with scripted answers in place of
// the dialogs. It then looks at what came out: the clipboard, the bytes of a file, or a PDF read
// back by the poppler tools. Tests share the two folders but neither window nor dialog state, so
// they can run alone or in any order.
class TestChartActions : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase() once, then init() and cleanup() around every test function, and
    // again around every row of a table.
    void initTestCase();
    void init();
    void cleanup();
    void contextMenuHasItsEntriesInOrder();
    // A slot whose name ends in _data fills the table for the slot without that ending, which then
    // runs once per row. The names must match or the rows are never used.
    void shortcutsWorkAnywhereInTheWindow_data();
    void shortcutsWorkAnywhereInTheWindow();
    void keysOfFieldsAndCombosStayTheirs_data();
    void keysOfFieldsAndCombosStayTheirs();
    void copyPutsTheChartOnTheClipboardAtTwiceTheDensity();
    void copyFollowsTheWindow_data();
    void copyFollowsTheWindow();
    void saveWritesWhatTheChartToolWrites_data();
    void saveWritesWhatTheChartToolWrites();
    void saveOffersTheThreeFormats();
    void cancelledSaveWritesNothing();
    void failedSaveShowsTheErrorAndKeepsWhatWasThere_data();
    void failedSaveShowsTheErrorAndKeepsWhatWasThere();
    void printPutsTheChartCentredOnThePage();
    void printedLegendNamesTheIdealWineWhenShown_data();
    void printedLegendNamesTheIdealWineWhenShown();
    void cancelledPrintWritesNothing();
    void failedPrintShowsTheError();
    void legendNamesTheCardsOrTheColors();
    void saveSheetWritesTheSheetOfTheWindow_data();
    void saveSheetWritesTheSheetOfTheWindow();
    void saveSheetOffersOnlyThePdf();
    void cancelledSheetSaveWritesNothing();
    void failedSheetSaveShowsTheErrorAndKeepsWhatWasThere_data();
    void failedSheetSaveShowsTheErrorAndKeepsWhatWasThere();
    void printSheetPrintsOneA4PortraitPage();
    void cancelledOrFailedSheetPrint_data();
    void cancelledOrFailedSheetPrint();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    void openWorkedExample();
    QStringList filesInDir() const;

    // Holds what the tests write. init() empties it, so filesInDir() shows exactly what the
    // current test left behind.
    QTemporaryDir m_dir;
    // The two cards live apart from m_dir so that they survive init() and do not count among the
    // files a test wrote.
    QTemporaryDir m_cardDir;
    // The window works on this very object: answers set here after the window is built still reach
    // it. It is declared before m_window, so it is destroyed after it.
    ScriptedDialogs m_dialogs;
    std::unique_ptr<MainWindow> m_window;
};

// A failed check here makes Qt Test skip all the tests, which could not load the worked example
// anyway.
void TestChartActions::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_cardDir.isValid());
    QVERIFY(nettarin::testing::writeFiles(m_cardDir.path(), {{"wine.vvv", WineCard}, {"dish.aaa", FoodCard}}));
}

void TestChartActions::init()
{
    // QDir::remove() deletes files but not folders, so folders such as the folder.png of an
    // earlier test fall through to removeRecursively(). An entry that resists both fails the test
    // before it starts.
    for (const QString &name : filesInDir())
        QVERIFY(QDir(m_dir.path()).remove(name) || QDir(path(name)).removeRecursively());
    // Clears the scripted answers together with the recorded errors and requests. The tests
    // compare the counters with exact numbers such as 1, so nothing may carry over.
    m_dialogs = ScriptedDialogs();
    m_window = std::make_unique<MainWindow>(m_dialogs);
    // Qt sends key presses and window shortcuts to the active window, so the focus and shortcut
    // tests depend on this step.
    QVERIFY(nettarin::testing::showActive(m_window.get()));
}

void TestChartActions::cleanup()
{
    // Destroys the window while m_dialogs still holds this test's state; the next init() then
    // replaces that state with no window using it.
    m_window.reset();
}

QStringList TestChartActions::filesInDir() const
{
    // Hidden and system entries are included so that a leftover temporary file shows up whatever
    // its name. QDir sorts by name by default, which is why the expected lists are written in
    // alphabetical order.
    return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// Loads both cards and checks that they arrived. A failed check leaves just this helper: the test
// is marked as failed, but the calling function goes on with its next line.
void TestChartActions::openWorkedExample()
{
    m_window->openCards(
        {m_cardDir.filePath(QStringLiteral("wine.vvv")), m_cardDir.filePath(QStringLiteral("dish.aaa"))});
    QCOMPARE(m_dialogs.errors, QStringList());
    // Fields are numbered from one. The ninth wine score is the card's last, 9, while the ninth
    // dish score is 10, with two more after it.
    QCOMPARE(m_window->wineField(9)->text(), QStringLiteral("9"));
    QCOMPARE(m_window->foodField(9)->text(), QStringLiteral("10"));
}

void TestChartActions::contextMenuHasItsEntriesInOrder()
{
    QWidget *view = m_window->chartView();
    // Under this policy Qt builds the context menu from the widget's own actions, in their order.
    // Checking the list of actions thus checks the menu without opening it.
    QCOMPARE(view->contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList texts;
    QStringList names;
    QStringList keys;
    for (const QAction *action : view->actions()) {
        texts.append(action->text());
        names.append(action->objectName());
        // The portable form is the same on every platform and in every language, so the expected
        // keys can be plain strings.
        keys.append(action->shortcut().toString(QKeySequence::PortableText));
    }
    QCOMPARE(texts,
             (QStringList{QStringLiteral("Copia grafico"), QStringLiteral("Salva grafico\u2026"),
                          QStringLiteral("Stampa\u2026"), QStringLiteral("Salva scheda PDF\u2026"),
                          QStringLiteral("Stampa scheda\u2026"), QStringLiteral("Apri classe\u2026"),
                          QStringLiteral("Raccogli dalla classe\u2026"), QStringLiteral("Presentazione")}));
    QCOMPARE(names,
             (QStringList{QStringLiteral("copyChart"), QStringLiteral("saveChart"), QStringLiteral("printChart"),
                          QStringLiteral("saveSheet"), QStringLiteral("printSheet"), QStringLiteral("openClass"),
                          QStringLiteral("collect"), QStringLiteral("present")}));
    QCOMPARE(keys,
             (QStringList{QStringLiteral("Ctrl+Shift+C"), QStringLiteral("Ctrl+Shift+S"), QStringLiteral("Ctrl+P"),
                          QStringLiteral("Ctrl+Shift+E"), QStringLiteral("Ctrl+Shift+P"),
                          QStringLiteral("Ctrl+Shift+O"), QStringLiteral("Ctrl+Shift+R"), QStringLiteral("F11")}));
}

// clang-format off
void TestChartActions::shortcutsWorkAnywhereInTheWindow_data()
{
    // `focus` and `action` are object names: the first is looked up in the window, the second
    // picks the spy that must fire. Key and modifiers travel as plain integers and are cast back
    // when the key is pressed.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("action");

    const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
    const int ctrl = int(Qt::ControlModifier);
    QTest::newRow("Ctrl+Shift+C in the first wine field copies the chart")
        << "V1" << int(Qt::Key_C) << ctrlShift << "copyChart";
    QTest::newRow("Ctrl+Shift+C in the wine colour combo copies the chart")
        << "ColorComboBox1" << int(Qt::Key_C) << ctrlShift << "copyChart";
    QTest::newRow("Ctrl+Shift+S in a dish field saves the chart")
        << "A5" << int(Qt::Key_S) << ctrlShift << "saveChart";
    QTest::newRow("Ctrl+Shift+S in the dish colour combo saves the chart")
        << "ColorComboBox2" << int(Qt::Key_S) << ctrlShift << "saveChart";
    QTest::newRow("Ctrl+P in the last dish field prints the chart")
        << "A11" << int(Qt::Key_P) << ctrl << "printChart";
    QTest::newRow("Ctrl+P on a clear button prints the chart")
        << "BitBtn1" << int(Qt::Key_P) << ctrl << "printChart";
}
// clang-format on

void TestChartActions::shortcutsWorkAnywhereInTheWindow()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, action);

    // A row with a misspelt object name gives a null pointer here and stops before the focus call.
    auto *target = m_window->findChild<QWidget *>(focus);
    QVERIFY(target);
    target->setFocus(Qt::OtherFocusReason);
    // Proves that the widget really took the focus. Otherwise the key would go elsewhere and the
    // row would pass without testing the place it names.
    QCOMPARE(nettarin::testing::focusName(), focus);
    ChartActions *actions = m_window->chartActions();
    // The spies must exist before the key is pressed, since a QSignalSpy records just the signals
    // sent after its creation.
    QSignalSpy copied(actions->copyAction(), &QAction::triggered);
    QSignalSpy saved(actions->saveAction(), &QAction::triggered);
    QSignalSpy printed(actions->printAction(), &QAction::triggered);

    nettarin::testing::pressKey(Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    const QList<int> counts{int(copied.count()), int(saved.count()), int(printed.count())};
    // Each comparison gives 0 or 1, so the "saveChart" row expects {0, 1, 0}. Comparing all three
    // counts also catches a shortcut that fires twice or sets off a second action.
    const QList<int> expected{action == u"copyChart", action == u"saveChart", action == u"printChart"};
    QCOMPARE(counts, expected);
    // The save and the print asked their dialogs (cancelled here).
    QCOMPARE(m_dialogs.saveRequests.size(), qsizetype(expected[1]));
    // A print row expects one print request and, by the line above, no save request; a copy row
    // expects neither dialog.
    QCOMPARE(m_dialogs.printRequests, expected[2]);
    // The action must hand the focus back, so that the user can go on typing in the same field.
    QCOMPARE(nettarin::testing::focusName(), focus);
}

// clang-format off
void TestChartActions::keysOfFieldsAndCombosStayTheirs_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QString>("expectedClipboard");

    // The expected values follow from the worked example, where V2 holds 7, A2 holds 6 and A3
    // holds 2. The test first puts 4 on the clipboard, so a 4 in the last column of the typing
    // rows means that the key left the clipboard alone.
    QTest::newRow("Ctrl+C in a field copies the field's text")
        << "V2" << int(Qt::Key_C) << int(Qt::ControlModifier) << "7" << "7";
    QTest::newRow("Ctrl+V in a field pastes the clipboard's text")
        << "V3" << int(Qt::Key_V) << int(Qt::ControlModifier) << "4" << "4";
    QTest::newRow("Ctrl+X in a field cuts its text")
        << "A2" << int(Qt::Key_X) << int(Qt::ControlModifier) << "" << "6";
    QTest::newRow("a digit typed in a field replaces its selected text")
        << "A3" << int(Qt::Key_8) << int(Qt::NoModifier) << "8" << "4";
    QTest::newRow("a letter typed in a colour combo picks a colour")
        << "ColorComboBox1" << int(Qt::Key_T) << int(Qt::NoModifier) << "Teal" << "4";
}
// clang-format on

void TestChartActions::keysOfFieldsAndCombosStayTheirs()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, expectedText);
    QFETCH(QString, expectedClipboard);

    openWorkedExample();
    // Set after the cards are loaded and before the key is pressed: the Ctrl+V row pastes this 4,
    // and the other rows show whether it was replaced.
    QGuiApplication::clipboard()->setText(QStringLiteral("4"));
    auto *target = m_window->findChild<QWidget *>(focus);
    QVERIFY(target);
    target->setFocus(Qt::OtherFocusReason);
    // Copy and cut act on the selected text, and paste or a typed digit replaces it. Without the
    // selection Ctrl+C would copy nothing and the digit would join the old score. Combos skip this
    // step.
    if (auto *field = qobject_cast<nettarin::app::ScoreField *>(target))
        field->selectAll();
    ChartActions *actions = m_window->chartActions();
    QSignalSpy copied(actions->copyAction(), &QAction::triggered);
    QSignalSpy saved(actions->saveAction(), &QAction::triggered);
    QSignalSpy printed(actions->printAction(), &QAction::triggered);

    nettarin::testing::pressKey(Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    const auto *combo = qobject_cast<nettarin::app::ColorCombo *>(target);
    // The target is either a combo or a score field. A row naming another kind of widget would
    // make the second cast null, so new rows must keep to these two.
    const QString text = combo ? combo->currentText() : qobject_cast<nettarin::app::ScoreField *>(target)->text();
    QCOMPARE(text, expectedText);
    QCOMPARE(QGuiApplication::clipboard()->text(), expectedClipboard);
    // The chart's copy puts a PNG on the clipboard, so its absence shows that a plain Ctrl+C
    // stayed with the field.
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/png")), false);
    QCOMPARE(copied.count() + saved.count() + printed.count(), 0);
}

void TestChartActions::copyPutsTheChartOnTheClipboardAtTwiceTheDensity()
{
    openWorkedExample();
    m_window->chartActions()->copyAction()->trigger();
    QCOMPARE(m_dialogs.errors, QStringList());

    // The clipboard owns this object, so the pointer is good until the contents change; nothing
    // below may copy again before its last use.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    const QByteArray png = data->data(QStringLiteral("image/png"));
    // The eight bytes every PNG starts with. They show that the clipboard holds an encoded file
    // under this type, not raw pixels.
    QCOMPARE(png.left(8), QByteArray("\x89PNG\r\n\x1a\n"));
    const QImage image = QImage::fromData(png, "PNG");
    // Twice the chart's 660 pixels each way.
    QCOMPARE(image.size(), QSize(1320, 1320));
    // Drawn at twice the density, not enlarged: the 4-pixel line is 8
    // pixels wide with antialiased edges, so both device pixels of a vertex
    // are the profile's color.
    for (const QPoint &p : WineVertices) {
        // A chart pixel covers a block of two by two here. The vertex (351, 62) covers (702, 124)
        // to (703, 125), and the two checks read the corners of that block.
        QCOMPARE(image.pixelColor(p * 2), QColor(128, 0, 128));
        QCOMPARE(image.pixelColor(p * 2 + QPoint(1, 1)), QColor(128, 0, 128));
    }
    for (const QPoint &p : FoodVertices)
        QCOMPARE(image.pixelColor(p * 2 + QPoint(1, 1)), QColor(128, 128, 0));

    // Programs taking Qt's own images get the same picture.
    const QImage qtImage = qvariant_cast<QImage>(data->imageData());
    QCOMPARE(qtImage.size(), QSize(1320, 1320));
    QCOMPARE(qtImage.pixelColor(WineVertices[0] * 2), QColor(128, 0, 128));

    // The vectors, drawn back at the chart's own size.
    QSvgRenderer svg(data->data(QStringLiteral("image/svg+xml")));
    QVERIFY(svg.isValid());
    QCOMPARE(svg.viewBox(), QRect(0, 0, 660, 660));
    // As large as the view box, so a chart point is the same pixel here and needs no scaling.
    QImage drawn(660, 660, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&drawn);
        svg.render(&painter);
    }
    // colorName() allows for small differences from another renderer's antialiasing, where the PNG
    // above had to match exactly.
    for (const QPoint &p : WineVertices)
        QCOMPARE(colorName(drawn.pixelColor(p)), QStringLiteral("purple"));
    for (const QPoint &p : FoodVertices)
        QCOMPARE(colorName(drawn.pixelColor(p)), QStringLiteral("olive"));
}

// clang-format off
void TestChartActions::copyFollowsTheWindow_data()
{
    // `change` is a keyword that the test turns into a step on the window, and `at` is a point in
    // chart pixels whose color is read afterwards. A new keyword needs its own branch there, or
    // the row fails as unknown.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("color");

    QTest::newRow("a colour picked for the wine") << "wine in Teal" << WineVertices[1] << "teal";
    QTest::newRow("a colour picked for the dish") << "dish in Red" << FoodVertices[3] << "red";
    // Half-way along the wine's line from its second vertex to its third.
    QTest::newRow("a cleared wine leaves its lines") << "wine cleared" << QPoint(480, 423) << "white";
    // Clearing one profile must not touch the other, so this row reads a vertex of the dish after
    // the wine is cleared.
    QTest::newRow("a cleared wine leaves the dish") << "wine cleared" << FoodVertices[0] << "olive";
}
// clang-format on

void TestChartActions::copyFollowsTheWindow()
{
    QFETCH(QString, change);
    QFETCH(QPoint, at);
    QFETCH(QString, color);

    openWorkedExample();
    if (change == u"wine in Teal")
        m_window->winePanel()->colorCombo()->setColor(nettarin::CardColor::teal);
    else if (change == u"dish in Red")
        m_window->foodPanel()->colorCombo()->setColor(nettarin::CardColor::red);
    else if (change == u"wine cleared")
        m_window->winePanel()->clearButton()->click();
    else
        QFAIL("unknown change");
    m_window->chartActions()->copyAction()->trigger();
    const QImage copied = QImage::fromData(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/png")),
                                           "PNG");
    // Reads the lower right pixel of the point's block: (480, 423) becomes (961, 847).
    QCOMPARE(colorName(copied.pixelColor(at * 2 + QPoint(1, 1))), color);
    // The window shows the same.
    QCOMPARE(colorName(nettarin::testing::logicalPixel(m_window->chartView()->canvas().image(), at)), color);
}

// clang-format off
void TestChartActions::saveWritesWhatTheChartToolWrites_data()
{
    // `magic` is how the saved file must begin. `sameBytes` says whether it must equal the tool's
    // file byte for byte or just after its time stamps are taken out.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("magic");
    QTest::addColumn<bool>("sameBytes");

    QTest::newRow("a PNG by its extension") << "chart.png" << QByteArray("\x89PNG\r\n\x1a\n") << true;
    QTest::newRow("an SVG by its upper-case extension") << "chart.SVG" << QByteArray("<?xml") << true;
    // A PDF carries the time it was made.
    QTest::newRow("a PDF by its extension") << "chart.pdf" << QByteArray("%PDF-") << false;
}
// clang-format on

void TestChartActions::saveWritesWhatTheChartToolWrites()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    QFETCH(bool, sameBytes);

    openWorkedExample();
    m_dialogs.nextFileName = path(name);
    m_window->chartActions()->saveAction()->trigger();
    QCOMPARE(m_dialogs.errors, QStringList());
    // init() emptied the folder, so the name is new and there is nothing to ask about.
    QCOMPARE(m_dialogs.overwriteQuestions, 0);
    const QByteArray saved = readAll(path(name));
    QCOMPARE(saved.left(magic.size()), magic);

    // The suffix keeps its case, so chart.SVG is compared with tool.SVG. No format is passed to
    // the tool; the output name is all it gets.
    const QString toolOutput = path(QStringLiteral("tool.") + QFileInfo(name).suffix());
    // The tool runs as a function inside this process, with the program's name as first argument
    // as on a command line. It reads the same card files that the window opened.
    const nettarin::tools::ToolResult result = nettarin::tools::runChartTool(
        {QStringLiteral("nettarin-chart"), QStringLiteral("--wine"), m_cardDir.filePath(QStringLiteral("wine.vvv")),
         QStringLiteral("--food"), m_cardDir.filePath(QStringLiteral("dish.aaa")), QStringLiteral("-o"), toolOutput});
    QCOMPARE(result.standardError, QString());
    const QByteArray fromTool = readAll(toolOutput);
    if (sameBytes) {
        QCOMPARE(saved, fromTool);
    } else {
        // Matches a PDF date, "D:" and fourteen digits, with any time zone after it, up to the
        // closing parenthesis. Latin-1 maps each byte to one character, so the binary parts of the
        // files are still compared in full.
        static const QRegularExpression stamps(QStringLiteral("D:[0-9]{14}[^)]*"));
        QCOMPARE(QString::fromLatin1(saved).remove(stamps), QString::fromLatin1(fromTool).remove(stamps));
    }
    // The two files are the one saved by the window and the one written by the tool.
    QCOMPARE(filesInDir().size(), 2); // no temporary file left
}

// No file name is scripted, so the dialog counts as cancelled. The request it recorded is all this
// test needs.
void TestChartActions::saveOffersTheThreeFormats()
{
    m_window->chartActions()->saveAction()->trigger();
    QCOMPARE(m_dialogs.saveRequests.size(), 1);
    const nettarin::app::FileDialogSettings &asked = m_dialogs.saveRequests.constFirst();
    // The first format sits in the settings themselves and the others in a list. They are joined
    // here in the order offered, with PNG first as the default.
    QStringList filters{asked.filterName + QStringLiteral(" (") + asked.filterPattern + QLatin1Char(')')};
    QStringList suffixes{asked.defaultSuffix};
    for (const nettarin::app::FileFilter &filter : asked.otherFilters) {
        filters.append(filter.name + QStringLiteral(" (") + filter.pattern + QLatin1Char(')'));
        suffixes.append(filter.suffix);
    }
    QCOMPARE(filters,
             (QStringList{QStringLiteral("Immagine PNG (*.png)"), QStringLiteral("Immagine SVG (*.svg)"),
                          QStringLiteral("Documento PDF (*.pdf)")}));
    QCOMPARE(suffixes, (QStringList{QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("pdf")}));
    QCOMPARE(asked.initialFolder, m_window->startFolder());
}

void TestChartActions::cancelledSaveWritesNothing()
{
    openWorkedExample();
    // An empty name is how the scripted dialog says that the user cancelled. That is not an error,
    // so no message is expected either.
    m_dialogs.nextFileName.clear();
    m_window->chartActions()->saveAction()->trigger();
    QCOMPARE(m_dialogs.saveRequests.size(), 1);
    QCOMPARE(m_dialogs.errors, QStringList());
    QCOMPARE(filesInDir(), QStringList());
}

// clang-format off
void TestChartActions::failedSaveShowsTheErrorAndKeepsWhatWasThere_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("filesAfter");
    QTest::addColumn<QByteArray>("oldBytesAfter");

    // The %1 in a message stands for the full path, which the test fills in because the temporary
    // folder changes with every run.
    QTest::newRow("a folder that does not exist")
        << "missing/chart.png" << "Il grafico non è stato salvato in \"%1\": Invalid filename." << QStringList{"folder.png", "old.png"} << QByteArray("old chart");
    QTest::newRow("a folder named as the chart")
        << "folder.png" << "Il grafico non è stato salvato in \"%1\": File access denied." << QStringList{"folder.png", "old.png"} << QByteArray("old chart");
    QTest::newRow("a name under a file instead of a folder")
        << "old.png/chart.png" << "Il grafico non è stato salvato in \"%1\": Invalid filename." << QStringList{"folder.png", "old.png"} << QByteArray("old chart");
    // The name is refused for its extension: the list of files afterwards has no old.jpg.
    QTest::newRow("an extension the program does not write")
        << "old.jpg" << "Il file \"%1\" non è di un formato del grafico: si salvano solo immagini PNG (.png), "
                        "immagini SVG (.svg) e documenti PDF (.pdf)" << QStringList{"folder.png", "old.png"} << QByteArray("old chart");
    // An empty message means that no error may be shown, since declining is the user's own choice.
    QTest::newRow("replacing a file the user declines to overwrite")
        << "old.png" << "" << QStringList{"folder.png", "old.png"} << QByteArray("old chart");
}
// clang-format on

void TestChartActions::failedSaveShowsTheErrorAndKeepsWhatWasThere()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    QFETCH(QStringList, filesAfter);
    QFETCH(QByteArray, oldBytesAfter);

    openWorkedExample();
    // Text that is no picture, so a write to the file, even a partial one, would show in the
    // comparison at the end.
    QVERIFY(nettarin::testing::writeFile(path(QStringLiteral("old.png")), "old chart"));
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder.png")));
    m_dialogs.nextFileName = path(name);
    // Answers "no" should the program ask before replacing a file; the last row depends on it.
    m_dialogs.overwriteAnswer = false;

    m_window->chartActions()->saveAction()->trigger();

    // An empty list and a list holding an empty string are different things, so a row without a
    // message must compare with the empty list.
    QCOMPARE(m_dialogs.errors, error.isEmpty() ? QStringList() : QStringList{error.arg(path(name))});
    QCOMPARE(filesInDir(), filesAfter);
    QCOMPARE(readAll(path(QStringLiteral("old.png"))), oldBytesAfter);
}

// Prints into a PDF, draws that page back as a picture and looks for the vertices where a centred
// chart of the set width would put them. The expected places are computed from the page's real
// size, so the test does not assume a paper format.
void TestChartActions::printPutsTheChartCentredOnThePage()
{
    openWorkedExample();
    const QString pdf = path(QStringLiteral("printed.pdf"));
    // Gives the scripted print dialog a file to print into, so no real printer is needed.
    m_dialogs.nextPrintFile = pdf;
    m_window->chartActions()->printAction()->trigger();
    QCOMPARE(m_dialogs.printRequests, 1);
    QCOMPARE(m_dialogs.errors, QStringList());
    QCOMPARE(readAll(pdf).left(5), QByteArray("%PDF-"));

    // The page drawn back at 150 dots per inch.
    constexpr int Dpi = 150;
    const QImage page = pageImage(pdf, path(QStringLiteral("page")), Dpi);
    // A null picture means that pdftoppm is missing or failed; stopping here keeps the pixel
    // checks below from reading nothing.
    QVERIFY(!page.isNull());

    // One chart pixel on the page: 17.5 cm over 660 pixels.
    const qreal scale = nettarin::chartexport::PrintedChartWidthMm / 25.4 * Dpi / nettarin::chart::ChartSize;
    // The size includes the names under the chart. Chart and names are centred together, so the
    // chart alone sits a little above the middle of the page.
    const QSize drawing = nettarin::chartexport::chartSizeFor(m_window->chartContent(), true);
    QCOMPARE(drawing.width(), 660);
    QCOMPARE_GT(drawing.height(), 660); // the names under the chart
    // One chart pixel is about 1.566 page pixels, so the drawing is about 1033 wide. On a page of
    // 1240 pixels that leaves a margin of (1240 - 1033) / 2, about 103.
    const qreal left = (page.width() - drawing.width() * scale) / 2;
    const qreal top = (page.height() - drawing.height() * scale) / 2;
    const auto onPage = [&](QPoint p) {
        // Adding 0.5 aims at the middle of the chart pixel. With a left margin of 103.3, x = 351
        // gives 103.3 + 351.5 * 1.566, about 653.7, and so page pixel 653.
        return QPoint(qFloor(left + (p.x() + 0.5) * scale), qFloor(top + (p.y() + 0.5) * scale));
    };
    for (const QPoint &p : WineVertices)
        QCOMPARE(colorName(page.pixelColor(onPage(p))), QStringLiteral("purple"));
    for (const QPoint &p : FoodVertices)
        QCOMPARE(colorName(page.pixelColor(onPage(p))), QStringLiteral("olive"));
    // Nothing drawn left of the chart's frame or right of it.
    for (int y = 0; y < page.height(); y += 7) {
        // Three pixels outside the frame leaves room for its antialiased edge. Every seventh row
        // is read, which keeps the loop short.
        QCOMPARE(colorName(page.pixelColor(qFloor(left) - 3, y)), QStringLiteral("white"));
        QCOMPARE(colorName(page.pixelColor(qCeil(left + 660 * scale) + 3, y)), QStringLiteral("white"));
    }

    // The names under it, as text.
    QCOMPARE(phrasesOfText(pdf, {QStringLiteral("wine.vvv"), QStringLiteral("dish.aaa")}, false), QStringList());
}

// clang-format off
void TestChartActions::printedLegendNamesTheIdealWineWhenShown_data()
{
    QTest::addColumn<bool>("idealWine");
    QTest::addColumn<QString>("legend");
    QTest::newRow("without the ideal wine the legend names the cards only")
        << false << "wine.vvv dish.aaa";
    QTest::newRow("with the ideal wine shown its entry follows the cards")
        << true << "wine.vvv dish.aaa Vino ideale";
}
// clang-format on

void TestChartActions::printedLegendNamesTheIdealWineWhenShown()
{
    QFETCH(bool, idealWine);
    QFETCH(QString, legend);
    openWorkedExample();
    // The check box belongs to the evaluation window, so that window is opened before the box is
    // used, also in the row that leaves it unchecked.
    m_window->showEvaluation();
    m_window->evaluationWindow()->idealWineBox()->setChecked(idealWine);
    const QString pdf = path(idealWine ? QStringLiteral("ideal.pdf") : QStringLiteral("cards.pdf"));
    m_dialogs.nextPrintFile = pdf;
    m_window->chartActions()->printAction()->trigger();
    QCOMPARE(m_dialogs.errors, QStringList());

    // The legend is drawn last: the page's text ends with it.
    QProcess text;
    // With -raw pdftotext keeps the text in the order it was drawn instead of sorting it by place
    // on the page. The check below relies on that order.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(60000));
    QCOMPARE(text.exitCode(), 0);
    const QString words = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    // Takes everything from the first card's name to the end, so an extra entry after the legend
    // fails too. If the name is missing, indexOf() gives -1, mid() returns the whole text and the
    // comparison fails.
    QCOMPARE(words.mid(words.indexOf(QStringLiteral("wine.vvv"))), legend);
}

void TestChartActions::cancelledPrintWritesNothing()
{
    openWorkedExample();
    // As with the save dialog, an empty name stands for a cancelled one. The request is still
    // counted, which shows that the dialog was asked.
    m_dialogs.nextPrintFile.clear();
    m_window->chartActions()->printAction()->trigger();
    QCOMPARE(m_dialogs.printRequests, 1);
    QCOMPARE(m_dialogs.errors, QStringList());
    QCOMPARE(filesInDir(), QStringList());
}

void TestChartActions::failedPrintShowsTheError()
{
    openWorkedExample();
    // The folder does not exist, so the PDF cannot be created and painting cannot begin.
    m_dialogs.nextPrintFile = path(QStringLiteral("missing/printed.pdf"));
    // Must come before the print. It keeps Qt's expected warning out of the log, and Qt Test fails
    // the test if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    m_window->chartActions()->printAction()->trigger();
    QCOMPARE(m_dialogs.errors, QStringList{QStringLiteral("La stampa del grafico non è riuscita.")});
    QCOMPARE(filesInDir(), QStringList());
}

// clang-format off
void TestChartActions::legendNamesTheCardsOrTheColors()
{
    // Asks the window afresh at each call, so every comparison below sees the legend as the last
    // step left it. The steps build on each other and must stay in this order.
    const auto names = [this] {
        QStringList list;
        for (const nettarin::chart::LegendEntry &entry : m_window->chartContent().legend)
            list.append(entry.name);
        return list;
    };
    // No card is loaded yet, so the entries go by the starting colors of the two profiles.
    QCOMPARE(names(), (QStringList{"Purple", "Olive"}));
    m_window->foodPanel()->colorCombo()->setColor(nettarin::CardColor::red);
    QCOMPARE(names(), (QStringList{"Purple", "Red"}));
    openWorkedExample();
    QCOMPARE(names(), (QStringList{"wine.vvv", "dish.aaa"}));
    // Clearing drops the link with the wine's card, and the entry goes back to the name of its
    // color; the dish keeps its file name.
    m_window->winePanel()->clearButton()->click();
    QCOMPARE(names(), (QStringList{"Purple", "dish.aaa"}));
    m_dialogs.nextFileName = path(QStringLiteral("saved.vvv"));
    // Saving gives the profile a card again, and the legend takes the new file's name at once.
    m_window->saveCard(nettarin::ProfileKind::Wine);
    QCOMPARE(names(), (QStringList{"saved.vvv", "dish.aaa"}));
}
// clang-format on

// clang-format off
void TestChartActions::saveSheetWritesTheSheetOfTheWindow_data()
{
    // `cards` and `idealWine` set up the window; `present` and `absent` are phrases that the text
    // of the PDF must hold or lack.
    QTest::addColumn<bool>("cards");
    QTest::addColumn<bool>("idealWine");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    QTest::newRow("the loaded cards go by their file names")
        << true << false
        << QStringList{"Scheda di abbinamento", "Vino: wine.vvv", "Cibo: dish.aaa", "Esito: Poco armonico"}
        << QStringList{"Vino ideale per il piatto"};
    // Without cards there are no scores to judge, so the sheet is still written but its outcome
    // says that the profiles are incomplete.
    QTest::newRow("profiles without a card go by their colours' names")
        << false << false
        << QStringList{"Scheda di abbinamento", "Vino: Purple", "Cibo: Olive", "Esito: Profili incompleti"}
        << QStringList{"wine.vvv", "Vino ideale per il piatto"};
    QTest::newRow("the ideal wine the chart shows is on the sheet")
        << true << true
        << QStringList{"Vino: wine.vvv", "Esito: Poco armonico", "Vino ideale per il piatto"}
        << QStringList{};
}
// clang-format on

void TestChartActions::saveSheetWritesTheSheetOfTheWindow()
{
    QFETCH(bool, cards);
    QFETCH(bool, idealWine);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    if (cards)
        openWorkedExample();
    if (idealWine) {
        m_window->showEvaluation();
        m_window->evaluationWindow()->idealWineBox()->setChecked(true);
        // Makes sure that the check box reached the chart's content before the sheet is made from
        // the window.
        QCOMPARE(m_window->chartContent().showIdealWine, true);
    }
    const QString pdf = path(QStringLiteral("sheet.pdf"));
    m_dialogs.nextFileName = pdf;
    m_window->chartActions()->saveSheetAction()->trigger();
    QCOMPARE(m_dialogs.errors, QStringList());
    QCOMPARE(m_dialogs.overwriteQuestions, 0);
    QCOMPARE(readAll(pdf).left(5), QByteArray("%PDF-"));
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
    // The date changes from day to day and cannot be a fixed phrase in the table, so it is added
    // to each row here.
    present.append(QStringLiteral("Data: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(phrasesOfText(pdf, present, false), QStringList());
    // An unreadable PDF would also lack these phrases; the check above, which needs the present
    // ones, rules that out.
    QCOMPARE(phrasesOfText(pdf, absent, true), QStringList());
    QCOMPARE(filesInDir(), QStringList{QStringLiteral("sheet.pdf")}); // no temporary file left
}

// Unlike the chart, the sheet has a single format, so the list of further filters must be empty.
void TestChartActions::saveSheetOffersOnlyThePdf()
{
    m_window->chartActions()->saveSheetAction()->trigger();
    QCOMPARE(m_dialogs.saveRequests.size(), 1);
    const nettarin::app::FileDialogSettings &asked = m_dialogs.saveRequests.constFirst();
    QCOMPARE(asked.filterName + QStringLiteral(" (") + asked.filterPattern + QLatin1Char(')'),
             QStringLiteral("Scheda PDF (*.pdf)"));
    QCOMPARE(asked.defaultSuffix, QStringLiteral("pdf"));
    QCOMPARE(asked.otherFilters.size(), 0);
    QCOMPARE(asked.initialFolder, m_window->startFolder());
}

void TestChartActions::cancelledSheetSaveWritesNothing()
{
    openWorkedExample();
    m_dialogs.nextFileName.clear();
    m_window->chartActions()->saveSheetAction()->trigger();
    QCOMPARE(m_dialogs.saveRequests.size(), 1);
    QCOMPARE(m_dialogs.errors, QStringList());
    QCOMPARE(filesInDir(), QStringList());
}

// clang-format off
void TestChartActions::failedSheetSaveShowsTheErrorAndKeepsWhatWasThere_data()
{
    // `questions` is how often the program may ask about overwriting, and `oldStart` is how
    // old.pdf must begin afterwards.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QByteArray>("oldStart");

    QTest::newRow("a folder that does not exist")
        << "missing/sheet.pdf" << true << "La scheda non è stata salvata in \"%1\": Invalid filename." << 0 << QByteArray("old sheet");
    // A folder in the way gives an error at once, with no question, although the user would have
    // agreed.
    QTest::newRow("a folder named as the sheet")
        << "folder.pdf" << true << "La scheda non è stata salvata in \"%1\": File access denied." << 0 << QByteArray("old sheet");
    QTest::newRow("replacing a file the user declines to overwrite")
        << "old.pdf" << false << "" << 1 << QByteArray("old sheet");
    // The one row where the save succeeds: the old text is gone and the file starts as a PDF. It
    // shows that the row before it kept the file because of the answer.
    QTest::newRow("replacing a file the user agrees to overwrite")
        << "old.pdf" << true << "" << 1 << QByteArray("%PDF-");
}
// clang-format on

void TestChartActions::failedSheetSaveShowsTheErrorAndKeepsWhatWasThere()
{
    QFETCH(QString, name);
    QFETCH(bool, overwrite);
    QFETCH(QString, error);
    QFETCH(int, questions);
    QFETCH(QByteArray, oldStart);

    openWorkedExample();
    QVERIFY(nettarin::testing::writeFile(path(QStringLiteral("old.pdf")), "old sheet"));
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder.pdf")));
    m_dialogs.nextFileName = path(name);
    m_dialogs.overwriteAnswer = overwrite;

    m_window->chartActions()->saveSheetAction()->trigger();

    QCOMPARE(m_dialogs.errors, error.isEmpty() ? QStringList() : QStringList{error.arg(path(name))});
    QCOMPARE(m_dialogs.overwriteQuestions, questions);
    // The same list holds for every row: a failure adds nothing, and a successful replacement
    // leaves no second file beside old.pdf.
    QCOMPARE(filesInDir(), (QStringList{QStringLiteral("folder.pdf"), QStringLiteral("old.pdf")}));
    // Compares as many bytes as the row gives: nine for the old text, or five for the start of a
    // PDF whose remainder is not fixed.
    QCOMPARE(readAll(path(QStringLiteral("old.pdf"))).left(oldStart.size()), oldStart);
}

// Checks the printed sheet twice: first its page count, paper size and text, then its look, by
// comparing it pixel by pixel with the sheet saved from the same window.
void TestChartActions::printSheetPrintsOneA4PortraitPage()
{
    openWorkedExample();
    const QString pdf = path(QStringLiteral("printed.pdf"));
    m_dialogs.nextPrintFile = pdf;
    m_window->chartActions()->printSheetAction()->trigger();
    QCOMPARE(m_dialogs.printRequests, 1);
    QCOMPARE(m_dialogs.errors, QStringList());
    QCOMPARE(readAll(pdf).left(5), QByteArray("%PDF-"));

    QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
    // A4 is 210 by 297 mm, which is 595 by 842 points when rounded. The smaller number comes
    // first, so the page is upright.
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Page size")), QStringLiteral("595 x 842 pts (A4)"));
    QCOMPARE(phrasesOfText(pdf,
                           {QStringLiteral("Scheda di abbinamento"), QStringLiteral("Vino: wine.vvv"),
                            QStringLiteral("Cibo: dish.aaa"), QStringLiteral("Esito: Poco armonico")},
                           false),
             QStringList());

    // The page drawn as the saved sheet's, from the paper's corner though
    // the printer draws from its printable area's: drawn back at 100 dots
    // per inch, only the edges of a line of text placed a fraction of a
    // pixel apart (the PDF writer rounds to its points) differ; a sheet
    // moved or scaled differs in most of its ink.
    m_dialogs.nextFileName = path(QStringLiteral("saved.pdf"));
    m_window->chartActions()->saveSheetAction()->trigger();
    QCOMPARE(m_dialogs.errors, QStringList());
    // The two pictures need different stems, or the second would replace the first in the same
    // folder.
    const QImage printed = pageImage(pdf, path(QStringLiteral("printed")), 100);
    const QImage saved = pageImage(path(QStringLiteral("saved.pdf")), path(QStringLiteral("saved")), 100);
    // At 100 dots per inch 595 points are 826.4 pixels and 842 points are 1169.4, and pdftoppm
    // rounds both up. Equal sizes let the loop below read both pictures at the same place.
    QCOMPARE(printed.size(), QSize(827, 1170));
    QCOMPARE(saved.size(), printed.size());
    int inked = 0;
    int differing = 0;
    for (int y = 0; y < printed.height(); ++y) {
        for (int x = 0; x < printed.width(); ++x) {
            const QColor a = printed.pixelColor(x, y);
            const QColor b = saved.pixelColor(x, y);
            // Counts the dark pixels of the printed page; the comparison adds 0 or 1.
            inked += a.lightness() < 128;
            // A pixel differs when one of its channels is more than 96 out of 255 apart, so a
            // slightly shifted soft edge does not count.
            differing += std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                   std::abs(a.blue() - b.blue())})
                > 96;
        }
    }
    // Two blank pages would not differ at all, so the page must first prove to have enough ink for
    // the next check to mean something.
    QCOMPARE_GT(inked, 20000);
    // The limit is a twentieth of the ink and grows with it: with 30000 dark pixels, at most 1499
    // may differ.
    QCOMPARE_LT(differing, inked / 20);
}

// clang-format off
void TestChartActions::cancelledOrFailedSheetPrint_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("errors");

    // An empty name stands for the cancelled dialog, and an empty list means that no message may
    // appear.
    QTest::newRow("a cancelled print dialog prints nothing") << "" << QStringList{};
    QTest::newRow("a printer that cannot start shows the error")
        << "missing/printed.pdf" << QStringList{"La stampa della scheda non è riuscita."};
}
// clang-format on

void TestChartActions::cancelledOrFailedSheetPrint()
{
    QFETCH(QString, name);
    QFETCH(QStringList, errors);

    openWorkedExample();
    // path() of an empty name is the folder itself, not an empty string, so the cancelled row has
    // to pass the empty name directly.
    m_dialogs.nextPrintFile = name.isEmpty() ? QString() : path(name);
    // Announced for the failing row alone, because Qt Test also fails a test when an announced
    // warning does not come.
    if (!errors.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    m_window->chartActions()->printSheetAction()->trigger();
    QCOMPARE(m_dialogs.printRequests, 1);
    QCOMPARE(m_dialogs.errors, errors);
    // Neither a cancelled nor a failed print may leave a file or create the missing folder.
    QCOMPARE(filesInDir(), QStringList());
}

// Supplies main() with an application object and runs the slots above. The class is declared in
// this source file, so the moc output has to be included below it.
QTEST_MAIN(TestChartActions)
#include "tst_chartactions.moc"
