// Where the printed chart goes on a page.

#include "chartexport/chartpage.h"

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QTransform>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using nettarin::chartexport::pagePlacement;

// One page set-up and where the drawing's corners must land on it. The paper and the printable
// area are in dots at dotsPerInch and share an origin, while the drawing is in its own units, 660
// to the chart's width; a legend adds height only, as in 660 x 700.
struct PlacementCase {
    const char *name;
    QRectF paper;
    QRectF paintable;
    qreal dotsPerInch;
    QSize drawing;
    // The drawing's top-left and bottom-right corners in the painter's
    // coordinates (from the printable area's top-left corner).
    QPointF topLeft;
    QPointF bottomRight;
};

// GoogleTest finds this overload through the argument's namespace and prints the name of a failing
// case instead of the struct's raw bytes.
void PrintTo(const PlacementCase &c, std::ostream *out)
{
    *out << c.name;
}

class PagePlacementTest : public testing::TestWithParam<PlacementCase>
{ };

// At 1200 dots per inch 17.5 cm is 8267.7 dots; A4 is 9921 x 14031 dots.
constexpr qreal ChartDots = 175.0 / 25.4 * 1200;

// clang-format off
const PlacementCase Cases[] = {
    {"A4 with even margins: centred, 17.5 cm wide",
     QRectF(0, 0, 9921, 14031), QRectF(472, 472, 8977, 13087), 1200, QSize(660, 660),
     QPointF((9921 - ChartDots) / 2 - 472, (14031 - ChartDots) / 2 - 472),
     QPointF((9921 + ChartDots) / 2 - 472, (14031 + ChartDots) / 2 - 472)},
    {"A4 with a legend strip: the whole drawing centred",
     QRectF(0, 0, 9921, 14031), QRectF(472, 472, 8977, 13087), 1200, QSize(660, 700),
     QPointF((9921 - ChartDots) / 2 - 472, (14031 - ChartDots * 700 / 660) / 2 - 472),
     QPointF((9921 + ChartDots) / 2 - 472, (14031 + ChartDots * 700 / 660) / 2 - 472)},
    {"a full page at 72 dots per inch",
     QRectF(0, 0, 595, 842), QRectF(0, 0, 595, 842), 72, QSize(660, 660),
     QPointF((595 - 496.06) / 2, (842 - 496.06) / 2), QPointF((595 + 496.06) / 2, (842 + 496.06) / 2)},
    {"a wide left margin moves the chart right, into the printable area",
     QRectF(0, 0, 9921, 14031), QRectF(1500, 472, 8349, 13087), 1200, QSize(660, 660),
     QPointF(0, (14031 - ChartDots) / 2 - 472), QPointF(ChartDots, (14031 + ChartDots) / 2 - 472)},
    {"a card narrower than the chart: as wide as the printable area",
     QRectF(0, 0, 450, 900), QRectF(25, 50, 400, 800), 72, QSize(660, 660), QPointF(0, 200), QPointF(400, 600)},
    {"a landscape strip shorter than the chart: as tall as the printable area",
     QRectF(0, 0, 1200, 300), QRectF(0, 0, 1200, 300), 72, QSize(660, 660),
     QPointF(450, 0), QPointF(750, 300)},
};
// clang-format on

TEST_P(PagePlacementTest, PlacesTheDrawing)
{
    const PlacementCase &c = GetParam();
    // With the wide left margin a centred chart would start at (9921 - 8267.7) / 2 = 826.6 dots,
    // short of the printable area's 1500, so the expected left edge is 0 from that area's corner.
    const QTransform placement = pagePlacement(c.paper, c.paintable, c.dotsPerInch, c.drawing);
    const QPointF topLeft = placement.map(QPointF(0, 0));
    // Two opposite corners fix both scale and offset. On the 450 x 900 card 660 units shrink to
    // 400 dots, and the paper's centre, 450 - 50 = 400 below the printable top, puts the edges at
    // 200 and 600.
    const QPointF bottomRight = placement.map(QPointF(c.drawing.width(), c.drawing.height()));
    // The margin covers figures rounded in the table, such as 496.06 for 175 / 25.4 * 72 =
    // 496.063.
    EXPECT_NEAR(topLeft.x(), c.topLeft.x(), 0.05);
    EXPECT_NEAR(topLeft.y(), c.topLeft.y(), 0.05);
    EXPECT_NEAR(bottomRight.x(), c.bottomRight.x(), 0.05);
    EXPECT_NEAR(bottomRight.y(), c.bottomRight.y(), 0.05);
    // Never stretched one way more than the other.
    EXPECT_DOUBLE_EQ(placement.m11(), placement.m22());
}

INSTANTIATE_TEST_SUITE_P(Pages, PagePlacementTest, testing::ValuesIn(Cases));

} // namespace
