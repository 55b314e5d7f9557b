#include "app/look/programicon.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>

namespace nettarin::app {

namespace {

// Colors of the classic 16-color palette; the picture uses nothing else.
constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb Maroon = qRgb(128, 0, 0);
constexpr QRgb Silver = qRgb(192, 192, 192);
constexpr QRgb Red = qRgb(255, 0, 0);

constexpr int Side = 32;

QImage drawRadar()
{
    QImage image(Side, Side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);

    QPainter painter(&image);
    // Hard pixel edges: no blended colors may appear in the picture.
    painter.setRenderHint(QPainter::Antialiasing, false);

    // The screen: a silver disc with a black rim filling the whole square.
    painter.setPen(QColor(Black));
    painter.setBrush(QColor(Silver));
    painter.drawEllipse(QRect(0, 0, Side - 1, Side - 1));

    // Concentric range rings, all around the disc's centre.
    painter.setPen(QColor(Black));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRect(5, 5, 21, 21));
    painter.drawEllipse(QRect(10, 10, 11, 11));

    // The sweep: two pixels wide, from the centre toward the upper right.
    painter.setPen(QColor(Maroon));
    painter.drawLine(QPoint(15, 16), QPoint(26, 5));
    painter.drawLine(QPoint(16, 16), QPoint(27, 5));

    // A few echoes.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(Red));
    for (const QPoint &blip : {QPoint(18, 6), QPoint(8, 11), QPoint(19, 21), QPoint(24, 15)})
        painter.drawRect(QRect(blip, QSize(2, 2)));
    painter.end();

    return image;
}

} // namespace

QPixmap programIconPixmap()
{
    return QPixmap::fromImage(drawRadar());
}

QIcon programIcon()
{
    return QIcon(programIconPixmap());
}

} // namespace nettarin::app
