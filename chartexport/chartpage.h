#pragma once

#include "chartexport/chartencoding.h"

#include <QRectF>
#include <QSize>
#include <QTransform>

class QPagedPaintDevice;

namespace nettarin::chartexport {

// The printed chart's width: its 660 pixels at 96 per inch, rounded.
inline constexpr qreal PrintedChartWidthMm = 175.0;

// Where a drawing of `drawing` chart pixels goes on a page of the given
// paper and printable rectangles (device units, `paintRect` relative to the
// paper, `dotsPerInch` device units per inch): 17.5 cm wide, smaller only
// when the printable area is narrower or shorter, centred on the paper and
// moved into the printable area when the margins are uneven. The transform
// is from chart pixels to the painter's coordinates, which start at the
// printable area's top-left corner.
QTransform pagePlacement(QRectF paperRect, QRectF paintRect, qreal dotsPerInch, QSize drawing);

// Draws the chart with its legend strip on the device's current page,
// placed as above, as vectors in the device's own units. The device must be
// free (no painter active on it); the painting is ended on return. False
// when the device cannot be drawn on (a printer that fails to start, an
// output file that cannot be made).
bool drawChartOnPage(QPagedPaintDevice &device, const ChartContent &content);

} // namespace nettarin::chartexport
