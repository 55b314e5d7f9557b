// The renderer's own PNG encoder: what it writes decodes to exactly the
// pixels it was given (as the toolkit's writer's output does) and keeps the
// print size.

#include "chartexport/pngwriter.h"
#include "tests/tools/rendertestsupport.h"

#include "chart/chartcanvas.h"
#include "chart/pairingchart.h"

#include <QBuffer>
#include <QImageWriter>

#include <gtest/gtest.h>

using namespace nettarin;
using namespace nettarin::chartexport;

namespace {

struct PngCase {
    const char *name;
    QImage (*make)();
};

void PrintTo(const PngCase &c, std::ostream *os)
{
    *os << c.name;
}

QImage onePixel()
{
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(qRgb(200, 10, 30));
    return image;
}

// Every byte value in every channel, on an odd width.
QImage allValues()
{
    QImage image(257, 3, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, (x * 7 + y) % 256, 255 - x % 256));
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(7559);
    return image;
}

QImage chartAt(qreal scale)
{
    chart::ChartCanvas canvas(scale);
    chart::drawInitialFrame(canvas);
    chart::drawPairingChart(canvas, rendertest::wine(rendertest::ExampleWineScores, CardColor::maroon),
                            rendertest::food(rendertest::ExampleFoodScores, CardColor::navy), QLatin1Char(','));
    return canvas.image();
}

QImage chartAtOne()
{
    return chartAt(1);
}

// Many IDAT chunks.
QImage chartAtTwo()
{
    return chartAt(2);
}

// Alpha is dropped: the color channels are written as they are.
QImage withAlpha()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(qRgba(10, 20, 30, 0));
    image.setPixel(1, 1, qRgba(250, 128, 1, 255));
    return image;
}

// The image's red, green and blue as they are stored, alpha set opaque.
QImage colorChannels(const QImage &source)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] |= 0xFF000000u;
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

class PngEncoding : public ::testing::TestWithParam<PngCase>
{ };

TEST_P(PngEncoding, DecodesToTheSamePixelsAsTheToolkitsWriter)
{
    const QImage source = GetParam().make();
    const QByteArray ours = encodePngRgb(source);
    ASSERT_TRUE(ours.startsWith("\x89PNG\r\n\x1a\n"));

    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(ours, "PNG"));
    QByteArray theirs;
    QBuffer buffer(&theirs);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "png").write(source.convertToFormat(QImage::Format_RGB32)));
    const QImage expected = QImage::fromData(theirs, "PNG").convertToFormat(QImage::Format_RGB32);

    EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
    EXPECT_EQ(decoded.size(), source.size());
    EXPECT_EQ(decoded, expected);
    EXPECT_EQ(decoded, colorChannels(source));
    EXPECT_EQ(decoded.dotsPerMeterX(), source.dotsPerMeterX());
    EXPECT_EQ(decoded.dotsPerMeterY(), source.dotsPerMeterY());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Renderer, PngEncoding,
                         ::testing::Values(PngCase{"OnePixel", onePixel}, PngCase{"AllByteValues", allValues},
                                           PngCase{"Chart", chartAtOne}, PngCase{"ChartAtScaleTwo", chartAtTwo},
                                           PngCase{"AlphaDropped", withAlpha}),
                         [](const ::testing::TestParamInfo<PngCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(PngEncoding, NoImageGivesNoFile)
{
    EXPECT_EQ(encodePngRgb(QImage()), QByteArray());
}

} // namespace
