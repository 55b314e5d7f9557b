#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

namespace nettarin::testing {

// Shows a window, makes it the active one and waits until it is; focus
// checks need an active window, also under the offscreen platform.
[[nodiscard]] bool showActive(QWidget *window);

// The colour of logical pixel (x, y) of an image at any device pixel ratio.
QColor logicalPixel(const QImage &image, QPoint at);

// Sends one key press and release to whatever widget has the focus now,
// the way the keyboard does.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The object name of the widget with the focus, or "(none)".
QString focusName();

} // namespace nettarin::testing
