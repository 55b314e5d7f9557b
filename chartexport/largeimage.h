#pragma once

#include <QImage>
#include <QSize>

namespace nettarin::chartexport {

// An image of the size and format, uninitialised, for a chart written as a
// picture (over 100 MB at scale 8): from one huge page on, in memory the
// kernel may back with huge pages, as the window's surface. A null image if
// there is no memory.
QImage largeImage(QSize size, QImage::Format format);

} // namespace nettarin::chartexport
