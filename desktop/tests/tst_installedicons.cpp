// The installed hicolor icons: each decodes at the size its folder names. The
// program's icon is the program's own 32 x 32 picture at every size: each
// device pixel holds the average of the picture's pixels over the area it
// covers. The card icons tell wine (purple) from food (olive).

#include "app/look/programicon.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSvgRenderer>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

QString themeFolder()
{
    return qEnvironmentVariable("NETTARIN_ICON_THEME");
}

QImage programPicture()
{
    return nettarin::app::programIconPixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// What a pixel picture should look like at `size`, worked out here from the
// areas each device pixel covers, in premultiplied channels.
QImage areaAverage(const QImage &picture, int size)
{
    const int side = picture.width();
    const double step = double(side) / size;
    QImage result(size, size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double sum[4] = {0, 0, 0, 0};
            const double left = x * step, top = y * step;
            for (int sy = int(top); sy < side && sy < top + step; ++sy) {
                const double h = std::min(sy + 1.0, top + step) - std::max(double(sy), top);
                for (int sx = int(left); sx < side && sx < left + step; ++sx) {
                    const double w = std::min(sx + 1.0, left + step) - std::max(double(sx), left);
                    const QRgb p = picture.pixel(sx, sy);
                    const double area = w * h;
                    sum[0] += qRed(p) * area;
                    sum[1] += qGreen(p) * area;
                    sum[2] += qBlue(p) * area;
                    sum[3] += qAlpha(p) * area;
                }
            }
            const double cell = step * step;
            const auto channel = [&](int i) { return int(std::lround(sum[i] / cell)); };
            result.setPixel(x, y, qRgba(channel(0), channel(1), channel(2), channel(3)));
        }
    }
    return result;
}

// Empty when the two premultiplied images agree within `tolerance` on every
// channel; otherwise the first pixel that does not.
QString firstDifference(const QImage &actual, const QImage &expected, int tolerance)
{
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = expected.pixel(x, y);
            const int worst = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                        std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            if (worst > tolerance)
                return QStringLiteral("(%1,%2) is #%3, expected #%4")
                    .arg(x)
                    .arg(y)
                    .arg(p, 8, 16, QLatin1Char('0'))
                    .arg(q, 8, 16, QLatin1Char('0'));
        }
    }
    return {};
}

QImage renderSvg(const QString &path, int size, QString *problem)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        *problem = QStringLiteral("not a valid SVG");
        return {};
    }
    if (renderer.viewBoxF() != QRectF(0, 0, 32, 32)) {
        *problem = QStringLiteral("view box is not 0 0 32 32");
        return {};
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return image;
}

// The mean of (blue - green) over the visible pixels: clearly positive for
// purple, clearly negative for olive, zero for white and greys.
double meanBlueOverGreen(const QImage &image)
{
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    int visible = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb p = plain.pixel(x, y);
            if (qAlpha(p) < 128)
                continue;
            sum += qBlue(p) - qGreen(p);
            ++visible;
        }
    }
    return visible ? sum / visible : 0;
}

} // namespace

class TestInstalledIcons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void programIconPng_data();
    void programIconPng();
    void programIconSvg_data();
    void programIconSvg();
    void cardIcon_data();
    void cardIcon();
};

void TestInstalledIcons::initTestCase()
{
    QVERIFY2(QFile::exists(themeFolder()),
             qPrintable(QStringLiteral("no installed icon theme at '%1'").arg(themeFolder())));
}

// clang-format off
void TestInstalledIcons::programIconPng_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("tolerance");
    // Whole multiples of 32 are exact blocks; other sizes average blocks, and
    // the scaler's fixed-point sums may round a channel off by a little.
    for (const int size : {32, 64, 128, 256})
        QTest::addRow("%d px", size) << size << 0;
    for (const int size : {16, 22, 24, 48})
        QTest::addRow("%d px", size) << size << 3;
}
// clang-format on

void TestInstalledIcons::programIconPng()
{
    QFETCH(int, size);
    QFETCH(int, tolerance);
    const QString path = QStringLiteral("%1/%2x%2/apps/nettarin.png").arg(themeFolder()).arg(size);
    QImage icon;
    QVERIFY2(icon.load(path, "PNG"), qPrintable(path));
    QCOMPARE(icon.size(), QSize(size, size));
    const QString difference = firstDifference(icon, areaAverage(programPicture(), size), tolerance);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// clang-format off
void TestInstalledIcons::programIconSvg_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("32 px") << 32;
    QTest::newRow("256 px") << 256;
}
// clang-format on

void TestInstalledIcons::programIconSvg()
{
    QFETCH(int, size);
    QString problem;
    const QImage drawn = renderSvg(themeFolder() + QStringLiteral("/scalable/apps/nettarin.svg"), size, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QString difference = firstDifference(drawn, areaAverage(programPicture(), size), 0);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// clang-format off
void TestInstalledIcons::cardIcon_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("scalable");
    for (const char *kind : {"wine", "food"}) {
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::addRow("%s %d px", kind, size) << QString::fromLatin1(kind) << size << false;
        for (const int size : {16, 256})
            QTest::addRow("%s scalable at %d px", kind, size) << QString::fromLatin1(kind) << size << true;
    }
}
// clang-format on

void TestInstalledIcons::cardIcon()
{
    QFETCH(QString, kind);
    QFETCH(int, size);
    QFETCH(bool, scalable);
    const QString name = QStringLiteral("application-x-nettarin-") + kind;
    QImage icon;
    if (scalable) {
        QString problem;
        icon = renderSvg(QStringLiteral("%1/scalable/mimetypes/%2.svg").arg(themeFolder(), name), size, &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    } else {
        const QString path = QStringLiteral("%1/%2x%2/mimetypes/%3.png").arg(themeFolder()).arg(size).arg(name);
        QVERIFY2(icon.load(path, "PNG"), qPrintable(path));
    }
    QCOMPARE(icon.size(), QSize(size, size));

    // A sheet on a transparent ground: clear corners, a covered middle.
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(size - 1, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);

    const double tint = meanBlueOverGreen(icon);
    if (kind == QLatin1String("wine"))
        QVERIFY2(tint > 5, qPrintable(QStringLiteral("mean blue - green %1, not purple").arg(tint)));
    else
        QVERIFY2(tint < -5, qPrintable(QStringLiteral("mean blue - green %1, not olive").arg(tint)));
}

QTEST_MAIN(TestInstalledIcons)
#include "tst_installedicons.moc"
