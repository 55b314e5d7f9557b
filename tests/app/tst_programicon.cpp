// The program's icon: a 32 x 32 radar screen in the classic 16 colors,
// transparent outside its disc.

#include "app/look/programicon.h"

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QSet>
#include <QStringList>
#include <QTest>

#include <cmath>

using nettarin::app::programIcon;
using nettarin::app::programIconPixmap;

namespace {

// The 16 colors of the classic palette.
const QSet<QRgb> kClassicPalette{
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

QImage iconImage()
{
    return programIconPixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}

double distanceFromCentre(int x, int y)
{
    return std::hypot(x + 0.5 - 16.0, y + 0.5 - 16.0);
}

QString describe(int x, int y, QRgb pixel)
{
    return QStringLiteral("(%1,%2)=#%3").arg(x).arg(y).arg(pixel, 8, 16, QLatin1Char('0'));
}

} // namespace

class TestProgramIcon : public QObject
{
    Q_OBJECT

private slots:
    void sizeAndIcon();
    void opaqueOnlyOnTheDisc();
    void onlyClassicColors();
    void radarFeatures_data();
    void radarFeatures();
    void redEchoes();
};

void TestProgramIcon::sizeAndIcon()
{
    QCOMPARE(programIconPixmap().size(), QSize(32, 32));
    QCOMPARE(programIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
}

void TestProgramIcon::opaqueOnlyOnTheDisc()
{
    // Outside the disc every pixel is fully transparent, inside it every
    // pixel is fully opaque; only the rim's pixel row may go either way.
    const QImage image = iconImage();
    QStringList seeThroughInside;
    QStringList paintedOutside;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const double distance = distanceFromCentre(x, y);
            const int alpha = qAlpha(image.pixel(x, y));
            if (distance <= 15.0 && alpha != 255)
                seeThroughInside << describe(x, y, image.pixel(x, y));
            if (distance >= 16.5 && alpha != 0)
                paintedOutside << describe(x, y, image.pixel(x, y));
        }
    }
    QCOMPARE(seeThroughInside, QStringList());
    QCOMPARE(paintedOutside, QStringList());
}

void TestProgramIcon::onlyClassicColors()
{
    const QImage image = iconImage();
    QStringList foreign;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0)
                continue;
            if (qAlpha(pixel) != 255 || !kClassicPalette.contains(pixel))
                foreign << describe(x, y, pixel);
        }
    QCOMPARE(foreign, QStringList());
}

// clang-format off
void TestProgramIcon::radarFeatures_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("step");
    QTest::addColumn<QStringList>("colors");

    // Walking from next to the centre (15.5, 15.5) out to the edge: the
    // colors met, each run of equal pixels named once.
    const QStringList ringsAndRim{QStringLiteral("silver"), QStringLiteral("black"), QStringLiteral("silver"),
                                  QStringLiteral("black"),  QStringLiteral("silver"), QStringLiteral("black")};
    QTest::newRow("leftward: two rings and the rim") << QPoint(14, 15) << QPoint(-1, 0) << ringsAndRim;
    QTest::newRow("rightward: two rings and the rim") << QPoint(17, 17) << QPoint(1, 0) << ringsAndRim;
    QTest::newRow("upward: two rings and the rim") << QPoint(15, 14) << QPoint(0, -1) << ringsAndRim;
    QTest::newRow("downward: two rings and the rim") << QPoint(15, 17) << QPoint(0, 1) << ringsAndRim;
    QTest::newRow("toward the upper right: the sweep up to the rim")
        << QPoint(16, 15) << QPoint(1, -1)
        << QStringList{QStringLiteral("maroon"), QStringLiteral("black"), QStringLiteral("none")};
}
// clang-format on

void TestProgramIcon::radarFeatures()
{
    QFETCH(QPoint, start);
    QFETCH(QPoint, step);
    QFETCH(QStringList, colors);

    const QImage image = iconImage();
    const QHash<QRgb, QString> names{
        {qRgb(0, 0, 0), QStringLiteral("black")},
        {qRgb(128, 0, 0), QStringLiteral("maroon")},
        {qRgb(192, 192, 192), QStringLiteral("silver")},
        {qRgb(255, 0, 0), QStringLiteral("red")},
    };
    QStringList met;
    for (QPoint p = start; image.valid(p); p += step) {
        const QRgb pixel = image.pixel(p);
        const QString name = qAlpha(pixel) == 0 ? QStringLiteral("none") : names.value(pixel, QStringLiteral("other"));
        if (met.isEmpty() || met.constLast() != name)
            met << name;
    }
    QCOMPARE(met, colors);
}

void TestProgramIcon::redEchoes()
{
    // A few separate red blips, all on the screen inside the rim.
    const QImage image = iconImage();
    QImage seen(image.size(), QImage::Format_Mono);
    seen.fill(0);
    int blips = 0;
    QStringList offScreen;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (image.pixel(x, y) != qRgb(255, 0, 0) || seen.pixelIndex(x, y))
                continue;
            ++blips;
            QList<QPoint> todo{QPoint(x, y)};
            seen.setPixel(x, y, 1);
            while (!todo.isEmpty()) {
                const QPoint p = todo.takeLast();
                if (distanceFromCentre(p.x(), p.y()) > 14.0)
                    offScreen << describe(p.x(), p.y(), image.pixel(p));
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint n = p + d;
                    if (image.valid(n) && !seen.pixelIndex(n) && image.pixel(n) == qRgb(255, 0, 0)) {
                        seen.setPixel(n, 1);
                        todo << n;
                    }
                }
            }
        }
    QCOMPARE(blips, 4);
    QCOMPARE(offScreen, QStringList());
}

QTEST_MAIN(TestProgramIcon)
#include "tst_programicon.moc"
