// The ideal wine on the chart: a dashed grey outline on the wine's vertices,
// drawn over the frame and under the wines; without it the chart is the
// same as ever.

#include "chart/chartcanvas.h"
#include "chart/colorresolve.h"
#include "chart/idealwine.h"
#include "chart/pairingchart.h"
#include "tests/chart/chartsamples.h"

#include <QImage>
#include <QLineF>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace nettarin;
using namespace nettarin::chart;
using namespace nettarin::testing;

namespace {

const QRgb Grey = qRgb(128, 128, 128);

// The wine the example dish calls for, as a wine profile.
const Profile ExampleIdeal = wine({"6", "4", "4", "4", "10", "10", "5", "5", "6"}, CardColor::teal);

QImage render(const QList<Profile> &wines, const Profile &f, IdealWineOutline ideal)
{
    ChartCanvas canvas;
    drawInitialFrame(canvas);
    drawPairingChart(canvas, wines, f, Comma, ideal);
    return canvas.image();
}

QRgb pixel(const QImage &image, QPointF p)
{
    return image.pixel(QPoint(int(std::floor(p.x())), int(std::floor(p.y())))) | 0xFF000000u;
}

// The pixels along the segment between two chart points, away from its ends.
QList<QRgb> along(const QImage &image, QPoint from, QPoint to)
{
    QList<QRgb> pixels;
    const QLineF line(QPointF(from) + QPointF(0.5, 0.5), QPointF(to) + QPointF(0.5, 0.5));
    const int steps = int(line.length());
    for (int i = 8; i < steps - 8; ++i)
        pixels.append(pixel(image, line.pointAt(qreal(i) / steps)));
    return pixels;
}

TEST(IdealWine, ValuesOfTheWorkedExample)
{
    EXPECT_EQ(idealWineValues(ExampleFood, Comma), (VertexValues{6, 4, 4, 10, 10, 5}));
    // Read as the window reads its fields: "4,9" is 4 with a comma, 0 with a dot.
    const Profile decimals = food({"0", "0", "0", "0", "0", "0", "0", "4,9", "0", "0", "0"});
    EXPECT_EQ(idealWineValues(decimals, Comma), (VertexValues{0, 4, 4, 0, 0, 0}));
    EXPECT_EQ(idealWineValues(decimals, u'.'), (VertexValues{0, 0, 0, 0, 0, 0}));
}

// Hidden, the redraw is the frame, the wines, the dish and the numerals,
// pixel for pixel as they are drawn one by one.
TEST(IdealWine, HiddenLeavesTheChartAsItWas)
{
    ChartCanvas parts;
    drawInitialFrame(parts);
    drawFrame(parts);
    plotProfile(parts, vertexValues(ExampleWine, Comma), WineVertexBases, ExampleWine.color);
    plotProfile(parts, vertexValues(ExampleFood, Comma), FoodVertexBases, ExampleFood.color);
    drawNumerals(parts);

    EXPECT_EQ(render({ExampleWine}, ExampleFood, IdealWineOutline::Hidden), parts.image());
    ChartCanvas single;
    drawInitialFrame(single);
    drawPairingChart(single, ExampleWine, ExampleFood, Comma);
    EXPECT_EQ(single.image(), parts.image());
}

TEST(IdealWine, DashedGreyOutlineOnTheWineVertices)
{
    const QImage image = render({WineProfile()}, ExampleFood, IdealWineOutline::Shown);
    const VertexValues ideal{6, 4, 4, 10, 10, 5};
    for (std::size_t i = 0; i < ideal.size(); ++i) {
        SCOPED_TRACE(i);
        const QPoint from = vertexPixel(WineVertexBases[i], ideal[i]);
        const QPoint to = vertexPixel(WineVertexBases[(i + 1) % ideal.size()], ideal[(i + 1) % ideal.size()]);
        int grey = 0;
        int white = 0;
        const QList<QRgb> pixels = along(image, from, to);
        for (QRgb p : pixels) {
            grey += p == Grey ? 1 : 0;
            white += p == qRgb(255, 255, 255) ? 1 : 0;
        }
        // Dashes and gaps along every edge.
        EXPECT_GT(grey, pixels.size() / 4);
        EXPECT_GT(white, pixels.size() / 6);
    }
    // No vertex ring: a ring of radius 4 would color the pixels 4 away on
    // either side of the vertex across its edges.
    const QPoint top = vertexPixel(WineVertexBases[0], 6);
    EXPECT_NE(pixel(image, top + QPoint(-4, 0)), Grey);
    EXPECT_NE(pixel(image, top + QPoint(4, 0)), Grey);
}

// Under a wine with the same values the outline does not show: at most the
// smoothing of a few edge pixels moves by a shade. Drawn over it, the grey
// dashes would show along every edge.
TEST(IdealWine, DrawnUnderTheWines)
{
    const QImage shown = render({ExampleIdeal}, ExampleFood, IdealWineOutline::Shown);
    const QImage hidden = render({ExampleIdeal}, ExampleFood, IdealWineOutline::Hidden);
    int largestDifference = 0;
    for (int y = 0; y < hidden.height(); ++y) {
        for (int x = 0; x < hidden.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = hidden.pixel(x, y);
            largestDifference = std::max({largestDifference, std::abs(qRed(a) - qRed(b)),
                                          std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
    }
    EXPECT_LE(largestDifference, 2);
    EXPECT_NE(render({ExampleWine}, ExampleFood, IdealWineOutline::Shown),
              render({ExampleWine}, ExampleFood, IdealWineOutline::Hidden));
}

// The rules of a wine: with nothing at the first vertex nothing is drawn.
TEST(IdealWine, NothingAtTheFirstVertexDrawsNothing)
{
    const Profile noAroma = food({"0", "0", "2", "0", "5", "1", "0", "4", "10", "7", "0"});
    EXPECT_EQ(idealWineValues(noAroma, Comma)[0], 0);
    EXPECT_EQ(render({ExampleWine}, noAroma, IdealWineOutline::Shown),
              render({ExampleWine}, noAroma, IdealWineOutline::Hidden));
}

} // namespace
