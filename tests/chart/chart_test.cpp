/*
 * Draws pairing charts on an off-screen canvas and checks the resulting pixels, along with the
 * steps that lead to them. Score texts become vertex values, the values become points on the axes,
 * and the points are joined in the profile's color; the first two steps are also tested alone.
 * Plot tests mostly go through render() and look for a color at known points, while the redraw
 * tests compare whole pictures made along different paths. The last tests save and restore a
 * canvas snapshot. Canvases are local to each test, so the order of the tests does not matter.
 */
#include "chart/chartcanvas.h"
#include "chart/colorresolve.h"
#include "chart/pairingchart.h"
#include "tests/chart/chartsamples.h"

#include <QImage>
#include <QLineF>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace nettarin;
using namespace nettarin::chart;
using namespace nettarin::testing;

namespace {

QImage render(const Profile &w, const Profile &f, qreal dpr = 1.0)
{
    // The ratio scales the picture but not the coordinates drawn with. The initial frame is drawn
    // before the chart, which is the order that lets the first redraw reuse it.
    ChartCanvas canvas(dpr);
    drawInitialFrame(canvas);
    drawPairingChart(canvas, w, f, Comma);
    return canvas.image();
}

QRgb rgbOf(CardColor color)
{
    // Expected colors go through the chart's own resolver, so these tests check where a color
    // lands; the resolver's values are checked in ColorResolution.
    return resolveColor(color).rgb();
}

int countPixels(const QImage &image, QRgb color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        // The rows are read as 32-bit pixels, so the image must have a 32-bit format such as the
        // canvas's RGB32. The top byte is set on both sides, so alpha cannot make equal colors
        // differ. Blended edge pixels do not count.
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            n += (line[x] | 0xFF000000u) == (color | 0xFF000000u) ? 1 : 0;
    }
    return n;
}

QRgb pixel(const QImage &image, QPoint p)
{
    // The point is in device pixels: at a ratio of 2 the caller has to double its logical
    // coordinates. Alpha is forced to opaque so that the result can be compared with qRgb().
    return image.pixel(p) | 0xFF000000u;
}

int channelDistance(QRgb a, QRgb b)
{
    // The largest difference of the three channels counts, not their sum: (0, 0, 128) and (2, 0,
    // 125) are 3 apart.
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

TEST(AxisPoints, EachPointLiesOnItsAxisAtItsRing)
{
    // The base is the number vertexPixel() knows the axis by; inner and outer are two points that
    // fix the axis line.
    struct Axis {
        int base;
        QPointF inner;
        QPointF outer;
    };
    const Axis axes[] = {
        {0, {330, 330}, {542, 118}},  {10, {330, 330}, {611, 229}}, {20, {330, 330}, {376, 625}},
        {30, {330, 330}, {284, 625}}, {40, {330, 330}, {49, 229}},  {50, {330, 330}, {118, 118}},
        {60, {357, 320}, {596, 466}}, {70, {335, 358}, {568, 509}}, {80, {325, 358}, {92, 509}},
        {90, {303, 320}, {64, 466}},  {100, {308, 308}, {308, 30}}, {110, {352, 308}, {352, 30}},
    };
    for (const Axis &axis : axes) {
        const QLineF line(axis.inner, axis.outer);
        // Value 0 is left out because it lies at the centre, not on an axis of its own.
        for (int v = 1; v <= 10; ++v) {
            const QPoint p = vertexPixel(axis.base, v);
            // Distance from the axis line, and from the centre.
            const QPointF d = line.p2() - line.p1();
            // The cross product divided by the length of the axis is the distance at a right angle
            // to it. For base 110 and value 9 the point is (351, 62) and the axis is x = 352,
            // which gives 278 / 278 = 1 pixel.
            const double cross = d.x() * (p.y() - line.p1().y()) - d.y() * (p.x() - line.p1().x());
            const double distance = std::abs(cross) / std::hypot(d.x(), d.y());
            EXPECT_LE(distance, 2.0) << "base " << axis.base << " value " << v;
            const double radius = std::hypot(p.x() - 330.0, p.y() - 330.0);
            // The rings are 30 pixels apart. The same point (351, 62) is about 268.8 from the
            // centre against 270, well within the 4 allowed for hand-placed or rounded points.
            EXPECT_LE(std::abs(radius - 30.0 * v), 4.0) << "base " << axis.base << " value " << v;
        }
    }
}

TEST(VertexValues, EachVertexTakesTheLargestOfItsGroup)
{
    EXPECT_EQ(vertexValues(ExampleWine, Comma), (VertexValues{9, 7, 5, 4, 8, 6}));
    EXPECT_EQ(vertexValues(ExampleFood, Comma), (VertexValues{6, 5, 0, 4, 10, 7}));
    // Fields 1 and 9 share the first vertex, and -2 wins over -5: negatives are kept here and
    // dealt with later. "x" counts as 0, "7,9" is cut to 7, and "1E19" stops at the largest qint32
    // instead of overflowing.
    EXPECT_EQ(vertexValues(wine({"-5", "x", "2", "7", "7,9", "", "1E19", "-1E19", "-2"}), Comma),
              (VertexValues{-2, 0, 7, 7, 0, std::numeric_limits<qint32>::max()}));
}

TEST(VertexPixel, ClampsValuesIntoTheTable)
{
    EXPECT_EQ(vertexPixel(110, 9), QPoint(351, 62));
    // Values over 10 land on the outermost point and negative ones on the centre. The extremes
    // matter because vertexValues() does hand on the largest qint32, which must not be used as a
    // position unclamped.
    EXPECT_EQ(vertexPixel(110, 15), vertexPixel(110, 10));
    EXPECT_EQ(vertexPixel(110, std::numeric_limits<qint32>::max()), vertexPixel(110, 10));
    EXPECT_EQ(vertexPixel(0, std::numeric_limits<qint32>::min()), ChartCentre);
    EXPECT_EQ(vertexPixel(0, 0), ChartCentre);
}

TEST(ProfilePlot, WorkedExampleHasEveryVertexInItsColor)
{
    const QImage image = render(ExampleWine, ExampleFood);
    ASSERT_EQ(image.size(), QSize(660, 660));
    // These are the wine's values 9, 7, 5, 4, 8 and 6 on bases 110, 60, 70, 80, 90 and 100. They
    // are written as plain numbers, so a shifted vertex table fails here instead of moving the
    // expectation with it.
    for (QPoint p :
         {QPoint(351, 62), QPoint(518, 419), QPoint(443, 427), QPoint(243, 410), QPoint(115, 435), QPoint(308, 152)})
        EXPECT_EQ(pixel(image, p), rgbOf(CardColor::maroon)) << p.x() << "," << p.y();
    // Five points for six vertices, since the dish's third value is 0.
    for (QPoint p : {QPoint(358, 506), QPoint(306, 475), QPoint(244, 246), QPoint(541, 119), QPoint(527, 259)})
        EXPECT_EQ(pixel(image, p), rgbOf(CardColor::navy)) << p.x() << "," << p.y();
    // The food's vertex 3 (Grassezza, value 0) is left out.
    EXPECT_NE(pixel(image, vertexPixel(40, 1)), rgbOf(CardColor::navy));
    // Marker rings: 4 pixels from a vertex, off the polygon's lines.
    EXPECT_EQ(pixel(image, QPoint(351 + 4, 62)), rgbOf(CardColor::maroon));
}

TEST(ProfilePlot, AllZeroShowsOnlyTheFrame)
{
    const QImage image = render(WineProfile(), FoodProfile());
    EXPECT_EQ(countPixels(image, rgbOf(CardColor::purple)), 0);
    EXPECT_EQ(countPixels(image, rgbOf(CardColor::olive)), 0);
    // 330 - 300 = 30: ten rings of 30 pixels reach up to this point.
    EXPECT_EQ(pixel(image, QPoint(330, 30)), qRgb(0, 0, 0)); // the outer ring, top
    EXPECT_EQ(pixel(image, QPoint(5, 5)), qRgb(255, 255, 255));
}

struct PlotCase {
    // It also names the test in the suite below, so it must be unique and made of letters and
    // digits.
    const char *name;
    QStringList wineTexts;
    QList<QPoint> wineColored;    // pixels that must be in the wine color
    QList<QPoint> notWineColored; // pixels that must not
    int maximumWinePixels;        // -1: no limit
};

// GoogleTest finds this overload by the type of its argument and prints the name of a failing case
// rather than its raw bytes.
void PrintTo(const PlotCase &c, std::ostream *os)
{
    *os << c.name;
}

class VertexRules : public ::testing::TestWithParam<PlotCase>
{ };

TEST_P(VertexRules, DrawTheVerticesTheScoresGive)
{
    const PlotCase &c = GetParam();
    // The dish is all zero and draws nothing, so red pixels can come from the wine alone.
    const QImage image = render(wine(c.wineTexts, CardColor::red), FoodProfile());
    for (QPoint p : c.wineColored)
        EXPECT_EQ(pixel(image, p), rgbOf(CardColor::red)) << p.x() << "," << p.y();
    for (QPoint p : c.notWineColored)
        EXPECT_NE(pixel(image, p), rgbOf(CardColor::red)) << p.x() << "," << p.y();
    // A limit of 0 means nothing may be drawn. The limit of 13 * 13 = 169 leaves room for a lone
    // marker, which colors 68 pixels, but not for a long line beside it.
    if (c.maximumWinePixels >= 0) {
        EXPECT_LE(countPixels(image, rgbOf(CardColor::red)), c.maximumWinePixels);
    }
}

QPoint midpoint(QPoint a, QPoint b)
{
    // QPoint rounds the halves, so the result can be half a pixel off the true middle. The plotted
    // line is 4 wide and still covers it.
    return (a + b) / 2;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Profiles, VertexRules,
    ::testing::Values(
        PlotCase{"ZeroAtVertexOneDrawsNothing", {"0", "5", "5", "5", "5", "5", "5", "5", "0"}, {}, {}, 0},
        PlotCase{"ZeroInTheMiddleIsLeftOut",
                 {"5", "5", "0", "0", "5", "5", "5", "5", "5"},
                 {vertexPixel(60, 5), vertexPixel(80, 5), midpoint(vertexPixel(60, 5), vertexPixel(80, 5))},
                 {vertexPixel(70, 5)},
                 -1},
        PlotCase{"SingleVertexIsOneMarker", {"4", "0", "0", "0", "0", "0", "0", "0", "0"},
                 {vertexPixel(110, 4) + QPoint(4, 0), vertexPixel(110, 4) + QPoint(0, -4)}, {}, 13 * 13},
        PlotCase{"TwoVerticesAreJoinedThereAndBack",
                 {"6", "6", "0", "0", "0", "0", "0", "0", "0"},
                 {midpoint(vertexPixel(110, 6), vertexPixel(60, 6))},
                 {vertexPixel(100, 6)},
                 -1},
        PlotCase{"LargestOfTheGroupWins", {"1", "1", "2", "7", "1", "1", "1", "1", "1"}, {QPoint(492, 458)},
                 {vertexPixel(70, 2)}, -1},
        PlotCase{"FractionPlotsAtItsWholePart", {"7,9", "0", "0", "0", "0", "0", "0", "0", "0"},
                 {vertexPixel(110, 7) + QPoint(4, 0)}, {vertexPixel(110, 8) + QPoint(4, 0)}, -1},
        PlotCase{"AboveTenCountsAsTen", {"15", "0", "0", "0", "0", "0", "0", "0", "1E19"},
                 {vertexPixel(110, 10) + QPoint(4, 0)}, {}, 13 * 13},
        PlotCase{"NegativeCountsAsZero", {"-3", "5", "5", "5", "5", "5", "5", "5", "-1E19"}, {}, {}, 0},
        PlotCase{"NegativeInTheMiddleIsLeftOut", {"5", "-4", "5", "5", "5", "5", "5", "5", "5"},
                 {midpoint(vertexPixel(110, 5), vertexPixel(70, 5))}, {vertexPixel(60, 5)}, -1}),
    [](const ::testing::TestParamInfo<PlotCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(ProfilePlot, FoodIsDrawnOverWine)
{
    // The two profiles are drawn apart first, to learn which pixels each would fill with its full
    // color.
    const QImage wineOnly = render(ExampleWine, FoodProfile());
    const QImage foodOnly = render(WineProfile(), ExampleFood);
    const QImage both = render(ExampleWine, ExampleFood);
    int shared = 0;
    for (int y = 0; y < 660; ++y) {
        for (int x = 0; x < 660; ++x) {
            const QPoint p(x, y);
            // Pixels that either profile leaves blank or only tints at an edge are skipped: there
            // the order of drawing cannot be read off.
            if (pixel(wineOnly, p) != rgbOf(CardColor::maroon) || pixel(foodOnly, p) != rgbOf(CardColor::navy))
                continue;
            ++shared;
            // Antialiasing may leave a trace of what lies beneath at the edge.
            EXPECT_LE(channelDistance(pixel(both, p), rgbOf(CardColor::navy)), 4) << x << "," << y;
        }
    }
    // Without a shared pixel the loop would check nothing and pass.
    EXPECT_GT(shared, 0) << "the example polygons no longer cross";
}

TEST(ProfilePlot, NumeralsStayOnTopOfThePolygons)
{
    // A polygon through the numerals of the upward scale: wine vertices 1 and 6 at 10 and 1 give a line
    // that crosses between the wine axes 7 and 8.
    const Profile through = wine({"10", "0", "0", "0", "0", "1", "0", "0", "0"}, CardColor::lime);
    const QImage withNumerals = render(through, FoodProfile());

    // This repeats the drawing by hand but leaves out the numerals, to show where the polygon lies
    // when nothing covers it.
    ChartCanvas plain;
    drawInitialFrame(plain);
    drawFrame(plain);
    plotProfile(plain, vertexValues(through, Comma), WineVertexBases, CardColor::lime);
    const QImage withoutNumerals = plain.image();

    ChartCanvas frameOnly;
    drawFrame(frameOnly);
    // Taken before the numerals are drawn, so this picture and the next differ by the numerals
    // alone.
    const QImage frame = frameOnly.image();
    drawNumerals(frameOnly);
    const QImage numerals = frameOnly.image();

    int covered = 0;
    for (int y = 0; y < 660; ++y) {
        for (int x = 0; x < 660; ++x) {
            const QPoint p(x, y);
            // A pixel qualifies when it is white in the bare frame, pure black once the numerals
            // are there and lime in the drawing without them. Frame lines and soft edges of the
            // digits drop out.
            if (pixel(frame, p) != qRgb(255, 255, 255) || pixel(numerals, p) != qRgb(0, 0, 0)
                || pixel(withoutNumerals, p) != rgbOf(CardColor::lime))
                continue;
            // A solid numeral pixel under the polygon: the numeral wins.
            ++covered;
            EXPECT_EQ(pixel(withNumerals, p), qRgb(0, 0, 0)) << x << "," << y;
        }
    }
    EXPECT_GT(covered, 0) << "the test polygon no longer crosses a numeral";
}

TEST(Redraw, RepaintsEverythingAndMatchesAFreshDrawing)
{
    ChartCanvas canvas;
    drawInitialFrame(canvas);
    // The first chart leaves maroon and navy on the canvas. The second must clear them, since it
    // draws neither color and its smaller polygon would not cover them.
    drawPairingChart(canvas, ExampleWine, ExampleFood, Comma);
    drawPairingChart(canvas, wine({"3", "3", "3", "3", "3", "3", "3", "3", "3"}, CardColor::teal), FoodProfile(),
                     Comma);
    const QImage reused = canvas.image();
    const QImage fresh = render(wine({"3", "3", "3", "3", "3", "3", "3", "3", "3"}, CardColor::teal), FoodProfile());
    EXPECT_EQ(reused, fresh);
    EXPECT_EQ(countPixels(reused, rgbOf(CardColor::maroon)), 0);
    EXPECT_EQ(countPixels(reused, rgbOf(CardColor::navy)), 0);

    // The first redraw on a canvas draws the frame from scratch; later ones reuse it.
    ChartCanvas once;
    drawPairingChart(once, ExampleWine, ExampleFood, Comma);
    ChartCanvas twice;
    // An empty chart comes first, so the second call is a later redraw that works from the reused
    // frame; it must match a canvas drawn on once.
    drawPairingChart(twice, WineProfile(), FoodProfile(), Comma);
    drawPairingChart(twice, ExampleWine, ExampleFood, Comma);
    EXPECT_EQ(once.image(), twice.image());
}

// The frame drawn when the canvas is made is kept, and the first redraw
// puts it back: the chart must be the one drawn with a frame of its own.
class FirstRedraw : public ::testing::TestWithParam<qreal>
{ };

TEST_P(FirstRedraw, ReusesTheInitialFrameWithTheSamePixels)
{
    const qreal dpr = GetParam();
    ChartCanvas reused(dpr);
    drawInitialFrame(reused);
    drawPairingChart(reused, ExampleWine, ExampleFood, Comma);
    ChartCanvas ownFrame(dpr);
    drawPairingChart(ownFrame, ExampleWine, ExampleFood, Comma);
    EXPECT_EQ(reused.image(), ownFrame.image());

    // With the caption color changed after the initial frame, the kept
    // frame no longer applies and the frame is drawn again.
    ChartCanvas recolored(dpr);
    drawInitialFrame(recolored);
    // The color is changed after the initial frame here and before any drawing on the canvas
    // below. Equal pictures mean that the old black captions were not reused.
    recolored.setFontColor(CardColor::red);
    drawPairingChart(recolored, ExampleWine, ExampleFood, Comma);
    ChartCanvas recoloredOwnFrame(dpr);
    recoloredOwnFrame.setFontColor(CardColor::red);
    drawPairingChart(recoloredOwnFrame, ExampleWine, ExampleFood, Comma);
    EXPECT_EQ(recolored.image(), recoloredOwnFrame.image());
    // Equality would also hold if the font color were ignored on both canvases, so red has to be
    // found as well.
    EXPECT_GT(countPixels(recolored.image(), rgbOf(CardColor::red)), 0);
}

// Twice the ratio is run too, because a kept frame must also fit a canvas with more device pixels
// than logical ones.
INSTANTIATE_TEST_SUITE_P(DevicePixelRatios, FirstRedraw, ::testing::Values(1.0, 2.0));

TEST(Redraw, LeavesTheSurfaceStateAsThePlotLeftIt)
{
    ChartCanvas canvas;
    drawInitialFrame(canvas);
    EXPECT_EQ(canvas.penWidth(), 2);
    EXPECT_EQ(canvas.brushStyle(), ChartCanvas::BrushStyle::Clear);
    EXPECT_EQ(canvas.fontColor(), CardColor::black);
    // Both profiles are all zero, so no vertex is drawn. The pen must still end up 4 wide and in
    // the dish's teal: it is set even for an empty profile, and the dish comes last.
    drawPairingChart(canvas, WineProfile(), food(FoodProfile().texts, CardColor::teal), Comma);
    EXPECT_EQ(canvas.penWidth(), 4);
    EXPECT_EQ(canvas.penColor(), CardColor::teal);
    EXPECT_EQ(canvas.brushStyle(), ChartCanvas::BrushStyle::Clear);
    EXPECT_EQ(canvas.fontBold(), false);
    EXPECT_EQ(canvas.fontColor(), CardColor::black);
}

TEST(Redraw, HighDensityKeepsLogicalCoordinates)
{
    const QImage image = render(ExampleWine, ExampleFood, 2.0);
    EXPECT_EQ(image.size(), QSize(1320, 1320));
    // At a ratio of 2 the logical pixel (351, 62) covers the device pixels 702 to 703 and 124 to
    // 125. The + 1 picks the last of them, so a chart drawn at single density fails.
    EXPECT_EQ(pixel(image, QPoint(351 * 2 + 1, 62 * 2 + 1)), rgbOf(CardColor::maroon));
    EXPECT_EQ(pixel(image, QPoint(541 * 2 + 1, 119 * 2 + 1)), rgbOf(CardColor::navy));
}

TEST(ColorResolution, SystemColorsUseTheClassicTableAndRgbIsLowByteRed)
{
    EXPECT_EQ(resolveColor(CardColor::windowText).rgb(), qRgb(0, 0, 0));
    EXPECT_EQ(resolveColor(CardColor::buttonFace).rgb(), qRgb(212, 208, 200));
    EXPECT_EQ(resolveColor(CardColor::system(5)).rgb(), qRgb(255, 255, 255));
    EXPECT_EQ(resolveColor(CardColor::system(25)).rgb(), qRgb(0, 0, 0));
    // Read as plain bytes this value would be white, so the expected black shows that it is
    // handled apart from ordinary colors.
    EXPECT_EQ(resolveColor(static_cast<CardColor>(0xFFFFFFFFu)).rgb(), qRgb(0, 0, 0));
    // The lowest byte is red: 0x12 is red, 0x34 green and 0x56 blue, the reverse of the order in
    // qRgb().
    EXPECT_EQ(resolveColor(CardColor(0x00563412)).rgb(), qRgb(0x12, 0x34, 0x56));
    EXPECT_EQ(resolveColor(CardColor::none).rgb(), qRgb(255, 255, 255));
    EXPECT_EQ(resolveColor(CardColor(5)).rgb(), qRgb(5, 0, 0));
}

// The ring round a lone vertex, pixel by pixel: a pen 4 wide on a circle of
// radius 4, centred on the vertex's pixel (the picture's middle).
TEST(ProfilePlot, VertexRingIsCentredOnItsVertex)
{
    // One score and eight zeros give a single vertex, so no polygon line runs through the ring.
    const QImage image = render(wine({"4", "0", "0", "0", "0", "0", "0", "0", "0"}, CardColor::red), FoodProfile());
    const QPoint vertex = vertexPixel(110, 4);
    std::string picture;
    // Radius 4 plus half of the pen's 4 reaches 6 pixels, so 7 each way keeps an empty border in
    // which a shifted ring would show. Pixels of a blended red count as dots.
    for (int dy = -7; dy <= 7; ++dy) {
        for (int dx = -7; dx <= 7; ++dx)
            picture += pixel(image, vertex + QPoint(dx, dy)) == rgbOf(CardColor::red) ? '#' : '.';
        // The line breaks make a failed comparison print both rings as pictures.
        picture += '\n';
    }
    // clang-format off
    const std::string ring =
        "...............\n"
        "...............\n"
        "......###......\n"
        "....#######....\n"
        "...#########...\n"
        "...###...###...\n"
        "..###.....###..\n"
        "..###.....###..\n"
        "..###.....###..\n"
        "...###...###...\n"
        "...#########...\n"
        "....#######....\n"
        "......###......\n"
        "...............\n"
        "...............\n";
    // clang-format on
    EXPECT_EQ(picture, ring);
}

} // namespace

namespace {

struct KeptPixelsCase {
    const char *name;
    CardColor color; // black draws only greys
    qreal ratio;
};

// As for PlotCase, this gives failing cases a readable name in the output.
void PrintTo(const KeptPixelsCase &c, std::ostream *out)
{
    *out << c.name;
}

class KeptPixels : public ::testing::TestWithParam<KeptPixelsCase>
{ };

// Kept pixels come back exactly, whether they were kept a byte a pixel (all
// grey) or whole (any colour), at the screen's ratio or twice it.
TEST_P(KeptPixels, ComeBackExactly)
{
    const KeptPixelsCase &c = GetParam();
    ChartCanvas canvas(c.ratio);
    // A slanted line and a text are drawn because their soft edges bring in shades between the
    // color and the white ground, not just two plain values.
    canvas.setPenWidth(2);
    canvas.setPenColor(c.color);
    canvas.moveTo(10, 10);
    canvas.lineTo(650, 333);
    canvas.setFontColor(c.color);
    canvas.textOut(100, 400, QStringLiteral("Acidità"));
    // A deep copy, so that the drawing further down cannot reach the picture used for comparison.
    const QImage kept = canvas.image().copy();
    canvas.saveSnapshot(QStringLiteral("frame"));

    // The lime line runs from corner to corner. It changes the picture and, in the cases that held
    // greys alone, adds color to it before the restore.
    canvas.setPenColor(CardColor::lime);
    canvas.moveTo(0, 660);
    canvas.lineTo(660, 0);
    // If the line had changed nothing, the comparison after the restore would prove nothing.
    ASSERT_NE(canvas.image(), kept);
    // A snapshot answers to the name it was saved under. The refused call must not discard it
    // either, as the next line still restores it.
    EXPECT_FALSE(canvas.restoreSnapshot(QStringLiteral("another frame")));
    ASSERT_TRUE(canvas.restoreSnapshot(QStringLiteral("frame")));
    EXPECT_EQ(canvas.image(), kept);
    // However the pixels were kept, the canvas must be back in its 32-bit format, which
    // countPixels() depends on, and at its own ratio, or later drawing would be scaled wrongly.
    EXPECT_EQ(canvas.image().format(), QImage::Format_RGB32);
    EXPECT_EQ(canvas.image().devicePixelRatio(), c.ratio);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Canvas, KeptPixels,
                         ::testing::Values(KeptPixelsCase{"GreysOnly", CardColor::black, 1.0},
                                           KeptPixelsCase{"Colours", CardColor::maroon, 1.0},
                                           KeptPixelsCase{"GreysAtTwice", CardColor::black, 2.0},
                                           KeptPixelsCase{"ColoursAtTwice", CardColor::teal, 2.0}),
                         [](const ::testing::TestParamInfo<KeptPixelsCase> &info) { return std::string(info.param.name); });
// clang-format on

} // namespace
