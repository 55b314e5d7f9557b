#pragma once

// A spreadsheet workbook (.xlsx) read back as the tests check it: a zip of
// XML parts, each sheet's cells by reference as they are stored.

#include "model/result.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace nettarin::testing {

// One cell as stored: its type attribute ("" for a number, "s" for a shared
// string), its raw value and, for a shared string, the string.
struct WorkbookCell {
    QString type;
    QString value;
    QString text; // the shared string, or the value
};

struct WorkbookSheet {
    QString name;
    QMap<QString, WorkbookCell> cells; // by reference, "B3"
    QString frozenState;               // the pane's state: "frozen", or empty without a pane
    QString topLeftCell;               // the first cell that scrolls: "B7" freezes rows 1..6 and column A
    QMap<int, double> widths;          // each column's width set, by column number from 1
};

// The sheets in the workbook's order, or what could not be read.
Result<QList<WorkbookSheet>> readWorkbook(const QByteArray &xlsx);

// The text of the cell at the reference, or "<none>".
QString cellText(const WorkbookSheet &sheet, const QString &reference);

} // namespace nettarin::testing
