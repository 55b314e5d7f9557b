// The chart image on a high-density screen: the surface has twice the
// pixels, every chart coordinate keeps its logical value.

#include "app/widgets/chartview.h"
#include "chart/pairingchart.h"
#include "tests/app/support/windowtesting.h"

#include <QApplication>
#include <QTest>

using nettarin::app::ChartView;

class TestChartViewHiDpi : public QObject
{
    Q_OBJECT

private slots:
    void rendersAtTheScreensPixelRatio();
    void showsTheChartAtLogicalCoordinates();
};

void TestChartViewHiDpi::rendersAtTheScreensPixelRatio()
{
    ChartView image;
    QCOMPARE(image.devicePixelRatioF(), 2.0);
    const QImage &surface = image.canvas().image();
    QCOMPARE(surface.devicePixelRatio(), 2.0);
    QCOMPARE(surface.size(), QSize(1320, 1320));
    QCOMPARE(image.size(), QSize(660, 660));
}

void TestChartViewHiDpi::showsTheChartAtLogicalCoordinates()
{
    ChartView image;
    nettarin::chart::drawFrame(image.canvas());
    image.show();
    QVERIFY(QTest::qWaitForWindowExposed(&image));
    const QImage shown = image.grab().toImage();
    QCOMPARE(shown.devicePixelRatio(), 2.0);
    // The outer ring crosses the horizontal through the centre at x = 30;
    // the space between the first two rings is white.
    QCOMPARE(nettarin::testing::logicalPixel(shown, QPoint(30, 330)), QColor(Qt::black));
    QCOMPARE(nettarin::testing::logicalPixel(shown, QPoint(45, 330)), QColor(Qt::white));
    // Drawn sharp: a 2-pixel ring is 4 device pixels wide, not smeared.
    QCOMPARE(shown.pixelColor(60, 660), QColor(Qt::black));
    QCOMPARE(shown.pixelColor(61, 660), QColor(Qt::black));
}

int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    TestChartViewHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_chartview_hidpi.moc"
