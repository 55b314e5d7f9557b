// The class window beside the main window: where the two go on screens of
// every size (the rule, on a table of screens), and on the screen the
// program runs on the chart stays in view, ten students' rows and every
// column of the class show without a horizontal scroll bar, the table of
// fields is as high as its rows, and both windows stay on the screen. The
// same program runs under ctest on 1920 x 1080, 1366 x 768 and 1280 x 800
// at scale 1.25.

#include "app/dialogs/screenplacement.h"
#include "app/widgets/chartview.h"
#include "app/windows/classwindow.h"
#include "app/windows/mainwindow.h"
#include "tests/app/support/samplecards.h"
#include "tests/app/support/scripteddialogs.h"
#include "tests/support/testfiles.h"

#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

using nettarin::app::ChartWindows;
using nettarin::app::ClassWindow;
using nettarin::app::MainWindow;

namespace {

// Five ways of scoring a wine: near the class, high, low, and two far from
// it (long lists of far fields and flags).
const QList<QStringList> Scorings{{"6", "7", "4", "3", "5", "8", "2", "6", "8"},
                                  {"8", "9", "7", "5", "6", "9", "4", "8", "9"},
                                  {"5", "6", "5", "2", "4", "7", "2", "5", "7"},
                                  {"2", "7", "0", "3", "9", "4", "2", "6", "3"},
                                  {"9", "4", "7", "6", "2", "5", "5", "3", "6"}};
const QStringList Names{"anna",   "bruno", "carla",  "dario",  "elena", "franco", "giulia", "marco",   "maria-grazia",
                        "nicola", "olga",  "paolo",  "rita",   "sara",  "teresa", "ugo",    "valeria", "walter",
                        "zeno",   "alba",  "bianca", "cesare", "dora",  "enzo",   "fabiola"};

// The share of `area` that `cover` covers.
double coveredShare(const QRect &cover, const QRect &area)
{
    const QRect both = cover.intersected(area);
    return double(both.width()) * both.height() / (double(area.width()) * area.height());
}

// The rows a table shows whole.
int wholeRows(const QTableWidget *table)
{
    return table->viewport()->height() / table->verticalHeader()->defaultSectionSize();
}

// The columns narrower than their header or cells; a long text may be cut
// short in a column 220 pixels wide when the cell's tooltip holds it whole.
QStringList cutColumns(const QTableWidget *table)
{
    QStringList cut;
    for (int column = 0; column < table->columnCount(); ++column) {
        bool tipped = true;
        for (int row = 0; row < table->rowCount(); ++row) {
            const QTableWidgetItem *item = table->item(row, column);
            if (table->fontMetrics().horizontalAdvance(item->text()) > 220 && item->toolTip() != item->text())
                tipped = false;
        }
        if (tipped && table->horizontalHeader()->sectionSize(column) >= 220)
            continue;
        const int needed = std::max(static_cast<const QAbstractItemView *>(table)->sizeHintForColumn(column),
                                    table->horizontalHeader()->sectionSizeHint(column));
        if (table->horizontalHeader()->sectionSize(column) < needed)
            cut.append(table->horizontalHeaderItem(column)->text());
    }
    return cut;
}

} // namespace

class TestClassWindowFit : public QObject
{
    Q_OBJECT

private slots:
    void placementRule_data();
    void placementRule();
    void classShowsBesideTheChart_data();
    void classShowsBesideTheChart();
};

// clang-format off
void TestClassWindowFit::placementRule_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("mainFrame");
    QTest::addColumn<QSize>("toolWanted");
    QTest::addColumn<QSize>("toolLeast");
    QTest::addColumn<QRect>("mainAfter");
    QTest::addColumn<QRect>("tool");

    // The main window's frame is 16 pixels wider and 40 higher than its
    // client; its chart starts 8 pixels right of the frame's edge and 32
    // below it, and its panels need 233 pixels right of the chart.
    QTest::newRow("a 2560 x 1440 screen has room on the main window's right: nothing moves")
        << QRect(0, 0, 2560, 1410) << QRect(837, 355, 886, 700) << QSize(640, 900) << QSize(640, 560)
        << QRect(837, 355, 886, 700) << QRect(1731, 355, 640, 900);
    QTest::newRow("room on the left only: the class there")
        << QRect(0, 0, 1920, 1050) << QRect(1000, 100, 886, 700) << QSize(640, 900) << QSize(640, 560)
        << QRect(1000, 100, 886, 700) << QRect(352, 100, 640, 900);
    QTest::newRow("1920 x 1080: the centred main window moves left just enough, the class on its right")
        << QRect(0, 0, 1920, 1050) << QRect(517, 175, 886, 700) << QSize(640, 900) << QSize(640, 560)
        << QRect(386, 175, 886, 700) << QRect(1280, 150, 640, 900);
    QTest::newRow("1920 x 1080, the main window near the right edge: it moves right, the class on its left")
        << QRect(0, 0, 1920, 1050) << QRect(600, 175, 886, 700) << QSize(640, 900) << QSize(640, 560)
        << QRect(648, 175, 886, 700) << QRect(0, 150, 640, 900);
    QTest::newRow("1366 x 768 under a panel: the chart narrows to 477, the class as high as the screen")
        << QRect(0, 32, 1366, 736) << QRect(240, 50, 886, 700) << QSize(640, 900) << QSize(640, 560)
        << QRect(0, 50, 718, 700) << QRect(726, 32, 640, 736);
    QTest::newRow("1280 x 800 at 1.25 is 1024 x 640: the least chart, the class over the panels only")
        << QRect(0, 0, 1024, 640) << QRect(69, 0, 886, 640) << QSize(600, 900) << QSize(600, 560)
        << QRect(0, 0, 541, 640) << QRect(424, 0, 600, 640);
    QTest::newRow("800 x 600 cannot hold both: the least chart, the class whole at the right edge")
        << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600) << QSize(700, 900) << QSize(700, 560)
        << QRect(0, 0, 541, 600) << QRect(100, 0, 700, 600);
    QTest::newRow("a class wider than the screen: as wide as the screen, on it")
        << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600) << QSize(1000, 300) << QSize(900, 300)
        << QRect(0, 0, 541, 600) << QRect(0, 0, 800, 300);
}
// clang-format on

void TestClassWindowFit::placementRule()
{
    QFETCH(QRect, screen);
    QFETCH(QRect, mainFrame);
    QFETCH(QSize, toolWanted);
    QFETCH(QSize, toolLeast);
    QFETCH(QRect, mainAfter);
    QFETCH(QRect, tool);

    ChartWindows windows;
    windows.screen = screen;
    windows.mainFrame = mainFrame;
    const int side = std::min(mainFrame.height() - 40, mainFrame.width() - 16 - 210 - 15);
    windows.chart = QRect(mainFrame.topLeft() + QPoint(8, 32), QSize(side, side));
    windows.panelsWidth = 233;
    windows.leastChart = 300;
    windows.toolWanted = toolWanted;
    windows.toolLeast = toolLeast;
    windows.gap = 8;
    const auto [main, placed] = nettarin::app::besideChart(windows);
    QCOMPARE(main, mainAfter);
    QCOMPARE(placed, tool);
    // Both on the screen.
    QCOMPARE(screen.intersected(main), main);
    QCOMPARE(screen.intersected(placed), placed);
}

void TestClassWindowFit::classShowsBesideTheChart_data()
{
    QTest::addColumn<QStringList>("reference");

    QTest::newRow("25 students against a reference") << QStringList{"docente.vvv"};
    QTest::newRow("25 students against their median") << QStringList{};
}

void TestClassWindowFit::classShowsBesideTheChart()
{
    QFETCH(QStringList, reference);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QList<std::pair<QString, QByteArray>> files{
        {"docente.vvv", nettarin::testing::cardLines(Scorings[0] + QStringList{"clTeal"})}};
    QStringList cards;
    for (qsizetype i = 0; i < Names.size(); ++i) {
        const QString name = Names[i] + ".vvv";
        files.append({name, nettarin::testing::cardLines(Scorings[i % Scorings.size()] + QStringList{"clTeal"})});
        cards.append(folder.filePath(name));
    }
    QVERIFY(nettarin::testing::writeFiles(folder.path(), files));

    ScriptedDialogs dialogs;
    MainWindow window(dialogs);
    window.fitToScreen();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openCards(cards, reference.isEmpty() ? QString() : folder.filePath(reference.front()));
    ClassWindow *shown = window.classWindow();
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QCOMPARE(dialogs.errors, QStringList{});

    const QRect screen = window.screen()->availableGeometry();
    const QRect chart(window.chartView()->mapToGlobal(QPoint(0, 0)), window.chartView()->size());
    const QRect classFrame = shown->frameGeometry();
    QCOMPARE_LE(coveredShare(classFrame, chart), 0.1);
    QCOMPARE(screen.intersected(classFrame), classFrame);
    QCOMPARE(screen.intersected(window.frameGeometry()), window.frameGeometry());
    QCOMPARE_GE(chart.width(), MainWindow::MinimumChartSide);

    const QTableWidget *students = shown->studentsTable();
    QCOMPARE(students->rowCount(), 25);
    QCOMPARE_GE(wholeRows(students), 10);
    QCOMPARE(students->horizontalScrollBar()->isVisible(), false);
    QCOMPARE(cutColumns(students), QStringList{});

    const QTableWidget *fields = shown->fieldsTable();
    QCOMPARE(fields->horizontalScrollBar()->isVisible(), false);
    QCOMPARE(cutColumns(fields), QStringList{});
    // No empty band under the fields' rows.
    const int rowHeight = fields->verticalHeader()->defaultSectionSize();
    QCOMPARE_LE(fields->viewport()->height(), fields->rowCount() * rowHeight);
    QCOMPARE_GE(wholeRows(fields), 4);
    qInfo("screen %dx%d, main %d,%d %dx%d, chart %d, class %d,%d %dx%d, student rows %d, field rows %d", screen.width(),
          screen.height(), window.frameGeometry().x(), window.frameGeometry().y(), window.frameGeometry().width(),
          window.frameGeometry().height(), chart.width(), classFrame.x(), classFrame.y(), classFrame.width(),
          classFrame.height(), wholeRows(students), wholeRows(fields));
}

QTEST_MAIN(TestClassWindowFit)
#include "tst_classwindowfit.moc"
