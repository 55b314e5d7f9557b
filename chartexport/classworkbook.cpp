#include "chartexport/classworkbook.h"

#include "chartexport/xlsxwriterlibrary.h"
#include "model/classsummary.h"
#include "model/localtext.h"
#include "model/safefile.h"
#include "model/tastingcontext.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryDir>

#include <algorithm>
#include <utility>

namespace nettarin::chartexport {

namespace {

// A card's name in a cell: the file's name as data, as the CSV keeps it
// (the workbook escapes what a cell cannot hold).
QString cardCellName(const QString &path)
{
    return displayedName(QFileInfo(path).fileName());
}

// One cell: a text, a number or nothing.
struct Cell {
    enum class Kind { Empty, Text, Number };
    Kind kind = Kind::Empty;
    QString text;
    double number = 0;

    static Cell ofText(QString text) { return {Kind::Text, std::move(text), 0}; }
    static Cell ofNumber(double number) { return {Kind::Number, QString(), number}; }
    static Cell ofNumber(const std::optional<double> &number) { return number ? ofNumber(*number) : Cell(); }
    static Cell ofNumber(const std::optional<int> &number) { return number ? ofNumber(double(*number)) : Cell(); }
};

using Row = QList<Cell>;

// A sheet as it is laid out: the tasting's lines, the header row, the rows.
struct Sheet {
    const char *name;
    QList<Row> context;
    Row header;
    QList<Row> rows;
};

// The tasting's lines, each "caption, text", for what is known of it,
// under the captions of every other output.
QList<Row> contextRows(const std::optional<TastingContext> &context)
{
    QList<Row> rows;
    if (!context)
        return rows;
    for (const ContextLine &line : contextLines(*context))
        rows.append({Cell::ofText(line.caption), Cell::ofText(line.text)});
    return rows;
}

Row textRow(const QStringList &texts)
{
    Row row;
    for (const QString &text : texts)
        row.append(Cell::ofText(text));
    return row;
}

Sheet studentSheet(const classroom::NamedClass &named, const std::optional<TastingContext> &context)
{
    const classroom::ClassSummary &summary = named.summary;
    Sheet sheet{"Studenti", contextRows(context), {}, {}};
    QStringList header{QStringLiteral("Scheda")};
    for (int i = 0; i < summary.fields.size(); ++i)
        header.append(classroom::characteristicCaption(summary.kind, i));
    header << QStringLiteral("Scarto medio") << QStringLiteral("Campi lontani") << QStringLiteral("Segnalazioni")
           << QStringLiteral("Voto");
    sheet.header = textRow(header);
    if (summary.hasReference()) {
        const QString name = named.reference && !named.reference->isEmpty()
            ? QStringLiteral("Riferimento (%1)").arg(cardCellName(*named.reference))
            : QStringLiteral("Riferimento");
        Row row{Cell::ofText(name)};
        for (const classroom::FieldSummary &field : summary.fields)
            row.append(Cell::ofNumber(field.reference));
        sheet.rows.append(row);
    }
    for (qsizetype s = 0; s < summary.students.size(); ++s) {
        const classroom::StudentSummary &student = summary.students[s];
        Row row{Cell::ofText(cardCellName(named.cards.value(s)))};
        // A missing answer is an empty cell, as in the CSV.
        for (int i = 0; i < student.values.size(); ++i)
            row.append(student.isMissing(i) ? Cell() : Cell::ofNumber(double(student.values[i])));
        row.append(Cell::ofNumber(student.bias));
        row.append(student.farFields.isEmpty() ? Cell()
                                               : Cell::ofText(classroom::farFieldsText(summary.kind, student)));
        row.append(student.flags.isEmpty() ? Cell() : Cell::ofText(classroom::flagsText(student)));
        row.append(Cell::ofNumber(student.mark));
        sheet.rows.append(row);
    }
    return sheet;
}

Sheet fieldSheet(const classroom::NamedClass &named, const std::optional<TastingContext> &context)
{
    const classroom::ClassSummary &summary = named.summary;
    Sheet sheet{"Caratteristiche", contextRows(context), {}, {}};
    sheet.header = textRow({QStringLiteral("Caratteristica"), QStringLiteral("Media"), QStringLiteral("Dev. std."),
                            QStringLiteral("Mediana"), QStringLiteral("Min"), QStringLiteral("Max"),
                            QStringLiteral("Rif."), QStringLiteral("Corretti"), QStringLiteral("Disaccordo"),
                            QStringLiteral("Risposte")});
    for (int i = 0; i < summary.fields.size(); ++i) {
        const classroom::FieldSummary &field = summary.fields[i];
        // A field nobody gave has no figures: empty cells, not zeros.
        const auto figure = [&field](double value) { return field.answers > 0 ? Cell::ofNumber(value) : Cell(); };
        sheet.rows.append({Cell::ofText(classroom::characteristicCaption(summary.kind, i)), figure(field.mean),
                           Cell::ofNumber(field.sd), figure(field.median), figure(double(field.min)),
                           figure(double(field.max)), Cell::ofNumber(field.reference), Cell::ofNumber(field.withinOne),
                           field.disagreement ? Cell::ofText(QStringLiteral("Disaccordo")) : Cell(),
                           Cell::ofNumber(double(field.answers))});
    }
    return sheet;
}

constexpr int ShownNumberLength = 11;

// How wide a column is drawn for a cell, in characters.
int cellWidth(const Cell &cell)
{
    switch (cell.kind) {
    case Cell::Kind::Text:
        return int(cell.text.size());
    case Cell::Kind::Number:
        // A spreadsheet shows a number in at most 11 characters, rounding
        // the rest away.
        return std::min(int(QString::number(cell.number, 'g', 15).size()), ShownNumberLength);
    case Cell::Kind::Empty:
        break;
    }
    return 0;
}

// Each column's width, in characters: its widest cell of the header and
// the table, and the tasting's labels in the first.
QList<int> columnWidths(const Sheet &sheet)
{
    QList<int> widths(sheet.header.size(), 0);
    const auto measure = [&widths](const Row &row) {
        for (qsizetype column = 0; column < row.size() && column < widths.size(); ++column)
            widths[column] = std::max(widths[column], cellWidth(row[column]));
    };
    measure(sheet.header);
    for (const Row &row : sheet.rows)
        measure(row);
    for (const Row &row : sheet.context)
        widths[0] = std::max(widths[0], cellWidth(row.value(0)));
    return widths;
}

// Writes one row of cells at `at`; the first failure of libxlsxwriter.
lxw_error writeRow(const XlsxWriterLibrary &lxw, lxw_worksheet *worksheet, lxw_row_t at, const Row &row,
                   lxw_format *format)
{
    for (qsizetype column = 0; column < row.size(); ++column) {
        const Cell &cell = row[column];
        const auto col = lxw_col_t(column);
        lxw_error error = LXW_NO_ERROR;
        if (cell.kind == Cell::Kind::Text)
            error = lxw.writeString(worksheet, at, col, cell.text.toUtf8().constData(), format);
        else if (cell.kind == Cell::Kind::Number)
            error = lxw.writeNumber(worksheet, at, col, cell.number, format);
        if (error != LXW_NO_ERROR)
            return error;
    }
    return LXW_NO_ERROR;
}

// Writes one sheet into the workbook; the first failure of libxlsxwriter.
lxw_error writeSheet(const XlsxWriterLibrary &lxw, lxw_workbook *workbook, lxw_format *headerFormat, const Sheet &sheet)
{
    lxw_worksheet *worksheet = lxw.addWorksheet(workbook, sheet.name);
    if (!worksheet)
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    // The tasting's lines, a blank line, the header row, the table.
    QList<std::pair<const Row *, lxw_format *>> lines;
    for (const Row &row : sheet.context)
        lines.append({&row, nullptr});
    if (!sheet.context.isEmpty())
        lines.append({nullptr, nullptr});
    const auto headerRow = lxw_row_t(lines.size());
    lines.append({&sheet.header, headerFormat});
    for (const Row &row : sheet.rows)
        lines.append({&row, nullptr});
    for (qsizetype at = 0; at < lines.size(); ++at) {
        const auto &[row, format] = lines[at];
        if (const lxw_error error = row ? writeRow(lxw, worksheet, lxw_row_t(at), *row, format) : LXW_NO_ERROR;
            error != LXW_NO_ERROR)
            return error;
    }
    const QList<int> widths = columnWidths(sheet);
    for (qsizetype column = 0; column < widths.size(); ++column) {
        const double width = std::min(std::max(widths[column] + 2, 8), 80);
        const auto col = lxw_col_t(column);
        if (const lxw_error error = lxw.setColumn(worksheet, col, col, width, nullptr); error != LXW_NO_ERROR)
            return error;
    }
    lxw.freezePanes(worksheet, headerRow + 1, 1);
    return LXW_NO_ERROR;
}

Error workbookError(const XlsxWriterLibrary &lxw, lxw_error error)
{
    return Error{QStringLiteral("the workbook could not be made (%1)").arg(QString::fromUtf8(lxw.errorText(error)))};
}

} // namespace

Result<QByteArray> classWorkbook(const classroom::NamedClass &named, const std::optional<TastingContext> &context)
{
    // libxlsxwriter writes only into a file of its own naming: it is made
    // in a folder only this user can enter, then read back whole.
    const Result<const XlsxWriterLibrary *> library = xlsxWriterLibrary();
    if (!library)
        return library.error();
    const XlsxWriterLibrary &lxw = **library;
    QTemporaryDir folder;
    if (!folder.isValid())
        return Error{QStringLiteral("the workbook could not be made: %1").arg(folder.errorString())};
    const QByteArray file = QFile::encodeName(folder.filePath(QStringLiteral("classe.xlsx")));
    QByteArray scratch = QFile::encodeName(folder.path());
    lxw_workbook_options options{LXW_FALSE, scratch.data(), LXW_FALSE};
    lxw_workbook *workbook = lxw.newWorkbook(file.constData(), &options);
    if (!workbook)
        return workbookError(lxw, LXW_ERROR_CREATING_XLSX_FILE);
    lxw_format *bold = lxw.addFormat(workbook);
    lxw.setBold(bold);
    lxw_error error = writeSheet(lxw, workbook, bold, studentSheet(named, context));
    if (error == LXW_NO_ERROR)
        error = writeSheet(lxw, workbook, bold, fieldSheet(named, context));
    // Closing frees the workbook whatever happened, and writes it when
    // nothing failed.
    const lxw_error closed = lxw.closeWorkbook(workbook);
    if (error != LXW_NO_ERROR)
        return workbookError(lxw, error);
    if (closed != LXW_NO_ERROR)
        return workbookError(lxw, closed);
    QFile written(QFile::decodeName(file));
    if (!written.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("the workbook could not be made: %1").arg(written.errorString())};
    return written.readAll();
}

Result<void> writeClassWorkbook(const QString &path, const classroom::NamedClass &named,
                                const std::optional<TastingContext> &context)
{
    const Result<QByteArray> workbook = classWorkbook(named, context);
    if (!workbook)
        return workbook.error();
    return safefile::writeFile(path, *workbook);
}

} // namespace nettarin::chartexport
