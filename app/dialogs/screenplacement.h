#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace nettarin::app {

// Top-left corner of a window of `outer` size (frame included) centred on
// `screen`. A left or top edge that would come out negative is set to 0.
QPoint centredWindowPosition(const QRect &screen, const QSize &outer);

// Top-left corner of a window of `outer` size (frame included) that opens
// beside the main window's frame `mainFrame`, `gap` apart, top edges
// aligned: on its right where it fits on `screen`, else on its left, else
// over the top-left corner of `chart` (the main window's chart, in screen
// coordinates), the corner whose side of the chart the polygons of usual
// cards cover least; the link there that opens the window is not needed
// while it is open. It never goes past the screen's edges; a window larger
// than the screen keeps its top-left corner on it.
QPoint besideWindowPosition(const QRect &mainFrame, const QRect &chart, const QSize &outer, const QRect &screen,
                            int gap);

} // namespace nettarin::app
