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

class QPagedPaintDevice;
class QPainter;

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

// Draws one sheet with the painter, whose coordinates are points from the
// A4 page's top-left corner (scaled onto the device at its dots per inch,
// or less). The painter's pen and font are left changed.
void drawPairingSheet(QPainter &painter, const SheetEntry &entry, const SheetOptions &options);

// Draws one sheet on the device's current page as vectors, the A4 page's
// points laid from the paper's top-left corner at the device's resolution
// (smaller only when the paper is smaller than A4). The device must be free
// (no painter active on it); the painting is ended on return. False when
// the device cannot be drawn on (a printer that fails to start, an output
// file that cannot be made).
bool drawPairingSheetOnPage(QPagedPaintDevice &device, const SheetEntry &entry, const SheetOptions &options);

// Where the chart sits on the page, in points from the page's top-left
// corner (A4: 595 x 842 points).
QRectF sheetChartRect();

// The sheet's closing line: the chart is an aid, tasting decides.
QString sheetTastingNote();

} // namespace nettarin::chartexport
