#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace nettarin::app {

// Top-left corner of a window of `outer` size (frame included) that should
// leave the main window's chart (`chart`, in screen coordinates) in sight:
// beside the main window's frame `mainFrame`, `gap` apart, tops aligned, on
// its right, else on its left, where the screen holds it whole; else at the
// screen's right or left edge, level with the main window or at the
// screen's top or bottom edge, wherever it covers the least of the chart
// (the first in that order when several cover as little). It never goes
// past the screen's edges; a window larger than the screen keeps its
// top-left corner on it.
QPoint clearOfChartPosition(const QRect &mainFrame, const QRect &chart, const QSize &outer, const QRect &screen,
                            int gap);

} // namespace nettarin::app
