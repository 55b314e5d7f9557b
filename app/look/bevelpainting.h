#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

namespace nettarin::app {

// Draws a 1-pixel 3-D frame just inside `frame`: the left column and the top
// row in `topLeft`, the right column and the bottom row in `bottomRight`. The
// two corners where the colors meet (top right, bottom left) take
// `bottomRight`.
void drawBevelFrame(QPainter &painter, const QRect &frame, const QColor &topLeft, const QColor &bottomRight);

} // namespace nettarin::app
