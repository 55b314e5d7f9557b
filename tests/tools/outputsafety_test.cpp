// Where the renderer may write: never over one of its own cards, never onto
// a pipe, never more wines than a legend names; file names that are not text
// open by their bytes; the output's system errors in the program's words.

#include "model/localtext.h"
#include "model/systemcalls.h"
#include "tests/tools/rendertestsupport.h"
#include "tools/chartrender.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace nettarin;
using namespace nettarin::tools;
using namespace rendertest;

namespace {

// The usage error's message, empty when the command line is good.
std::string usageErrorOf(const ParsedCommandLine &parsed)
{
    return parsed.usage.has_value() ? std::string() : parsed.usage.error().message.toStdString();
}

class Outputs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        writeCard(path("rosso.vvv"), ExampleWineScores, "clMaroon");
        writeCard(path("brasato.aaa"), ExampleFoodScores, "clNavy");
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QByteArray contentOf(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    QTemporaryDir m_dir;
};

TEST_F(Outputs, ACardNamedAsTheOutputIsAUsageError)
{
    const QByteArray wine = contentOf("rosso.vvv");
    ASSERT_TRUE(QFile::link(path("rosso.vvv"), path("link.svg")));
    ASSERT_EQ(
        ::link(QFile::encodeName(path("brasato.aaa")).constData(), QFile::encodeName(path("hard.png")).constData()), 0);
    ASSERT_TRUE(QFile::copy(path("rosso.vvv"), path("same.svg")));
    const QStringList cases[] = {
        {"--wine", path("same.svg"), "-o", path("same.svg")},
        {"--wine", path("rosso.vvv"), "-o", path("link.svg")},
        {"--wine", path("rosso.vvv"), "--food", path("brasato.aaa"), "-o", path("hard.png")},
    };
    const QString culprits[] = {path("same.svg"), path("rosso.vvv"), path("brasato.aaa")};
    for (int i = 0; i < 3; ++i) {
        const ToolResult result = runChartTool(QStringList{"nettarin-chart"} + cases[i]);
        EXPECT_EQ(result.exitStatus, 2) << i;
        EXPECT_EQ(result.standardError.toStdString(),
                  QString("nettarin-chart: '" + culprits[i] + "' is both a card and the output\n" + usageLine() + "\n")
                      .toStdString());
    }
    EXPECT_EQ(contentOf("rosso.vvv"), wine);
    EXPECT_EQ(contentOf("same.svg"), wine);
}

TEST_F(Outputs, AtMostSixtyFourWines)
{
    QStringList arguments{"nettarin-chart"};
    for (int i = 0; i < MaxWines; ++i)
        arguments << "--wine" << path("rosso.vvv");
    arguments << "-o" << path("out.png");
    EXPECT_EQ(usageErrorOf(parseArguments(arguments)), "");
    arguments.insert(1, path("rosso.vvv"));
    arguments.insert(1, "--wine");
    EXPECT_EQ(usageErrorOf(parseArguments(arguments)), "at most 64 wines (--wine) in one chart");
    EXPECT_EQ(runChartTool(arguments).exitStatus, 2);
    EXPECT_NE(helpText().indexOf(QStringLiteral("(at most 64 wines)")), -1);
    EXPECT_EQ(QFile::exists(path("out.png")), false);
}

TEST_F(Outputs, APipeIsNoOutputAndNothingWaitsForIt)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.png")).constData(), 0600), 0);
    const ToolResult result = runChartTool({"nettarin-chart", "-o", path("pipe.png")});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.standardError.toStdString(),
              QString("nettarin-chart: " + path("pipe.png") + ": File access denied.\n").toStdString());
    struct stat info { };
    ASSERT_EQ(::lstat(QFile::encodeName(path("pipe.png")).constData(), &info), 0);
    EXPECT_EQ(S_ISFIFO(info.st_mode), true);
}

TEST_F(Outputs, NamesThatAreNotTextOpenByTheirBytesAndPrintEachSuchByteAsItsValue)
{
    const QByteArray folder = QFile::encodeName(m_dir.path()) + '/';
    const auto in = [&folder](const char *name) { return QByteArray(folder + name); };
    ASSERT_EQ(::rename(QFile::encodeName(path("rosso.vvv")).constData(), in("ros\xe9.vvv").constData()), 0);
    writeCard(path(QStringLiteral("ros\uFFFD.vvv")), ExampleWineScores, "nessuno"); // would fail
    const QString wine = fromLocalBytes(in("ros\xe9.vvv"));
    const QString output = fromLocalBytes(in("gr\xe0"
                                             "fico.png"));
    ToolResult result = runChartTool({"nettarin-chart", "--wine", wine, "--legend", "-o", output});
    EXPECT_EQ(result.standardError.toStdString(), "");
    EXPECT_EQ(::access(in("gr\xe0"
                          "fico.png")
                           .constData(),
                       F_OK),
              0);

    const QString missing = fromLocalBytes(in("bianc\xf2.vvv"));
    result = runChartTool({"nettarin-chart", "--wine", missing, "-o", output});
    EXPECT_EQ(localBytes(result.standardError).toStdString(),
              QByteArray("nettarin-chart: " + in("bianc\\xf2.vvv") + ": File not found.\n").toStdString());
}

struct OutputErrno {
    int err;
    sys::Call call;
    const char *message;
    int skip = 0; // the card's own open and close come first
};

void PrintTo(const OutputErrno &c, std::ostream *os)
{
    *os << "errno " << c.err;
}

class OutputErrors
    : public Outputs
    , public ::testing::WithParamInterface<OutputErrno>
{ };

TEST_P(OutputErrors, AreReportedInTheProgramsWords)
{
    const OutputErrno &c = GetParam();
    for (const char *name : {"new.svg", "old.svg"}) {
        if (QByteArray(name) == "old.svg") {
            QFile old(path(name));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("OLD");
        }
        const sys::ScopedFault fault({c.call, c.err, c.skip});
        const ToolResult result = runChartTool({"nettarin-chart", "--wine", path("rosso.vvv"), "-o", path(name)});
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(result.standardError.toStdString(),
                  QString("nettarin-chart: " + path(name) + ": " + c.message + "\n").toStdString());
    }
    EXPECT_EQ(contentOf("old.svg"), QByteArray("OLD"));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"brasato.aaa", "old.svg", "rosso.vvv"}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Renderer, OutputErrors,
                         ::testing::Values(OutputErrno{ENOSPC, sys::Call::Write, "Disk full."},
                                           OutputErrno{EDQUOT, sys::Call::Sync, "Disk full."},
                                           OutputErrno{EIO, sys::Call::Write, "I/O error 162."},
                                           OutputErrno{EACCES, sys::Call::Rename, "File access denied."},
                                           OutputErrno{EMFILE, sys::Call::Open, "Too many open files.", 1},
                                           OutputErrno{ENETDOWN, sys::Call::Rename, "I/O error 100."},
                                           OutputErrno{ENETUNREACH, sys::Call::Close, "I/O error 101.", 1},
                                           OutputErrno{EISCONN, sys::Call::Write, "I/O error 106."}));
// clang-format on

} // namespace
