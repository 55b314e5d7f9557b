#pragma once

#include <QImage>
#include <QSize>

namespace nettarin::chart {

// An image of the size and format, uninitialised, in memory the kernel may
// back with huge pages where it allows them: on some machines touching fresh
// memory a small page at a time costs more than drawing on it. The memory is
// rounded up to whole huge pages (2 MiB), so it is meant for images of a
// megabyte or more. A null image if there is no memory.
QImage hugePageImage(QSize size, QImage::Format format);

} // namespace nettarin::chart
