// Text stamped from kept images must be the very pixels textOut() draws,
// on white and over the polygons' colored, antialiased lines alike.
#include "chart/chartcanvas.h"
#include "chart/pairingchart.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace nettarin;
using namespace nettarin::chart;

namespace {

constexpr QChar Comma(u',');

struct StampCase {
    const char *name;
    qreal devicePixelRatio;
    bool bold;
    CardColor color;
};

void PrintTo(const StampCase &c, std::ostream *os)
{
    *os << c.name;
}

class TextStamp : public ::testing::TestWithParam<StampCase>
{
protected:
    // Both wines and the food drawn in full, a busy background of lines of
    // several colors crossing the scale numerals' places.
    static void drawBackground(ChartCanvas &canvas)
    {
        drawInitialFrame(canvas);
        drawPairingChart(
            canvas,
            QList<Profile>{{ProfileKind::Wine, {"10", "0", "0", "0", "0", "1", "0", "0", "0"}, CardColor::lime},
                           {ProfileKind::Wine, {"6", "7", "5", "3", "4", "8", "2", "6", "9"}, CardColor::maroon}},
            Profile{ProfileKind::Food, {"3", "6", "2", "0", "5", "1", "0", "4", "10", "7", "0"}, CardColor::navy},
            Comma);
    }

    static void setTextStyle(ChartCanvas &canvas, const StampCase &c)
    {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(12);
        font.setBold(c.bold);
        canvas.setFont(font);
        canvas.setFontColor(c.color);
    }

    // Text positions across the chart: every vertex of the polygons, where
    // lines meet, and a band around the upward scale.
    static QList<QPoint> positions()
    {
        QList<QPoint> points;
        for (int base = 0; base < 120; base += 10) {
            for (int v = 1; v <= 10; ++v)
                points.append(vertexPixel(base, v) - QPoint(5, 7));
        }
        for (int y = 10; y < 300; y += 7)
            points.append(QPoint(318 + y % 13, y));
        return points;
    }
};

TEST_P(TextStamp, MatchesTextDrawnDirectlyOverPolygons)
{
    const StampCase &c = GetParam();
    ChartCanvas stamped(c.devicePixelRatio);
    ChartCanvas direct(c.devicePixelRatio);
    drawBackground(stamped);
    drawBackground(direct);
    const QImage background = direct.image().copy();
    setTextStyle(stamped, c);
    setTextStyle(direct, c);
    direct.setBrushStyle(ChartCanvas::BrushStyle::Clear);
    stamped.setBrushStyle(ChartCanvas::BrushStyle::Solid); // a stamp never fills behind the text

    int index = 0;
    for (const QPoint &p : positions()) {
        const QString text = QString::number(index++ % 10 + 1);
        stamped.stampText(p.x(), p.y(), text);
        direct.textOut(p.x(), p.y(), text);
    }
    const QImage expected = direct.image();
    const QImage actual = stamped.image();
    ASSERT_EQ(actual.size(), expected.size());

    int inkOverColor = 0;
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb under = background.pixel(x, y) | 0xFF000000u;
            const QRgb want = expected.pixel(x, y) | 0xFF000000u;
            if (want != under && under != qRgb(255, 255, 255) && under != qRgb(0, 0, 0))
                ++inkOverColor;
            if ((actual.pixel(x, y) | 0xFF000000u) != want && differing++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << actual.pixel(x, y) << " for " << want;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(stamped.brushStyle(), ChartCanvas::BrushStyle::Solid);
    EXPECT_GT(inkOverColor, 200) << "the text no longer crosses the polygons";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, TextStamp,
    ::testing::Values(StampCase{"BoldBlackAsTheNumerals", 1.0, true, CardColor::windowText},
                      StampCase{"RegularInColor", 1.0, false, CardColor::red},
                      StampCase{"BoldBlackAtDoubleDensity", 2.0, true, CardColor::windowText},
                      StampCase{"RegularAtTripleDensity", 3.0, false, CardColor::purple},
                      // No stamps at a fractional density: drawn directly, still unfilled.
                      StampCase{"BoldAtFractionalDensity", 1.5, true, CardColor::windowText}),
    [](const ::testing::TestParamInfo<StampCase> &info) { return std::string(info.param.name); });
// clang-format on

} // namespace
