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

} // namespace nettarin::app
