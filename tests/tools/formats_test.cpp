// Each output format opens as what it claims to be, has the chart's size,
// and shows the same chart as the others.

#include "chart/chartlegend.h"
#include "tests/tools/rendertestsupport.h"
#include "tests/tools/svgshapes.h"
#include "tools/chartrender.h"

#include <QFontDatabase>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace nettarin;
using namespace nettarin::tools;
using namespace rendertest;

namespace {

tools::ChartContent workedExample(bool named = false)
{
    const QStringList wineNames = named ? QStringList{"rosso.vvv"} : QStringList{};
    return content({wine(ExampleWineScores, CardColor::maroon)}, food(ExampleFoodScores, CardColor::blue), wineNames,
                   named ? QStringLiteral("brasato.aaa") : QString());
}

// --- Size ---------------------------------------------------------------

struct SizeCase {
    const char *name;
    OutputFormat format;
    bool legend;
    int legendEntries; // cards named in the legend
    bool longNames;    // names too wide for two to share a row
    int expectedHeight;
};

void PrintTo(const SizeCase &c, std::ostream *os)
{
    *os << c.name;
}

class DeclaredSize : public ::testing::TestWithParam<SizeCase>
{ };

TEST_P(DeclaredSize, IsTheChartsAndGrowsByTheLegendStrip)
{
    const SizeCase &c = GetParam();
    QList<Profile> wines;
    QStringList names;
    for (int i = 0; i < c.legendEntries; ++i) {
        wines.append(wine(ExampleWineScores, CardColor::maroon));
        names.append(c.longNames ? QString(40, QLatin1Char('M')) + QStringLiteral("-%1.vvv").arg(i)
                                 : QStringLiteral("wine-%1.vvv").arg(i));
    }
    if (wines.isEmpty())
        wines.append(wine(ExampleWineScores, CardColor::maroon));
    const ChartContent chart = content(wines, food(ExampleFoodScores, CardColor::blue), names);

    const QByteArray bytes = encodeChart(chart, c.format, 1, c.legend).value();

    EXPECT_EQ(declaredSize(bytes, c.format), QSize(660, c.expectedHeight));
}

// One row of names is 36 pixels, a second one 20 more. Two short names share
// a row in any face; a name of 40 capital Ms is wider than a third of the
// strip in any sans face at the legend's 11 pixels, so two such names never
// do, while each still fits whole.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Formats, DeclaredSize,
    ::testing::Values(SizeCase{"PngChartOnly", OutputFormat::Png, false, 2, false, 660},
                      SizeCase{"SvgChartOnly", OutputFormat::Svg, false, 2, false, 660},
                      SizeCase{"PdfChartOnly", OutputFormat::Pdf, false, 2, false, 660},
                      SizeCase{"PngWithOneRowLegend", OutputFormat::Png, true, 2, false, 696},
                      SizeCase{"SvgWithOneRowLegend", OutputFormat::Svg, true, 2, false, 696},
                      SizeCase{"PdfWithOneRowLegend", OutputFormat::Pdf, true, 2, false, 696},
                      SizeCase{"PngWithTwoRowLegend", OutputFormat::Png, true, 2, true, 716},
                      SizeCase{"PdfWithTwoRowLegend", OutputFormat::Pdf, true, 2, true, 716},
                      SizeCase{"LegendWithNoCardsAddsNoStrip", OutputFormat::Png, true, 0, false, 660}),
    [](const ::testing::TestParamInfo<SizeCase> &info) { return std::string(info.param.name); });
// clang-format on

// --- What each file is ----------------------------------------------------

TEST(PngFile, DecodesAsPngWithTheChartsPrintDensity)
{
    const QByteArray bytes = encodeChart(workedExample(), OutputFormat::Png, 1, false).value();
    EXPECT_EQ(bytes.left(8), QByteArray("\x89PNG\r\n\x1a\n"));
    const QImage image = QImage::fromData(bytes, "PNG");
    EXPECT_EQ(image.size(), QSize(660, 660));
    // 96 pixels per inch.
    EXPECT_EQ(image.dotsPerMeterX(), 3780);
    EXPECT_EQ(image.dotsPerMeterY(), 3780);
}

TEST(PdfFile, IsOnePdfPageOfTheChartsSize)
{
    const QByteArray bytes = encodeChart(workedExample(), OutputFormat::Pdf, 1, false).value();
    EXPECT_EQ(bytes.left(7), QByteArray("%PDF-1."));
    EXPECT_EQ(bytes.right(6), QByteArray("%%EOF\n"));
    EXPECT_EQ(bytes.count("/Type /Page\n"), 1);
    // 660 pixels at 96 per inch are 495 points.
    EXPECT_EQ(declaredSize(bytes, OutputFormat::Pdf), QSize(660, 660));
    EXPECT_EQ(bytes.count("/MediaBox [0 0 495.000000 495.000000]"), 1);
}

QList<QPointF> centres(const QList<QPoint> &pixels)
{
    QList<QPointF> result;
    for (const QPoint &p : pixels)
        result.append(QPointF(p) + QPointF(0.5, 0.5));
    return result;
}

// The closed polygon's edges as the chart draws them: vertex to vertex, and
// back to the first.
QList<QList<QPointF>> edgesOf(const QList<QPoint> &pixels)
{
    const QList<QPointF> points = centres(pixels);
    QList<QList<QPointF>> edges;
    for (qsizetype i = 0; i < points.size(); ++i)
        edges.append({points[i], points[(i + 1) % points.size()]});
    return edges;
}

struct SvgPolygonCase {
    const char *name;
    QString stroke;
    QList<QPoint> pixels;
};

void PrintTo(const SvgPolygonCase &c, std::ostream *os)
{
    *os << c.name;
}

class SvgPolygon : public ::testing::TestWithParam<SvgPolygonCase>
{ };

TEST_P(SvgPolygon, IsLinesThroughItsVerticesWithARingAtEach)
{
    const SvgPolygonCase &c = GetParam();
    QString error;
    const QList<SvgShape> shapes = svgShapes(encodeChart(workedExample(), OutputFormat::Svg, 1, false).value(), &error);
    ASSERT_EQ(error.toStdString(), "");

    QList<QList<QPointF>> lines;
    QList<QPointF> rings;
    for (const SvgShape &shape : shapes) {
        if (shape.stroke != c.stroke)
            continue;
        if (shape.element == QLatin1String("polyline"))
            lines.append(shape.points);
        else if (shape.element == QLatin1String("circle"))
            rings.append(shape.points.first());
    }
    EXPECT_EQ(lines, edgesOf(c.pixels));
    EXPECT_EQ(rings, centres(c.pixels));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(WorkedExample, SvgPolygon,
                         ::testing::Values(SvgPolygonCase{"Wine", "#800000", ExampleWinePixels},
                                           SvgPolygonCase{"FoodWithoutItsEmptyVertex", "#0000ff", ExampleFoodPixels}),
                         [](const ::testing::TestParamInfo<SvgPolygonCase> &info) {
                             return std::string(info.param.name);
                             // clang-format on
                         });

TEST(SvgFile, IsAnSvgDocument)
{
    QXmlStreamReader xml(encodeChart(workedExample(), OutputFormat::Svg, 1, false).value());
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.name().toString().toStdString(), "svg");
    EXPECT_EQ(xml.namespaceUri().toString().toStdString(), "http://www.w3.org/2000/svg");
    EXPECT_EQ(xml.attributes().value(QLatin1String("viewBox")).toString().toStdString(), "0 0 660 660");
}

// The words of every text in drawing order: the SVG's text elements, the
// PDF's text as poppler reads it in content order (pdftotext -raw).
QStringList wordsOf(const QByteArray &bytes, OutputFormat format, QString *error)
{
    QString text;
    if (format == OutputFormat::Svg) {
        for (const SvgShape &shape : svgShapes(bytes, error)) {
            if (shape.element == QLatin1String("text"))
                text += shape.text + QLatin1Char(' ');
        }
    } else {
        text = pdfText(bytes, error);
    }
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

struct TextsCase {
    const char *name;
    OutputFormat format;
    bool legend;
};

void PrintTo(const TextsCase &c, std::ostream *os)
{
    *os << c.name;
}

class SameTexts : public ::testing::TestWithParam<TextsCase>
{ };

TEST_P(SameTexts, AreTheCaptionsThenTheNumeralsThenTheLegend)
{
    const TextsCase &c = GetParam();
    QStringList expected;
    for (const char *caption : {"Succulenza", "Untuosità", "Tendenza dolce", "Grassezza", "Tannicità", "Alcolicità",
                                "Effervescenza", "Sapidità", "Acidità", "Dolcezza", "Morbidezza", "Intensità olfattiva",
                                "P.A.I.", "Sapidità / Tend.amarognola", "Tend. acida / Dolcezza",
                                "Persistenza gusto-olfattiva", "Speziatura / Aromaticità"})
        expected += QString::fromUtf8(caption).split(QLatin1Char(' '));
    for (int row = 0; row < 3; ++row) {
        for (int numeral = 1; numeral <= 10; ++numeral)
            expected.append(QString::number(numeral));
    }
    if (c.legend)
        expected += QStringList{"rosso.vvv", "brasato.aaa"};

    QString error;
    const QStringList words = wordsOf(encodeChart(workedExample(true), c.format, 1, c.legend).value(), c.format,
                                      &error);
    ASSERT_EQ(error.toStdString(), "");
    EXPECT_EQ(words, expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Formats, SameTexts,
                         ::testing::Values(TextsCase{"Svg", OutputFormat::Svg, false},
                                           TextsCase{"SvgWithLegend", OutputFormat::Svg, true},
                                           TextsCase{"PdfReadByPoppler", OutputFormat::Pdf, false},
                                           TextsCase{"PdfWithLegendReadByPoppler", OutputFormat::Pdf, true}),
                         [](const ::testing::TestParamInfo<TextsCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(SvgFile, NamesAFontWithTheDrawnWidthsBeforeAnyFallback)
{
    const QString svg = QString::fromUtf8(encodeChart(workedExample(), OutputFormat::Svg, 1, false).value());
    EXPECT_EQ(svg.count(QLatin1String("font-family=\"MS Sans Serif\"")), 0);
    EXPECT_EQ(svg.count(QLatin1String("font-family=\"Arial\"")), 0);
    // Every caption and numeral has its family list: the face it is drawn in
    // here (left out when that is Arial itself), Arial, a generic face.
    static const QRegularExpression family(
        QStringLiteral("<text [^>]*font-family=\"(?:'([^\"']+)', )?'Arial', sans-serif\""));
    int texts = 0;
    QStringList unknownFaces;
    for (const QRegularExpressionMatch &match : family.globalMatch(svg)) {
        ++texts;
        const QString drawnIn = match.captured(1);
        if (!drawnIn.isEmpty() && !QFontDatabase::hasFamily(drawnIn))
            unknownFaces.append(drawnIn);
    }
    EXPECT_EQ(texts, 47);
    EXPECT_EQ(unknownFaces.join(", ").toStdString(), "");
}

// --- The same chart in every format ----------------------------------------

struct SameChartCase {
    const char *name;
    OutputFormat format;
};

void PrintTo(const SameChartCase &c, std::ostream *os)
{
    *os << c.name;
}

class SameChart : public ::testing::TestWithParam<SameChartCase>
{ };

QImage pngReference(const ChartContent &chart, bool legend)
{
    QString error;
    return rasterize(encodeChart(chart, OutputFormat::Png, 1, legend).value(), OutputFormat::Png, &error);
}

// The most pixels of clearly different color that two pictures of the
// chart have in any 16 x 16 tile.
int worstTile(const QImage &a, const QImage &b)
{
    constexpr int Tile = 16;
    const int width = std::min(a.width(), b.width());
    const int height = std::min(a.height(), b.height());
    int worst = 0;
    for (int ty = 0; ty + Tile <= height; ty += Tile) {
        for (int tx = 0; tx + Tile <= width; tx += Tile) {
            int differing = 0;
            for (int y = ty; y < ty + Tile; ++y) {
                for (int x = tx; x < tx + Tile; ++x) {
                    const QColor ca = QColor::fromRgba(a.pixel(x, y));
                    const QColor cb = QColor::fromRgba(b.pixel(x, y));
                    const int d = std::max({std::abs(ca.red() - cb.red()), std::abs(ca.green() - cb.green()),
                                            std::abs(ca.blue() - cb.blue())});
                    differing += d > 128 ? 1 : 0;
                }
            }
            worst = std::max(worst, differing);
        }
    }
    return worst;
}

TEST_P(SameChart, PlotsTheWorkedExampleAtItsPixelsInItsColors)
{
    QString error;
    const QImage picture = rasterize(encodeChart(workedExample(), GetParam().format, 1, false).value(),
                                     GetParam().format, &error);
    ASSERT_EQ(error.toStdString(), "");
    ASSERT_EQ(picture.size(), QSize(660, 660));
    for (const QPoint &p : ExampleWinePixels)
        EXPECT_EQ(colorAt(picture, p).toStdString(), "#800000") << "wine vertex " << p.x() << "," << p.y();
    for (const QPoint &p : ExampleFoodPixels)
        EXPECT_EQ(colorAt(picture, p).toStdString(), "#0000ff") << "food vertex " << p.x() << "," << p.y();
    // The frame: the outer ring on the right, an axis, and white between.
    EXPECT_EQ(colorAt(picture, QPoint(630, 330)).toStdString(), "#000000");
    EXPECT_EQ(colorAt(picture, QPoint(352, 280)).toStdString(), "#000000");
    EXPECT_EQ(colorAt(picture, QPoint(400, 200)).toStdString(), "#ffffff");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Formats, SameChart,
                         ::testing::Values(SameChartCase{"Png", OutputFormat::Png},
                                           SameChartCase{"SvgDrawnByLibrsvg", OutputFormat::Svg},
                                           SameChartCase{"PdfDrawnByPoppler", OutputFormat::Pdf}),
                         [](const ::testing::TestParamInfo<SameChartCase> &info) {
                             return std::string(info.param.name);
                             // clang-format on
                         });

class VectorChart : public SameChart
{ };

TEST_P(VectorChart, DiffersFromThePngOnlyInTheEdgesOfShapesAndGlyphs)
{
    for (const bool legend : {false, true}) {
        const ChartContent chart = workedExample(true);
        QString error;
        const QImage picture = rasterize(encodeChart(chart, GetParam().format, 1, legend).value(), GetParam().format,
                                         &error);
        ASSERT_EQ(error.toStdString(), "");
        const QImage reference = pngReference(chart, legend);
        // The vector pictures are rounded to whole pixels of height.
        EXPECT_LE(std::abs(picture.height() - reference.height()), 1) << "legend " << legend;
        // The glyphs' hinting differs by up to a dozen pixels in a tile; a
        // missing or misplaced caption, ring, axis or line leaves many more.
        EXPECT_LT(worstTile(picture, reference), 25) << "legend " << legend;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Formats, VectorChart,
                         ::testing::Values(SameChartCase{"SvgDrawnByLibrsvg", OutputFormat::Svg},
                                           SameChartCase{"PdfDrawnByPoppler", OutputFormat::Pdf}),
                         [](const ::testing::TestParamInfo<SameChartCase> &info) {
                             return std::string(info.param.name);
                             // clang-format on
                         });

} // namespace
