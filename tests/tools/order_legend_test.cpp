// Several wines are drawn in the order given and the food last, on top; the
// legend names each card in its polygon's color, in that same order.

#include "chart/chartcanvas.h"
#include "chart/chartlegend.h"
#include "tests/tools/rendertestsupport.h"
#include "tests/tools/svgshapes.h"
#include "tools/chartrender.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

using namespace nettarin;
using namespace nettarin::tools;
using namespace rendertest;

namespace {

// A wine edge of the worked example, (351, 62) to (518, 419), and a food
// edge, (244, 246) to (541, 119), cross near (406, 176).
QPoint exampleCrossing()
{
    const QPointF p = crossing(QPointF(351.5, 62.5), QPointF(518.5, 419.5), QPointF(244.5, 246.5),
                               QPointF(541.5, 119.5));
    return QPoint(int(p.x()), int(p.y()));
}

struct PngOrderCase {
    const char *name;
    QList<CardColor> wineColors; // each with the worked example's scores
    bool withFood;               // the worked example's food, in navy
    QPoint probe;
    CardColor expected;
};

void PrintTo(const PngOrderCase &c, std::ostream *os)
{
    *os << c.name;
}

class PngDrawingOrder : public ::testing::TestWithParam<PngOrderCase>
{ };

TEST_P(PngDrawingOrder, LeavesTheLastDrawnPolygonOnTop)
{
    const PngOrderCase &c = GetParam();
    QList<Profile> wines;
    for (const CardColor color : c.wineColors)
        wines.append(wine(ExampleWineScores, color));
    const Profile dish = c.withFood ? food(ExampleFoodScores, CardColor::navy)
                                    : food(QStringList(11, "0"), CardColor::navy);

    const QImage image = QImage::fromData(encodeChart(content(wines, dish), OutputFormat::Png, 1, false).value(),
                                          "PNG");

    EXPECT_EQ(colorAt(image, c.probe).toStdString(), colorName(c.expected).toStdString());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    SeveralWines, PngDrawingOrder,
    ::testing::Values(
        PngOrderCase{"SecondWineOverFirst", {CardColor::maroon, CardColor::green}, false, QPoint(351, 62), CardColor::green},
        PngOrderCase{"OrderAsGivenNotSorted", {CardColor::green, CardColor::maroon}, false, QPoint(351, 62), CardColor::maroon},
        PngOrderCase{"LastOfFourWines", {CardColor::green, CardColor::maroon, CardColor::teal, CardColor::fuchsia}, false, QPoint(115, 435),
                     CardColor::fuchsia},
        PngOrderCase{"FoodOverOneWine", {CardColor::maroon}, true, exampleCrossing(), CardColor::navy},
        PngOrderCase{"FoodOverEveryWine", {CardColor::maroon, CardColor::green, CardColor::teal}, true, exampleCrossing(), CardColor::navy},
        PngOrderCase{"WineUnderneathWhereNoFoodLies", {CardColor::maroon, CardColor::green}, true, QPoint(443, 427), CardColor::green}),
    [](const ::testing::TestParamInfo<PngOrderCase> &info) { return std::string(info.param.name); });
// clang-format on

// The stroke colors of the SVG's colored lines and rings, in document
// order, with repeats of the same color in a row taken once.
QStringList strokeRuns(const QByteArray &svg)
{
    QString error;
    QStringList runs;
    for (const SvgShape &shape : svgShapes(svg, &error)) {
        const bool line = shape.element == QLatin1String("polyline") || shape.element == QLatin1String("circle")
            || shape.element == QLatin1String("path");
        if (line && shape.stroke != QLatin1String("#000000") && (runs.isEmpty() || runs.last() != shape.stroke))
            runs.append(shape.stroke);
    }
    EXPECT_EQ(error.toStdString(), "");
    return runs;
}

struct SvgOrderCase {
    const char *name;
    QList<CardColor> wineColors;
    QStringList expectedRuns;
};

void PrintTo(const SvgOrderCase &c, std::ostream *os)
{
    *os << c.name;
}

class SvgDrawingOrder : public ::testing::TestWithParam<SvgOrderCase>
{ };

TEST_P(SvgDrawingOrder, WritesEachWineWholeInTheOrderGivenThenTheFood)
{
    QList<Profile> wines;
    for (const CardColor color : GetParam().wineColors)
        wines.append(wine(ExampleWineScores, color));
    const QByteArray svg =
        encodeChart(content(wines, food(ExampleFoodScores, CardColor::navy)), OutputFormat::Svg, 1, false).value();
    EXPECT_EQ(strokeRuns(svg), GetParam().expectedRuns);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    SeveralWines, SvgDrawingOrder,
    ::testing::Values(SvgOrderCase{"OneWine", {CardColor::maroon}, {"#800000", "#000080"}},
                      SvgOrderCase{"ThreeWines", {CardColor::maroon, CardColor::green, CardColor::teal},
                                   {"#800000", "#008000", "#008080", "#000080"}},
                      SvgOrderCase{"ThreeWinesReversed", {CardColor::teal, CardColor::green, CardColor::maroon},
                                   {"#008080", "#008000", "#800000", "#000080"}},
                      SvgOrderCase{"WineInTheFoodsColorStillBeforeIt", {CardColor::navy, CardColor::red}, {"#000080", "#ff0000", "#000080"}}),
    [](const ::testing::TestParamInfo<SvgOrderCase> &info) { return std::string(info.param.name); });
// clang-format on

// --- Legend ------------------------------------------------------------------

struct LegendCard {
    QString path; // inside the test's folder
    QString colorName;
};

struct LegendCase {
    const char *name;
    QList<LegendCard> wines;
    LegendCard food;                             // empty path: no food card
    QList<std::pair<QString, QString>> expected; // name and fill color, in order
    bool idealWine = false;                      // --ideal
};

void PrintTo(const LegendCase &c, std::ostream *os)
{
    *os << c.name;
}

class LegendNames : public ::testing::TestWithParam<LegendCase>
{ };

// The texts drawn below the chart in the SVG, with their fill colors.
QList<std::pair<QString, QString>> textsBelowChart(const QByteArray &svg)
{
    QString error;
    QList<std::pair<QString, QString>> texts;
    for (const SvgShape &shape : svgShapes(svg, &error)) {
        if (shape.element == QLatin1String("text") && shape.points.constFirst().y() > 660)
            texts.append({shape.text, shape.fill});
    }
    EXPECT_EQ(error.toStdString(), "");
    return texts;
}

TEST_P(LegendNames, EachCardByItsFileNameInItsColorInDrawingOrder)
{
    const LegendCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto place = [&](const LegendCard &card, const QStringList &scores) {
        const QString path = dir.filePath(card.path);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_EQ(writeCard(path, scores, card.colorName), path);
        return path;
    };
    ChartRequest request;
    for (const LegendCard &card : c.wines)
        request.wineCards.append(place(card, ExampleWineScores));
    if (!c.food.path.isEmpty())
        request.foodCard = place(c.food, ExampleFoodScores);
    request.output = dir.filePath("chart.svg");
    request.format = OutputFormat::Svg;
    request.legend = true;
    request.showIdealWine = c.idealWine;

    const Result<void> rendered = renderChart(request);
    ASSERT_EQ(rendered ? QString() : rendered.error().message, QString());
    QFile out(request.output);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(textsBelowChart(out.readAll()), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Legend, LegendNames,
    ::testing::Values(
        LegendCase{"WinesThenFood",
                   {{"rosso.vvv", "clMaroon"}, {"bianco.vvv", "clOlive"}},
                   {"pesce.aaa", "clNavy"},
                   {{"rosso.vvv", "#800000"}, {"bianco.vvv", "#808000"}, {"pesce.aaa", "#000080"}}},
        LegendCase{"WithoutTheirFolders",
                   {{"corso/vini/Rosso 2019.vvv", "clRed"}},
                   {"corso/piatti/brasato.aaa", "clTeal"},
                   {{"Rosso 2019.vvv", "#ff0000"}, {"brasato.aaa", "#008080"}}},
        LegendCase{"FoodCardOnly", {}, {"pesce.aaa", "clNavy"}, {{"pesce.aaa", "#000080"}}},
        LegendCase{"ColorWrittenAsNumber", {{"rosso.vvv", "$00336699"}}, {}, {{"rosso.vvv", "#996633"}}},
        LegendCase{"SameCardTwice",
                   {{"rosso.vvv", "clMaroon"}, {"rosso.vvv", "clMaroon"}},
                   {},
                   {{"rosso.vvv", "#800000"}, {"rosso.vvv", "#800000"}}},
        LegendCase{"IdealWineAfterTheCardsInGrey",
                   {{"rosso.vvv", "clMaroon"}, {"bianco.vvv", "clOlive"}},
                   {"pesce.aaa", "clNavy"},
                   {{"rosso.vvv", "#800000"}, {"bianco.vvv", "#808000"}, {"pesce.aaa", "#000080"},
                    {"Vino ideale", "#808080"}},
                   true}),
    [](const ::testing::TestParamInfo<LegendCase> &info) { return std::string(info.param.name); });
// clang-format on

// The runs of one color along row y, left to right, at least `minimum`
// pixels long: each run's color and first and last x.
struct ColorRun {
    std::string color;
    int first;
    int last;
};

QList<ColorRun> longRuns(const QImage &image, int y, int minimum)
{
    QList<ColorRun> runs;
    int x = 0;
    while (x < image.width()) {
        const QString color = colorAt(image, QPoint(x, y));
        int end = x + 1;
        while (end < image.width() && colorAt(image, QPoint(end, y)) == color)
            ++end;
        if (color != QLatin1String("#ffffff") && end - x >= minimum)
            runs.append({color.toStdString(), x, end - 1});
        x = end;
    }
    return runs;
}

// The strip starts at the chart's bottom edge, 660; its first row's middle
// lies 8 + 10 pixels lower. A sample is a line 4 pixels wide from x to
// x + 20, whose ends reach a pixel beyond both points, with a ring of radius
// 4 at its middle; the first starts 10 pixels from the left edge.
constexpr int FirstRowMiddle = 660 + 18;

TEST(LegendStrip, ShowsASampleOfEachPolygonUnderTheChartInThePng)
{
    const ChartContent chart = content(
        {wine(ExampleWineScores, CardColor::maroon), wine(ExampleWineScores, CardColor::green)},
        food(ExampleFoodScores, CardColor::navy), {"rosso.vvv", "bianco.vvv"}, "pesce.aaa");
    const QImage image = QImage::fromData(encodeChart(chart, OutputFormat::Png, 1, true).value(), "PNG");

    // Along the row's middle only the sample lines are long runs of a color
    // (a name's letters are much narrower), in the cards' order.
    const QList<ColorRun> runs = longRuns(image, FirstRowMiddle, 16);
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0].first, 9);
    EXPECT_EQ(runs[0].last, 31);
    const std::array<std::string, 3> colors{"#800000", "#008000", "#000080"};
    for (qsizetype i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].color, colors[std::size_t(i)]) << i;
        EXPECT_EQ(runs[i].last - runs[i].first, 22) << i;
        const int middle = (runs[i].first + runs[i].last + 1) / 2;
        // The ring's top, and the white strip below the sample line.
        EXPECT_EQ(colorAt(image, QPoint(middle, FirstRowMiddle - 4)).toStdString(), colors[std::size_t(i)]) << i;
        EXPECT_EQ(colorAt(image, QPoint(runs[i].first + 3, FirstRowMiddle + 5)).toStdString(), "#ffffff") << i;
    }
}

// Whether a pixel is the ideal wine's grey, give or take the rasterizers'
// smoothing.
bool isIdealGrey(const QImage &image, QPoint pixel)
{
    const QRgb p = image.pixel(pixel);
    return std::abs(qRed(p) - 128) <= 32 && std::abs(qGreen(p) - 128) <= 32 && std::abs(qBlue(p) - 128) <= 32;
}

class LegendIdealWine : public ::testing::TestWithParam<OutputFormat>
{ };

// With the ideal wine shown, the strip names it after the cards: a dashed
// grey sample (eight pixels on, four off, over the sample's twenty) and
// "Vino ideale".
TEST_P(LegendIdealWine, NamesTheDashedOutlineAfterTheCards)
{
    ChartContent chart = content({wine(ExampleWineScores, CardColor::maroon)}, food(ExampleFoodScores, CardColor::navy),
                                 {"rosso.vvv"}, "pesce.aaa");
    chart.showIdealWine = true;
    // Laid out as one more entry after the cards'.
    const chart::LegendLayout layout = chart::layoutLegend(
        chart.legend + QList<chart::LegendEntry>{{"Vino ideale", CardColor::gray}});
    ASSERT_EQ(layout.items.size(), 3);

    const QByteArray bytes = encodeChart(chart, GetParam(), 1, true).value();
    QString error;
    const QImage image = rasterize(bytes, GetParam(), &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    ASSERT_EQ(image.height(), 660 + layout.height);

    // Along the sample, and two pixels either side: grey, a gap, grey.
    const QPoint start = layout.items[2].sampleStart + QPoint(0, 660);
    QString ink;
    for (int x = start.x() - 2; x <= start.x() + chart::LegendSampleLength + 2; ++x) {
        const QChar here = isIdealGrey(image, QPoint(x, start.y())) ? QLatin1Char('#') : QLatin1Char('.');
        if (ink.isEmpty() || ink.back() != here)
            ink += here;
    }
    EXPECT_EQ(ink.toStdString(), ".#.#.");
    // The name is in the same grey.
    int greyInName = 0;
    for (int y = 660 + layout.items[2].textOrigin.y(); y < image.height(); ++y)
        for (int x = layout.items[2].textOrigin.x(); x < image.width(); ++x)
            greyInName += isIdealGrey(image, QPoint(x, y)) ? 1 : 0;
    EXPECT_GT(greyInName, 20);
    // The SVG keeps the sample one dashed line, as it keeps the outline.
    if (GetParam() == OutputFormat::Svg) {
        EXPECT_EQ(bytes.count("stroke-dasharray"), 2);
    }
    if (GetParam() == OutputFormat::Pdf) {
        const QString text = pdfText(bytes, &error);
        EXPECT_EQ(error.toStdString(), "");
        EXPECT_EQ(text.mid(text.indexOf(QStringLiteral("rosso.vvv"))).simplified().toStdString(),
                  "rosso.vvv pesce.aaa Vino ideale");
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Renderer, LegendIdealWine,
                         ::testing::Values(OutputFormat::Png, OutputFormat::Svg, OutputFormat::Pdf),
                         [](const ::testing::TestParamInfo<OutputFormat> &info) {
                             return std::string(info.param == OutputFormat::Png   ? "Png"
                                                : info.param == OutputFormat::Svg ? "Svg"
                                                                                  : "Pdf");
                         });
// clang-format on

TEST(LegendStrip, ShortensANameTooLongForTheStripInTheMiddle)
{
    const QString longName = QString(120, QLatin1Char('a')) + QStringLiteral("-fine.vvv");
    const chart::LegendLayout layout = chart::layoutLegend(
        {{"rosso.vvv", CardColor::maroon}, {longName, CardColor::green}});
    ASSERT_EQ(layout.items.size(), 2);
    EXPECT_EQ(layout.items[0].text.toStdString(), "rosso.vvv");
    // The long name does not fit beside the first: it starts a second row,
    // begins and ends as the name does.
    EXPECT_EQ(layout.items[1].sampleStart.x(), layout.items[0].sampleStart.x());
    EXPECT_GT(layout.items[1].sampleStart.y(), layout.items[0].sampleStart.y());
    EXPECT_EQ(layout.items[1].text.left(4).toStdString(), "aaaa");
    EXPECT_EQ(layout.items[1].text.right(8).toStdString(), "fine.vvv");
    EXPECT_LT(layout.items[1].text.size(), longName.size());

    // Drawn, the shortened name ends inside the strip's 10-pixel right margin.
    const ChartContent chart = content(
        {wine(ExampleWineScores, CardColor::maroon), wine(ExampleWineScores, CardColor::green)},
        food(QStringList(11, "0"), CardColor::navy), {"rosso.vvv", longName});
    const QImage image = QImage::fromData(encodeChart(chart, OutputFormat::Png, 1, true).value(), "PNG");
    ASSERT_GT(image.height(), 660);
    int rightmostInk = -1;
    for (int y = 660; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (colorAt(image, QPoint(x, y)) != QLatin1String("#ffffff"))
                rightmostInk = std::max(rightmostInk, x);
    // Shortening leaves less than a few letters' room unused.
    EXPECT_GT(rightmostInk, 600);
    EXPECT_LT(rightmostInk, 650);
}

// A card's name may hold any character; the SVG's legend stays well-formed
// XML, showing U+FFFD for each character XML cannot hold.
struct SvgNameCase {
    const char *name;
    QString cardName;
    QString shown;
};

void PrintTo(const SvgNameCase &c, std::ostream *os)
{
    *os << c.name;
}

class SvgLegendNames : public ::testing::TestWithParam<SvgNameCase>
{ };

TEST_P(SvgLegendNames, AreWellFormedXml)
{
    const SvgNameCase &c = GetParam();
    const QByteArray svg = encodeChart(content({wine(ExampleWineScores, CardColor::maroon)},
                                               food(ExampleFoodScores, CardColor::navy), {c.cardName}),
                                       OutputFormat::Svg, 1, true)
                               .value();

    // The generator may split a name into several text elements.
    QXmlStreamReader reader(svg);
    QString texts;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("text"))
            texts += reader.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    EXPECT_EQ(reader.errorString().toStdString(), "");
    EXPECT_EQ(texts.right(c.shown.size()).toStdString(), c.shown.toStdString());
}

const QChar Replacement(QChar::ReplacementCharacter);

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Legend, SvgLegendNames,
    ::testing::Values(
        SvgNameCase{"StartOfHeading", QStringLiteral("a\x01z.vvv"), QStringLiteral("a") + Replacement + "z.vvv"},
        SvgNameCase{"Escape", QStringLiteral("a\x1b[31mz.vvv"), QStringLiteral("a") + Replacement + "[31mz.vvv"},
        SvgNameCase{"FormFeed", QStringLiteral("a\x0cz.vvv"), QStringLiteral("a") + Replacement + "z.vvv"},
        SvgNameCase{"Nul", QString(QChar(0)) + "z.vvv", QString(Replacement) + "z.vvv"},
        SvgNameCase{"NonCharacterFFFE", QString(QChar(0xFFFE)) + "z.vvv", QString(Replacement) + "z.vvv"},
        SvgNameCase{"LoneHighSurrogate", "a" + QString(QChar(0xD83C)) + "z.vvv", "a" + QString(Replacement) + "z.vvv"},
        SvgNameCase{"LoneLowSurrogate", "a" + QString(QChar(0xDCE9)) + "z.vvv", "a" + QString(Replacement) + "z.vvv"},
        SvgNameCase{"SurrogatePairKept", QString::fromUtf8("a\xF0\x9F\x8D\xB7z.vvv"),
                    QString::fromUtf8("a\xF0\x9F\x8D\xB7z.vvv")},
        SvgNameCase{"MarkupKept", QStringLiteral("<b>&amp;\"'.vvv"), QStringLiteral("<b>&amp;\"'.vvv")},
        SvgNameCase{"AccentsKept", QString::fromUtf8("rosé più.vvv"), QString::fromUtf8("rosé più.vvv")}),
    [](const ::testing::TestParamInfo<SvgNameCase> &info) { return std::string(info.param.name); });
// clang-format on

} // namespace
