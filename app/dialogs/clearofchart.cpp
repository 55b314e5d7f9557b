#include "app/dialogs/clearofchart.h"

#include <algorithm>
#include <array>

namespace nettarin::app {

namespace {

// The position moved onto the screen, its top-left corner first.
QPoint onScreen(QPoint position, const QSize &outer, const QRect &screen)
{
    return QPoint(std::max(screen.left(), std::min(position.x(), screen.right() + 1 - outer.width())),
                  std::max(screen.top(), std::min(position.y(), screen.bottom() + 1 - outer.height())));
}

qint64 overlapArea(const QRect &a, const QRect &b)
{
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

} // namespace

QPoint clearOfChartPosition(const QRect &mainFrame, const QRect &chart, const QSize &outer, const QRect &screen,
                            int gap)
{
    const int right = mainFrame.right() + 1 + gap;
    const int left = mainFrame.left() - gap - outer.width();
    for (const int x : {right, left}) {
        if (x >= screen.left() && x + outer.width() <= screen.right() + 1)
            return onScreen(QPoint(x, mainFrame.top()), outer, screen);
    }

    // No room beside it: at the screen's right or left edge (where the
    // window lies across the least of the chart's width), level with the
    // main window or at the screen's top or bottom edge.
    const std::array<int, 2> xs{right, left};
    const std::array<int, 3> ys{mainFrame.top(), screen.top(), screen.bottom() + 1 - outer.height()};
    QPoint best = onScreen(QPoint(right, mainFrame.top()), outer, screen);
    qint64 least = overlapArea(QRect(best, outer), chart);
    for (const int y : ys) {
        for (const int x : xs) {
            const QPoint candidate = onScreen(QPoint(x, y), outer, screen);
            const qint64 covered = overlapArea(QRect(candidate, outer), chart);
            if (covered < least) {
                least = covered;
                best = candidate;
            }
        }
    }
    return best;
}

} // namespace nettarin::app
