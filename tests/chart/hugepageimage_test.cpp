// Surfaces in memory set apart for huge pages: any size and format lays out
// its rows as an image of Qt's own does, takes painting, and outlives its
// first owner in a copy.
#include "chart/hugepageimage.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace nettarin::chart;

namespace {

struct ImageCase {
    const char *name;
    QSize size;
    QImage::Format format;
};

void PrintTo(const ImageCase &c, std::ostream *out)
{
    *out << c.name;
}

class HugePageImage : public ::testing::TestWithParam<ImageCase>
{ };

TEST_P(HugePageImage, PaintsLikeAnImageOfQtsOwn)
{
    const ImageCase &c = GetParam();
    QImage image = hugePageImage(c.size, c.format);
    ASSERT_FALSE(image.isNull());
    QImage reference(c.size, c.format);
    EXPECT_EQ(image.size(), c.size);
    EXPECT_EQ(image.format(), c.format);
    EXPECT_EQ(image.bytesPerLine(), reference.bytesPerLine());

    for (QImage *target : {&image, &reference}) {
        target->fill(Qt::white);
        QPainter painter(target);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Qt::darkRed, 3));
        painter.drawEllipse(QRectF(1.5, 1.5, c.size.width() - 3, c.size.height() - 3));
        painter.drawLine(QPointF(0, c.size.height()), QPointF(c.size.width(), 0));
    }
    EXPECT_EQ(image, reference);

    // A copy is the same picture, and outlives the original.
    const QPoint corner(c.size.width() - 1, c.size.height() - 1);
    const QRgb cornerColor = image.pixel(corner);
    QImage copy = image;
    image = QImage();
    EXPECT_EQ(copy.pixel(corner), cornerColor);
    copy.setPixel(0, 0, qRgb(0, 0, 0));
    EXPECT_EQ(copy.pixel(0, 0), qRgb(0, 0, 0));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Surfaces, HugePageImage,
                         ::testing::Values(ImageCase{"chart", QSize(660, 660), QImage::Format_RGB32},
                                           ImageCase{"chartAtTwice", QSize(1320, 1320), QImage::Format_RGB32},
                                           ImageCase{"moreThanOneHugePage", QSize(1000, 700),
                                                     QImage::Format_ARGB32_Premultiplied},
                                           ImageCase{"smallStamp", QSize(33, 7), QImage::Format_ARGB32_Premultiplied},
                                           ImageCase{"paddedRows", QSize(661, 5), QImage::Format_Grayscale8}),
                         [](const ::testing::TestParamInfo<ImageCase> &info) { return std::string(info.param.name); });
// clang-format on

} // namespace
