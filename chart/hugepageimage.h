#pragma once

#include <QImage>
#include <QSize>

namespace nettarin::chart {

// Huge pages pay for an image from this size on: its memory is rounded up
// to whole huge pages (2 MiB), which a smaller image would mostly waste.
inline constexpr qsizetype HugePagesPayFrom = qsizetype(1) << 20;

// An image of the size and format, uninitialised. From HugePagesPayFrom
// bytes on it lies in memory the kernel may back with huge pages where it
// allows them: on some machines touching fresh memory a small page at a
// time costs more than drawing on it. A null image if there is no memory.
QImage hugePageImage(QSize size, QImage::Format format);

} // namespace nettarin::chart
