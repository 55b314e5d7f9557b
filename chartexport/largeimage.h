#pragma once

#include <QImage>
#include <QSize>

namespace nettarin::chartexport {

// An image of the size and format, uninitialised. A large one (a chart at a
// high scale, over 100 MB at 8) lies in memory the kernel may back with huge
// pages, where it allows them: touching fresh memory a small page at a time
// costs more than drawing the chart. A null image if there is no memory.
QImage largeImage(QSize size, QImage::Format format);

} // namespace nettarin::chartexport
