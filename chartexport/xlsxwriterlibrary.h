#pragma once

#include "model/result.h"

#include <xlsxwriter.h>

namespace nettarin::chartexport {

// The functions of libxlsxwriter that a class's workbook is written with,
// taken from the library when the first workbook is made. The library, and
// the cryptography library it brings along, are loaded then and not when a
// program starts: the window starts without them, and most sessions never
// write a workbook.
struct XlsxWriterLibrary {
    decltype(&workbook_new_opt) newWorkbook;
    decltype(&workbook_add_format) addFormat;
    decltype(&format_set_bold) setBold;
    decltype(&workbook_add_worksheet) addWorksheet;
    decltype(&worksheet_write_string) writeString;
    decltype(&worksheet_write_number) writeNumber;
    decltype(&worksheet_set_column) setColumn;
    decltype(&worksheet_freeze_panes) freezePanes;
    decltype(&workbook_close) closeWorkbook;
    decltype(&lxw_strerror) errorText;
};

// The library's functions, loaded the first time and kept for the
// program's life; or why the library could not be loaded (not installed,
// or a version without one of them).
Result<const XlsxWriterLibrary *> xlsxWriterLibrary();

} // namespace nettarin::chartexport
