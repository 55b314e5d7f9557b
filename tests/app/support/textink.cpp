#include "tests/app/support/textink.h"

#include <QPainter>

namespace nettarin::testing {

QRect boundingBoxOf(const QImage &image, const QRect &area, const std::function<bool(QColor)> &matches)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (matches(image.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

int countOf(const QImage &image, const std::function<bool(QColor)> &matches)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += matches(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

QImage drawnText(const QSize &size, const QRect &area, const QFont &font, int flags, const QString &text, QColor pen,
                 QColor face)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(face);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(pen);
    painter.drawText(area, flags, text);
    painter.end();
    return image;
}

QRect expectedInk(const QSize &size, const QRect &area, const QFont &font, int flags, const QString &text,
                  const std::function<bool(QColor)> &matches, QColor pen, QColor face)
{
    const QImage image = drawnText(size, area, font, flags, text, pen, face);
    return boundingBoxOf(image, image.rect(), matches);
}

} // namespace nettarin::testing
