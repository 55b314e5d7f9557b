// A class on the chart: the band where most of the class lies, shaded in the
// class color, the reference as a dotted black outline over it, and the
// class's mean profile on top, all under the window's own profiles; a
// student's card shown over its class in a color apart from the class's and
// named in the legend.

#include "chart/chartcanvas.h"
#include "chart/chartlegend.h"
#include "chart/classdrawing.h"
#include "chart/colorresolve.h"
#include "chart/pairingchart.h"
#include "tests/chart/chartsamples.h"

#include <QImage>
#include <QLineF>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace nettarin;
using namespace nettarin::chart;
using namespace nettarin::testing;

namespace {

const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);

// The worked example's class of four wine cards and its reference.
const QList<classroom::Values> ExampleStudents{
    {6, 7, 4, 3, 5, 8, 2, 6, 8},
    {8, 9, 7, 5, 6, 9, 4, 8, 9},
    {5, 6, 5, 2, 4, 7, 2, 5, 7},
    {2, 7, 0, 3, 9, 4, 2, 6, 3},
};
const classroom::Values ExampleReference{6, 7, 5, 3, 4, 8, 2, 6, 9};

ClassDrawing exampleDrawing(CardColor color = CardColor::teal)
{
    const Result<classroom::ClassSummary> summary = classroom::summarize(ProfileKind::Wine, ExampleStudents,
                                                                         ExampleReference);
    EXPECT_EQ(summary ? QString() : summary.error().message, QString());
    return classDrawingOf(*summary, color);
}

// A dish class drawn from its outlines.
ClassDrawing foodDrawing()
{
    return ClassDrawing{
        ProfileKind::Food,
        {{3, 6, 2, 1, 5, 1, 0, 4, 9, 7, 0}, {1, 4, 1, 0, 3, 0, 0, 2, 7, 5, 0}, {6, 9, 5, 3, 8, 2, 1, 7, 10, 9, 1}},
        CardColor::olive,
        classroom::Values{4, 6, 2, 0, 5, 1, 0, 4, 8, 7, 0}};
}

// The chart with the class (or without), and no profile of the window's.
QImage render(const std::optional<ClassDrawing> &drawing, const Profile &wine = WineProfile(),
              const Profile &dish = FoodProfile())
{
    ChartCanvas canvas;
    drawInitialFrame(canvas);
    drawPairingChart(canvas, {wine}, dish, Comma, IdealWineOutline::Hidden, drawing);
    return canvas.image();
}

QRgb pixel(const QImage &image, QPointF p)
{
    return image.pixel(QPoint(int(std::floor(p.x())), int(std::floor(p.y())))) | 0xFF000000u;
}

// The color over `under` at the band's opacity, as the surface blends it.
QRgb shaded(QRgb under, QRgb color)
{
    const auto mix = [](int below, int above) { return below + (above - below) * ClassBandAlpha / 255; };
    return qRgb(mix(qRed(under), qRed(color)), mix(qGreen(under), qGreen(color)), mix(qBlue(under), qBlue(color)));
}

// The largest difference of the channels of two colors.
int distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

const std::array<int, 6> &basesOf(const ClassDrawing &drawing)
{
    return drawing.kind == ProfileKind::Wine ? WineVertexBases : FoodVertexBases;
}

QPointF centreOf(QPoint p)
{
    return QPointF(p) + QPointF(0.5, 0.5);
}

struct ClassCase {
    const char *name;
    ClassDrawing drawing;
};

void PrintTo(const ClassCase &c, std::ostream *os)
{
    *os << c.name;
}

class ClassOnTheChart : public ::testing::TestWithParam<ClassCase>
{ };

// Each vertex of the mean profile is in the class color, ringed as a
// profile's vertex is.
TEST_P(ClassOnTheChart, MeanVerticesInTheClassColor)
{
    const ClassDrawing &drawing = GetParam().drawing;
    const QImage image = render(drawing);
    const QRgb color = resolveColor(drawing.color).rgb();
    const VertexValues mean = vertexValues(drawing.kind, drawing.outlines.mean);
    for (std::size_t i = 0; i < mean.size(); ++i) {
        if (mean[i] == 0)
            continue; // no vertex
        SCOPED_TRACE(i);
        const QPoint vertex = vertexPixel(basesOf(drawing)[i], mean[i]);
        EXPECT_EQ(pixel(image, centreOf(vertex)), color);
    }
}

// Along each vertex's axis, between the band's edges (away from the other
// outlines' lines), the chart is tinted with the class color over what the
// frame has there; inside the lower edge and outside the upper edge it is
// untouched.
TEST_P(ClassOnTheChart, BandTintsBetweenItsEdgesOnly)
{
    const ClassDrawing &drawing = GetParam().drawing;
    const QImage image = render(drawing);
    const QImage frame = render(std::nullopt);
    const QRgb color = resolveColor(drawing.color).rgb();
    const VertexValues lower = vertexValues(drawing.kind, drawing.outlines.lower);
    const VertexValues upper = vertexValues(drawing.kind, drawing.outlines.upper);
    const VertexValues mean = vertexValues(drawing.kind, drawing.outlines.mean);
    const VertexValues reference = vertexValues(drawing.kind, drawing.reference.value_or(classroom::Values{}));
    int inside = 0;
    int outside = 0;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        SCOPED_TRACE(i);
        const int base = basesOf(drawing)[i];
        const QLineF axis(centreOf(ChartCentre), centreOf(vertexPixel(base, 10)));
        const QPointF outward = (axis.p2() - axis.p1()) / axis.length();
        const auto clearOfLines = [&](QPointF p) {
            return QLineF(p, centreOf(vertexPixel(base, mean[i]))).length() > 9
                && QLineF(p, centreOf(vertexPixel(base, reference[i]))).length() > 9;
        };
        const QPointF low = centreOf(vertexPixel(base, lower[i]));
        const QPointF high = centreOf(vertexPixel(base, upper[i]));
        const QPointF middle = (low + high) / 2;
        if (lower[i] > 0 && QLineF(low, high).length() > 20 && clearOfLines(middle)) {
            EXPECT_LE(distance(pixel(image, middle), shaded(pixel(frame, middle), color)), 3);
            ++inside;
        }
        const QPointF beyond = high + outward * 10;
        if (upper[i] > 0 && upper[i] < 10 && clearOfLines(beyond)) {
            EXPECT_EQ(pixel(image, beyond), pixel(frame, beyond));
            ++outside;
        }
        const QPointF within = low - outward * 10;
        if (lower[i] > 1 && clearOfLines(within)) {
            EXPECT_EQ(pixel(image, within), pixel(frame, within));
            ++outside;
        }
    }
    EXPECT_GE(inside, 2);
    EXPECT_GE(outside, 4);
}

// Along each edge of the reference's outline the pixels go from black to
// not black and back, one dot (a pen width) in every three; no ring at its
// vertices.
TEST_P(ClassOnTheChart, ReferenceIsDotted)
{
    const ClassDrawing &drawing = GetParam().drawing;
    ClassDrawing referenceOnly = drawing;
    referenceOnly.outlines = {};
    const QImage image = render(referenceOnly);
    const VertexValues reference = vertexValues(drawing.kind, *drawing.reference);
    for (std::size_t i = 0; i < reference.size(); ++i) {
        const std::size_t next = (i + 1) % reference.size();
        if (reference[i] == 0 || reference[next] == 0)
            continue;
        SCOPED_TRACE(i);
        const QLineF edge(centreOf(vertexPixel(basesOf(drawing)[i], reference[i])),
                          centreOf(vertexPixel(basesOf(drawing)[next], reference[next])));
        int dots = 0;
        bool wasDark = false;
        for (int step = 0; step <= int(edge.length()); ++step) {
            const QRgb p = pixel(image, edge.pointAt(step / edge.length()));
            const bool dark = distance(p, Black) < 100;
            dots += dark && !wasDark ? 1 : 0;
            wasDark = dark;
        }
        const double expected = edge.length() / (3.0 * ClassReferencePenWidth);
        EXPECT_NEAR(dots, expected, 2.0 + expected / 5);
    }
    const QPoint vertex = vertexPixel(basesOf(drawing)[0], reference[0]);
    EXPECT_NE(pixel(image, centreOf(vertex + QPoint(-4, 0))), Black);
    EXPECT_NE(pixel(image, centreOf(vertex + QPoint(4, 0))), Black);
}

// Inside the band the reference's dots are black, not tinted: the band is
// under them; and the class is drawn band, reference, mean profile.
TEST_P(ClassOnTheChart, BandUnderReferenceUnderMean)
{
    const ClassDrawing &drawing = GetParam().drawing;
    ChartCanvas parts;
    drawInitialFrame(parts);
    drawFrame(parts);
    const auto pointsOf = [&](const classroom::Values &values) {
        return profilePoints(vertexValues(drawing.kind, values), basesOf(drawing));
    };
    parts.shadeBetween(pointsOf(drawing.outlines.upper), pointsOf(drawing.outlines.lower), drawing.color,
                       ClassBandAlpha);
    parts.setPenWidth(ClassReferencePenWidth);
    parts.setPenColor(CardColor::black);
    parts.dottedOutline(pointsOf(*drawing.reference));
    plotProfile(parts, vertexValues(drawing.kind, drawing.outlines.mean), basesOf(drawing), drawing.color);
    drawNumerals(parts);
    const QImage image = render(drawing);
    EXPECT_EQ(image, parts.image());

    int blackInBand = 0;
    const QList<QPoint> reference = pointsOf(*drawing.reference);
    for (qsizetype i = 0; i < reference.size(); ++i) {
        const QLineF edge(centreOf(reference[i]), centreOf(reference[(i + 1) % reference.size()]));
        for (int step = 8; step < int(edge.length()) - 8; ++step)
            blackInBand += pixel(image, edge.pointAt(step / edge.length())) == Black ? 1 : 0;
    }
    EXPECT_GE(blackInBand, 20);
}

INSTANTIATE_TEST_SUITE_P(Classes, ClassOnTheChart,
                         ::testing::Values(ClassCase{"WineClassOfTheWorkedExample", exampleDrawing()},
                                           ClassCase{"DishClass", foodDrawing()}),
                         [](const ::testing::TestParamInfo<ClassCase> &info) { return std::string(info.param.name); });

TEST(ClassDrawing, OutlinesOfTheWorkedExample)
{
    const ClassDrawing drawing = exampleDrawing();
    EXPECT_EQ(drawing.outlines.mean, (classroom::Values{5, 7, 4, 3, 6, 7, 3, 6, 7}));
    EXPECT_EQ(drawing.outlines.lower, (classroom::Values{3, 6, 1, 2, 4, 5, 2, 5, 4}));
    EXPECT_EQ(drawing.outlines.upper, (classroom::Values{8, 9, 7, 5, 8, 9, 4, 8, 9}));
    EXPECT_EQ(drawing.reference, std::optional<classroom::Values>(ExampleReference));
    EXPECT_EQ(drawing.color, CardColor::teal);
    const Result<classroom::ClassSummary> noReference = classroom::summarize(ProfileKind::Wine, ExampleStudents);
    EXPECT_EQ(classDrawingOf(*noReference, CardColor::teal).reference, std::nullopt);
}

// The window's own profiles go over the class: a wine with the mean's
// values hides the mean profile's vertices under its color.
TEST(ClassDrawing, UnderTheWindowsProfiles)
{
    const Profile mean = wine({"5", "7", "4", "3", "6", "7", "3", "6", "7"}, CardColor::maroon);
    const QImage image = render(exampleDrawing(CardColor::teal), mean, ExampleFood);
    const VertexValues values = vertexValues(mean, Comma);
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pixel(image, centreOf(vertexPixel(WineVertexBases[i], values[i]))), resolveColor(mean.color).rgb());
    }
}

// Nothing of a class is drawn where its outlines have nothing at the first
// vertex, as for a profile; no class leaves the chart as it was.
TEST(ClassDrawing, OutlinesWithNothingAtTheFirstVertexDrawNothing)
{
    ClassDrawing empty{ProfileKind::Wine,
                       {{0, 7, 4, 3, 6, 7, 3, 6, 0}, {0, 6, 1, 2, 4, 5, 2, 5, 0}, {0, 9, 7, 5, 8, 9, 4, 8, 0}},
                       CardColor::teal,
                       classroom::Values{0, 7, 5, 3, 4, 8, 2, 6, 0}};
    EXPECT_EQ(vertexValues(ProfileKind::Wine, empty.outlines.upper)[0], 0);
    EXPECT_EQ(render(empty, ExampleWine, ExampleFood), render(std::nullopt, ExampleWine, ExampleFood));
    ChartCanvas plain;
    drawInitialFrame(plain);
    drawPairingChart(plain, ExampleWine, ExampleFood, Comma);
    EXPECT_EQ(render(std::nullopt, ExampleWine, ExampleFood), plain.image());
}

// A card's RGB color of these parts.
CardColor cardColorOf(int red, int green, int blue)
{
    return CardColor(qint32(red | (green << 8) | (blue << 16)));
}

struct StudentColorCase {
    const char *name;
    CardColor classColor;
    CardColor expected;
};

void PrintTo(const StudentColorCase &c, std::ostream *os)
{
    *os << c.name;
}

class StudentOverItsClass : public ::testing::TestWithParam<StudentColorCase>
{ };

// The student's color for a class of each color, and how far it stands from
// the class's color and the reference's black.
TEST_P(StudentOverItsClass, TakesAColorApartFromTheClassAndTheReference)
{
    const StudentColorCase &c = GetParam();
    const CardColor student = studentColor(c.classColor);
    EXPECT_EQ(student.value(), c.expected.value());
    const auto rgbDistance = [](QColor a, QColor b) {
        return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
    };
    EXPECT_GE(rgbDistance(resolveColor(student), resolveColor(c.classColor)), StudentColorDistance);
    EXPECT_GE(rgbDistance(resolveColor(student), resolveColor(ClassReferenceColor)), StudentColorDistance);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Classes, StudentOverItsClass, ::testing::Values(
    StudentColorCase{"TealClassTakesOrange", CardColor::teal, StudentColor},
    StudentColorCase{"BlackClassTakesOrange", CardColor::black, StudentColor},
    StudentColorCase{"WindowTextClassIsBlackAndTakesOrange", CardColor::windowText, StudentColor},
    StudentColorCase{"PurpleClassTakesOrange", CardColor::purple, StudentColor},
    StudentColorCase{"MaroonClassTakesOrange", CardColor::maroon, StudentColor},
    StudentColorCase{"GrayClassTakesOrange", CardColor::gray, StudentColor},
    StudentColorCase{"NavyClassTakesOrange", CardColor::navy, StudentColor},
    StudentColorCase{"OrangeClassTakesBlue", cardColorOf(255, 128, 0), StudentAlternateColor},
    StudentColorCase{"ClassNearOrangeTakesBlue", cardColorOf(230, 110, 20), StudentAlternateColor},
    StudentColorCase{"RedClassTakesBlue", CardColor::red, StudentAlternateColor},
    StudentColorCase{"YellowClassTakesBlue", CardColor::yellow, StudentAlternateColor},
    StudentColorCase{"OliveClassTakesBlue", CardColor::olive, StudentAlternateColor},
    StudentColorCase{"BlueClassTakesOrange", CardColor::blue, StudentColor}),
    [](const ::testing::TestParamInfo<StudentColorCase> &info) { return std::string(info.param.name); });
// clang-format on

// Whatever the class's color, the student's color stands apart from it and
// from black: every color of a coarse grid of the RGB cube.
TEST(StudentOverItsClass, StandsApartFromEveryClassColor)
{
    int checked = 0;
    for (int red = 0; red <= 255; red += 15) {
        for (int green = 0; green <= 255; green += 15) {
            for (int blue = 0; blue <= 255; blue += 15) {
                const QColor classColor(red, green, blue);
                const QColor student = resolveColor(studentColor(cardColorOf(red, green, blue)));
                const double apart = std::hypot(student.red() - red, student.green() - green, student.blue() - blue);
                const double fromBlack = std::hypot(student.red(), student.green(), student.blue());
                if (apart < StudentColorDistance || fromBlack < StudentColorDistance)
                    ADD_FAILURE() << "class " << classColor.name().toStdString() << " gets "
                                  << student.name().toStdString();
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 18 * 18 * 18);
}

struct StudentChartCase {
    const char *name;
    ClassDrawing drawing;
    CardColor cardColor; // the student's card's own color
    CardColor drawnAs;   // the color its vertices take over the class
};

void PrintTo(const StudentChartCase &c, std::ostream *os)
{
    *os << c.name;
}

class StudentOnTheChart : public ::testing::TestWithParam<StudentChartCase>
{ };

// The profile of the class's side is drawn in the student's color while the
// class says a student's card is shown, and in its own color otherwise; the
// other side keeps its own.
TEST_P(StudentOnTheChart, VerticesInTheStudentsColor)
{
    const StudentChartCase &c = GetParam();
    const bool wineClass = c.drawing.kind == ProfileKind::Wine;
    const Profile student = wineClass ? wine({"6", "7", "4", "3", "5", "8", "2", "6", "8"}, c.cardColor)
                                      : food({"3", "6", "2", "1", "5", "1", "0", "4", "9", "7", "0"}, c.cardColor);
    const Profile other = wineClass ? ExampleFood : ExampleWine;
    const Profile &wineShown = wineClass ? student : other;
    const Profile &foodShown = wineClass ? other : student;
    ClassDrawing chosen = c.drawing;
    chosen.studentShown = true;
    const QImage marked = render(chosen, wineShown, foodShown);
    const QImage plain = render(c.drawing, wineShown, foodShown);
    const VertexValues values = vertexValues(student, Comma);
    const std::array<int, 6> &bases = basesOf(c.drawing);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] == 0)
            continue;
        SCOPED_TRACE(i);
        const QPointF vertex = centreOf(vertexPixel(bases[i], values[i]));
        EXPECT_EQ(pixel(marked, vertex), resolveColor(c.drawnAs).rgb());
        EXPECT_EQ(pixel(plain, vertex), resolveColor(c.cardColor).rgb());
    }
    const VertexValues otherValues = vertexValues(other, Comma);
    const QPointF otherVertex = centreOf(
        vertexPixel((wineClass ? FoodVertexBases : WineVertexBases)[0], otherValues[0]));
    EXPECT_EQ(pixel(marked, otherVertex), resolveColor(other.color).rgb());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Classes, StudentOnTheChart, ::testing::Values(
    StudentChartCase{"TealWineClassStudentInOrange", exampleDrawing(CardColor::teal), CardColor::teal, StudentColor},
    StudentChartCase{"OliveDishClassStudentInBlue", foodDrawing(), CardColor::olive, StudentAlternateColor}),
    [](const ::testing::TestParamInfo<StudentChartCase> &info) { return std::string(info.param.name); });
// clang-format on

struct StudentLegendCase {
    const char *name;
    const char *path;
    CardColor classColor;
    const char *text;
    CardColor color;
};

void PrintTo(const StudentLegendCase &c, std::ostream *os)
{
    *os << c.name;
}

class StudentInTheLegend : public ::testing::TestWithParam<StudentLegendCase>
{ };

TEST_P(StudentInTheLegend, GoesByTheCardsNameInTheStudentsColor)
{
    const StudentLegendCase &c = GetParam();
    const LegendEntry entry = studentLegendEntry(QString::fromUtf8(c.path), c.classColor);
    EXPECT_EQ(entry.name, QString::fromUtf8(c.text));
    EXPECT_EQ(entry.color.value(), c.color.value());
    EXPECT_EQ(entry.sample, LegendSample::Profile);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, StudentInTheLegend, ::testing::Values(
    StudentLegendCase{"AWineCardWithoutItsFolderAndExtension", "/classe/anna.vvv", CardColor::teal, "Studente: anna", StudentColor},
    StudentLegendCase{"ADishCardOfAClassNearOrange", "/classe/marco.aaa", CardColor::red, "Studente: marco", StudentAlternateColor},
    StudentLegendCase{"ANameWithDotsLosesOnlyTheExtension", "/classe/anna.maria.vvv", CardColor::teal, "Studente: anna.maria", StudentColor},
    StudentLegendCase{"ANameThatIsAllExtensionStaysWhole", "/classe/.vvv", CardColor::teal, "Studente: .vvv", StudentColor}),
    [](const ::testing::TestParamInfo<StudentLegendCase> &info) { return std::string(info.param.name); });
// clang-format on

} // namespace
