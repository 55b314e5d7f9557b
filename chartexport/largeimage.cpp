#include "chartexport/largeimage.h"

#include "chart/hugepageimage.h"

namespace nettarin::chartexport {

namespace {

// Smaller images are not worth a huge page's rounding up.
constexpr qsizetype SmallestLarge = qsizetype(32) << 20;

} // namespace

QImage largeImage(QSize size, QImage::Format format)
{
    const QImage probe(1, 1, format);
    const qsizetype bytesPerLine = (qsizetype(size.width()) * probe.depth() + 31) / 32 * 4;
    if (bytesPerLine * size.height() >= SmallestLarge)
        return chart::hugePageImage(size, format);
    return QImage(size, format);
}

} // namespace nettarin::chartexport
