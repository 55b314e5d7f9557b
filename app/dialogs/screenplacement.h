#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace nettarin::app {

// Top-left corner of a window of `outer` size (frame included) centred on
// `screen`. A left or top edge that would come out negative is set to 0.
QPoint centredWindowPosition(const QRect &screen, const QSize &outer);

} // namespace nettarin::app
