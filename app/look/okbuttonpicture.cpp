#include "app/look/okbuttonpicture.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPolygon>

namespace nettarin::app {

namespace {

constexpr int Side = 18;

} // namespace

QPixmap okButtonPicture()
{
    QImage image(Side, Side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);

    // A heavy tick: the short stroke down to the bottom point, then the long
    // stroke up to the top right, filled in green with a dark green edge.
    const QPolygon tick({QPoint(2, 9), QPoint(5, 6), QPoint(7, 8), QPoint(13, 2), QPoint(16, 5), QPoint(7, 14)});
    painter.setPen(QColor(0, 64, 0));
    painter.setBrush(QColor(0, 128, 0));
    painter.drawPolygon(tick);

    // A lighter stripe along the long stroke gives the tick some relief.
    painter.setPen(QColor(0, 255, 0));
    painter.drawLine(QPoint(7, 10), QPoint(13, 4));
    painter.end();

    return QPixmap::fromImage(image);
}

} // namespace nettarin::app
