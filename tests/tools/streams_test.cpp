// The real programs' streams: standard output that cannot be written,
// standard input that cannot be read as a batch, and messages holding a
// card's control characters, written whole.

#include "tests/tools/rendertestsupport.h"
#include "tests/tools/toolfolder.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace rendertest;

namespace {

struct RunOutcome {
    int exitCode = -1;
    QByteArray standardError;
};

// Runs `command` under sh, with "$0" the chart program and "$1" the pair
// program, so that its redirections apply to them.
RunOutcome runShell(const QString &command, const QString &folder = QString())
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(
        QStringLiteral("sh"),
        {QStringLiteral("-c"), command, QStringLiteral(NETTARIN_CHART_PROGRAM), QStringLiteral(NETTARIN_PAIR_PROGRAM)});
    if (!process.waitForFinished(60000))
        return RunOutcome{};
    return RunOutcome{process.exitCode(), process.readAllStandardError()};
}

struct StreamCase {
    const char *name;
    const char *command;
    int exitCode;
    QByteArray standardError;
};

void PrintTo(const StreamCase &c, std::ostream *os)
{
    *os << c.name;
}

class Streams
    : public tooltest::ToolFolder
    , public ::testing::WithParamInterface<StreamCase>
{
protected:
    Streams()
        : ToolFolder(QStringLiteral("nettarin-chart"))
    {
    }
};

TEST_P(Streams, FailWithAMessage)
{
    const StreamCase &c = GetParam();
    writeCard(path("rosso.vvv"), ExampleWineScores, "clMaroon");
    writeCard(path("brasato.aaa"), ExampleFoodScores, "clNavy");
    writeCard(path("nul.vvv"), ExampleWineScores, QStringLiteral("cl") + QChar(0) + QStringLiteral("Red"));

    const RunOutcome outcome = runShell(QString::fromUtf8(c.command), folder());
    EXPECT_EQ(outcome.exitCode, c.exitCode);
    EXPECT_EQ(outcome.standardError.toStdString(), c.standardError.toStdString());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Tools, Streams,
    ::testing::Values(
        StreamCase{"ChartHelpToAFullDisk", "\"$0\" --help > /dev/full", 1,
                   "nettarin-chart: the help could not be written.\n"},
        StreamCase{"ChartVersionToAFullDisk", "\"$0\" --version > /dev/full", 1,
                   "nettarin-chart: the version could not be written.\n"},
        StreamCase{"PairHelpToAFullDisk", "\"$1\" -h > /dev/full", 1,
                   "nettarin-pair: the help could not be written.\n"},
        StreamCase{"PairVersionToAFullDisk", "\"$1\" --version > /dev/full", 1,
                   "nettarin-pair: the version could not be written.\n"},
        StreamCase{"PairVerdictToAFullDisk", "\"$1\" --food brasato.aaa rosso.vvv --json > /dev/full", 1,
                   "nettarin-pair: the verdict could not be written.\n"},
        StreamCase{"BatchFromAFolder", "\"$0\" --batch - < /", 2, "nettarin-chart: -: File access denied.\n"},
        StreamCase{"BatchFromAClosedInput", "\"$0\" --batch - <&-", 2, "nettarin-chart: -: I/O error 9.\n"},
        StreamCase{"MessagesAfterANulInACard",
                   "printf -- '--wine nul.vvv -o a.png\\n-o b.jpg\\n' | \"$0\" --batch -", 1,
                   "nettarin-chart: -:1: nul.vvv: 'cl\\x00Red' is not a valid integer value.\n"
                   "nettarin-chart: -:2: the output file must end in .png, .svg or .pdf.\n"},
        StreamCase{"AMessageWithANulInACard", "\"$0\" --wine nul.vvv -o a.png", 1,
                   "nettarin-chart: nul.vvv: 'cl\\x00Red' is not a valid integer value.\n"}),
    [](const ::testing::TestParamInfo<StreamCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(Streams, VersionsPrintedWhenStandardOutputIsWritable)
{
    QProcess chart;
    chart.start(QStringLiteral(NETTARIN_CHART_PROGRAM), {QStringLiteral("--version")});
    ASSERT_EQ(chart.waitForFinished(60000), true);
    EXPECT_EQ(chart.readAllStandardOutput().toStdString(), "nettarin-chart " NETTARIN_VERSION "\n");
    EXPECT_EQ(chart.exitCode(), 0);
    QProcess pair;
    pair.start(QStringLiteral(NETTARIN_PAIR_PROGRAM), {QStringLiteral("--version")});
    ASSERT_EQ(pair.waitForFinished(60000), true);
    EXPECT_EQ(pair.readAllStandardOutput().toStdString(), "nettarin-pair " NETTARIN_VERSION "\n");
    EXPECT_EQ(pair.exitCode(), 0);
}

} // namespace
