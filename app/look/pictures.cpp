#include "app/look/pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace nettarin::app {

namespace {

QPixmap transparentPixmap(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// Each picture is drawn the first time it is asked for and kept: both panels
// and both clear buttons show the same ones. Kept as an image, plain memory
// that may outlive the application object.
template<QPixmap (*Draw)()>
QPixmap drawnOnce()
{
    static const QImage kept = Draw().toImage();
    return QPixmap::fromImage(kept);
}

QPixmap drawOpenFolderPicture()
{
    QPixmap pixmap = transparentPixmap(16, 16);
    QPainter p(&pixmap);
    const QColor outline(128, 128, 0);
    const QColor back(255, 255, 160);
    const QColor front(255, 255, 0);

    // The back of the folder with its tab.
    p.setPen(outline);
    p.setBrush(back);
    p.drawPolygon(QPolygon(
        {QPoint(0, 4), QPoint(1, 3), QPoint(5, 3), QPoint(6, 4), QPoint(10, 4), QPoint(10, 14), QPoint(0, 14)}));
    // The open front flap, leaning to the right.
    p.setBrush(front);
    p.drawPolygon(QPolygon({QPoint(0, 14), QPoint(3, 8), QPoint(14, 8), QPoint(11, 14)}));

    // A green arrow rising out of the folder towards the upper right.
    const QColor arrow(0, 128, 0);
    p.setPen(QPen(arrow, 1));
    p.drawLine(QPoint(8, 6), QPoint(8, 3));
    p.drawLine(QPoint(8, 3), QPoint(11, 0));
    p.setBrush(arrow);
    p.drawPolygon(QPolygon({QPoint(10, 0), QPoint(14, 0), QPoint(14, 4)}));
    return pixmap;
}

QPixmap drawDiskettePicture()
{
    QPixmap pixmap = transparentPixmap(16, 16);
    QPainter p(&pixmap);
    const QColor body(0, 0, 128);
    const QColor metal(192, 192, 192);

    // The body, with the upper-right corner cut off.
    p.setPen(Qt::black);
    p.setBrush(body);
    p.drawPolygon(QPolygon({QPoint(1, 1), QPoint(13, 1), QPoint(14, 2), QPoint(14, 14), QPoint(1, 14)}));
    // The sliding shutter at the top, with its window.
    p.setPen(Qt::NoPen);
    p.setBrush(metal);
    p.drawRect(QRect(4, 2, 8, 5));
    p.setBrush(body);
    p.drawRect(QRect(9, 3, 2, 3));
    // The white label at the bottom, with two ruled lines.
    p.setBrush(Qt::white);
    p.drawRect(QRect(3, 9, 10, 5));
    p.setPen(QColor(128, 128, 128));
    p.drawLine(QPoint(4, 11), QPoint(11, 11));
    p.drawLine(QPoint(4, 13), QPoint(11, 13));
    return pixmap;
}

QPixmap drawRedCrossPicture()
{
    QPixmap pixmap = transparentPixmap(18, 18);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    // A dark outline under a bright stroke gives the cross a rim.
    for (const auto &[color, width] : {std::pair{QColor(128, 0, 0), 5.0}, std::pair{QColor(255, 0, 0), 3.0}}) {
        p.setPen(QPen(color, width, Qt::SolidLine, Qt::SquareCap));
        p.drawLine(QPointF(4.5, 4.5), QPointF(13.5, 13.5));
        p.drawLine(QPointF(13.5, 4.5), QPointF(4.5, 13.5));
    }
    return pixmap;
}

QPixmap drawLogoPicture()
{
    constexpr int width = 210;
    constexpr int height = 48;
    QPixmap pixmap(width, height);
    pixmap.fill(QColor(212, 208, 200));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    // A rounded plate with a soft vertical shade.
    QLinearGradient shade(0, 0, 0, height);
    shade.setColorAt(0.0, QColor(255, 255, 255));
    shade.setColorAt(1.0, QColor(230, 222, 210));
    p.setPen(QPen(QColor(128, 0, 0), 2));
    p.setBrush(shade);
    p.drawRoundedRect(QRectF(1, 1, width - 2, height - 2), 8, 8);

    // A wine glass on the left.
    const QColor wine(128, 0, 64);
    QPainterPath bowl;
    bowl.moveTo(14, 8);
    bowl.lineTo(34, 8);
    bowl.cubicTo(35, 22, 30, 28, 24, 28);
    bowl.cubicTo(18, 28, 13, 22, 14, 8);
    p.setPen(QPen(QColor(64, 64, 64), 1.5));
    p.setBrush(Qt::white);
    p.drawPath(bowl);
    QPainterPath wineLevel;
    wineLevel.moveTo(14.6, 15);
    wineLevel.lineTo(33.4, 15);
    wineLevel.cubicTo(33, 23, 29, 27, 24, 27);
    wineLevel.cubicTo(19, 27, 15, 23, 14.6, 15);
    p.setPen(Qt::NoPen);
    p.setBrush(wine);
    p.drawPath(wineLevel);
    p.setPen(QPen(QColor(64, 64, 64), 1.5));
    p.drawLine(QPointF(24, 28), QPointF(24, 39));
    p.drawLine(QPointF(17, 40), QPointF(31, 40));

    // The name and a short line under it.
    QFont name(QStringLiteral("Liberation Sans"));
    name.setPixelSize(26);
    name.setBold(true);
    p.setFont(name);
    p.setPen(QColor(128, 0, 0));
    p.drawText(QRect(44, 2, width - 50, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ombrelux"));
    QFont tagline(QStringLiteral("Liberation Sans"));
    tagline.setPixelSize(11);
    p.setFont(tagline);
    p.setPen(QColor(64, 64, 64));
    p.drawText(QRect(46, 30, width - 52, 14), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("software per la degustazione"));
    return pixmap;
}

} // namespace

QPixmap openFolderPicture()
{
    return drawnOnce<drawOpenFolderPicture>();
}

QPixmap diskettePicture()
{
    return drawnOnce<drawDiskettePicture>();
}

QPixmap redCrossPicture()
{
    return drawnOnce<drawRedCrossPicture>();
}

QPixmap logoPicture()
{
    return drawnOnce<drawLogoPicture>();
}

} // namespace nettarin::app
