#include "chartexport/largeimage.h"

#include "chart/hugepageimage.h"

namespace nettarin::chartexport {

QImage largeImage(QSize size, QImage::Format format)
{
    return chart::hugePageImage(size, format);
}

} // namespace nettarin::chartexport
