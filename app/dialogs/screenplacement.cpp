#include "app/dialogs/screenplacement.h"

#include <algorithm>

namespace nettarin::app {

QPoint centredWindowPosition(const QRect &screen, const QSize &outer)
{
    const int left = screen.x() + (screen.width() - outer.width()) / 2;
    const int top = screen.y() + (screen.height() - outer.height()) / 2;
    return QPoint(std::max(0, left), std::max(0, top));
}

} // namespace nettarin::app
