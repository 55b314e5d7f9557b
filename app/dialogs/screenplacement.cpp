#include "app/dialogs/screenplacement.h"

#include <algorithm>

namespace nettarin::app {

QPoint centredWindowPosition(const QRect &screen, const QSize &outer)
{
    const int left = screen.x() + (screen.width() - outer.width()) / 2;
    const int top = screen.y() + (screen.height() - outer.height()) / 2;
    return QPoint(std::max(0, left), std::max(0, top));
}

QPoint besideWindowPosition(const QRect &mainFrame, const QRect &chart, const QSize &outer, const QRect &screen,
                            int gap)
{
    const int right = mainFrame.right() + 1 + gap;
    const int left = mainFrame.left() - gap - outer.width();
    QPoint position(right, mainFrame.top());
    if (right + outer.width() > screen.right() + 1) {
        if (left >= screen.left())
            position.setX(left);
        else
            position = chart.topLeft();
    }
    // Inside the screen; its top-left corner first.
    position.setX(std::max(screen.left(), std::min(position.x(), screen.right() + 1 - outer.width())));
    position.setY(std::max(screen.top(), std::min(position.y(), screen.bottom() + 1 - outer.height())));
    return position;
}

std::pair<QRect, QRect> besideChart(const ChartWindows &windows)
{
    const QRect &screen = windows.screen;
    QRect main = windows.mainFrame;
    const QSize tool(std::min(std::max(windows.toolWanted.width(), windows.toolLeast.width()), screen.width()),
                     std::min(std::max(windows.toolWanted.height(), windows.toolLeast.height()), screen.height()));
    const int screenRight = screen.right() + 1;
    int toolLeft = 0;
    if (main.right() + 1 + windows.gap + tool.width() <= screenRight) {
        toolLeft = main.right() + 1 + windows.gap;
    } else if (main.left() - windows.gap - tool.width() >= screen.left()) {
        toolLeft = main.left() - windows.gap - tool.width();
    } else if (main.width() + windows.gap + tool.width() <= screen.width()) {
        // The main window moves, the shorter way.
        const int leftward = main.left() - (screenRight - tool.width() - windows.gap - main.width());
        const int rightward = screen.left() + tool.width() + windows.gap - main.left();
        if (leftward <= rightward) {
            main.moveLeft(main.left() - leftward);
            toolLeft = main.right() + 1 + windows.gap;
        } else {
            main.moveLeft(main.left() + rightward);
            toolLeft = screen.left();
        }
    } else {
        // The chart shrinks as far as it must, the tool window on its right.
        const int beforeChart = windows.chart.left() - main.left();
        const int room = screen.width() - windows.gap - tool.width() - beforeChart - windows.panelsWidth;
        const int side = std::min(windows.chart.width(), std::max(windows.leastChart, room));
        main.setWidth(beforeChart + side + windows.panelsWidth);
        main.moveLeft(screen.left());
        toolLeft = std::min(main.right() + 1 + windows.gap, screenRight - tool.width());
    }
    main.moveTop(std::max(screen.top(), std::min(main.top(), screen.bottom() + 1 - main.height())));
    const int toolTop = std::max(screen.top(), std::min(main.top(), screen.bottom() + 1 - tool.height()));
    return {main, QRect(QPoint(toolLeft, toolTop), tool)};
}

} // namespace nettarin::app
