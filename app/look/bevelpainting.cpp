#include "app/look/bevelpainting.h"

namespace nettarin::app {

void drawBevelFrame(QPainter &painter, const QRect &frame, const QColor &topLeft, const QColor &bottomRight)
{
    if (frame.width() < 1 || frame.height() < 1)
        return;
    const int left = frame.left();
    const int top = frame.top();
    const int right = frame.right();
    const int bottom = frame.bottom();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    // Whole-pixel rectangles: exact at any pen setting.
    painter.fillRect(QRect(left, top, 1, frame.height() - 1), topLeft);
    painter.fillRect(QRect(left, top, frame.width() - 1, 1), topLeft);
    painter.fillRect(QRect(right, top, 1, frame.height()), bottomRight);
    painter.fillRect(QRect(left, bottom, frame.width(), 1), bottomRight);
    painter.restore();
}

} // namespace nettarin::app
