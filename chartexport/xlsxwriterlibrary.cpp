/*
 * Loads libxlsxwriter at run time and hands out a table of its functions. xlsxWriterLibrary() runs
 * loadLibrary() once, which opens the library and fills the table entry by entry through
 * resolve(), and later calls get the same stored answer. The table and the library object are
 * static, so the pointer handed out stays good for later callers.
 */
#include "chartexport/xlsxwriterlibrary.h"

#include <QLibrary>
#include <QString>

namespace nettarin::chartexport {

namespace {

// One function of the library by its name, or null.
template<typename Function>
bool resolve(QLibrary &library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

Result<const XlsxWriterLibrary *> loadLibrary()
{
    // Never unloaded: the functions serve every later workbook.
    static QLibrary library;
    static XlsxWriterLibrary functions{};
    library.setFileNameAndVersion(QStringLiteral("xlsxwriter"), NETTARIN_XLSXWRITER_VERSION);
    if (!library.load())
        return Error{QStringLiteral("the workbook could not be made: %1").arg(library.errorString())};
    // The chain stops at the first name the library lacks, so errorString() below tells of that
    // one.
    const bool resolved = resolve(library, "workbook_new_opt", functions.newWorkbook)
        && resolve(library, "workbook_add_format", functions.addFormat)
        && resolve(library, "format_set_bold", functions.setBold)
        && resolve(library, "workbook_add_worksheet", functions.addWorksheet)
        && resolve(library, "worksheet_write_string", functions.writeString)
        && resolve(library, "worksheet_write_number", functions.writeNumber)
        && resolve(library, "worksheet_set_column", functions.setColumn)
        && resolve(library, "worksheet_freeze_panes", functions.freezePanes)
        && resolve(library, "workbook_close", functions.closeWorkbook)
        && resolve(library, "lxw_strerror", functions.errorText);
    if (!resolved)
        return Error{QStringLiteral("the workbook could not be made: %1").arg(library.errorString())};
    return &functions;
}

} // namespace

Result<const XlsxWriterLibrary *> xlsxWriterLibrary()
{
    // Loaded once, whichever thread asks first.
    static const Result<const XlsxWriterLibrary *> loaded = loadLibrary();
    // A failure is kept like a success: the library is not looked for again until the program's
    // next start.
    return loaded;
}

} // namespace nettarin::chartexport
