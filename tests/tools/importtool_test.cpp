// nettarin-class --import: the form's export in, the class's cards out, and
// what the command line, the exit status and the two streams say.

#include "tests/support/testfiles.h"
#include "tests/tools/toolfolder.h"
#include "tools/importtool.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <ostream>

// Texts as text in the failures' messages.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace nettarin;
using namespace nettarin::tools;

namespace {

const QByteArray WineHeader = "Informazioni cronologiche,Nome,Intens. olfattiva,Acidità,Effervescenza,Sapidità,"
                              "Tannicità,Alcolicità,Dolcezza,Morbidezza,P.A.I.\r\n";

class ImportFolder : public tooltest::ToolFolder
{
protected:
    ImportFolder()
        : ToolFolder(QStringLiteral("nettarin-class"))
    {
    }

    void SetUp() override
    {
        ToolFolder::SetUp();
        QDir::setCurrent(folder());
    }

    ToolResult run(const QStringList &args) const { return runImportTool(arguments(args)); }

    void writeExport(const QByteArray &bytes) const
    {
        ASSERT_TRUE(nettarin::testing::writeFile(path(QStringLiteral("risposte.csv")), bytes));
    }
};

struct RunCase {
    const char *name;
    QByteArray csv;
    QStringList arguments;
    int exitStatus;
    QString standardOutput;
    QString standardError;
    QStringList folderAfter; // the class's folder's files, sorted; empty: no folder
};

void PrintTo(const RunCase &c, std::ostream *os)
{
    *os << c.name;
}

class ImportRuns
    : public ImportFolder
    , public ::testing::WithParamInterface<RunCase>
{ };

TEST_P(ImportRuns, PrintEachCardAndEachRefusedRowWithTheirStatus)
{
    const RunCase &c = GetParam();
    writeExport(c.csv);
    const ToolResult result = run(c.arguments);
    EXPECT_EQ(result.exitStatus, c.exitStatus);
    EXPECT_EQ(result.standardOutput, c.standardOutput);
    EXPECT_EQ(result.standardError, c.standardError);
    const QDir classFolder(path(QStringLiteral("classe")));
    EXPECT_EQ(classFolder.exists() ? classFolder.entryList(QDir::Files, QDir::Name) : QStringList(), c.folderAfter);
}

const QStringList IntoClass{"--import", "risposte.csv", "--into", "classe"};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Import, ImportRuns,
    ::testing::Values(
        RunCase{"EveryRowMakesACard", WineHeader + "x,anna,1,2,3,4,5,6,7,8,9\r\nx,marco,0,0,0,0,0,0,0,0,10\r\n",
                IntoClass, 0, "anna.vvv\nmarco.vvv\n", "", {"anna.vvv", "marco.vvv"}},
        RunCase{"SomeRowsAreRefused",
                WineHeader + "x,anna,1,2,3,4,5,6,7,8,9\r\nx,,1,2,3,4,5,6,7,8,9\r\nx,marco,1,sì,3,4,5,6,7,8,9\r\n",
                IntoClass, 1, "anna.vvv\n",
                "risposte.csv:3: manca il nome\nrisposte.csv:4: Acidità \"sì\" non è un numero intero da 0 a 10\n",
                {"anna.vvv"}},
        RunCase{"AMissingColumnWritesNothing",
                "Nome;Intens. olfattiva;Effervescenza;Sapidità;Tannicità;Alcolicità;Dolcezza;Morbidezza;P.A.I.\n"
                "anna;1;3;4;5;6;7;8;9\n",
                IntoClass, 2, "", "nettarin-class: risposte.csv: manca la colonna \"Acidità\"\n", {}},
        RunCase{"AWineExportIsNoDish", WineHeader + "x,anna,1,2,3,4,5,6,7,8,9\r\n",
                IntoClass + QStringList{"--kind", "food"}, 2, "",
                "nettarin-class: risposte.csv: mancano le colonne \"Aromaticità\", \"Speziatura\", "
                "\"Tend. amarognola\", \"Tendenza acida\", \"Grassezza\", \"Tendenza dolce\", \"Succulenza\", "
                "\"Untuosità\" e \"Pers. gusto/olfattiva\"\n", {}},
        RunCase{"AMissingExportIsUnreadable", WineHeader, {"--import", "nessuno.csv", "--into", "classe"}, 2, "",
                "nettarin-class: nessuno.csv non si può leggere: File not found.\n", {}},
        RunCase{"AFolderIsNoExport", WineHeader, {"--import", ".", "--into", "classe"}, 2, "",
                "nettarin-class: . non si può leggere: File access denied.\n", {}},
        RunCase{"OnlyAHeaderMakesNoCard", WineHeader, IntoClass, 0, "", "", {}}),
    [](const ::testing::TestParamInfo<RunCase> &info) { return std::string(info.param.name); });
// clang-format on

using ImportUsageErrors = tooltest::UsageErrorsIn<ImportFolder>;

TEST_P(ImportUsageErrors, ExitTwoWithTheUsageLine)
{
    const tooltest::UsageCase &c = GetParam();
    expectUsageError(run(c.arguments), c.why, importUsageLine());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Import, ImportUsageErrors,
    ::testing::Values(
        tooltest::UsageCase{"NoFolder", {"--import", "risposte.csv"}, "--import needs --into FOLDER, the class's folder"},
        tooltest::UsageCase{"NoFile", {"--into", "classe", "--import"}, "--import needs a value"},
        tooltest::UsageCase{"FolderTwice", {"--import", "r.csv", "--into", "a", "--into", "b"}, "--into given twice"},
        tooltest::UsageCase{"KindOfNeither", {"--import", "r.csv", "--into", "a", "--kind", "beer"},
                            "--kind is wine or food, not 'beer'"},
        tooltest::UsageCase{"TwoFiles", {"--import", "r.csv", "s.csv", "--into", "a"},
                            "--import takes one file; 's.csv' is one more argument"},
        tooltest::UsageCase{"AnotherToolsOption", {"--import", "r.csv", "--into", "a", "--json"},
                            "unknown argument '--json'"}),
    tooltest::usageCaseName);
// clang-format on

TEST(ImportCommandLine, OnlyAnImportOptionBeforeDashDashAsksForTheImport)
{
    EXPECT_EQ(runImports({"nettarin-class", "--import", "r.csv"}), true);
    EXPECT_EQ(runImports({"nettarin-class", "--", "--import"}), false);
    EXPECT_EQ(runImports({"nettarin-class", "a.vvv", "b.vvv"}), false);
}

// The real program: main() hands --import to the import, whose status and
// streams come out as they are.
TEST_F(ImportFolder, TheProgramImportsAndExitsWithTheRowsStatus)
{
    writeExport(WineHeader + "x,anna,1,2,3,4,5,6,7,8,9\r\nx,anna,1,2,3,4,5,6,7,8,11\r\n");
    QProcess process;
    process.setWorkingDirectory(folder());
    process.start(QStringLiteral(NETTARIN_CLASS_PROGRAM), {"--import", "risposte.csv", "--into", "classe"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()), QStringLiteral("anna.vvv\n"));
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()),
              QStringLiteral("risposte.csv:3: P.A.I. \"11\" non è un numero intero da 0 a 10\n"));
}

} // namespace
