#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>

namespace nettarin::chart {

// The kernel's huge page. An image takes huge pages only for the ones it
// fills whole, from its first byte on: a smaller image (the chart's surface
// at 660 x 660, 1.7 MB) takes none, as rounding it up to one would hold a
// sixth of that page resident for nothing.
inline constexpr std::size_t HugePageBytes = std::size_t(2) << 20;

// An image of the size and format, uninitialised. From one huge page on it
// lies in memory the kernel may back with huge pages where it allows them:
// on some machines touching fresh memory a small page at a time costs more
// than drawing on it. A null image if there is no memory.
QImage hugePageImage(QSize size, QImage::Format format);

} // namespace nettarin::chart
