#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>

class QMessageBox;

namespace nettarin::testing {

// Shows a window, makes it the active one and waits until it is; focus
// checks need an active window, also under the offscreen platform.
[[nodiscard]] bool showActive(QWidget *window);

// The color of logical pixel (x, y) of an image at any device pixel ratio.
QColor logicalPixel(const QImage &image, QPoint at);

// The widget a key pressed now goes to, the way the keyboard sends it: the
// open popup's focus, else the application's focus, else the active window.
QWidget *keyTarget();

// Sends one key press and release to whatever widget has the focus now,
// the way the keyboard does.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The object name of the widget with the focus, or "(none)".
QString focusName();

// Turns the mouse wheel by `notches` (up when positive) over the middle of a
// widget, delivered as the platform delivers it: the application gives the
// focus by the widget's policy and passes an ignored event on to the parents.
void turnWheel(QWidget *widget, int notches);

// Runs `check` on the next modal message box once it is up (from the event
// loop the box runs).
void whenMessageBoxOpens(const std::function<void(QMessageBox *)> &check);

} // namespace nettarin::testing
