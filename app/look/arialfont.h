#pragma once

#include <QFont>

namespace nettarin::app {

// Arial at a pixel size, the main window's face.
QFont arialFont(int pixelSize, bool bold, bool underline = false);

} // namespace nettarin::app
