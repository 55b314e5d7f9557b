#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <utility>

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

// The main window and a tool window opened beside its chart, frames
// included, in screen coordinates.
struct ChartWindows {
    QRect screen;    // the screen's available area
    QRect mainFrame; // the main window
    QRect chart;     // its chart
    // What the main window needs right of its chart (its panels and right
    // border), and the smallest side its chart shrinks to.
    int panelsWidth = 0;
    int leastChart = 0;
    // The tool window with all it holds in view, and the smallest that
    // shows what must show.
    QSize toolWanted;
    QSize toolLeast;
    int gap = 0;

    bool operator==(const ChartWindows &) const = default;
};

// Where the two windows go so that the tool window leaves the chart in
// view: the tool window as large as it wants (no larger than the screen,
// no smaller than its least), top edges aligned with the main window's,
// beside the main window where the screen has room (its right first); else
// the main window moves sideways as little as makes room; else the main
// window goes to the screen's left edge and its chart shrinks, no further
// than its least, until the tool window fits on its right; and when even
// that leaves too little room, the tool window goes to the screen's right
// edge, over the main window's panels first. Both stay on the screen.
// Gives the main window's frame and the tool window's, in that order.
std::pair<QRect, QRect> besideChart(const ChartWindows &windows);

} // namespace nettarin::app
