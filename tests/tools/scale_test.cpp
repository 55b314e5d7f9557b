// --scale N: the PNG is drawn at N device pixels per chart pixel, every
// coordinate scaled, not the 660-pixel picture enlarged.

#include "tests/tools/rendertestsupport.h"
#include "tools/chartrender.h"

#include <gtest/gtest.h>

#include <map>

using namespace nettarin;
using namespace nettarin::tools;
using namespace rendertest;

namespace {

class ScaledPng : public ::testing::TestWithParam<int>
{
protected:
    // Each picture is drawn once for all the tests that look at it: at
    // scale 8 it takes seconds.
    static const QImage &render(int scale)
    {
        static std::map<int, QImage> drawn;
        QImage &image = drawn[scale];
        if (image.isNull()) {
            const ChartContent chart = content({wine(ExampleWineScores, CardColor::maroon)},
                                               food(ExampleFoodScores, CardColor::blue), {"rosso.vvv"}, "brasato.aaa");
            QString error;
            image = rasterize(encodeChart(chart, OutputFormat::Png, scale, false).value(), OutputFormat::Png, &error);
        }
        return image;
    }
};

TEST_P(ScaledPng, IsNTimesTheChartsSizeAtNTimesItsDensity)
{
    const int n = GetParam();
    const QImage &image = render(n);
    EXPECT_EQ(image.size(), QSize(660 * n, 660 * n));
    // Prints at the same size as the 1:1 chart.
    EXPECT_EQ(image.dotsPerMeterX(), qRound(96 * n / 0.0254));
}

TEST_P(ScaledPng, HasTheVertexMarkersAtNTimesTheWorkedExamplesPixels)
{
    const int n = GetParam();
    const QImage &image = render(n);
    // The marker is a ring of radius 4 drawn with a 4-pixel pen: the vertex
    // itself (where the polygon's lines meet) and the ring 4 chart pixels
    // out from it, in each direction, are the profile's color.
    const QList<QPoint> around{{0, 0}, {4, 0}, {-4, 0}, {0, 4}, {0, -4}};
    const auto check = [&](const QList<QPoint> &vertices, const char *color) {
        for (const QPoint &vertex : vertices) {
            for (const QPoint &offset : around) {
                EXPECT_EQ(colorAt(image, devicePixel(vertex, n, offset)).toStdString(), color)
                    << "vertex " << vertex.x() << "," << vertex.y() << " offset " << offset.x() << "," << offset.y();
            }
        }
    };
    check(ExampleWinePixels, "#800000");
    check(ExampleFoodPixels, "#0000ff");
}

// The upward wine axis at x = 308 is a black line two chart pixels wide,
// from x = 307.5 to 309.5. Drawn at N times the density it is 2N device
// pixels wide with at most one grey device pixel at each edge. A 1:1 chart
// enlarged afterwards shows it as one black chart pixel with a grey chart
// pixel (N device pixels, smoothed or not) either side.
TEST_P(ScaledPng, IsDrawnAtItsDensityNotEnlarged)
{
    const int n = GetParam();
    const QImage &image = render(n);
    // Row 200 meets no ring, polygon or numeral between x = 300 and 317.
    const int y = 200 * n + n / 2;
    int black = 0;
    int grey = 0;
    for (int x = 300 * n; x < 317 * n; ++x) {
        const QRgb pixel = image.pixel(x, y) | 0xFF000000u;
        if (pixel == qRgb(0, 0, 0))
            ++black;
        else if (pixel != qRgb(255, 255, 255))
            ++grey;
    }
    EXPECT_LE(grey, 2);
    EXPECT_GE(black, 2 * n - 1);
    EXPECT_LE(black, 2 * n);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Scales, ScaledPng, ::testing::Values(2, 3, 8),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return "Scale" + std::to_string(info.param);
    // clang-format on
});

TEST(ScaledPngWithLegend, GrowsByTheStripAtTheSameScale)
{
    const ChartContent chart = content({wine(ExampleWineScores, CardColor::maroon)},
                                       food(ExampleFoodScores, CardColor::blue), {"rosso.vvv"}, "brasato.aaa");
    const QImage image = QImage::fromData(encodeChart(chart, OutputFormat::Png, 3, true).value(), "PNG");
    EXPECT_EQ(image.size(), QSize(660 * 3, 696 * 3));
    // The legend's first sample line, three times as far down and across.
    EXPECT_EQ(colorAt(image, devicePixel(QPoint(12, 660 + 18), 3)).toStdString(), "#800000");
}

TEST(UnscaledPng, HasTheVertexMarkersAtTheWorkedExamplesPixels)
{
    const ChartContent chart = content({wine(ExampleWineScores, CardColor::maroon)},
                                       food(ExampleFoodScores, CardColor::blue));
    const QImage image = QImage::fromData(encodeChart(chart, OutputFormat::Png, 1, false).value(), "PNG");
    for (const QPoint &p : ExampleWinePixels)
        EXPECT_EQ(colorAt(image, p).toStdString(), "#800000") << p.x() << "," << p.y();
    for (const QPoint &p : ExampleFoodPixels)
        EXPECT_EQ(colorAt(image, p).toStdString(), "#0000ff") << p.x() << "," << p.y();
}

} // namespace
