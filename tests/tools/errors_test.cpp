// A bad card or an unwritable output: one line on stderr in the program's
// words, exit status 1, and nothing written.

#include "tests/tools/rendertestsupport.h"
#include "tests/tools/toolfolder.h"
#include "tools/chartrender.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace nettarin::tools;
using namespace rendertest;

namespace {

class CardFolder : public tooltest::ToolFolder
{
protected:
    CardFolder()
        : ToolFolder(QStringLiteral("nettarin-chart"))
    {
    }

    void SetUp() override
    {
        ToolFolder::SetUp();
        writeCard(path("rosso.vvv"), ExampleWineScores, "clMaroon");
        writeCard(path("bianco.vvv"), ExampleWineScores, "clOlive");
        writeCard(path("brasato.aaa"), ExampleFoodScores, "clNavy");
        writeCard(path("viola.vvv"), ExampleWineScores, "viola");
        writeCard(path("corto.aaa"), {"3", "6", "2", "0", "5"}, "");
        // Color lines a message quotes: control characters and length.
        writeCard(path("nul.vvv"), ExampleWineScores, QStringLiteral("cl") + QChar(0) + QStringLiteral("Red"));
        writeCard(path("ansi.vvv"), ExampleWineScores,
                  QStringLiteral("\x1b[2J\x7f\x81"
                                 "clRed\t"));
        writeCard(path("lunga.vvv"), ExampleWineScores, QString(100, QLatin1Char('x')));
        writeCard(path("giusta.vvv"), ExampleWineScores, QString(60, QLatin1Char('x')));
        QDir().mkpath(path("cartella.vvv"));
        QDir().mkpath(path("uscita.png"));
        // Earlier charts that a failed run must leave as they are.
        for (const char *name : {"old.png", "old.svg", "old.pdf"}) {
            QFile old(path(name));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("OLD");
        }
    }

    QStringList entries() const
    {
        QStringList names;
        for (const QFileInfo &info : QDir(folder()).entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries, QDir::Name))
            names.append(info.fileName() + QLatin1Char(':') + QString::number(info.size()));
        return names;
    }
};

struct FailureCase {
    const char *name;
    QStringList arguments;
    QString culprit; // "@name" or a path, as named on the command line
    QString message;
};

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class Failures
    : public CardFolder
    , public ::testing::WithParamInterface<FailureCase>
{ };

TEST_P(Failures, ReportOneLineExitWithOneAndWriteNothing)
{
    const FailureCase &c = GetParam();
    const QStringList before = entries();

    const ToolResult result = runChartTool(arguments(c.arguments));

    const QString culprit = c.culprit.startsWith(QLatin1Char('@')) ? path(c.culprit.mid(1)) : c.culprit;
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.standardError.toStdString(),
              QString("nettarin-chart: " + culprit + ": " + c.message + "\n").toStdString());
    EXPECT_EQ(result.standardOutput.toStdString(), "");
    // No new file, no temporary left behind, the old charts untouched.
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(contentOf("old.png"), QByteArray("OLD"));
    EXPECT_EQ(contentOf("old.svg"), QByteArray("OLD"));
    EXPECT_EQ(contentOf("old.pdf"), QByteArray("OLD"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Renderer, Failures,
    ::testing::Values(
        FailureCase{"MissingSecondWine",
                    {"--wine", "@rosso.vvv", "--wine", "@nessuno.vvv", "--food", "@brasato.aaa", "-o", "@old.png"},
                    "@nessuno.vvv", "File not found."},
        FailureCase{"MissingWineBeforeSvg",
                    {"--wine", "@rosso.vvv", "--wine", "@nessuno.vvv", "--legend", "-o", "@old.svg"},
                    "@nessuno.vvv", "File not found."},
        FailureCase{"MissingWineBeforePdf",
                    {"--wine", "@nessuno.vvv", "--wine", "@rosso.vvv", "-o", "@old.pdf"}, "@nessuno.vvv",
                    "File not found."},
        FailureCase{"MissingWineBeforeNewFile",
                    {"--wine", "@rosso.vvv", "--wine", "@nessuno.vvv", "-o", "@nuovo.png"}, "@nessuno.vvv",
                    "File not found."},
        FailureCase{"BadColorInLastWine",
                    {"--wine", "@rosso.vvv", "--wine", "@bianco.vvv", "--wine", "@viola.vvv", "--food",
                     "@brasato.aaa", "-o", "@old.png"},
                    "@viola.vvv", "'viola' is not a valid integer value."},
        FailureCase{"FirstBadCardNamed",
                    {"--wine", "@viola.vvv", "--wine", "@nessuno.vvv", "-o", "@old.png"}, "@viola.vvv",
                    "'viola' is not a valid integer value."},
        FailureCase{"ShortFoodCardAfterGoodWines",
                    {"--wine", "@rosso.vvv", "--wine", "@bianco.vvv", "--food", "@corto.aaa", "-o", "@old.pdf"},
                    "@corto.aaa", "'' is not a valid integer value."},
        FailureCase{"WineInAMissingFolder", {"--wine", "@manca/rosso.vvv", "-o", "@old.png"}, "@manca/rosso.vvv",
                    "Invalid filename."},
        FailureCase{"FolderNamedAsCard", {"--wine", "@cartella.vvv", "-o", "@old.svg"}, "@cartella.vvv",
                    "File access denied."},
        FailureCase{"OutputInAMissingFolder", {"--wine", "@rosso.vvv", "-o", "@manca/chart.png"}, "@manca/chart.png",
                    "Invalid filename."},
        FailureCase{"OutputIsAFolder", {"--wine", "@rosso.vvv", "-o", "@uscita.png"}, "@uscita.png",
                    "File access denied."},
        FailureCase{"DishGivenAsAWine", {"--wine", "@rosso.vvv", "--wine", "@brasato.aaa", "-o", "@old.png"},
                    "@brasato.aaa", "not a wine card (.vvv)."},
        FailureCase{"WineGivenAsTheDish", {"--wine", "@rosso.vvv", "--food", "@bianco.vvv", "-o", "@old.svg"},
                    "@bianco.vvv", "not a food card (.aaa)."},
        FailureCase{"DishInCapitalsGivenAsAWineIsNotRead", {"--wine", "@NESSUNO.Aaa", "-o", "@old.png"},
                    "@NESSUNO.Aaa", "not a wine card (.vvv)."},
        FailureCase{"NulInTheColorLine", {"--wine", "@nul.vvv", "-o", "@old.png"}, "@nul.vvv",
                    "'cl\\x00Red' is not a valid integer value."},
        FailureCase{"ControlCharactersInTheColorLine", {"--wine", "@ansi.vvv", "-o", "@old.png"}, "@ansi.vvv",
                    "'\\x1b[2J\\x7f\\x81clRed\\x09' is not a valid integer value."},
        FailureCase{"LongColorLineCutAfterSixtyCharacters", {"--wine", "@lunga.vvv", "-o", "@old.png"},
                    "@lunga.vvv", "'" + QString(60, QLatin1Char('x')) + QChar(0x2026) + "' is not a valid integer value."},
        FailureCase{"SixtyCharactersShownWhole", {"--wine", "@giusta.vvv", "-o", "@old.png"},
                    "@giusta.vvv", "'" + QString(60, QLatin1Char('x')) + "' is not a valid integer value."}),
    [](const ::testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });
// clang-format on

struct WriteCase {
    const char *name;
    QString output;
    QByteArray magic;
};

void PrintTo(const WriteCase &c, std::ostream *os)
{
    *os << c.name;
}

class Writing
    : public CardFolder
    , public ::testing::WithParamInterface<WriteCase>
{ };

TEST_P(Writing, ReplacesAnEarlierChartWhole)
{
    const WriteCase &c = GetParam();
    const ToolResult result = runChartTool(
        arguments({"--wine", "@rosso.vvv", "--wine", "@bianco.vvv", "--food", "@brasato.aaa", "-o", c.output}));
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardError.toStdString(), "");
    EXPECT_EQ(contentOf(c.output.mid(1)).left(c.magic.size()), c.magic);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Renderer, Writing,
                         ::testing::Values(WriteCase{"Png", "@old.png", QByteArray("\x89PNG\r\n\x1a\n")},
                                           WriteCase{"Svg", "@old.svg", QByteArray("<?xml version=\"1.0\"")},
                                           WriteCase{"Pdf", "@old.pdf", QByteArray("%PDF-1.")}),
                         [](const ::testing::TestParamInfo<WriteCase> &info) { return std::string(info.param.name); });
// clang-format on

// Only the other kind's extension is refused: a card named otherwise is read.
TEST_F(CardFolder, CardsWithAnotherExtensionAreRead)
{
    ASSERT_EQ(QFile::copy(path("rosso.vvv"), path("rosso.aaa.txt")), true);
    ASSERT_EQ(QFile::copy(path("brasato.aaa"), path("brasato")), true);
    const ToolResult result = runChartTool(
        arguments({"--wine", "@rosso.aaa.txt", "--food", "@brasato", "-o", "@n.png"}));
    EXPECT_EQ(result.standardError.toStdString(), "");
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(contentOf("n.png").left(4), QByteArray("\x89PNG"));
}

} // namespace
