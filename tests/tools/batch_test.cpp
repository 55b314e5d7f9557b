// nettarin-chart --batch: how a line splits into words, and a batch run
// with good and bad lines (each bad line reported with its number, the good
// charts written as single runs write them).

#include "model/localtext.h"
#include "tests/tools/rendertestsupport.h"
#include "tests/tools/toolfolder.h"
#include "tools/batch.h"
#include "tools/chartrender.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace nettarin::tools;
using namespace rendertest;

namespace {

// One line of a batch file with either the words it must split into or the error it must give. An
// error case lists no words.
struct SplitCase {
    const char *name;
    QString line;
    QStringList words;
    QString error;
};

void PrintTo(const SplitCase &c, std::ostream *os)
{
    *os << c.name;
}

class BatchLineSplit : public ::testing::TestWithParam<SplitCase>
{ };

// Spaces and tabs separate words, and double quotes protect them. Quotes join to the text around
// them, so "my chart".png is the one word my chart.png, and an empty pair at a word's place still
// makes a word, which is empty.
TEST_P(BatchLineSplit, GivesTheWordsOfACommandLine)
{
    const SplitCase &c = GetParam();
    const nettarin::Result<QStringList> split = splitBatchLine(c.line);
    // A failed split counts as an empty list here. A blank line gives an empty list as well, so
    // the comparison of the error text below is what tells the two apart.
    EXPECT_EQ(split.value_or(QStringList()), c.words);
    EXPECT_EQ(split.has_value() ? std::string() : split.error().message.toStdString(), c.error.toStdString());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Batch, BatchLineSplit,
    ::testing::Values(
        SplitCase{"Plain", "--wine a.vvv -o c.png", {"--wine", "a.vvv", "-o", "c.png"}, ""},
        SplitCase{"RunsOfSpacesAndTabs", " \t--legend  \t -o\tc.svg \t", {"--legend", "-o", "c.svg"}, ""},
        SplitCase{"QuotedBlanks", "--wine \"vino  rosso.vvv\" -o \"a b.png\"",
                  {"--wine", "vino  rosso.vvv", "-o", "a b.png"}, ""},
        SplitCase{"QuotesInsideAWord", "-o \"my chart\".png x\"\"y", {"-o", "my chart.png", "xy"}, ""},
        SplitCase{"EmptyQuotedWord", "--wine \"\" -o c.png", {"--wine", "", "-o", "c.png"}, ""},
        SplitCase{"HashInsideALine", "-o #1.png", {"-o", "#1.png"}, ""},
        SplitCase{"AccentsKept", "--food \"arrosto più.aaa\"", {"--food", "arrosto più.aaa"}, ""},
        SplitCase{"BlankLine", " \t ", {}, ""},
        SplitCase{"QuoteLeftOpen", "--wine \"a.vvv -o c.png", {}, "a double quote is not closed"},
        SplitCase{"ThreeQuotes", "\"a\" \"b", {}, "a double quote is not closed"}),
    [](const ::testing::TestParamInfo<SplitCase> &info) { return std::string(info.param.name); });
// clang-format on

class BatchRun : public ::testing::Test
{
protected:
    // Puts three usable cards and one bad one in the folder. The card viola.vvv can be opened but
    // is refused when read, because "viola" is no valid integer value; it stands for errors found
    // after the file is opened. The name with a space needs quotes in a batch line.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        writeCard(path("rosso.vvv"), ExampleWineScores, "clMaroon");
        writeCard(path("vino bianco.vvv"), ExampleWineScores, "clOlive");
        writeCard(path("brasato.aaa"), ExampleFoodScores, "clNavy");
        writeCard(path("viola.vvv"), ExampleWineScores, "viola");
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // "@" stands for the test's folder and a final slash.
    QString expand(QString text) const { return text.replace(QLatin1Char('@'), m_dir.path() + QLatin1Char('/')); }

    // Runs a batch held in memory by calling runBatch directly, without the command line. The name
    // serves only for the messages. Without a message sink the errors are collected in the
    // result's standardError; with one they go to the sink.
    ToolResult run(const QString &batch, const QString &name = QStringLiteral("lista.txt"),
                   const MessageSink &messages = {})
    {
        // The folder is filled in before the encoding, and the local encoding, not plain UTF-8,
        // lets a name with a byte that is no UTF-8 pass through unchanged. The buffer below only
        // points at these bytes, so they must outlive it.
        QByteArray bytes = nettarin::localBytes(expand(batch));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return runBatch(buffer, name, messages);
    }

    // The files of the test's folder that end in .png, .svg or .pdf.
    QStringList charts() const
    {
        // The names come back sorted, not in the order the charts were written, so expected lists
        // must be alphabetical.
        return QDir(m_dir.path()).entryList({"*.png", "*.svg", "*.pdf"}, QDir::Files, QDir::Name);
    }

    // The chart a single run writes for the same options.
    QByteArray singleRun(const QStringList &arguments)
    {
        QStringList full{"nettarin-chart"};
        for (const QString &a : arguments)
            full.append(expand(a));
        const ToolResult result = runChartTool(full);
        EXPECT_EQ(result.exitStatus, 0) << result.standardError.toStdString();
        // The chart is read back from the last argument, so the output file must be given last in
        // the options.
        QFile file(full.last());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QByteArray contentOf(const QString &name) const
    {
        QFile file(path(name));
        // A file that cannot be opened gives a marker instead of empty bytes, so a chart not
        // written differs from one written empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    // GoogleTest builds a new fixture for each test, and the folder is deleted with it, so files
    // left by one test or case are not seen by the next.
    QTemporaryDir m_dir;
};

// Blank and comment lines produce nothing but still count in the line numbers: the first bad line
// is reported as 5 after a comment, a chart, a blank line and another comment. Of the thirteen
// lines three write a chart, the 2nd, 6th and 12th. The batch also mixes line ends: some lines end
// in CR LF, where the CR must not become part of a file name, and the last has no newline at all.
TEST_F(BatchRun, WritesTheGoodLinesAndReportsEachBadOne)
{
    const ToolResult result = run(QStringLiteral("# one chart per student\n"
                                                 "--wine @rosso.vvv --food @brasato.aaa -o @uno.png\n"
                                                 "\n"
                                                 "   # an indented comment\r\n"
                                                 "--wine @nessuno.vvv -o @due.png\n"
                                                 "--wine \"@vino bianco.vvv\" --legend -o \"@tre chart.svg\"\r\n"
                                                 "--colour red -o @quattro.png\n"
                                                 "--wine \"@rosso.vvv -o @cinque.png\n"
                                                 "--batch @altro.txt\n"
                                                 "-o @sei.png --help\n"
                                                 "--wine @viola.vvv -o @sette.pdf\n"
                                                 "--scale 2 -o @otto.png\n"
                                                 "--version"));

    // Status 1 means the batch ran to its end with at least one bad line. Status 2 is for a batch
    // that could not start or was stopped.
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.standardOutput.toStdString(), "");
    EXPECT_EQ(result.standardError.toStdString(),
              expand("nettarin-chart: lista.txt:5: @nessuno.vvv: File not found.\n"
                     "nettarin-chart: lista.txt:7: unknown argument '--colour'.\n"
                     "nettarin-chart: lista.txt:8: a double quote is not closed.\n"
                     "nettarin-chart: lista.txt:9: --batch cannot be used inside a batch file.\n"
                     "nettarin-chart: lista.txt:10: --help cannot be used inside a batch file.\n"
                     "nettarin-chart: lista.txt:11: @viola.vvv: 'viola' is not a valid integer value.\n"
                     "nettarin-chart: lista.txt:13: --version cannot be used inside a batch file.\n")
                  .toStdString());

    // The list must be taken before the comparisons below: the single runs write 1.png, 3.svg and
    // 8.png into the same folder.
    const QStringList written = QDir(m_dir.path()).entryList({"*.png", "*.svg", "*.pdf"}, QDir::Files, QDir::Name);
    EXPECT_EQ(written, QStringList({"otto.png", "tre chart.svg", "uno.png"}));
    // Byte for byte what the single runs write.
    EXPECT_EQ(contentOf("uno.png"), singleRun({"--wine", "@rosso.vvv", "--food", "@brasato.aaa", "-o", "@1.png"}));
    EXPECT_EQ(contentOf("tre chart.svg"), singleRun({"--wine", "@vino bianco.vvv", "--legend", "-o", "@3.svg"}));
    EXPECT_EQ(contentOf("otto.png"), singleRun({"--scale", "2", "-o", "@8.png"}));
}

// With nothing to do the batch still succeeds. The third batch covers a comment without a space
// after the hash and a last line without a newline, whose options must not be run.
TEST_F(BatchRun, AnEmptyOrCommentOnlyBatchSucceedsAndWritesNothing)
{
    for (const char *batch : {"", "\n\n", "# nothing yet\n  \t\n#--wine x.vvv -o y.png"}) {
        const ToolResult result = run(QString::fromUtf8(batch));
        EXPECT_EQ(result.exitStatus, 0) << batch;
        EXPECT_EQ(result.standardError.toStdString(), "") << batch;
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList({"*.png"}, QDir::Files), QStringList());
}

TEST_F(BatchRun, AnOverlongLineIsReportedAndTheNextStillRuns)
{
    // 70 * 1024 is 71680, so the line is over the limit of 65536 characters but far below the
    // 1048576 at which the batch stops. Between the two a line is only a bad line, and the next
    // one runs.
    const QString longLine = QStringLiteral("-o @") + QString(70 * 1024, QLatin1Char('x')) + QStringLiteral(".png");
    const ToolResult result = run(longLine + QStringLiteral("\n-o @dopo.png\n"));
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.standardError.toStdString(),
              "nettarin-chart: lista.txt:1: the line is longer than 65536 characters.\n");
    // The first four bytes of the PNG signature are enough to show that a chart was written. The
    // hex escape ends at the P, which is no hex digit.
    EXPECT_EQ(contentOf("dopo.png").left(4), QByteArray("\x89PNG"));
}

// A whole command line with --batch, with the exit status and the exact error output it must give.
struct CommandCase {
    const char *name;
    QStringList arguments; // after the program's name; "@" is the test's folder
    int exitStatus;
    QString standardError; // "USAGE" stands for the usage line
};

void PrintTo(const CommandCase &c, std::ostream *os)
{
    *os << c.name;
}

// BatchRun is already a GoogleTest fixture, so the parameter comes from WithParamInterface.
// TestWithParam would add a second Test base and make its members ambiguous.
class BatchCommand
    : public BatchRun
    , public ::testing::WithParamInterface<CommandCase>
{ };

TEST_P(BatchCommand, ExitsWithItsStatus)
{
    const CommandCase &c = GetParam();
    QFile good(path("buona.txt"));
    ASSERT_TRUE(good.open(QIODevice::WriteOnly));
    good.write(expand("--wine @rosso.vvv -o @uno.png\n").toUtf8());
    // Closing writes the buffered bytes to the disk, where the tool reads them through a file of
    // its own.
    good.close();
    // This is a folder despite its name. It gives FolderAsBatchFile something that exists but
    // cannot be read as a file.
    QDir().mkpath(path("cartella.txt"));

    QStringList arguments{"nettarin-chart"};
    for (const QString &a : c.arguments)
        arguments.append(expand(a));
    const ToolResult result = runChartTool(arguments);

    // A batch file that cannot be opened gives 2 without the usage, while a wrong command line
    // gives 2 with it. Help and version win over the rule that --batch takes no other arguments,
    // and give 0.
    EXPECT_EQ(result.exitStatus, c.exitStatus);
    QString expected = expand(c.standardError);
    // The usage goes in after the folder is expanded, so its own text is left untouched.
    expected.replace(QStringLiteral("USAGE"), usageLine());
    EXPECT_EQ(result.standardError.toStdString(), expected.toStdString());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Batch, BatchCommand,
    ::testing::Values(
        CommandCase{"AllGood", {"--batch", "@buona.txt"}, 0, ""},
        CommandCase{"MissingBatchFile", {"--batch", "@nessuna.txt"}, 2,
                    "nettarin-chart: @nessuna.txt: File not found.\n"},
        CommandCase{"FolderAsBatchFile", {"--batch", "@cartella.txt"}, 2,
                    "nettarin-chart: @cartella.txt: File access denied.\n"},
        CommandCase{"NoFileName", {"--batch"}, 2,
                    "nettarin-chart: --batch needs a file name, or - for standard input\nUSAGE\n"},
        CommandCase{"EmptyFileName", {"--batch", ""}, 2,
                    "nettarin-chart: --batch needs a file name, or - for standard input\nUSAGE\n"},
        CommandCase{"WithOtherOptions", {"--batch", "@buona.txt", "-o", "@x.png"}, 2,
                    "nettarin-chart: --batch takes no other arguments\nUSAGE\n"},
        CommandCase{"AfterOtherOptions", {"--legend", "--batch", "@buona.txt"}, 2,
                    "nettarin-chart: --batch takes no other arguments\nUSAGE\n"},
        CommandCase{"WithHelp", {"--batch", "@buona.txt", "--help"}, 0, ""},
        CommandCase{"WithVersion", {"--batch", "@buona.txt", "--version"}, 0, ""},
        CommandCase{"NulInTheFileName", {"--batch", QStringLiteral("@buona.txt") + QChar(0) + "x"}, 2,
                    "nettarin-chart: a file name holds a NUL byte\nUSAGE\n"}),
    [](const ::testing::TestParamInfo<CommandCase> &info) { return std::string(info.param.name); });
// clang-format on

// The real program reading its batch from standard input.
TEST_F(BatchRun, ReadsStandardInputNamedAsDash)
{
    QProcess process;
    process.start(QStringLiteral(NETTARIN_CHART_PROGRAM), {"--batch", "-"});
    ASSERT_TRUE(process.waitForStarted());
    process.write(expand("-o @uno.png\n--wine @nessuno.vvv -o @due.png\n-o @tre.pdf\n").toUtf8());
    // The program reads until its input ends. Without this it would wait for more lines, and the
    // wait below would run into its limit of 60 seconds.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    // In messages standard input goes by the name it was given on the command line, the dash,
    // followed by the line number as for a file.
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()).toStdString(),
              expand("nettarin-chart: -:2: @nessuno.vvv: File not found.\n").toStdString());
    EXPECT_EQ(contentOf("uno.png").left(4), QByteArray("\x89PNG"));
    // This chart comes from the line after the bad one, so it shows that the real program goes on
    // too.
    EXPECT_EQ(contentOf("tre.pdf").left(5), QByteArray("%PDF-"));
    EXPECT_EQ(contentOf("due.png"), QByteArray("(missing)"));
}

// A line that is no text (a NUL byte, as in a picture or /dev/zero), or one
// that does not end, stops the batch: the lines before it are written.
struct StopCase {
    const char *name;
    // Bytes with a NUL inside a literal need their length given, because the constructor otherwise
    // stops at the first NUL. In NulInAnOutputName the three lines are 12, 19 and 12 bytes, with
    // the NUL counted, which makes 43. The length must be counted again when such a text changes.
    QByteArray batch; // "@" is the test's folder
    QString standardError;
    // The charts of the lines before the stop, which stay written. A chart asked for after it must
    // be missing.
    QStringList charts;
};

void PrintTo(const StopCase &c, std::ostream *os)
{
    *os << c.name;
}

class BatchStops
    : public BatchRun
    , public ::testing::WithParamInterface<StopCase>
{ };

TEST_P(BatchStops, WithStatusTwoAtTheLineThatIsNoText)
{
    const StopCase &c = GetParam();
    // The NUL must survive both this decoding and the encoding in run(), as it is what stops the
    // batch.
    const ToolResult result = run(QString::fromLatin1(c.batch));
    // This is what sets a stop apart from a bad line, which gives 1 and lets the batch go on.
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.standardError.toStdString(), c.standardError.toStdString());
    EXPECT_EQ(charts(), c.charts);
}

// 2097152 characters without a newline, past the limit of 1048576. The first 100000 of them serve
// another case: more than 65536, so the line would be merely too long, but the NUL after them must
// still be found and stop the batch. NulBytesOnly is over the larger limit as well, yet is
// reported for its NUL.
const QByteArray Megabytes(2 * 1024 * 1024, 'x');

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Batch, BatchStops,
    ::testing::Values(
        StopCase{"NulInAnOutputName", QByteArray("-o @uno.png\n-o \"@due.png\0.pdf\"\n-o @tre.png\n", 43),
                 "nettarin-chart: lista.txt:2: the line holds a NUL byte; the rest of the batch is not read.\n",
                 {"uno.png"}},
        StopCase{"NulInACardName", QByteArray("--wine @rosso.vvv\0x -o @due.png\n-o @tre.png\n", 44),
                 "nettarin-chart: lista.txt:1: the line holds a NUL byte; the rest of the batch is not read.\n",
                 {}},
        StopCase{"NulBytesOnly", QByteArray(3 * 1024 * 1024, '\0') + "\n-o @dopo.png\n",
                 "nettarin-chart: lista.txt:1: the line holds a NUL byte; the rest of the batch is not read.\n",
                 {}},
        StopCase{"NulFarIntoAnOverlongLine", "-o @uno.png\n" + Megabytes.left(100000) + '\0' + "\n-o @dopo.png\n",
                 "nettarin-chart: lista.txt:2: the line holds a NUL byte; the rest of the batch is not read.\n",
                 {"uno.png"}},
        StopCase{"ALineThatDoesNotEnd", "-o @uno.png\n" + Megabytes + "\n-o @dopo.png\n",
                 "nettarin-chart: lista.txt:2: the line goes on past 1048576 characters without ending; the rest "
                 "of the batch is not read.\n",
                 {"uno.png"}}),
    [](const ::testing::TestParamInfo<StopCase> &info) { return std::string(info.param.name); });
// clang-format on

// A word's bytes are a file name's, as on the command line: a Latin-1 name
// is found and written as it is, and named in messages with each byte that
// is not text as its value.
TEST_F(BatchRun, KeepsTheBytesOfANameThatIsNotUtf8)
{
    // The byte E9 is é in Latin-1, but alone it is not valid UTF-8. The QString made here must
    // carry it so that localBytes gives the same byte back.
    const QString latin = nettarin::fromLocalBytes("vin\xe9");
    writeCard(path("vino.vvv"), ExampleWineScores, "clMaroon");
    // The card is written under a plain name and then renamed by its bytes, so writing it does not
    // depend on how the unusual name is encoded.
    ASSERT_EQ(tooltest::renameByBytes(path("vino.vvv"), path(latin + ".vvv")), true);
    const ToolResult result = run("--wine @" + latin + ".vvv -o @" + latin + ".png\n--wine @n" + latin
                                  + ".vvv -o @due.png\n");
    EXPECT_EQ(result.exitStatus, 1);
    // The message holds the four characters \xe9, not the byte itself. The file names on the disk
    // keep the byte.
    EXPECT_EQ(
        nettarin::localBytes(result.standardError).toStdString(),
        nettarin::localBytes(expand("nettarin-chart: lista.txt:2: @nvin\\xe9.vvv: File not found.\n")).toStdString());
    EXPECT_EQ(tooltest::bytesOf(path(latin + ".png")).left(4), QByteArray("\x89PNG"));
    // The single run writes to a plain name, since singleRun reads its chart back with an ordinary
    // QFile.
    EXPECT_EQ(tooltest::bytesOf(path(latin + ".png")), singleRun({"--wine", "@" + latin + ".vvv", "-o", "@uno.png"}));
}

// %1 is what QString::arg replaces. If the file name went into the message before another arg
// call, the line number or the error text would land inside the name.
TEST_F(BatchRun, NamesABatchFileWithAPlaceholderAsItIs)
{
    const ToolResult result = run("\n-o @uno.jpg\n", QStringLiteral("lista%1.txt"));
    EXPECT_EQ(result.standardError.toStdString(),
              "nettarin-chart: lista%1.txt:2: the output file must end in .png, .svg or .pdf.\n");
}

// Each bad line is told the moment it fails, before the next line runs, and
// none is kept.
TEST_F(BatchRun, GivesEachMessageAsItsLineFails)
{
    QStringList told;
    const ToolResult result = run(
        "--wine @nessuno.vvv -o @a.png\n-o @uno.png\n-o b.jpg\n-o @due.png\n", QStringLiteral("lista.txt"),
        [&](const QString &line) { told.append(line + QStringLiteral("charts: ") + charts().join(' ')); });
    EXPECT_EQ(result.exitStatus, 1);
    // Messages handed to the sink are not repeated in the result, so a caller that prints both
    // shows each one once.
    EXPECT_EQ(result.standardError.toStdString(), "");
    EXPECT_EQ(told.join('|').toStdString(),
              expand("nettarin-chart: lista.txt:1: @nessuno.vvv: File not found.\ncharts: |"
                     "nettarin-chart: lista.txt:3: the output file must end in .png, .svg or .pdf.\ncharts: uno.png")
                  .toStdString());
    EXPECT_EQ(charts(), QStringList({"due.png", "uno.png"}));
}

// A chart written over the batch file would be read back as its next lines:
// the batch file counts as a card named as the output.
struct SelfCase {
    // Each case reaches the batch file by another way: its own name, a second hard link and a
    // symbolic link. Comparing names alone would catch only the first.
    const char *name;
    QString batchFile;
    QString otherName; // made a link to the batch file; empty for none
    bool symbolic;
    QString output;
};

void PrintTo(const SelfCase &c, std::ostream *os)
{
    *os << c.name;
}

class BatchOverItself
    : public BatchRun
    , public ::testing::WithParamInterface<SelfCase>
{ };

// The first line would write over the batch file and the second writes an ordinary chart. Only the
// first may be refused, so the run ends with status 1.
TEST_P(BatchOverItself, IsRefusedForItsLine)
{
    const SelfCase &c = GetParam();
    const QByteArray batch = nettarin::localBytes(expand("-o @" + c.output + "\n-o @dopo.png\n"));
    QFile file(path(c.batchFile));
    ASSERT_EQ(file.open(QIODevice::WriteOnly), true);
    file.write(batch);
    // The bytes must be on the disk before the tool opens the file.
    file.close();
    if (!c.otherName.isEmpty()) {
        const QByteArray from = nettarin::localBytes(path(c.batchFile));
        const QByteArray to = nettarin::localBytes(path(c.otherName));
        // The symbolic link holds the batch file's full path, so it leads there from whatever
        // folder it is read. Both calls return 0 on success; without the link the output would be
        // a new file and the case would check nothing.
        ASSERT_EQ(c.symbolic ? ::symlink(from.constData(), to.constData()) : ::link(from.constData(), to.constData()),
                  0);
    }

    const ToolResult result = runChartTool({"nettarin-chart", "--batch", path(c.batchFile)});
    EXPECT_EQ(result.exitStatus, 1);
    // The message names the batch file as it was given with --batch, even when the output was
    // asked for under the link's name, such as copia.svg.
    EXPECT_EQ(result.standardError.toStdString(),
              expand("nettarin-chart: @" + c.batchFile + ":1: '@" + c.batchFile + "' is both a card and the output.\n")
                  .toStdString());
    // The refusal must come before the output is opened for writing, as opening it could already
    // empty the batch file.
    EXPECT_EQ(contentOf(c.batchFile), batch);
    EXPECT_EQ(contentOf("dopo.png").left(4), QByteArray("\x89PNG"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Batch, BatchOverItself,
    ::testing::Values(
        SelfCase{"ByItsOwnName", "lista.png", "", false, "lista.png"},
        SelfCase{"ByAHardLink", "lista.txt", "copia.svg", false, "copia.svg"},
        SelfCase{"ByASymbolicLink", "lista.txt", "link.pdf", true, "link.pdf"}),
    [](const ::testing::TestParamInfo<SelfCase> &info) { return std::string(info.param.name); });
// clang-format on

} // namespace
