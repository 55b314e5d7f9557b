// Images for high-scale charts: any size works the same whether or not its
// memory is set apart for huge pages.

#include "chartexport/largeimage.h"

#include <gtest/gtest.h>

using namespace nettarin::chartexport;

namespace {

class LargeImage : public ::testing::TestWithParam<QSize>
{ };

TEST_P(LargeImage, IsAWritableImageOfTheSizeAsked)
{
    const QSize size = GetParam();
    QImage image = largeImage(size, QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), size);
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.bytesPerLine(), qsizetype(size.width()) * 4);
    image.fill(Qt::white);
    image.setPixel(size.width() - 1, size.height() - 1, qRgb(1, 2, 3));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(size.width() - 1, size.height() - 1), qRgb(1, 2, 3));
    // A copy is the same picture, and outlives the original.
    QImage copy = image;
    image = QImage();
    EXPECT_EQ(copy.pixel(size.width() - 1, size.height() - 1), qRgb(1, 2, 3));
}

// A chart at scale 1, at 8 (111 MB) and at 8 with a two-row legend (an odd
// height and a size that is not a whole number of huge pages).
// clang-format off
INSTANTIATE_TEST_SUITE_P(Renderer, LargeImage,
                         ::testing::Values(QSize(660, 660), QSize(5280, 5280), QSize(5280, 5280 + 8 * 47)));
// clang-format on

} // namespace
