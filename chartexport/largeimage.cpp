#include "chartexport/largeimage.h"

#include <climits>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace nettarin::chartexport {

namespace {

// Smaller images are not worth a huge page's rounding up.
constexpr qsizetype SmallestLarge = qsizetype(32) << 20;
constexpr std::size_t HugePage = std::size_t(2) << 20;

void freeBuffer(void *buffer)
{
    std::free(buffer);
}

} // namespace

QImage largeImage(QSize size, QImage::Format format)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const QImage probe(1, 1, format);
    const qsizetype bytesPerLine = (qsizetype(size.width()) * probe.depth() + 31) / 32 * 4;
    const qsizetype bytes = bytesPerLine * size.height();
    if (size.width() > 0 && size.height() > 0 && bytes >= SmallestLarge && bytesPerLine <= INT_MAX) {
        const std::size_t rounded = (std::size_t(bytes) + HugePage - 1) / HugePage * HugePage;
        if (void *buffer = std::aligned_alloc(HugePage, rounded)) {
            // Only advice: without huge pages the memory is still good.
            madvise(buffer, rounded, MADV_HUGEPAGE);
            return QImage(static_cast<uchar *>(buffer), size.width(), size.height(), bytesPerLine, format,
                          freeBuffer, buffer);
        }
    }
#endif
    return QImage(size, format);
}

} // namespace nettarin::chartexport
