#pragma once

#include "model/pairing.h"
#include "model/profile.h"
#include "model/result.h"

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QList>
#include <QRectF>
#include <QString>

namespace nettarin::chartexport {

// The "Scheda di abbinamento": one A4 portrait page for a student's folder
// or an exam, with the chart of one wine against one dish, both profiles'
// scores, the verdict row by row and a line to sign. Text and chart stay
// vector; the fonts are embedded.

// One sheet: the two profiles, the names they go by and the verdict.
struct SheetEntry {
    Profile wine;
    Profile food;
    QString wineName;
    QString foodName;
    pairing::Verdict verdict;
};

struct SheetOptions {
    QDate date;             // printed as dd/MM/yyyy
    QChar decimalSeparator; // how the chart reads the scores
    bool showIdealWine = false;
};

// The bytes of the PDF, or the reason there are none.
// One page per entry, in the order given, in one PDF.
Result<QByteArray> pairingSheetsPdf(const QList<SheetEntry> &entries, const SheetOptions &options);

// Where the chart sits on the page, in points from the page's top-left
// corner (A4: 595 x 842 points).
QRectF sheetChartRect();

// The sheet's closing line: the chart is an aid, tasting decides.
QString sheetTastingNote();

} // namespace nettarin::chartexport
