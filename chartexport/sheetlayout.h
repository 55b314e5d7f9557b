#pragma once

#include "chartexport/chartencoding.h"
#include "model/result.h"

#include <QByteArray>
#include <QDate>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace nettarin::chartexport::sheet {

// The A4 portrait page every handout is laid out on, in points (1/72 inch)
// from the page's top-left corner: a heading with the date, a chart about
// 12 cm wide under it, a column of small tables to its right, and a line
// at the foot of the page.
inline constexpr int PointsPerInch = 72;
inline constexpr qreal PageWidth = 595;
inline constexpr qreal PageHeight = 842;
inline constexpr qreal Margin = 42.5; // 15 mm
inline constexpr qreal ContentWidth = PageWidth - 2 * Margin;
inline constexpr qreal ChartTop = 136;
inline constexpr qreal ChartSide = 12 / 2.54 * PointsPerInch; // 12 cm
inline constexpr qreal ColumnGap = 12;
inline constexpr qreal ColumnLeft = Margin + ChartSide + ColumnGap;
inline constexpr qreal ColumnWidth = PageWidth - Margin - ColumnLeft;
// The top of the line at the foot of the page, when it is one line.
inline constexpr qreal FooterTop = PageHeight - Margin - 14;

// Sets the painter's font to the sheets' face at `points`.
void setFont(QPainter &painter, qreal points, bool bold = false, bool italic = false);

// One line of text in the box, cut in the middle with an ellipsis when it is
// wider.
void drawLine(QPainter &painter, const QRectF &box, const QString &text, Qt::Alignment align = Qt::AlignLeft);

// The text cut into the lines it takes at the painter's font within
// `width`: between words, or inside a word wider than the width; one empty
// line for no text.
QStringList wrappedLines(QPainter &painter, const QString &text, qreal width);

// The title on the left, "Data: dd/MM/yyyy" on the right and a rule under
// them.
void drawHeading(QPainter &painter, const QString &title, const QDate &date);
// The title on the left, the date's line as given on the right and a rule
// under them; false, with the title and the rule alone, when the date's
// line has no room beside the title.
bool drawHeading(QPainter &painter, const QString &title, const QString &dateLine);
// The top of the first line under the heading's rule.
inline constexpr qreal UnderHeading = 76;

// A rule and the italic note at the foot of the page, on two lines when it
// is longer than the page is wide. What is above must end over footerTop(),
// less the rule's gap.
void drawFooter(QPainter &painter, const QString &note);
qreal footerTop(QPainter &painter, const QString &note);

// The chart drawn by the chart code with the page's painter straight into
// its place, `width` points wide, so it stays vector; with the legend strip
// under it when asked. Returns the y under the drawing.
qreal drawChartAt(QPainter &painter, QPointF topLeft, qreal width, const ChartContent &content, bool legend);

// Draws pages on one A4 PDF: `draw` gets the painter and calls `nextPage`
// before each page after the first. The PDF's bytes, or the reason there
// are none.
using PageDrawer = std::function<void(QPainter &painter, const std::function<void()> &nextPage)>;
Result<QByteArray> pdfOfPages(const QString &title, const PageDrawer &draw);

// Draws one page on the device's current page as vectors, the A4 page's
// points laid from the paper's top-left corner at the device's resolution
// (smaller only when the paper is smaller than A4). The device must be free
// (no painter active on it); the painting is ended on return. False when
// the device cannot be drawn on.
bool drawOnPage(QPagedPaintDevice &device, const std::function<void(QPainter &painter)> &draw);

} // namespace nettarin::chartexport::sheet
