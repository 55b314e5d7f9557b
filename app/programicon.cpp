#include "programicon.h"

namespace nettarin::app {

QPixmap programIconPixmap()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QIcon programIcon()
{
    return QIcon(programIconPixmap());
}

} // namespace nettarin::app
