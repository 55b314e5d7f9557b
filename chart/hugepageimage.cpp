#include "chart/hugepageimage.h"

#include <climits>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace nettarin::chart {

namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;

void freeBuffer(void *buffer)
{
    std::free(buffer);
}

// The bytes of one line of an image of the width and format, padded to
// 32 bits as QImage pads them.
qsizetype imageBytesPerLine(int width, QImage::Format format)
{
    const QImage probe(1, 1, format);
    return (qsizetype(width) * probe.depth() + 31) / 32 * 4;
}

} // namespace

QImage hugePageImage(QSize size, QImage::Format format)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const qsizetype bytesPerLine = imageBytesPerLine(size.width(), format);
    const qsizetype bytes = bytesPerLine * size.height();
    if (size.width() > 0 && size.height() > 0 && bytesPerLine <= INT_MAX && bytes >= HugePagesPayFrom) {
        const std::size_t rounded = (std::size_t(bytes) + HugePage - 1) / HugePage * HugePage;
        if (void *buffer = std::aligned_alloc(HugePage, rounded)) {
            // Only advice: without huge pages the memory is still good.
            madvise(buffer, rounded, MADV_HUGEPAGE);
            return QImage(static_cast<uchar *>(buffer), size.width(), size.height(), bytesPerLine, format, freeBuffer,
                          buffer);
        }
    }
#endif
    return QImage(size, format);
}

} // namespace nettarin::chart
