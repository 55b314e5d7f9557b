// nettarin-chart --class: the cards of one side drawn as a class (its mean
// profile over the band where most of it lies, and the reference dotted) in
// every format, at every scale and in a batch; the usage and card errors;
// and charts without a class exactly as they were.

#include "chart/chartcanvas.h"
#include "chart/pairingchart.h"
#include "tests/tools/rendertestsupport.h"
#include "tests/tools/svgshapes.h"
#include "tests/tools/toolfolder.h"
#include "tools/chartrender.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <ostream>

using namespace nettarin;
using namespace nettarin::tools;
using namespace rendertest;

namespace {

// The worked example's class of wine cards, its mean profile in the first
// card's teal, and the dish.
const QList<QStringList> StudentScores{
    {"6", "7", "4", "3", "5", "8", "2", "6", "8"},
    {"8", "9", "7", "5", "6", "9", "4", "8", "9"},
    {"5", "6", "5", "2", "4", "7", "2", "5", "7"},
    {"2", "7", "0", "3", "9", "4", "2", "6", "3"},
};
// Matched by index with StudentScores and with the colors in SetUp(): a new student needs an entry
// in all three. The first name also decides the class's color.
const QStringList StudentNames{"anna.vvv", "bruno.vvv", "carla.vvv", "dario.vvv"};
// Nine wine scores in the order of the student cards; SetUp() adds the color line that completes
// the card.
const QStringList ReferenceScores{"6", "7", "5", "3", "4", "8", "2", "6", "9"};
// The mean of each column of StudentScores, rounded to a whole number with halves going up: the
// first is (6 + 8 + 5 + 2) / 4 = 5.25, so 5, and the seventh is (2 + 4 + 2 + 2) / 4 = 2.5, so 3.
const QList<int> MeanProfile{5, 7, 4, 3, 6, 7, 3, 6, 7};
const QList<int> LowerEdge{3, 6, 1, 2, 4, 5, 2, 5, 4};
const QList<int> UpperEdge{8, 9, 7, 5, 8, 9, 4, 8, 9};
// The value of clTeal, the color line of anna.vvv, which comes first among the class's cards.
// Changing the first student or its color changes this too.
const char *const ClassColor = "#008080";

// The chart pixels of the mean profile's vertices.
QList<QPoint> meanVertices()
{
    // The nine scores are first turned into one value per vertex, so the loop runs over the
    // vertices and not over the scores; each value is then measured from the base with the same
    // index.
    const chart::VertexValues mean = chart::vertexValues(ProfileKind::Wine, MeanProfile);
    QList<QPoint> points;
    for (std::size_t i = 0; i < mean.size(); ++i)
        points.append(chart::vertexPixel(chart::WineVertexBases[i], mean[i]));
    return points;
}

// A point inside the band and clear of every line: beside the upward axis of
// the first vertex (V1 and V9), halfway between the lower edge's vertex (4)
// and the mean's (7).
QPoint bandPoint()
{
    // The 4 comes from V9: its mean is 27 / 4 = 6.75 and its standard deviation 2.63, so the lower
    // edge is 4.12, rounded to 4. The mean itself rounds to the 7 used below. Other student scores
    // need other numbers here.
    const QPoint lower = chart::vertexPixel(chart::WineVertexBases[0], 4);
    const QPoint mean = chart::vertexPixel(chart::WineVertexBases[0], 7);
    // Multiplying a QPoint by 0.5 rounds to whole pixels. The 6 pixels to the right step off the
    // axis, whose own color would otherwise be read in place of the band's.
    return lower + (mean - lower) * 0.5 + QPoint(6, 0);
}

// The largest difference in any one of red, green and blue, so a tolerance limits each channel by
// itself. For example, #bfdfdf against #c0dfdf gives 1. The band's expected color comes from the
// same arithmetic: 0.75 * 255 + 0.25 * 0 = 191 (bf) for red and 0.75 * 255 + 0.25 * 128 = 223 (df)
// for the others.
int channelDistance(const QString &a, const QString &b)
{
    const QColor x(a);
    const QColor y(b);
    return std::max({std::abs(x.red() - y.red()), std::abs(x.green() - y.green()), std::abs(x.blue() - y.blue())});
}

// A folder of freshly written cards in which the chart tool runs. In the arguments an "@" before a
// name stands for the file of that name in this folder, so the tests never spell out the real
// path.
class ClassFolder : public tooltest::ToolFolder
{
protected:
    ClassFolder()
        : ToolFolder(QStringLiteral("nettarin-chart"))
    {
    }
    void SetUp() override
    {
        // The base class sets up first, before any card is written into its folder.
        ToolFolder::SetUp();
        // One color per student, in the order of StudentNames. They differ so that a test can tell
        // from a pixel which card gave the class its color.
        const QStringList colors{"clTeal", "clRed", "clBlue", "clGreen"};
        // A card file is its scores, one to a line, followed by its color on the last line; a wine
        // card therefore has ten lines.
        for (qsizetype i = 0; i < StudentNames.size(); ++i)
            writeLines(StudentNames[i], StudentScores[i] + QStringList{colors[i]});
        writeLines("rif.vvv", ReferenceScores + QStringList{"clBlack"});
        // Navy is the #000080 by which the SVG test recognises the dish's lines; keep the two in
        // step.
        writeLines("brasato.aaa", ExampleFoodScores + QStringList{"clNavy"});
        writeLines("rosso.vvv", ExampleWineScores + QStringList{"clMaroon"});
        // The same scores as brasato.aaa in another color: the mean of the two dishes equals
        // either card, and only the color shows which of them came first.
        writeLines("spiedo.aaa", ExampleFoodScores + QStringList{"clOlive"});
    }
    // The class's options: every student's card and the reference.
    static QStringList classArguments()
    {
        // The cards follow in the order of StudentNames, so anna.vvv is first and the class is
        // drawn in teal. Tests append their own options after these.
        QStringList args{"--class"};
        for (const QString &name : StudentNames)
            args << "--wine"
                 << "@" + name;
        return args << "--reference"
                    << "@rif.vvv";
    }
    // Calls the tool's function inside the test process and hands back its exit status and its
    // output streams.
    ToolResult run(const QStringList &args) { return runChartTool(arguments(args)); }
};

// --- The class in every format -------------------------------------------

struct FormatCase {
    // Also the last part of the test's name, through the generator at the instantiation, so it may
    // hold only letters, digits and underscores, and no two cases may share one.
    const char *name;
    // The suffix is used again for the chart drawn without the class, so that both files have the
    // same format.
    QString output;
    OutputFormat format;
    // Device pixels per chart pixel: the 660 pixel chart becomes 1320 on a side at scale 2.
    int scale;
    int tolerance; // how far a renderer's smoothing may move a color
};

void PrintTo(const FormatCase &c, std::ostream *os)
{
    *os << c.name;
}

// ClassFolder is already a GoogleTest fixture, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second testing::Test base.
class ClassFormats
    : public ClassFolder
    , public ::testing::WithParamInterface<FormatCase>
{ };

TEST_P(ClassFormats, ShowTheMeanProfileOverTheShadedBand)
{
    const FormatCase &c = GetParam();
    QStringList args = classArguments() << "--food"
                                        << "@brasato.aaa"
                                        << "-o"
                                        << "@" + c.output;
    // The option is left out at scale 1, so those cases also check the size the tool draws when no
    // scale is given.
    if (c.scale > 1)
        args << "--scale" << QString::number(c.scale);
    const ToolResult result = run(args);
    ASSERT_EQ(result.exitStatus, 0) << result.standardError.toStdString();
    QString error;
    // The vector formats are turned into an image as well, so one set of pixel checks serves all
    // of them; an error here ends the test before any pixel is read.
    const QImage image = rasterize(contentOf(c.output), c.format, &error);
    ASSERT_EQ(error.toStdString(), "");
    EXPECT_EQ(image.size(), QSize(660 * c.scale, 660 * c.scale));
    // The vertices are in chart pixels and devicePixel() takes them to the scaled image. PNG must
    // match exactly, while SVG and PDF are allowed 6 steps per channel.
    for (const QPoint &vertex : meanVertices()) {
        EXPECT_LE(channelDistance(colorAt(image, devicePixel(vertex, c.scale)), ClassColor), c.tolerance)
            << vertex.x() << "," << vertex.y();
    }
    // A quarter of teal over white.
    EXPECT_LE(channelDistance(colorAt(image, devicePixel(bandPoint(), c.scale)), "#bfdfdf"), c.tolerance + 2);
    // Inside the lower edge and outside the upper one the chart is as it is
    // without the class.
    args.replace(args.indexOf("@" + c.output), "@senza-classe." + c.output.section('.', -1));
    // Taking the arguments from "--food" on drops --class, the students and the reference, and
    // keeps the dish, the new output name and any --scale. The two charts then differ by the class
    // alone.
    const ToolResult plain = run(args.mid(args.indexOf("--food")));
    ASSERT_EQ(plain.exitStatus, 0) << plain.standardError.toStdString();
    const QImage without = rasterize(contentOf("senza-classe." + c.output.section('.', -1)), c.format, &error);
    // The first point is at 2, under the lower edge's 4 on the first vertex. The second is beyond
    // 10, while the highest upper edge is 9 (V9: 6.75 + 2.63 = 9.38). The offsets keep both clear
    // of the axes.
    for (const QPoint &untouched : {chart::vertexPixel(chart::WineVertexBases[0], 2) + QPoint(6, 0),
                                    chart::vertexPixel(chart::WineVertexBases[3], 10) + QPoint(0, 12)}) {
        const QPoint device = devicePixel(untouched, c.scale);
        // Both images went through the same rendering, so the colors must be equal with no
        // tolerance, even for SVG and PDF.
        EXPECT_EQ(colorAt(image, device).toStdString(), colorAt(without, device).toStdString())
            << untouched.x() << "," << untouched.y();
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Tool, ClassFormats,
    ::testing::Values(FormatCase{"Png", "classe.png", OutputFormat::Png, 1, 0},
                      FormatCase{"PngAtScaleTwo", "classe.png", OutputFormat::Png, 2, 0},
                      FormatCase{"Svg", "classe.svg", OutputFormat::Svg, 1, 6},
                      FormatCase{"Pdf", "classe.pdf", OutputFormat::Pdf, 1, 6}),
    [](const ::testing::TestParamInfo<FormatCase> &info) { return std::string(info.param.name); });
// clang-format on

// In the SVG the band is a shape filled in the class color at a quarter
// opacity, before the mean profile's lines; the dish comes after them.
TEST_F(ClassFolder, SvgDrawsTheBandFirstAndTheDishLast)
{
    ASSERT_EQ(run(classArguments() << "--food"
                                   << "@brasato.aaa"
                                   << "-o"
                                   << "@classe.svg")
                  .exitStatus,
              0);
    const QByteArray svg = contentOf("classe.svg");
    QString error;
    // SVG paints its elements in document order, so a shape's place in this list tells what covers
    // what.
    const QList<SvgShape> shapes = svgShapes(svg, &error);
    ASSERT_EQ(error.toStdString(), "");
    // -1 means not found. The checks after the loop depend on it: a missing band fails the first
    // of them, and a missing mean or dish cannot be greater than the index before it.
    qsizetype band = -1;
    qsizetype mean = -1;
    qsizetype dish = -1;
    for (qsizetype i = 0; i < shapes.size(); ++i) {
        // The test for a negative index keeps the first match, which is where the band begins;
        // later shapes of the same fill do not move it.
        if (band < 0 && shapes[i].fill == QLatin1String(ClassColor))
            band = i;
        if (mean < 0 && shapes[i].stroke == QLatin1String(ClassColor))
            mean = i;
        if (dish < 0 && shapes[i].stroke == QLatin1String("#000080"))
            dish = i;
    }
    EXPECT_GE(band, 0);
    EXPECT_GT(mean, band);
    EXPECT_GT(dish, mean);
    // The search text has no closing quote, so an opacity written with more digits, such as
    // 0.250980, counts too. Exactly one shape may be this transparent.
    EXPECT_EQ(svg.count("fill-opacity=\"0.25"), 1);
}

// The legend names the class, the reference by its card name, then the dish.
TEST_F(ClassFolder, LegendNamesTheClassAndTheReference)
{
    ASSERT_EQ(run(classArguments() << "--food"
                                   << "@brasato.aaa"
                                   << "--legend"
                                   << "-o"
                                   << "@classe.pdf")
                  .exitStatus,
              0);
    QString error;
    // The PDF is used because its legend can be read back as text, which the pixels of a PNG do
    // not offer.
    const QString text = pdfText(contentOf("classe.pdf"), &error);
    ASSERT_EQ(error.toStdString(), "");
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QString legend;
    for (const QString &line : lines) {
        if (line.contains(QLatin1String("Classe")))
            legend = line.simplified();
    }
    // The 4 is the number of --wine cards; the reference is not counted among them.
    EXPECT_EQ(legend.toStdString(), "Classe (4 schede) rif.vvv brasato.aaa");
}

// A batch line draws the same chart as the command line.
TEST_F(ClassFolder, BatchLineDrawsTheSameClass)
{
    ASSERT_EQ(run(classArguments() << "--legend"
                                   << "-o"
                                   << "@diretto.png")
                  .exitStatus,
              0);
    // arguments() puts the program's name first, as on a command line. A batch line holds options
    // only, so mid(1) removes it.
    QStringList words = arguments(classArguments() << "--legend"
                                                   << "-o"
                                                   << "@lista.png")
                            .mid(1);
    // Quoting each word keeps a folder path with spaces in one piece when the batch line is split.
    for (QString &word : words)
        word = '"' + word + '"';
    // The first line is a comment, which the batch must pass over without drawing or complaining.
    writeLines("lista.txt", {"# la classe", words.join(QLatin1Char(' '))});
    const ToolResult result = run({"--batch", "@lista.txt"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardError.toStdString(), "");
    // Equal bytes are a stronger check than equal pixels, and possible because both files are PNGs
    // of the same chart.
    EXPECT_EQ(contentOf("lista.png"), contentOf("diretto.png"));
    // Two files that were never written would also compare equal, both as "(missing)"; this check
    // rules that out.
    EXPECT_NE(contentOf("diretto.png"), QByteArray("(missing)"));
}

// A dish class, its first card's color; a class of one card with its
// reference; a class without a reference; each draws its mean profile.
struct SideCase {
    const char *name;
    // Without the output, which the test appends itself.
    QStringList arguments;
    ProfileKind kind;
    // One rounded mean per score: eleven for a dish, nine for a wine. For carla.vvv and anna.vvv
    // the first is (5 + 6) / 2 = 5.5, so 6, and the fourth (2 + 3) / 2 = 2.5, so 3.
    QList<int> mean;
    // The first card given decides it: with carla.vvv before anna.vvv the class is blue and not
    // teal, even though --class comes last.
    const char *color;
};

void PrintTo(const SideCase &c, std::ostream *os)
{
    *os << c.name;
}

class ClassSides
    : public ClassFolder
    , public ::testing::WithParamInterface<SideCase>
{ };

TEST_P(ClassSides, DrawTheMeanProfileOnTheClassSide)
{
    const SideCase &c = GetParam();
    const ToolResult result = run(c.arguments + QStringList{"-o", "@classe.png"});
    ASSERT_EQ(result.exitStatus, 0) << result.standardError.toStdString();
    const QImage image = QImage::fromData(contentOf("classe.png"), "PNG");
    const chart::VertexValues values = chart::vertexValues(c.kind, c.mean);
    // The values and the bases must be of the same kind, since they are matched by index.
    const auto &bases = c.kind == ProfileKind::Wine ? chart::WineVertexBases : chart::FoodVertexBases;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Only vertices away from 0 are checked; the dish example has scores of 0, which may leave
        // a vertex with no height to look at.
        if (values[i] > 0) {
            EXPECT_EQ(colorAt(image, chart::vertexPixel(bases[i], values[i])).toStdString(), c.color) << i;
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Tool, ClassSides,
    ::testing::Values(
        SideCase{"DishClass", {"--class", "--food", "@spiedo.aaa", "--food", "@brasato.aaa"},
                 ProfileKind::Food, {3, 6, 2, 0, 5, 1, 0, 4, 10, 7, 0}, "#808000"},
        SideCase{"OneCardWithItsReference", {"--class", "--wine", "@bruno.vvv", "--reference", "@rif.vvv"},
                 ProfileKind::Wine, {8, 9, 7, 5, 6, 9, 4, 8, 9}, "#ff0000"},
        SideCase{"NoReference", {"--wine", "@carla.vvv", "--wine", "@anna.vvv", "--class"},
                 ProfileKind::Wine, {6, 7, 5, 3, 5, 8, 2, 6, 8}, "#0000ff"}),
    [](const ::testing::TestParamInfo<SideCase> &info) { return std::string(info.param.name); });
// clang-format on

// --- Errors ---------------------------------------------------------------

struct UsageCase {
    const char *name;
    QStringList arguments;
    // Only the tool's reason; the test adds the program name before it and the usage line after
    // it.
    QString message;
};

void PrintTo(const UsageCase &c, std::ostream *os)
{
    *os << c.name;
}

class ClassUsageErrors
    : public ClassFolder
    , public ::testing::WithParamInterface<UsageCase>
{ };

// The kind of a reference is judged by its suffix in any case: RIF.VVV, a name SetUp() does not
// write, is still refused as a wine card and not as a missing file.
TEST_P(ClassUsageErrors, ExitWithTwoAndWriteNothing)
{
    const UsageCase &c = GetParam();
    const ToolResult result = run(c.arguments);
    QString message = c.message;
    message.replace(QStringLiteral("@classe.png"), path(QStringLiteral("classe.png")));
    // Status 2 is for a wrong command line; a card that cannot be used gives 1, as ClassCardErrors
    // checks.
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.standardError.toStdString(),
              QString("nettarin-chart: " + message + "\n" + usageLine() + "\n").toStdString());
    // contentOf() gives "(missing)" for a file that does not exist, so this proves that no output
    // was begun.
    EXPECT_EQ(contentOf("classe.png"), QByteArray("(missing)"));
}

// Shared by three cases: no card at all, one card without a reference, and one card of each side,
// which is still a single card on either side.
const QString NeedsCards = QStringLiteral(
    "--class needs the class's cards: --wine or --food given more than once (one card needs --reference)");

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Tool, ClassUsageErrors,
    ::testing::Values(
        UsageCase{"ReferenceWithoutClass", {"--wine", "@anna.vvv", "--wine", "@bruno.vvv", "--reference", "@rif.vvv",
                                            "-o", "@classe.png"}, "--reference needs --class"},
        UsageCase{"ClassOfOneCardWithoutReference", {"--class", "--wine", "@anna.vvv", "-o", "@classe.png"},
                  NeedsCards},
        UsageCase{"ClassWithNoCard", {"--class", "-o", "@classe.png"}, NeedsCards},
        UsageCase{"ClassWithOneCardOfEachSide", {"--class", "--wine", "@anna.vvv", "--food", "@brasato.aaa", "-o",
                                                 "@classe.png"}, NeedsCards},
        UsageCase{"BothSidesRepeated", {"--class", "--wine", "@anna.vvv", "--wine", "@bruno.vvv", "--food",
                                        "@brasato.aaa", "--food", "@spiedo.aaa", "-o", "@classe.png"},
                  "--class draws the cards of one side: --wine or --food given more than once, not both"},
        UsageCase{"DishReferenceForWines", {"--class", "--wine", "@anna.vvv", "--wine", "@bruno.vvv", "--reference",
                                            "@brasato.aaa", "-o", "@classe.png"},
                  "--reference must be a wine (.vvv) card, as the class's are"},
        UsageCase{"WineReferenceForDishes", {"--class", "--food", "@spiedo.aaa", "--food", "@brasato.aaa",
                                             "--reference", "@RIF.VVV", "-o", "@classe.png"},
                  "--reference must be a dish (.aaa) card, as the class's are"},
        UsageCase{"DishRepeatedWithoutClass", {"--food", "@spiedo.aaa", "--food", "@brasato.aaa", "-o",
                                               "@classe.png"}, "--food given twice"},
        UsageCase{"ReferenceGivenTwice", {"--class", "--wine", "@anna.vvv", "--reference", "@rif.vvv",
                                          "--reference", "@rif.vvv", "-o", "@classe.png"},
                  "--reference given twice"},
        UsageCase{"ReferenceWithoutItsFile", {"--class", "--wine", "@anna.vvv", "--reference"},
                  "--reference needs a file name"},
        UsageCase{"IdealWithADishClass", {"--class", "--food", "@spiedo.aaa", "--food", "@brasato.aaa", "--ideal",
                                          "-o", "@classe.png"}, "--ideal needs a dish (--food CARD.aaa)"}),
    [](const ::testing::TestParamInfo<UsageCase> &info) { return std::string(info.param.name); });
// clang-format on

struct CardErrorCase {
    const char *name;
    // The command lines are well formed, so the fault can be found only when the cards are looked
    // at; the test appends the output.
    QStringList arguments;
    QString culprit; // a card's name in the folder
    QString message;
};

void PrintTo(const CardErrorCase &c, std::ostream *os)
{
    *os << c.name;
}

class ClassCardErrors
    : public ClassFolder
    , public ::testing::WithParamInterface<CardErrorCase>
{ };

// A single dish beside a class of wines is checked like the class's own cards: when its file is
// missing, nothing is drawn.
TEST_P(ClassCardErrors, ExitWithOneNamingTheCard)
{
    const CardErrorCase &c = GetParam();
    const ToolResult result = run(c.arguments + QStringList{"-o", "@classe.png"});
    EXPECT_EQ(result.exitStatus, 1);
    // The whole of standard error is compared, so there is one message and no usage line after it.
    EXPECT_EQ(result.standardError.toStdString(),
              QString("nettarin-chart: " + path(c.culprit) + ": " + c.message + "\n").toStdString());
    EXPECT_EQ(contentOf("classe.png"), QByteArray("(missing)"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Tool, ClassCardErrors,
    ::testing::Values(
        CardErrorCase{"MissingStudentCard", {"--class", "--wine", "@anna.vvv", "--wine", "@nessuno.vvv"},
                      "nessuno.vvv", "File not found."},
        CardErrorCase{"MissingReference", {"--class", "--wine", "@anna.vvv", "--reference", "@nessuno.vvv"},
                      "nessuno.vvv", "File not found."},
        CardErrorCase{"DishAmongTheWines", {"--class", "--wine", "@anna.vvv", "--wine", "@brasato.aaa"},
                      "brasato.aaa", "not a wine card (.vvv)."},
        CardErrorCase{"MissingCardOfTheOtherSide", {"--class", "--wine", "@anna.vvv", "--wine", "@bruno.vvv",
                                                    "--food", "@nessuno.aaa"},
                      "nessuno.aaa", "File not found."}),
    [](const ::testing::TestParamInfo<CardErrorCase> &info) { return std::string(info.param.name); });
// clang-format on

// --- Without a class -------------------------------------------------------

// The sample cards' charts, as the tool wrote them before it knew of
// classes: the same bytes (a PDF's creation date aside).
struct UnchangedCase {
    const char *name;
    QStringList arguments;
    QString output;
    // The digest in lower-case hex, as toHex() writes it, taken after a PDF's creation date has
    // been replaced. Any change in the drawn bytes needs a new value here.
    const char *sha256;
};

void PrintTo(const UnchangedCase &c, std::ostream *os)
{
    *os << c.name;
}

// Built on ToolFolder and not on ClassFolder, whose SetUp() writes its own rosso.vvv and
// brasato.aaa: QFile::copy() does not overwrite, so copying the sample cards would then fail.
class UnchangedCharts
    : public tooltest::ToolFolder
    , public ::testing::WithParamInterface<UnchangedCase>
{
protected:
    UnchangedCharts()
        : ToolFolder(QStringLiteral("nettarin-chart"))
    {
    }
};

TEST_P(UnchangedCharts, AreByteForByteAsBefore)
{
    const UnchangedCase &c = GetParam();
    const QDir examples(QStringLiteral(NETTARIN_EXAMPLES_DIR));
    const QStringList cards{"rosso.vvv", "bianco.vvv", "brasato.aaa"};
    // All the samples are copied for each case, whichever of them its arguments name, so a case
    // needs no list of its own.
    for (const QString &card : cards)
        ASSERT_EQ(QFile::copy(examples.filePath(card), path(card)), true) << card.toStdString();
    const ToolResult result = runChartTool(arguments(c.arguments + QStringList{"-o", "@" + c.output}));
    ASSERT_EQ(result.exitStatus, 0) << result.standardError.toStdString();
    QByteArray bytes = contentOf(c.output);
    // The pattern ends at the first closing parenthesis, so it takes the date alone. Being static,
    // it is compiled once for all the cases.
    static const QRegularExpression creationDate(QStringLiteral("/CreationDate \\(D:[^)]*\\)"));
    // Latin-1 maps each of the 256 byte values to one character and back, so the binary parts of a
    // PNG or PDF come through unchanged; a UTF-8 round trip would damage them. The fixed date
    // makes two runs of the same PDF hash alike.
    bytes = QString::fromLatin1(bytes)
                .replace(creationDate, QStringLiteral("/CreationDate (D:00000000000000Z)"))
                .toLatin1();
    EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString(), c.sha256);
}

// These lists are shared by a PNG, an SVG and a PDF case each, so that every format is checked on
// the same chart.
const QStringList OneWine{"--wine", "@rosso.vvv", "--food", "@brasato.aaa"};
// Two wines without --class are still drawn as two separate wines, the behaviour that the class
// option must leave alone.
const QStringList TwoWinesNamed{"--wine", "@rosso.vvv", "--wine", "@bianco.vvv", "--food", "@brasato.aaa", "--legend"};
const QStringList IdealNamed{"--wine", "@bianco.vvv", "--food", "@brasato.aaa", "--ideal", "--legend"};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Tool, UnchangedCharts,
    ::testing::Values(
        UnchangedCase{"OneWinePng", OneWine, "a.png", "671393cfa5780662d6a486cbc0a612088a36f81042ed11c17fae6505d35761ce"},
        UnchangedCase{"OneWineSvg", OneWine, "a.svg", "a226cbe513c02069b9b32610a88a126dbef226b33e0c2a966366b3725691d463"},
        UnchangedCase{"OneWinePdf", OneWine, "a.pdf", "1e48e990406245d3a790c1fd861568750545338bbc7a924199bf33adc4d2600d"},
        UnchangedCase{"TwoWinesNamedPng", TwoWinesNamed, "b.png",
                      "dad35f15a264d98a7a7270e936c1c222d9790ff5482af2a76962ddda0a83cd5f"},
        UnchangedCase{"TwoWinesNamedSvg", TwoWinesNamed, "b.svg",
                      "a3aacc13d1a7c7f43b0384ca8d6eb06ce2df758edb1341e6d75e877fef4f8300"},
        UnchangedCase{"TwoWinesNamedPdf", TwoWinesNamed, "b.pdf",
                      "d6e521ff482a5d63bdf2ab2b4ee724f4f886fd2b89a1702b242416ed57c4017d"},
        UnchangedCase{"IdealNamedPng", IdealNamed, "c.png",
                      "0f8b06de8d349ec92448d27c8e3c7fd23876151a9c124e253831d3a9b1629ec9"},
        UnchangedCase{"IdealNamedSvg", IdealNamed, "c.svg",
                      "832d5d46231fac7133853e93389e85764638450188254eace7607f0a3c4658f8"},
        UnchangedCase{"IdealNamedPdf", IdealNamed, "c.pdf",
                      "beb60a054e2bcf5128a63137def6e175410729f116d22c3c3e7da1642a0dca0d"},
        UnchangedCase{"NamedAtScaleTwoPng", {"--wine", "@rosso.vvv", "--food", "@brasato.aaa", "--legend", "--scale",
                                             "2"}, "d.png",
                      "5f30cd57d745bd0f3c613f54497080c7ba986cf772dad89006a8b43209b51a3a"},
        UnchangedCase{"DishOnlySvg", {"--food", "@brasato.aaa"}, "e.svg",
                      "a1c99d4b68da4ae9f1c0f5d47c683c29b0eff0e26810f68f8c801807aad83952"},
        UnchangedCase{"DishOnlyPdf", {"--food", "@brasato.aaa"}, "e.pdf",
                      "e0c586e6de68ed9a544e7ad5e49bf3f7d67bf5494913f698cf9b48ee94c69c12"}),
    [](const ::testing::TestParamInfo<UnchangedCase> &info) { return std::string(info.param.name); });
// clang-format on

} // namespace
