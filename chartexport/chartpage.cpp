/*
 * Fits a chart with its legend strip on a printed page: the page's layout and the drawing's size
 * give one transform, which the canvas takes before the shared drawing code runs.
 */
#include "chartexport/chartpage.h"

#include "chart/chartcanvas.h"

#include <QPageLayout>
#include <QPagedPaintDevice>

#include <algorithm>

namespace nettarin::chartexport {

namespace {

constexpr qreal MmPerInch = 25.4;

// The start of a span of `length` centred on the paper's span, moved inside
// the printable span when it fits there.
qreal placedStart(qreal paperStart, qreal paperLength, qreal paintStart, qreal paintLength, qreal length)
{
    const qreal centred = paperStart + (paperLength - length) / 2;
    const qreal last = paintStart + paintLength - length;
    // A span scaled to fill the printable one can leave `last` a rounding error below
    // `paintStart`, and std::clamp is undefined with its bounds reversed.
    return last < paintStart ? paintStart : std::clamp(centred, paintStart, last);
}

} // namespace

QTransform pagePlacement(QRectF paperRect, QRectF paintRect, qreal dotsPerInch, QSize drawing)
{
    if (drawing.isEmpty() || paintRect.isEmpty() || dotsPerInch <= 0)
        return QTransform();
    // At 1200 dots per inch, a drawing 660 pixels wide gets 175 / 25.4 * 1200 / 660, about 12.5
    // dots per pixel.
    const qreal wanted = PrintedChartWidthMm / MmPerInch * dotsPerInch / drawing.width();
    const qreal fitting = std::min(paintRect.width() / drawing.width(), paintRect.height() / drawing.height());
    const qreal scale = std::min(wanted, fitting);
    const qreal width = drawing.width() * scale;
    const qreal height = drawing.height() * scale;
    const qreal left = placedStart(paperRect.left(), paperRect.width(), paintRect.left(), paintRect.width(), width);
    const qreal top = placedStart(paperRect.top(), paperRect.height(), paintRect.top(), paintRect.height(), height);
    QTransform placement;
    // The translation comes first so that the scale does not multiply it: the offset is already in
    // device units.
    placement.translate(left - paintRect.left(), top - paintRect.top());
    placement.scale(scale, scale);
    return placement;
}

bool drawChartOnPage(QPagedPaintDevice &device, const ChartContent &content)
{
    const int dotsPerInch = device.logicalDpiX();
    const QPageLayout layout = device.pageLayout();
    // The size includes the legend strip, matching the flag given to drawChart below.
    const QTransform placement = pagePlacement(layout.fullRectPixels(dotsPerInch), layout.paintRectPixels(dotsPerInch),
                                               dotsPerInch, chartSizeFor(content, true));
    chart::ChartCanvas canvas(&device, placement);
    return drawChart(canvas, content, true);
}

} // namespace nettarin::chartexport
