// Surfaces in memory set apart for huge pages: any size and format lays out
// its rows as an image of Qt's own does, takes painting, and outlives its
// first owner in a copy.
#include "chart/hugepageimage.h"

#include <QFile>
#include <QPainter>

#include <cstdint>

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

// The bytes of the mappings that overlap [from, from + size) and are set
// apart for huge pages, read from the kernel's own account of this process.
std::size_t hugePageBytesOver(const void *from, std::size_t size)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return SIZE_MAX;
    const auto start = reinterpret_cast<std::uintptr_t>(from);
    const std::uintptr_t end = start + size;
    std::size_t huge = 0;
    std::uintptr_t low = 0;
    std::uintptr_t high = 0;
    for (QByteArray line = smaps.readLine(); !line.isEmpty(); line = smaps.readLine()) {
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        if (dash > 0 && space > dash && !line.startsWith("VmFlags")) {
            low = line.first(dash).toULongLong(nullptr, 16);
            high = line.sliced(dash + 1, space - dash - 1).toULongLong(nullptr, 16);
        } else if (line.startsWith("VmFlags:") && line.split(' ').contains("hg") && low < end && high > start) {
            huge += std::min(high, end) - std::max(low, start);
        }
    }
    return huge;
}

struct HugePagesCase {
    const char *name;
    QSize size;
    std::size_t hugeBytes;
};

void PrintTo(const HugePagesCase &c, std::ostream *out)
{
    *out << c.name;
}

class HugePagesTaken : public ::testing::TestWithParam<HugePagesCase>
{ };

// Only the huge pages an image fills whole: none for the window's surface,
// whose 1.7 MB rounded up to a huge page would hold 0.3 MB for nothing.
TEST_P(HugePagesTaken, AreOnlyTheOnesTheImageFillsWhole)
{
    if (!QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
        GTEST_SKIP() << "this kernel has no huge pages to set memory apart for";
    const HugePagesCase &c = GetParam();
    const QImage image = hugePageImage(c.size, QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());
    const std::size_t bytes = std::size_t(image.sizeInBytes());
    EXPECT_EQ(hugePageBytesOver(image.constBits(), bytes), c.hugeBytes);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Surfaces, HugePagesTaken,
                         ::testing::Values(HugePagesCase{"chart", QSize(660, 660), 0},
                                           HugePagesCase{"justUnderOne", QSize(1024, 511), 0},
                                           HugePagesCase{"exactlyOne", QSize(1024, 512), HugePageBytes},
                                           HugePagesCase{"chartAtTwice", QSize(1320, 1320), 3 * HugePageBytes}),
                         [](const ::testing::TestParamInfo<HugePagesCase> &info) { return std::string(info.param.name); });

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
