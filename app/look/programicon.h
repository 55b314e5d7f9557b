#pragma once

#include <QIcon>
#include <QPixmap>

namespace nettarin::app {

// The program's 32 x 32 picture: a radar screen on a silver disc.
QPixmap programIconPixmap();
QIcon programIcon();

} // namespace nettarin::app
