// The main window on any screen: it opens fitted to a screen smaller than
// it, every control stays reachable, and the chart follows the window's
// size, drawn at that size. The same program runs again under ctest with a
// 1280 x 800 screen at scale factors 1.25 and 1.5.

#include "app/widgets/chartview.h"
#include "app/widgets/scorefield.h"
#include "app/windows/mainwindow.h"
#include "app/windows/profilepanel.h"
#include "chart/chartcanvas.h"
#include "chart/pairingchart.h"
#include "tests/app/support/scripteddialogs.h"
#include "tests/app/support/windowtesting.h"

#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

using nettarin::app::MainWindow;
using nettarin::testing::focusName;

namespace {

// The controls a user works with, by their object names.
const QStringList Controls{"V1",
                           "V9",
                           "A1",
                           "A11",
                           "SpeedButton1",
                           "SpeedButton2",
                           "SpeedButton3",
                           "SpeedButton4",
                           "ColorComboBox1",
                           "ColorComboBox2",
                           "BitBtn1",
                           "BitBtn2"};

// A frame with its title bar, as the window allows for one before it is
// shown under a window manager.
constexpr QSize Frame(16, 40);

QRect shownRect(const QWidget *control, const QWidget *window)
{
    return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

// The controls that show whole nowhere as the panels are scrolled from top
// to bottom, a few pixels at a time.
QStringList unreachable(MainWindow &window)
{
    QStringList names = Controls;
    QScrollBar *scroll = window.panelScrollBar();
    for (int value = scroll->minimum();; value = std::min(value + 8, scroll->maximum())) {
        scroll->setValue(value);
        names.removeIf([&window](const QString &name) {
            const QRect shown = shownRect(window.findChild<QWidget *>(name), &window);
            return window.rect().intersected(shown) == shown;
        });
        if (value == scroll->maximum())
            break;
    }
    scroll->setValue(0);
    return names;
}

// The window, frame included, is no larger than the area, and it lies on
// it (by its client area: the frame is placed again once the window
// manager tells it).
void checkInside(const MainWindow &window, const QRect &available)
{
    const QSize outer = window.size() + Frame;
    QCOMPARE(outer.boundedTo(available.size()), outer);
    QCOMPARE(available.intersected(window.geometry()), window.geometry());
}

} // namespace

class TestWindowFit : public QObject
{
    Q_OBJECT

private slots:
    void fitsTheAvailableArea_data();
    void fitsTheAvailableArea();
    void opensInsideItsScreen();
    void tabShowsEveryControlWhole();
    void resizingFollowsTheWindow_data();
    void resizingFollowsTheWindow();
    void chartIsDrawnAtItsSize_data();
    void chartIsDrawnAtItsSize();
};

// clang-format off
void TestWindowFit::fitsTheAvailableArea_data()
{
    QTest::addColumn<QRect>("available"); // logical pixels
    QTest::addColumn<QSize>("client");
    QTest::addColumn<int>("chartSide");
    QTest::addColumn<bool>("shrinks"); // and then the panels scroll

    QTest::newRow("a 1920 x 1080 screen holds the window as it is")
        << QRect(0, 0, 1920, 1050) << QSize(870, 660) << 660 << false;
    QTest::newRow("a 1366 x 768 screen with a top panel holds it too")
        << QRect(0, 32, 1366, 736) << QSize(870, 660) << 660 << false;
    QTest::newRow("a 1280 x 800 screen at 1.25 is 1024 x 640")
        << QRect(0, 0, 1024, 640) << QSize(870, 600) << 600 << true;
    QTest::newRow("a 1280 x 800 screen at 1.5 is 853 x 533")
        << QRect(0, 0, 853, 533) << QSize(837, 493) << 493 << true;
    QTest::newRow("a 1920 x 1080 screen at 2 with a bottom panel")
        << QRect(0, 0, 960, 520) << QSize(870, 480) << 480 << true;
    QTest::newRow("a 1024 x 600 netbook screen with a panel")
        << QRect(0, 24, 1024, 576) << QSize(870, 536) << 536 << true;
    QTest::newRow("an 800 x 600 screen")
        << QRect(0, 0, 800, 600) << QSize(784, 560) << 560 << true;
}
// clang-format on

void TestWindowFit::fitsTheAvailableArea()
{
    QFETCH(QRect, available);
    QFETCH(QSize, client);
    QFETCH(int, chartSide);
    QFETCH(bool, shrinks);

    ScriptedDialogs dialogs;
    MainWindow window(dialogs);
    const QPoint opened = window.pos();
    window.fitInto(available);
    QCOMPARE(window.size(), client);
    QCOMPARE(window.chartView()->size(), QSize(chartSide, chartSide));
    QCOMPARE(window.panelScrollBar()->isVisibleTo(&window), shrinks);
    if (shrinks)
        checkInside(window, available);
    else
        QCOMPARE(window.pos(), opened);
    // The panels keep their size beside the chart.
    QCOMPARE(window.winePanel()->size(), QSize(197, 297));
    QCOMPARE(window.winePanel()->x(), chartSide + 8);
    QCOMPARE(unreachable(window), QStringList());
}

void TestWindowFit::opensInsideItsScreen()
{
    ScriptedDialogs dialogs;
    MainWindow window(dialogs);
    window.fitToScreen();
    window.show();
    checkInside(window, window.screen()->availableGeometry());
    QCOMPARE(unreachable(window), QStringList());
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The chart's surface has a pixel for each pixel of the screen.
    const int side = window.chartView()->width();
    const qreal ratio = window.devicePixelRatioF();
    QCOMPARE(window.chartView()->canvas().image().width(), qRound(side * ratio));
}

void TestWindowFit::tabShowsEveryControlWhole()
{
    ScriptedDialogs dialogs;
    MainWindow window(dialogs);
    window.fitInto(QRect(0, 0, 853, 533));
    QVERIFY(nettarin::testing::showActive(&window));
    QCOMPARE(focusName(), QStringLiteral("V1"));
    QStringList hidden;
    QStringList visited;
    do {
        const QWidget *focused = QApplication::focusWidget();
        const QRect shown = shownRect(focused, &window);
        if (window.rect().intersected(shown) != shown)
            hidden.append(focused->objectName());
        visited.append(focused->objectName());
        nettarin::testing::pressKey(Qt::Key_Tab);
    } while (focusName() != QStringLiteral("V1") && visited.size() < 100);
    QCOMPARE(hidden, QStringList());
    QCOMPARE(visited.last(), QStringLiteral("ColorComboBox2"));
    // Back at the top, the wine group shows from its caption.
    QCOMPARE(window.panelScrollBar()->value(), 0);
}

// clang-format off
void TestWindowFit::resizingFollowsTheWindow_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<int>("chartSide");

    QTest::newRow("a taller and wider window grows the chart to its height") << QSize(1200, 900) << 900;
    QTest::newRow("a wider window than the chart needs keeps it at the height") << QSize(1400, 700) << 700;
    QTest::newRow("a narrow window gives the chart the width the panels leave") << QSize(900, 1000) << 690;
    QTest::newRow("the default size") << QSize(870, 660) << 660;
    QTest::newRow("a lower window shrinks the chart") << QSize(800, 500) << 500;
    QTest::newRow("the smallest window keeps the smallest chart") << QSize(100, 100) << 300;
}
// clang-format on

void TestWindowFit::resizingFollowsTheWindow()
{
    QFETCH(QSize, client);
    QFETCH(int, chartSide);

    ScriptedDialogs dialogs;
    MainWindow window(dialogs);
    QVERIFY(nettarin::testing::showActive(&window));
    window.resize(client);
    QCOMPARE(window.chartView()->geometry(), QRect(0, 0, chartSide, chartSide));
    QCOMPARE(window.winePanel()->geometry(), QRect(chartSide + 8, 4, 197, 297));
    QCOMPARE(window.foodPanel()->geometry(), QRect(chartSide + 8, 308, 197, 345));
    // The labels keep to the chart's corners.
    QCOMPARE(window.findChild<QWidget *>("LMDSimpleLabel2")->x(), chartSide - 72);
    QCOMPARE(window.findChild<QWidget *>("Image1")->y(), chartSide - 28);
    QCOMPARE(window.findChild<QWidget *>("LMDSimpleLabel1")->pos(), QPoint(chartSide - 116, chartSide - 16));
    QCOMPARE(unreachable(window), QStringList());
}

void TestWindowFit::chartIsDrawnAtItsSize_data()
{
    QTest::addColumn<int>("height");

    QTest::newRow("larger than the default") << 900;
    QTest::newRow("smaller than the default") << 500;
}

void TestWindowFit::chartIsDrawnAtItsSize()
{
    QFETCH(int, height);

    ScriptedDialogs dialogs;
    MainWindow window(dialogs);
    QVERIFY(nettarin::testing::showActive(&window));
    window.wineField(1)->setText(QStringLiteral("7"));
    window.foodField(3)->setText(QStringLiteral("9"));
    window.resize(height + 300, height);
    const int redraws = window.redrawCount();
    const QImage shown = window.chartView()->grab().toImage().convertToFormat(QImage::Format_RGB32);

    // The same chart drawn straight on a surface of the shown size: not the
    // 660-pixel chart stretched.
    const qreal ratio = window.devicePixelRatioF() * height / nettarin::chart::ChartSize;
    nettarin::chart::ChartCanvas expected(ratio);
    nettarin::chart::drawPairingChart(expected, window.winePanel()->profile(), window.foodPanel()->profile(),
                                      window.decimalSeparator());
    QImage drawn = expected.image().convertToFormat(QImage::Format_RGB32);
    drawn.setDevicePixelRatio(shown.devicePixelRatio());
    QCOMPARE(shown.size(), drawn.size());
    QCOMPARE(shown, drawn);
    // A new size draws the chart again; it is no change of the profiles.
    QCOMPARE(window.redrawCount(), redraws);
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    TestWindowFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowfit.moc"
