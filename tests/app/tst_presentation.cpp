// The chart on a projector: F11 or the chart's menu shows it alone on the
// whole screen with the names under it; Escape or F11 closes it; the keys
// typed meanwhile still reach the window's fields, and the big chart
// follows them.

#include "app/widgets/chartview.h"
#include "app/widgets/scorefield.h"
#include "app/windows/evaluationwindow.h"
#include "app/windows/mainwindow.h"
#include "app/windows/presentationwindow.h"
#include "app/windows/profilepanel.h"
#include "chart/chartcanvas.h"
#include "chart/chartlegend.h"
#include "chart/colorresolve.h"
#include "chart/pairingchart.h"
#include "tests/app/support/samplecards.h"
#include "tests/app/support/scripteddialogs.h"
#include "tests/app/support/textink.h"
#include "tests/app/support/windowtesting.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using nettarin::CardColor;
using nettarin::app::MainWindow;
using nettarin::app::PresentationWindow;
using nettarin::testing::focusName;
using nettarin::testing::pressKey;

namespace {

// The names of two sides take 36 of every 696 chart pixels in height: the
// chart is as large as the rest of the screen allows.
constexpr int NamesHeight = 36;

int shownSide(const QRect &screen)
{
    return std::min(screen.width(), screen.height() * 660 / (660 + NamesHeight));
}

enum class Opening { Key, Menu };

QStringList namesOf(const PresentationWindow *presentation)
{
    QStringList names;
    for (const nettarin::chart::LegendEntry &entry : presentation->names())
        names.append(entry.name);
    return names;
}

// The chart the presentation should show, drawn straight at its size.
QImage chartDrawnAt(int side, const MainWindow &window, nettarin::chart::IdealWineOutline idealWine)
{
    nettarin::chart::ChartCanvas canvas(window.devicePixelRatioF() * side / nettarin::chart::ChartSize);
    nettarin::chart::drawPairingChart(canvas, window.winePanel()->profile(), window.foodPanel()->profile(),
                                      window.decimalSeparator(), idealWine);
    return canvas.image();
}

} // namespace

Q_DECLARE_METATYPE(Opening)

class TestPresentation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensFullScreenAndCloses_data();
    void opensFullScreenAndCloses();
    void typingReachesTheFieldsAndRedraws_data();
    void typingReachesTheFieldsAndRedraws();
    void windowShortcutsWorkFromIt();
    void typingInTwoFieldsIsUndoneOneFieldAtATime();
    void namesUnderTheChart_data();
    void namesUnderTheChart();
    void showsTheIdealWineOfTheEvaluation();
    void labelsGrowWithTheChart();

private:
    // Opens the presentation by F11 in the window and waits for it.
    PresentationWindow *present();

    ScriptedDialogs m_dialogs;
    std::unique_ptr<MainWindow> m_window;
};

void TestPresentation::init()
{
    m_window = std::make_unique<MainWindow>(m_dialogs);
    QVERIFY(nettarin::testing::showActive(m_window.get()));
}

void TestPresentation::cleanup()
{
    m_window.reset();
}

PresentationWindow *TestPresentation::present()
{
    pressKey(Qt::Key_F11);
    PresentationWindow *presentation = m_window->presentation();
    // The keys go where the application's active window is.
    if (!presentation || !QTest::qWaitFor([presentation] { return QApplication::activeWindow() == presentation; }))
        return nullptr;
    return presentation;
}

void TestPresentation::opensFullScreenAndCloses_data()
{
    QTest::addColumn<Opening>("opening");
    QTest::addColumn<Qt::Key>("closingKey");

    QTest::newRow("F11 opens it and Escape closes it") << Opening::Key << Qt::Key_Escape;
    QTest::newRow("F11 opens it and closes it") << Opening::Key << Qt::Key_F11;
    QTest::newRow("the chart's menu opens it and Escape closes it") << Opening::Menu << Qt::Key_Escape;
}

void TestPresentation::opensFullScreenAndCloses()
{
    QFETCH(Opening, opening);
    QFETCH(Qt::Key, closingKey);

    m_window->wineField(1)->setText(QStringLiteral("3"));
    QCOMPARE(m_window->presentation(), nullptr);
    if (opening == Opening::Key) {
        pressKey(Qt::Key_F11);
    } else {
        const QList<QAction *> menu = m_window->chartView()->actions();
        const auto named = std::find_if(menu.begin(), menu.end(), [](const QAction *action) {
            return action->objectName() == QStringLiteral("present");
        });
        QVERIFY(named != menu.end());
        QCOMPARE((*named)->text(), QStringLiteral("Presentazione"));
        (*named)->trigger();
    }
    PresentationWindow *presentation = m_window->presentation();
    QVERIFY(presentation);
    QTRY_COMPARE(QApplication::activeWindow(), presentation);
    QCOMPARE(presentation->windowState().testFlag(Qt::WindowFullScreen), true);
    const QRect screen = m_window->screen()->geometry();
    QCOMPARE(presentation->geometry(), screen);
    const int side = shownSide(screen);
    const int namesShown = NamesHeight * side / 660;
    QCOMPARE(presentation->chartView()->geometry(),
             QRect((screen.width() - side) / 2, (screen.height() - side - namesShown) / 2, side, side));
    QCOMPARE(presentation->namesArea(),
             QRect((screen.width() - side) / 2, presentation->chartView()->y() + side, side, namesShown));

    pressKey(closingKey);
    QTRY_COMPARE(presentation->isVisible(), false);
    QTRY_COMPARE(QApplication::activeWindow(), m_window.get());
    QCOMPARE(focusName(), QStringLiteral("V1"));
    // The key closed the presentation and did nothing in the window.
    QCOMPARE(m_window->wineField(1)->text(), QStringLiteral("3"));
}

// clang-format off
void TestPresentation::typingReachesTheFieldsAndRedraws_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QList<Qt::Key>>("keys");
    QTest::addColumn<QString>("text");

    QTest::newRow("a digit replaces the first wine score")
        << "V1" << QList<Qt::Key>{Qt::Key_7} << "7";
    QTest::newRow("two digits and a backspace in the last food score")
        << "A11" << QList<Qt::Key>{Qt::Key_4, Qt::Key_2, Qt::Key_Backspace} << "4";
    QTest::newRow("a tab goes on to the next field, which takes the digit")
        << "V2" << QList<Qt::Key>{Qt::Key_Tab, Qt::Key_9} << "9";
}
// clang-format on

void TestPresentation::typingReachesTheFieldsAndRedraws()
{
    QFETCH(QString, field);
    QFETCH(QList<Qt::Key>, keys);
    QFETCH(QString, text);

    auto *target = m_window->findChild<nettarin::app::ScoreField *>(field);
    QVERIFY(target);
    // A tab starts from the field before.
    if (keys.front() == Qt::Key_Tab)
        m_window->wineField(1)->setFocus();
    else
        target->setFocus();
    qobject_cast<QLineEdit *>(QApplication::focusWidget())->selectAll();
    PresentationWindow *presentation = present();
    QVERIFY(presentation);
    const int redraws = presentation->redrawCount();

    for (Qt::Key key : keys)
        pressKey(key);
    QCOMPARE(target->text(), text);
    QCOMPARE(presentation->redrawCount(), redraws + int(keys.size() - (keys.front() == Qt::Key_Tab ? 1 : 0)));
    QCOMPARE(QApplication::activeWindow(), presentation);
    const int side = shownSide(presentation->geometry());
    const QImage expected = chartDrawnAt(side, *m_window, nettarin::chart::IdealWineOutline::Hidden);
    QCOMPARE(presentation->chartView()->canvas().image(), expected);
}

void TestPresentation::windowShortcutsWorkFromIt()
{
    PresentationWindow *presentation = present();
    QVERIFY(presentation);
    pressKey(Qt::Key_5);
    QCOMPARE(m_window->wineField(1)->text(), QStringLiteral("5"));
    // The window's undo, not the field's own.
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_window->wineField(1)->text(), QStringLiteral("0"));
    pressKey(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(m_window->wineField(1)->text(), QStringLiteral("5"));
    QCOMPARE(presentation->isVisible(), true);
}

// The window is not the active one meanwhile, yet a tab still starts
// another step: an undo takes back the second field's score alone.
void TestPresentation::typingInTwoFieldsIsUndoneOneFieldAtATime()
{
    m_window->wineField(1)->setFocus();
    m_window->wineField(1)->selectAll();
    PresentationWindow *presentation = present();
    QVERIFY(presentation);
    for (Qt::Key key : {Qt::Key_7, Qt::Key_Tab, Qt::Key_3})
        pressKey(key);
    QCOMPARE(nettarin::testing::firstScores(m_window->winePanel()->profile()), QStringLiteral("7 3 0"));
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(nettarin::testing::firstScores(m_window->winePanel()->profile()), QStringLiteral("7 0 0"));
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(nettarin::testing::firstScores(m_window->winePanel()->profile()), QStringLiteral("0 0 0"));
    QCOMPARE(presentation->isVisible(), true);
}

// clang-format off
void TestPresentation::namesUnderTheChart_data()
{
    QTest::addColumn<bool>("cards");
    QTest::addColumn<bool>("loadWhileShown");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<CardColor>>("colors");

    QTest::newRow("without cards the colors name the sides")
        << false << false << QStringList{"Purple", "Olive"} << QList<CardColor>{CardColor::purple, CardColor::olive};
    QTest::newRow("loaded cards go by their file names")
        << true << false << QStringList{"anna.vvv", "bruno.aaa"} << QList<CardColor>{CardColor::teal, CardColor::blue};
    QTest::newRow("cards loaded while it is shown rename the sides")
        << true << true << QStringList{"anna.vvv", "bruno.aaa"} << QList<CardColor>{CardColor::teal, CardColor::blue};
}
// clang-format on

void TestPresentation::namesUnderTheChart()
{
    QFETCH(bool, cards);
    QFETCH(bool, loadWhileShown);
    QFETCH(QStringList, names);
    QFETCH(QList<CardColor>, colors);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(nettarin::testing::writeFiles(
        folder.path(), {{"anna.vvv", nettarin::testing::WineA}, {"bruno.aaa", nettarin::testing::Dish}}));
    const QStringList paths{folder.filePath("anna.vvv"), folder.filePath("bruno.aaa")};
    if (cards && !loadWhileShown)
        m_window->openCards(paths);
    PresentationWindow *presentation = present();
    QVERIFY(presentation);
    if (cards && loadWhileShown)
        m_window->openCards(paths);
    QCOMPARE(m_dialogs.errors, QStringList());

    QCOMPARE(namesOf(presentation), names);
    const QRect strip = presentation->namesArea();
    // Each name is written in its polygon's color, under the chart.
    const QImage shot = presentation->grab().toImage().copy(strip);
    for (CardColor color : colors) {
        const QColor ink = nettarin::chart::resolveColor(color);
        QCOMPARE_GT(nettarin::testing::countOf(shot, [&ink](QColor pixel) { return pixel == ink; }), 100);
    }
}

void TestPresentation::showsTheIdealWineOfTheEvaluation()
{
    m_window->foodField(1)->setText(QStringLiteral("6"));
    m_window->showEvaluation();
    m_window->evaluationWindow()->idealWineBox()->setChecked(true);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    PresentationWindow *presentation = present();
    QVERIFY(presentation);
    const int side = shownSide(presentation->geometry());
    const QImage expected = chartDrawnAt(side, *m_window, nettarin::chart::IdealWineOutline::Shown);
    QCOMPARE(presentation->chartView()->canvas().image(), expected);
    // Unchecked, the outline goes from the big chart too.
    m_window->evaluationWindow()->idealWineBox()->setChecked(false);
    const QImage without = chartDrawnAt(side, *m_window, nettarin::chart::IdealWineOutline::Hidden);
    QCOMPARE(presentation->chartView()->canvas().image(), without);
}

// The captions and the names under the chart are drawn at the chart's size,
// not at the window's: their letters are as much larger (or smaller) as the
// chart is. ctest runs this on a 1920 x 1080 screen too.
void TestPresentation::labelsGrowWithTheChart()
{
    const QImage small = m_window->chartView()->canvas().image();
    QCOMPARE(small.devicePixelRatio(), 1.0);
    PresentationWindow *presentation = present();
    QVERIFY(presentation);
    const qreal scale = qreal(presentation->chartView()->width()) / nettarin::chart::ChartSize;
    const QImage big = presentation->chartView()->canvas().image();
    QCOMPARE(big.width(), presentation->chartView()->width());
    const auto dark = [](QColor pixel) { return pixel.lightness() < 128; };

    // "Succulenza", at (540, 100) of the chart.
    const QRect caption(536, 96, 80, 20);
    const QRect smallInk = nettarin::testing::boundingBoxOf(small, caption, dark);
    const QRect bigInk = nettarin::testing::boundingBoxOf(
        big, QRect((QPointF(caption.topLeft()) * scale).toPoint(), (QSizeF(caption.size()) * scale).toSize()), dark);
    QCOMPARE_GT(smallInk.height(), 6);
    QCOMPARE_LE(std::abs(bigInk.height() - smallInk.height() * scale), 2.0);
    QCOMPARE_LE(std::abs(bigInk.width() - smallInk.width() * scale), 3.0);

    // The first name under the chart, against the same strip at 660 pixels.
    const QRect names = presentation->namesArea();
    const QImage shown = presentation->grab().toImage().copy(names);
    QImage strip(nettarin::chart::ChartSize, nettarin::chart::layoutLegend(presentation->names()).height,
                 QImage::Format_RGB32);
    strip.fill(Qt::white);
    {
        nettarin::chart::ChartCanvas canvas(&strip);
        nettarin::chart::drawLegend(canvas, presentation->names(), 0);
    }
    const QColor ink = nettarin::chart::resolveColor(presentation->names().constFirst().color);
    const auto named = [&ink](QColor pixel) { return pixel == ink; };
    const QRect stripInk = nettarin::testing::boundingBoxOf(strip, strip.rect(), named);
    const QRect shownInk = nettarin::testing::boundingBoxOf(shown, shown.rect(), named);
    QCOMPARE_GT(stripInk.height(), 6);
    QCOMPARE_LE(std::abs(shownInk.height() - stripInk.height() * scale), 2.0);
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    TestPresentation test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_presentation.moc"
