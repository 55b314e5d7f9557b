// A chart drawn at any density, smaller or larger than 660 pixels: every
// chart coordinate lands where its share of the surface puts it.
#include "chart/chartcanvas.h"
#include "chart/pairingchart.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

using namespace nettarin::chart;

namespace {

struct DensityCase {
    const char *name;
    qreal devicePixelRatio;
    int surfaceSide; // device pixels
};

void PrintTo(const DensityCase &c, std::ostream *os)
{
    *os << c.name;
}

class ChartDensity : public ::testing::TestWithParam<DensityCase>
{ };

// Where the darkest device pixel of the row through chart row `y` lies
// between chart columns `from` and `to`, in chart pixels (its centre).
qreal darkestColumn(const QImage &image, qreal ratio, int y, int from, int to)
{
    const int row = int(std::floor((y + 0.5) * ratio));
    int darkest = int(std::floor(from * ratio));
    for (int x = darkest; x < int(std::ceil(to * ratio)); ++x) {
        if (qGray(image.pixel(x, row)) < qGray(image.pixel(darkest, row)))
            darkest = x;
    }
    return (darkest + 0.5) / ratio;
}

TEST_P(ChartDensity, RingsSitAtTheirShareOfTheSurface)
{
    const DensityCase &c = GetParam();
    ChartCanvas canvas(c.devicePixelRatio);
    drawFrame(canvas);
    const QImage &image = canvas.image();
    EXPECT_EQ(image.width(), c.surfaceSide);
    // The outer ring, 2 chart pixels wide, crosses the horizontal through
    // the centre at x = 30 and x = 630, whatever the density.
    EXPECT_NEAR(darkestColumn(image, c.devicePixelRatio, 330, 20, 40), 31, 1.5);
    EXPECT_NEAR(darkestColumn(image, c.devicePixelRatio, 330, 620, 640), 630, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Densities, ChartDensity,
                         ::testing::Values(DensityCase{"HalfSize", 0.5, 330},
                                           DensityCase{"ShrunkWindow", 376.0 / 660, 376},
                                           DensityCase{"LaptopAtOneAndAHalf", 1.5 * 493 / 660, 740},
                                           DensityCase{"Projector1080", 1080.0 / 660, 1080}),
                         [](const ::testing::TestParamInfo<DensityCase> &info) { return info.param.name; });

} // namespace
