// nettarin-class --collect run for real: the lines it prints as it starts
// and as cards arrive, its exit on SIGTERM, a port already taken and the
// command lines it refuses.

#include "tests/collect/httpclient.h"
#include "tests/collect/qtprinters.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>

namespace {

namespace files = nettarin::testing;

// NETTARIN_CLASS_PROGRAM must be defined as a string literal when this is compiled; QStringLiteral
// takes nothing else.
const QString Program = QStringLiteral(NETTARIN_CLASS_PROGRAM);
// Compared to the letter as the second line on standard error, so a new option in the program's
// usage must be added here too.
const QString UsageLine = QStringLiteral(
    "usage: nettarin-class --collect FOLDER [--reference REF] [--kind wine|food] [--title TEXT] "
    "[--bind ADDRESS] [--port N]");

// GoogleTest makes a new object for each test, so tests share neither the folder nor the output
// gathered so far.
class CollectTool : public ::testing::Test
{
protected:
    // Leaves a wine card of nine scores and a food card of eleven, each closed by a colour line.
    // The tests use docente.vvv as the reference and as a path that is no folder, brasato.aaa as a
    // reference of the wrong kind. A failed ASSERT here keeps the test's body from running.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(files::writeFile(path(QStringLiteral("docente.vvv")),
                                     "6\r\n7\r\n5\r\n3\r\n4\r\n8\r\n2\r\n6\r\n9\r\nclPurple\r\n"));
        ASSERT_TRUE(files::writeFile(path(QStringLiteral("brasato.aaa")),
                                     "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n0\r\nclOlive\r\n"));
    }

    QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // "@name" stands for the file of that name in the test's folder.
    QStringList arguments(QStringList args) const
    {
        // Works on the by-value copy, so the caller's list keeps its "@". "@classe" becomes the
        // folder's path plus "/classe"; "--port" passes unchanged.
        for (QString &arg : args) {
            if (arg.startsWith(QLatin1Char('@')))
                arg = path(arg.sliced(1));
        }
        return args;
    }

    // Starts the program and waits for the lines it prints before the
    // first card; false when it does not print them.
    bool startCollecting(QProcess &process, const QStringList &args)
    {
        process.start(Program, arguments(args));
        if (!process.waitForStarted(30000))
            return false;
        // The output may come in pieces, so the search runs over all of it and not over the last
        // piece read.
        while (!m_output.contains("Ctrl+C")) {
            // The 30 seconds are for each wait, not for the whole start. It also fails when the
            // program ends early, for example on an argument it refuses.
            if (!process.waitForReadyRead(30000))
                return false;
            m_output += process.readAllStandardOutput();
        }
        return true;
    }

    // Deletes the folder, with the cards collected in it, when the test's object goes.
    QTemporaryDir m_dir;
    // What startCollecting() has read; the test takes the addresses from it, since reading has
    // emptied the process's own buffer.
    QByteArray m_output;
};

TEST_F(CollectTool, PrintsTheAddressesThenALineForEachCardAndEndsOnSigterm)
{
    QProcess process;
    // Port 0 lets the system choose a free one, so runs side by side don't collide; the real
    // number is read back from the first line. SetUp() doesn't make the folder "classe".
    ASSERT_TRUE(startCollecting(process,
                                {QStringLiteral("--collect"), QStringLiteral("@classe"), QStringLiteral("--reference"),
                                 QStringLiteral("@docente.vvv"), QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                                 QStringLiteral("--port"), QStringLiteral("0")}))
        << m_output.toStdString() << process.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(m_output).split(QLatin1Char('\n'));
    // The class code is six characters from an alphabet without I, L, O, 0 and 1, which are easily
    // confused when copied by hand.
    const QRegularExpression student(QStringLiteral("^http://127\\.0\\.0\\.1:(\\d+)/([A-HJKMNP-Z2-9]{6})/$"));
    const QRegularExpressionMatch address = student.match(lines.value(0));
    // Fatal, because every later step needs the port and the code captured here. value() gives an
    // empty string for a line that isn't there, so short output fails the match and doesn't crash.
    ASSERT_TRUE(address.hasMatch()) << lines.value(0).toStdString();
    const QString code = address.captured(2);
    const quint16 port = quint16(address.captured(1).toUInt());
    // The teacher's address must repeat the port and code of the student's, then add a key of 24
    // letters, digits, "_" or "-".
    EXPECT_EQ(QRegularExpression(
                  QStringLiteral("^http://127\\.0\\.0\\.1:%1/%2/docente/[A-Za-z0-9_-]{24}$").arg(port).arg(code))
                  .match(lines.value(1))
                  .hasMatch(),
              true)
        << lines.value(1).toStdString();
    EXPECT_EQ(lines.value(2), QStringLiteral("Codice della classe: ") + code);

    const collecttest::HttpAnswer sent = collecttest::post(port, "/" + code.toLatin1() + "/schede", "application/json",
                                                           R"({"name": "anna", "values": [6,7,4,3,5,8,2,6,8]})");
    EXPECT_EQ(sent.status, 201);
    QByteArray cardLine;
    // The line may arrive in parts, so they are joined until the newline. If it doesn't come in
    // time, the comparison below fails and shows what did.
    collecttest::waitUntil([&] {
        cardLine += process.readAllStandardOutput();
        return cardLine.endsWith('\n');
    });
    EXPECT_EQ(cardLine, QByteArray("anna.vvv ricevuta (1 scheda di vino)\n"));
    // The nine posted values in their order, with CRLF ends. The JSON names no colour, yet the
    // file closes with clPurple, as docente.vvv does.
    EXPECT_EQ(files::readAll(path(QStringLiteral("classe/anna.vvv"))),
              QByteArray("6\r\n7\r\n4\r\n3\r\n5\r\n8\r\n2\r\n6\r\n8\r\nclPurple\r\n"));

    ::kill(pid_t(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(30000));
    // QProcess reports CrashExit for a process killed by a signal, so this shows that the program
    // caught SIGTERM and ended by itself.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    // The earlier reads took the addresses and the card's line, so only the closing line is left.
    EXPECT_EQ(process.readAllStandardOutput(),
              QStringLiteral("Raccolta terminata: 1 scheda di vino nella cartella %1\n")
                  .arg(path(QStringLiteral("classe")))
                  .toUtf8());
    EXPECT_EQ(process.readAllStandardError(), QByteArray());
}

TEST_F(CollectTool, APortInUseIsOneLineAndStatus1)
{
    // Holds the port until the test ends; the program must find it taken whenever it tries.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    QProcess process;
    // Not startCollecting(), which would wait for lines that a refused start doesn't print.
    process.start(
        Program,
        arguments({QStringLiteral("--collect"), QStringLiteral("@classe"), QStringLiteral("--bind"),
                   QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QString::number(taken.serverPort())}));
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(process.readAllStandardOutput(), QByteArray());
    // The words after the colon are Qt's own error text for an address in use.
    EXPECT_EQ(
        process.readAllStandardError(),
        QStringLiteral("nettarin-class: cannot listen on 127.0.0.1 port %1: The bound address is already in use.\n")
            .arg(taken.serverPort())
            .toUtf8());
}

// One refused command line: `arguments` may hold "@name" as in the fixture, `why` is the message
// without the program's name.
struct CollectUsage {
    const char *test;
    QStringList arguments;
    QString why; // "@" stands for the test's folder
};

// GoogleTest finds this by the argument's type and prints the case's name instead of its raw
// bytes.
void PrintTo(const CollectUsage &c, std::ostream *os)
{
    *os << c.test;
}

// CollectTool already is a ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CollectUsageErrors
    : public CollectTool
    , public ::testing::WithParamInterface<CollectUsage>
{ };

TEST_P(CollectUsageErrors, ExitTwoWithTheUsageLine)
{
    // Made for every case, though only CardsOfTheOtherKind names it: a folder that already holds a
    // food card.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("cibi"))));
    ASSERT_TRUE(files::writeFile(path(QStringLiteral("cibi/brasato.aaa")), "1\r\n"));
    QProcess process;
    process.start(Program, arguments(GetParam().arguments));
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_EQ(process.readAllStandardOutput(), QByteArray());
    // Exactly two lines, the reason and the usage. Here every "@" is replaced, not just a leading
    // one, because paths stand inside quotes: "'@docente.vvv' is not a folder" gets the full path
    // after its quote.
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()),
              QStringLiteral("nettarin-class: ") + QString(GetParam().why).replace(u'@', m_dir.path() + u'/')
                  + QLatin1Char('\n') + UsageLine + QLatin1Char('\n'));
}

// 65536 is the first number past the port range. Neither "@a" nor "@note.txt" exists, so those
// refusals don't depend on reading them. The names become test names and must be unique, with
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Collect, CollectUsageErrors,
    ::testing::Values(
        CollectUsage{"NoFolder", {"--collect"}, "--collect needs a value"},
        CollectUsage{"TwoFolders", {"--collect", "@a", "@b"}, "--collect takes one folder; '@b' is one more argument"},
        CollectUsage{"UnknownKind", {"--collect", "@a", "--kind", "beer"}, "--kind is wine or food, not 'beer'"},
        CollectUsage{
            "PortTooBig", {"--collect", "@a", "--port", "65536"}, "--port needs a number from 0 to 65535, not '65536'"},
        CollectUsage{"PortNotANumber",
                     {"--collect", "@a", "--port", "otto"},
                     "--port needs a number from 0 to 65535, not 'otto'"},
        CollectUsage{
            "BindNotAnAddress", {"--collect", "@a", "--bind", "aula"}, "--bind needs an IP address, not 'aula'"},
        CollectUsage{"TitleTwice", {"--collect", "@a", "--title", "x", "--title", "y"}, "--title given twice"},
        CollectUsage{"OtherOutput", {"--collect", "@a", "--json"}, "unknown argument '--json'"},
        CollectUsage{"ReferenceOfTheOtherKind",
                     {"--collect", "@a", "--reference", "@brasato.aaa", "--kind", "wine"},
                     "the reference '@brasato.aaa' is one of the food cards (.aaa), --kind asks for wine cards (.vvv)"},
        CollectUsage{"ReferenceNotACard",
                     {"--collect", "@a", "--reference", "@note.txt"},
                     "'@note.txt' is neither a wine card (.vvv) nor a food card (.aaa)"},
        CollectUsage{"CardsOfTheOtherKind",
                     {"--collect", "@cibi"},
                     "'@cibi/brasato.aaa' is one of the food cards (.aaa), the collection's are wine cards (.vvv)"},
        CollectUsage{"FolderIsAFile", {"--collect", "@docente.vvv"}, "'@docente.vvv' is not a folder"}),
    [](const ::testing::TestParamInfo<CollectUsage> &info) { return std::string(info.param.test); });

} // namespace
