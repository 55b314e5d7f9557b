// The command line: what each accepted form asks for, and which forms are
// usage errors (exit status 2, nothing written).

#include "tools/chartrender.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace nettarin::tools;

namespace {

// The usage error's message, empty when the command line is good.
std::string usageErrorOf(const ParsedCommandLine &parsed)
{
    // A good command line gives the empty string instead of a bool, so an unexpected usage error
    // shows its own message in the failed comparison.
    return parsed.usage.has_value() ? std::string() : parsed.usage.error().message.toStdString();
}

// The fields after the arguments are the request the parser must build from them. The cases fill
// this struct by position, so a field added or moved here shifts the values in each case below.
struct AcceptedCase {
    const char *name;
    QStringList arguments; // after the program's name
    QStringList wineCards;
    QString foodCard;
    OutputFormat format;
    int scale;
    bool legend;
};

// GoogleTest finds this overload through the argument's type and shows the case's name in its
// output, where it would otherwise dump the struct's bytes.
void PrintTo(const AcceptedCase &c, std::ostream *os)
{
    *os << c.name;
}

class AcceptedArguments : public ::testing::TestWithParam<AcceptedCase>
{ };

TEST_P(AcceptedArguments, AskForWhatTheyName)
{
    const AcceptedCase &c = GetParam();
    // The parser expects the program's name first, as in argv, so it is put before the case's
    // arguments. The cards need not exist: the request holds their names as given.
    const ParsedArguments parsed = parseArguments(QStringList{"nettarin-chart"} + c.arguments);
    EXPECT_EQ(usageErrorOf(parsed), "");
    // The lists are compared element by element, so both order and repeats count: b, a, c must not
    // come back sorted, and a.vvv given twice must stay two wines.
    EXPECT_EQ(parsed.request.wineCards, c.wineCards);
    EXPECT_EQ(parsed.request.foodCard, c.foodCard);
    EXPECT_EQ(parsed.request.format, c.format);
    // The scale is 1 when the option is absent, for SVG and PDF as well. A leading zero is still
    // decimal: "03" gives 3.
    EXPECT_EQ(parsed.request.scale, c.scale);
    EXPECT_EQ(parsed.request.legend, c.legend);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    CommandLine, AcceptedArguments,
    ::testing::Values(
        AcceptedCase{"PngByDefaultAtScaleOne", {"--wine", "a.vvv", "--food", "f.aaa", "-o", "c.png"},
                     {"a.vvv"}, "f.aaa", OutputFormat::Png, 1, false},
        AcceptedCase{"SvgByExtension", {"-o", "c.svg"}, {}, "", OutputFormat::Svg, 1, false},
        AcceptedCase{"PdfByExtensionInCapitals", {"--output", "C.PDF", "--food", "f.aaa"},
                     {}, "f.aaa", OutputFormat::Pdf, 1, false},
        AcceptedCase{"WinesKeepTheirOrder",
                     {"--wine", "b.vvv", "--wine", "a.vvv", "--wine", "c.vvv", "-o", "c.svg"},
                     {"b.vvv", "a.vvv", "c.vvv"}, "", OutputFormat::Svg, 1, false},
        AcceptedCase{"HighestScale", {"--scale", "8", "-o", "c.png"}, {}, "", OutputFormat::Png, 8, false},
        AcceptedCase{"ScaleWithLeadingZero", {"-o", "c.png", "--scale", "03"}, {}, "", OutputFormat::Png, 3, false},
        AcceptedCase{"LegendAnywhere", {"--legend", "--wine", "a.vvv", "-o", "c.pdf"},
                     {"a.vvv"}, "", OutputFormat::Pdf, 1, true},
        AcceptedCase{"SameCardAsTwoWines", {"--wine", "a.vvv", "--wine", "a.vvv", "-o", "c.png"},
                     {"a.vvv", "a.vvv"}, "", OutputFormat::Png, 1, false}),
    [](const ::testing::TestParamInfo<AcceptedCase> &info) { return std::string(info.param.name); });
// clang-format on

const QString Nul(QChar(0));

// A command line that must be refused, with the message expected for it. Only the text that
// differs between cases is kept here; the test adds the program's prefix and the usage lines
// around it.
struct UsageCase {
    const char *name;
    QStringList arguments; // "OUT" stands for a file in an empty folder
    QString message;       // the line's text after "nettarin-chart: "
};

void PrintTo(const UsageCase &c, std::ostream *os)
{
    *os << c.name;
}

class UsageErrors : public ::testing::TestWithParam<UsageCase>
{ };

// Runs the whole tool on each refused command line, not the parser alone, so that the status, both
// output streams and the folder are checked together. ScaleHuge passes 4294967298, which is 2^32 +
// 2: cut down to 32 bits it would read as 2 and be accepted, so the number must be refused before
// it is narrowed.
TEST_P(UsageErrors, ExitWithTwoAndWriteNothing)
{
    const UsageCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList arguments{"nettarin-chart"};
    // Only the folder is put in front and the OUT stays in the name: "OUT.jpg" becomes the
    // folder's path, a slash and "OUT.jpg". Card names such as a.vvv are passed unchanged. The
    // prefix test looks at the start of the argument, so a new case must begin its output name
    // with OUT for the check of the empty folder to cover it.
    for (const QString &a : c.arguments)
        arguments.append(a.startsWith(QLatin1String("OUT")) ? dir.filePath(a) : a);

    const ToolResult result = runChartTool(arguments);

    EXPECT_EQ(result.exitStatus, 2);
    // The message comes first and the usage follows on lines of its own. There is no full stop
    // after the message, unlike the same errors reported for a line of a batch file.
    EXPECT_EQ(result.standardError.toStdString(),
              QString("nettarin-chart: " + c.message + "\n" + usageLine() + "\n").toStdString());
    EXPECT_EQ(result.standardOutput.toStdString(), "");
    // The folder starts empty and must stay so. Subfolders are listed too, so an output such as
    // "OUT.png/chart" must not leave its folder behind either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    CommandLine, UsageErrors,
    ::testing::Values(
        UsageCase{"UnknownExtension", {"-o", "OUT.jpg"}, "the output file must end in .png, .svg or .pdf"},
        UsageCase{"NoExtension", {"-o", "OUTchart"}, "the output file must end in .png, .svg or .pdf"},
        UsageCase{"ExtensionOnlyInTheFolderName", {"-o", "OUT.png/chart"},
                  "the output file must end in .png, .svg or .pdf"},
        UsageCase{"NoOutput", {"--wine", "a.vvv"}, "no output file (-o OUT.png, OUT.svg or OUT.pdf)"},
        UsageCase{"ScaleZero", {"--scale", "0", "-o", "OUT.png"},
                  "--scale must be a whole number from 1 to 8, not '0'"},
        UsageCase{"ScaleNine", {"--scale", "9", "-o", "OUT.png"},
                  "--scale must be a whole number from 1 to 8, not '9'"},
        UsageCase{"ScaleNegative", {"--scale", "-2", "-o", "OUT.png"},
                  "--scale must be a whole number from 1 to 8, not '-2'"},
        UsageCase{"ScaleWithFraction", {"--scale", "2.5", "-o", "OUT.png"},
                  "--scale must be a whole number from 1 to 8, not '2.5'"},
        UsageCase{"ScaleNotANumber", {"--scale", "two", "-o", "OUT.png"},
                  "--scale must be a whole number from 1 to 8, not 'two'"},
        UsageCase{"ScaleHuge", {"--scale", "4294967298", "-o", "OUT.png"},
                  "--scale must be a whole number from 1 to 8, not '4294967298'"},
        UsageCase{"ScaleWithoutNumber", {"-o", "OUT.png", "--scale"}, "--scale needs a number"},
        UsageCase{"ScaleTwice", {"--scale", "2", "--scale", "2", "-o", "OUT.png"}, "--scale given twice"},
        UsageCase{"ScaleForSvg", {"--scale", "2", "-o", "OUT.svg"}, "--scale applies to PNG output only"},
        UsageCase{"ScaleForPdf", {"--scale", "1", "-o", "OUT.pdf"}, "--scale applies to PNG output only"},
        UsageCase{"FoodTwice", {"--food", "a.aaa", "--food", "b.aaa", "-o", "OUT.png"}, "--food given twice"},
        UsageCase{"OutputTwice", {"-o", "OUTa.png", "--output", "OUTb.png"}, "-o given twice"},
        UsageCase{"WineWithoutCard", {"-o", "OUT.png", "--wine"}, "--wine needs a file name"},
        UsageCase{"EmptyCardName", {"--wine", "", "-o", "OUT.png"}, "--wine needs a file name"},
        UsageCase{"UnknownOption", {"--colour", "red", "-o", "OUT.png"}, "unknown argument '--colour'"},
        UsageCase{"StrayFileName", {"a.vvv", "-o", "OUT.png"}, "unknown argument 'a.vvv'"},
        UsageCase{"IdealWithoutDish", {"--ideal", "-o", "OUT.png"}, "--ideal needs a dish (--food CARD.aaa)"},
        UsageCase{"IdealWithWinesOnly", {"--wine", "a.vvv", "-o", "OUT.svg", "--ideal"},
                  "--ideal needs a dish (--food CARD.aaa)"},
        // The system would stop at the NUL: ".profile" written, a PDF in "x.png".
        UsageCase{"NulInTheOutputName", {"-o", "OUTx.png" + Nul + ".pdf"}, "a file name holds a NUL byte"},
        UsageCase{"NulBeforeTheOutputExtension", {"-o", "OUT.profile" + Nul + ".png"}, "a file name holds a NUL byte"},
        UsageCase{"NulInAWineName", {"--wine", "a.vvv" + Nul + "x", "-o", "OUT.png"}, "a file name holds a NUL byte"},
        UsageCase{"NulInTheDishName", {"--food", Nul + "a.aaa", "-o", "OUT.png"}, "a file name holds a NUL byte"},
        UsageCase{"NulInTheScale", {"--scale", "2" + Nul, "-o", "OUT.png"},
                  "--scale must be a whole number from 1 to 8, not '2" + Nul + "'"}),
    [](const ::testing::TestParamInfo<UsageCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(Help, PrintsUsageOnStandardOutputAndSucceeds)
{
    // This command has no output file, which alone is a usage error (the NoOutput case). Help must
    // win over it, even when it comes after other options.
    const ToolResult result = runChartTool({"nettarin-chart", "--wine", "a.vvv", "--help"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardError.toStdString(), "");
    // Fields 0 to 3 are the first four lines of the help, joined by their newlines, so the usage
    // must be exactly four lines without a newline at its end. A form added to the usage changes
    // the 3 here.
    EXPECT_EQ(result.standardOutput.section(QLatin1Char('\n'), 0, 3).toStdString(), usageLine().toStdString());
    // Every form of the command is in the usage, the class and the batch too.
    EXPECT_EQ(usageLine().section(QLatin1Char('\n'), 1, 2).toStdString(),
              "       nettarin-chart --class (--wine CARD.vvv... | --food CARD.aaa...) [--reference REF] [--legend] "
              "[--scale N] -o OUT\n"
              "       nettarin-chart --batch FILE|-");
}

TEST(Version, PrintsTheProgramsNameAndVersionOnStandardOutput)
{
    // As with help, the missing output file must not turn this into a usage error.
    const ToolResult result = runChartTool({"nettarin-chart", "--wine", "a.vvv", "--version"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardError.toStdString(), "");
    // NETTARIN_VERSION is a string literal set by the build, joined to its neighbours at compile
    // time, so the test holds no version number to keep up to date.
    EXPECT_EQ(result.standardOutput.toStdString(), "nettarin-chart " NETTARIN_VERSION "\n");
    EXPECT_EQ(result.standardOutputName.toStdString(), "version");
    // The help ends with a newline, so its last field (-1) is empty and -2 is the last line of
    // text. An option added to the help after --version breaks this check.
    EXPECT_EQ(helpText().section(QLatin1Char('\n'), -2, -2).toStdString(), "  --version        the program's version");
}

} // namespace
