// The class's workbook read back: its sheets, cells by reference (numbers
// stored as numbers), the tasting's lines, the frozen header and the
// columns' widths; nettarin-class --xlsx, its usage errors and the output
// file's safety.

#include "chartexport/classworkbook.h"
#include "model/classreport.h"
#include "tests/support/testfiles.h"
#include "tests/support/workbookreader.h"
#include "tests/tools/toolfolder.h"
#include "tools/classtool.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace nettarin;
using namespace nettarin::tools;
using namespace tooltest;
using nettarin::testing::errorOf;
using nettarin::testing::NoError;
using nettarin::testing::WorkbookSheet;

namespace {

using namespace tooltest::workedclass;

// A sheet's cells as "A1=text" for a text, "B2#6.25" for a number.
QString cellAt(const QList<WorkbookSheet> &sheets, const QString &sheet, const QString &reference)
{
    // The failure cases also come back as text, "K2 empty" or "no sheet Studenti", so a test
    // compares one string whatever went wrong and its failure message tells which.
    for (const WorkbookSheet &read : sheets) {
        if (read.name != sheet)
            continue;
        if (!read.cells.contains(reference))
            return reference + QStringLiteral(" empty");
        const nettarin::testing::WorkbookCell &cell = read.cells[reference];
        // A number cell carries no type here, and its stored value is returned as written. A
        // comparison therefore goes down to the last stored digit.
        if (cell.type.isEmpty())
            return reference + QLatin1Char('#') + cell.value;
        // Type "s" is a text in the workbook's shared strings. Another type gets "?", so a
        // formula's result or a flag can't pass for a text even when it reads the same.
        return reference + (cell.type == QLatin1String("s") ? QStringLiteral("=") : QStringLiteral("?")) + cell.text;
    }
    return QStringLiteral("no sheet ") + sheet;
}

// The names keep the order of the sheets, so comparing them joined checks the count and the order
// as well.
QStringList sheetNames(const QList<WorkbookSheet> &sheets)
{
    QStringList names;
    for (const WorkbookSheet &sheet : sheets)
        names.append(sheet.name);
    return names;
}

// Fixture shared by the tests that build a workbook in memory and those that run the tool in a
// folder of cards. Both read the bytes through readBack, so the same cell notation serves for
// both.
class ClassWorkbook : public ClassFolder
{
protected:
    // The four cards keep this order in the sheet: with a reference and no tasting, the header is
    // row 1, the reference row 2 and anna to dario rows 3 to 6. Without a reference they move up
    // to rows 2 to 5.
    QList<WorkbookSheet> workedExample(bool withReference, const std::optional<TastingContext> &context) const
    {
        const classroom::NamedClass named = namedClass(
            {Anna, Bruno, Carla, Dario}, {"anna.vvv", "bruno.vvv", "carla.vvv", "dario.vvv"},
            withReference ? std::optional<classroom::Values>(Reference) : std::nullopt);
        const Result<QByteArray> xlsx = chartexport::classWorkbook(named, context);
        EXPECT_EQ(errorOf(xlsx), NoError);
        // A helper that returns a value can't use ASSERT, which returns from a void function.
        // EXPECT records the error and the empty array stands in, so that a failed result is never
        // dereferenced.
        return readBack(xlsx ? *xlsx : QByteArray());
    }

    static QList<WorkbookSheet> readBack(const QByteArray &xlsx)
    {
        const Result<QList<WorkbookSheet>> sheets = nettarin::testing::readWorkbook(xlsx);
        EXPECT_EQ(errorOf(sheets), NoError);
        // After a failed read the list is empty: cellAt then answers "no sheet ..." and the test
        // goes on to fail there too instead of crashing.
        return sheets ? *sheets : QList<WorkbookSheet>();
    }
};

// ---------------------------------------------------------------- what the cells hold

struct CellsCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and made of
    // letters, digits and underscores.
    const char *name;
    bool withReference;
    bool withContext;
    QStringList cells; // "Sheet!A1=text", "Sheet!B2#number" or "Sheet!C3 empty"
};

// GoogleTest finds this overload through the type's namespace and prints the case by its name;
// without it the parameter would be shown as raw bytes.
void PrintTo(const CellsCase &c, std::ostream *os)
{
    *os << c.name;
}

class WorkbookCells
    : public ClassWorkbook
    , public ::testing::WithParamInterface<CellsCase>
{ };

// Each expected string is split twice: "Studenti!K3#-0.1111111111111111" gives the sheet
// "Studenti", then the cell's text, whose start "K3" is the reference to look up. The whole cell
// text is then compared with what cellAt returns, so the mark between them checks the kind of cell
// too.
TEST_P(WorkbookCells, HoldTheClassesFigures)
{
    const CellsCase &c = GetParam();
    // The third text is left empty and must produce no line. The other five fill rows 1 to 5, row
    // 6 stays blank and the header lands on row 7, so every table row moves down by six: the mean
    // in B9 without a tasting is expected in B15.
    const std::optional<TastingContext> context = c.withContext
        ? std::optional<TastingContext>(TastingContext{QString::fromUtf8("Barolo 2019 – lezione 5"), "Barolo 2019",
                                                       QString(), "2025-02-03", "Corso di primo livello", "marco"})
        : std::nullopt;
    const QList<WorkbookSheet> sheets = workedExample(c.withReference, context);
    EXPECT_EQ(sheetNames(sheets).join(',').toStdString(), "Studenti,Caratteristiche");
    for (const QString &expected : c.cells) {
        const QString sheet = expected.section('!', 0, 0);
        const QString cell = expected.section('!', 1);
        // The reference ends at the first "=", "#" or space, whichever mark the case uses. Later
        // ones belong to the text, as the space in "A2=Riferimento (docente.vvv)".
        const QString reference = cell.left(cell.indexOf(QRegularExpression("[=# ]")));
        EXPECT_EQ(cellAt(sheets, sheet, reference).toStdString(), cell.toStdString()) << sheet.toStdString();
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Class, WorkbookCells,
    ::testing::Values(
        CellsCase{"StudentsUnderTheHeaderTheReferenceFirst", true, false,
                  {"Studenti!A1=Scheda", "Studenti!B1=Intens. olfattiva", "Studenti!J1=P.A.I.",
                   "Studenti!K1=Scarto medio", "Studenti!L1=Campi lontani", "Studenti!M1=Segnalazioni",
                   "Studenti!N1=Voto",
                   "Studenti!A2=Riferimento (docente.vvv)", "Studenti!B2#6", "Studenti!J2#9", "Studenti!K2 empty",
                   "Studenti!A3=anna.vvv", "Studenti!D3#4", "Studenti!K3#-0.1111111111111111", "Studenti!L3 empty",
                   "Studenti!M3 empty", "Studenti!N3#10",
                   "Studenti!A4=bruno.vvv", "Studenti!K4#1.666666666666667", "Studenti!M4=Punteggi alti",
                   "Studenti!N4#6",
                   "Studenti!A6=dario.vvv", "Studenti!D6#0",
                   "Studenti!L6=Intens. olfattiva, Effervescenza, Tannicità, Alcolicità, P.A.I.",
                   "Studenti!M6=Fuori dal coro, Punteggi bassi", "Studenti!N6#4.5", "Studenti!A7 empty"}},
        CellsCase{"FieldsWithTheReferenceAndWhoIsWithinOne", true, false,
                  {"Caratteristiche!A1=Caratteristica", "Caratteristiche!B1=Media", "Caratteristiche!C1=Dev. std.",
                   "Caratteristiche!D1=Mediana", "Caratteristiche!E1=Min", "Caratteristiche!F1=Max",
                   "Caratteristiche!G1=Rif.", "Caratteristiche!H1=Corretti", "Caratteristiche!I1=Disaccordo",
                   "Caratteristiche!A2=Intens. olfattiva", "Caratteristiche!B2#5.25", "Caratteristiche!C2#2.5",
                   "Caratteristiche!D2#5.5", "Caratteristiche!E2#2", "Caratteristiche!F2#8", "Caratteristiche!G2#6",
                   "Caratteristiche!H2#2", "Caratteristiche!I2=Disaccordo", "Caratteristiche!J1=Risposte",
                   "Caratteristiche!J2#4",
                   "Caratteristiche!A9=Morbidezza", "Caratteristiche!B9#6.25", "Caratteristiche!H9#3",
                   "Caratteristiche!I9 empty", "Caratteristiche!A10=P.A.I.", "Caratteristiche!A11 empty"}},
        CellsCase{"WithoutAReferenceNoReferenceRowNorMark", false, false,
                  {"Studenti!A2=anna.vvv", "Studenti!N2 empty", "Studenti!A5=dario.vvv",
                   "Studenti!K5#-1.388888888888889", "Studenti!M5=Fuori dal coro",
                   "Caratteristiche!G2 empty", "Caratteristiche!H2 empty"}},
        CellsCase{"TheTastingsLinesFirstWhatIsKnownOnly", true, true,
                  {"Studenti!A1=Titolo", "Studenti!B1=Barolo 2019 – lezione 5", "Studenti!A2=Vino",
                   "Studenti!B2=Barolo 2019", "Studenti!A3=Data della degustazione", "Studenti!B3=2025-02-03",
                   "Studenti!A4=Corso", "Studenti!B4=Corso di primo livello", "Studenti!A5=Docente",
                   "Studenti!B5=marco", "Studenti!A6 empty", "Studenti!A7=Scheda",
                   "Studenti!A8=Riferimento (docente.vvv)", "Studenti!N9#10",
                   "Caratteristiche!A1=Titolo", "Caratteristiche!A5=Docente", "Caratteristiche!A7=Caratteristica",
                   "Caratteristiche!B15#6.25"}}),
    [](const ::testing::TestParamInfo<CellsCase> &info) { return std::string(info.param.name); });
// clang-format on

// A name that starts like a formula is a text cell, never a formula; a
// control character is stored escaped, so that the XML stays readable.
TEST_F(ClassWorkbook, NamesAreTextsWhateverTheyHold)
{
    // The third name is split into two literals because a hex escape takes every hex digit that
    // follows: "\x01b" in one piece would be the single character 0x1B, not 0x01 and a "b".
    const classroom::NamedClass named = namedClass({Anna, Bruno, Carla},
                                                   {"=HYPERLINK(\"x\").vvv", "-1.vvv",
                                                    "a\x01"
                                                    "b.vvv"},
                                                   Reference);
    const Result<QByteArray> xlsx = chartexport::classWorkbook(named);
    // ASSERT and not EXPECT, as the result is dereferenced just below.
    ASSERT_EQ(errorOf(xlsx), NoError);
    const QList<WorkbookSheet> sheets = readBack(*xlsx);
    // The first "=" is cellAt's mark for a shared text and the second belongs to the name. The
    // reference takes row 2, so the three names start at row 3.
    EXPECT_EQ(cellAt(sheets, "Studenti", "A3").toStdString(), "A3==HYPERLINK(\"x\").vvv");
    EXPECT_EQ(cellAt(sheets, "Studenti", "A4").toStdString(), "A4=-1.vvv");
    // The reader hands back the escape as stored, so the expected text holds _x0001_ and not the
    // control character.
    EXPECT_EQ(cellAt(sheets, "Studenti", "A5").toStdString(), "A5=a_x0001_b.vvv");
}

// The header row (and the names' column) stays in view: the first cell
// that scrolls is just under the header, right of the names.
TEST_F(ClassWorkbook, TheHeaderRowIsFrozen)
{
    // Two known texts, the title and the teacher, take rows 1 and 2. Row 3 is blank and the header
    // is row 4, so the first row that scrolls is 5, hence "B5" below.
    const std::optional<TastingContext> context = TastingContext{"Lezione 5", {}, {}, {}, {}, "anna"};
    for (const auto &[sheets, topLeft] :
         {std::pair{workedExample(true, std::nullopt), "B2"}, std::pair{workedExample(true, context), "B5"}}) {
        // Without this check an empty list would skip the inner loop and the test would pass
        // having looked at nothing.
        ASSERT_EQ(sheets.size(), 2);
        for (const WorkbookSheet &sheet : sheets) {
            EXPECT_EQ(sheet.frozenState.toStdString(), "frozen") << sheet.name.toStdString();
            EXPECT_EQ(sheet.topLeftCell.toStdString(), topLeft) << sheet.name.toStdString();
        }
    }
}

// Each column is at least as wide as its longest text or number as shown,
// the tasting's labels counted in the first.
TEST_F(ClassWorkbook, ColumnsAreWideEnoughForTheirTexts)
{
    const std::optional<TastingContext> context = TastingContext{{}, {}, {}, "2025-02-03", {}, {}};
    for (const WorkbookSheet &sheet : workedExample(true, context)) {
        // Longest shown text by column number, counted from 1 as the widths are.
        QMap<int, int> longest;
        for (auto cell = sheet.cells.cbegin(); cell != sheet.cells.cend(); ++cell) {
            // Takes the first letter alone, so it holds up to column Z; the row number is likewise
            // read from the second character on. The widest sheet here ends at N, which is 14.
            const int column = cell.key().at(0).unicode() - 'A' + 1;
            // The tasting's texts sit past the first column, free to run on.
            if (cell.key().mid(1).toInt() <= 2 && column > 1)
                continue;
            // A spreadsheet shows a number in 11 characters at most.
            const int shown = cell->type.isEmpty() ? std::min(int(cell->text.size()), 11) : int(cell->text.size());
            // A column not met yet counts as 0. The number -0.1111111111111111 has 19 characters
            // as stored but enters as 11.
            longest[column] = std::max(longest.value(column), shown);
        }
        // A column with no stored width reads as 0 and so fails against any text it holds.
        for (auto column = longest.cbegin(); column != longest.cend(); ++column)
            EXPECT_GE(sheet.widths.value(column.key()), column.value())
                << sheet.name.toStdString() << " column " << column.key();
    }
    // Two widths are also checked by name, since the loop above would pass on an empty list. Here
    // value(0) would then give an empty sheet with no widths, and both checks would fail.
    const QList<WorkbookSheet> sheets = workedExample(true, context);
    EXPECT_GE(sheets.value(0).widths.value(1), QString("Data della degustazione").size());
    // Column 12 is L, the far fields, where dario's list is the longest. The length is in
    // characters, 63, with each accented letter counted as one.
    EXPECT_GE(sheets.value(0).widths.value(12),
              QString("Intens. olfattiva, Effervescenza, Tannicità, Alcolicità, P.A.I.").size());
}

// ---------------------------------------------------------------- nettarin-class --xlsx

TEST_F(ClassWorkbook, TheToolWritesTheWorkbook)
{
    // The @ marks a file in the test's folder. Cards and reference are the worked example's, so
    // the cells must match those expected from the library called directly.
    const ToolResult result = run({"--reference", "@docente.vvv", "@anna.vvv", "@bruno.vvv", "@carla.vvv", "@dario.vvv",
                                   "--xlsx", "@classe.xlsx"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardError.toStdString(), "");
    // With --xlsx the result goes to the file alone, and nothing may be printed beside it.
    EXPECT_EQ(result.standardOutput.toStdString(), "");
    const QList<WorkbookSheet> sheets = readBack(contentOf("classe.xlsx"));
    EXPECT_EQ(sheetNames(sheets).join(',').toStdString(), "Studenti,Caratteristiche");
    EXPECT_EQ(cellAt(sheets, "Studenti", "A2").toStdString(), "A2=Riferimento (docente.vvv)");
    // Row 6 is dario, after the header, the reference and three students.
    EXPECT_EQ(cellAt(sheets, "Studenti", "N6").toStdString(), "N6#4.5");
    EXPECT_EQ(cellAt(sheets, "Caratteristiche", "B9").toStdString(), "B9#6.25");
}

// The tasting's texts given to the tool head both sheets.
TEST_F(ClassWorkbook, TheToolWritesTheTastingAboveTheTables)
{
    // With no title given, the first line is the wine, and the teacher follows on row 2 without a
    // gap for the texts left out.
    const ToolResult result = run(
        {"@anna.vvv", "@bruno.vvv", "--xlsx", "@classe.xlsx", "--wine", "Barolo 2019", "--teacher", "anna"});
    EXPECT_EQ(result.exitStatus, 0);
    const QList<WorkbookSheet> sheets = readBack(contentOf("classe.xlsx"));
    const QStringList cells{cellAt(sheets, "Studenti", "A1"), cellAt(sheets, "Studenti", "B1"),
                            cellAt(sheets, "Caratteristiche", "A2"), cellAt(sheets, "Caratteristiche", "B2")};
    EXPECT_EQ(cells.join(',').toStdString(), "A1=Vino,B1=Barolo 2019,A2=Docente,B2=anna");
}

// Written through a link to its target, as a card is.
TEST_F(ClassWorkbook, TheToolWritesThroughALink)
{
    // QFile::link takes the target first and the link's name second.
    ASSERT_EQ(QFile::link(path("vera.xlsx"), path("classe.xlsx")), true);
    const ToolResult result = run({"@anna.vvv", "@bruno.vvv", "--xlsx", "@classe.xlsx"});
    EXPECT_EQ(result.exitStatus, 0) << result.standardError.toStdString();
    // Had the tool put a new file in place of the link, classe.xlsx would no longer have a target.
    EXPECT_EQ(QFileInfo(path("classe.xlsx")).symLinkTarget().toStdString(), path("vera.xlsx").toStdString());
    // Without a reference or a tasting, anna is on row 2 and bruno on row 3.
    EXPECT_EQ(cellAt(readBack(contentOf("vera.xlsx")), "Studenti", "A3").toStdString(), "A3=bruno.vvv");
}

// One wrong command line; why is the message expected after the tool's name. An @ in it would
// become the test's folder, as in the arguments.
struct XlsxUsageCase {
    const char *name;
    QStringList args;
    const char *why;
};

void PrintTo(const XlsxUsageCase &c, std::ostream *os)
{
    *os << c.name;
}

class XlsxUsageErrors
    : public ClassWorkbook
    , public ::testing::WithParamInterface<XlsxUsageCase>
{ };

// The arguments must be refused before any output is opened: neither the workbook nor the PDF may
// exist afterwards, and the card must be unchanged. Exit status 2 stands for a wrong command line,
// while a file that can't be read or written gives 1 in the tests further down.
TEST_P(XlsxUsageErrors, ExitTwoAndWriteNothing)
{
    const XlsxUsageCase &c = GetParam();
    const QByteArray card = contentOf("anna.vvv");
    const ToolResult result = run(c.args);
    EXPECT_EQ(result.exitStatus, 2);
    // Compares the first line alone, leaving the tool free to print more help after it.
    EXPECT_EQ(result.standardError.section(QLatin1Char('\n'), 0, 0).toStdString(),
              QString("nettarin-class: " + QString(c.why).replace("@", folder() + "/")).toStdString());
    // contentOf answers "(missing)" for a file that isn't there, which an empty file would not
    // match.
    EXPECT_EQ(contentOf("classe.xlsx").toStdString(), "(missing)");
    EXPECT_EQ(contentOf("classe.pdf").toStdString(), "(missing)");
    EXPECT_EQ(contentOf("anna.vvv").toStdString(), card.toStdString());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Class, XlsxUsageErrors,
    ::testing::Values(
        XlsxUsageCase{"XlsxWithoutName", {"@anna.vvv", "@bruno.vvv", "--xlsx"}, "--xlsx needs a file name"},
        XlsxUsageCase{"XlsxGivenTwice", {"@anna.vvv", "@bruno.vvv", "--xlsx", "@classe.xlsx", "--xlsx", "@altra.xlsx"},
                      "--xlsx given twice"},
        XlsxUsageCase{"XlsxNotEndingInXlsx", {"@anna.vvv", "@bruno.vvv", "--xlsx", "@classe.xls"},
                      "the --xlsx file must end in .xlsx"},
        XlsxUsageCase{"XlsxWithJson", {"@anna.vvv", "@bruno.vvv", "--xlsx", "@classe.xlsx", "--json"},
                      "--json and --xlsx exclude each other"},
        XlsxUsageCase{"XlsxWithCsv", {"@anna.vvv", "@bruno.vvv", "--csv", "--xlsx", "@classe.xlsx"},
                      "--csv and --xlsx exclude each other"},
        XlsxUsageCase{"XlsxWithPdf", {"@anna.vvv", "@bruno.vvv", "--xlsx", "@classe.xlsx", "--pdf", "@classe.pdf"},
                      "--pdf and --xlsx exclude each other"}),
    [](const ::testing::TestParamInfo<XlsxUsageCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST_F(ClassWorkbook, ACardThatIsTheOutputIsAUsageErrorAndKeptWhole)
{
    // The link's name ends in .xlsx, so it passes the check on the ending, yet writing through it
    // would overwrite the card. Comparing the names given isn't enough to notice this; the link
    // has to be followed.
    ASSERT_EQ(QFile::link(path("anna.vvv"), path("anna.xlsx")), true);
    const QByteArray card = contentOf("anna.vvv");
    const ToolResult result = run({"@anna.vvv", "@bruno.vvv", "--xlsx", "@anna.xlsx"});
    EXPECT_EQ(result.exitStatus, 2);
    // The message names the card by its own path, not by the link given as output.
    EXPECT_EQ(result.standardError.section(QLatin1Char('\n'), 0, 0).toStdString(),
              QString("nettarin-class: '" + path("anna.vvv") + "' is both a card and the output").toStdString());
    EXPECT_EQ(contentOf("anna.vvv").toStdString(), card.toStdString());
}

// The old workbook must survive a run that fails while reading, so the output can't be opened or
// emptied before the cards and the reference have been read.
TEST_F(ClassWorkbook, AnUnreadableReferenceKeepsAnOldFileWhole)
{
    // writeLines ends each line with CR LF, hence the "old\r\n" expected at the end.
    writeLines("classe.xlsx", {"old"});
    const ToolResult result = run({"--reference", "@nessuno.vvv", "@anna.vvv", "@bruno.vvv", "--xlsx", "@classe.xlsx"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(contentOf("classe.xlsx").toStdString(), "old\r\n");
}

// The output's folder doesn't exist. The arguments themselves are well formed, so the failure is
// status 1 and not a usage error.
TEST_F(ClassWorkbook, AnOutputThatCannotBeWrittenIsNamed)
{
    const ToolResult result = run({"@anna.vvv", "@bruno.vvv", "--xlsx", "@nessuna/classe.xlsx"});
    EXPECT_EQ(result.exitStatus, 1);
    // Cuts the message just after ".xlsx: ", which is 7 characters long, because the reason that
    // follows may differ between systems. If the mark is absent, indexOf gives -1 and the 6
    // characters left can't match.
    EXPECT_EQ(result.standardError.left(result.standardError.indexOf(QStringLiteral(".xlsx: ")) + 7).toStdString(),
              QString("nettarin-class: " + path("nessuna/classe.xlsx") + ": ").toStdString());
    // The tool must not create the missing folder on its way to failing.
    EXPECT_EQ(QFileInfo::exists(path("nessuna")), false);
}

} // namespace
