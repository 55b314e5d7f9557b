// The kept copy of a surface: whatever its pixels, putting them back over
// anything gives the same bytes, and a mostly white surface takes a
// fraction of its memory.
#include "chart/keptpixels.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace nettarin::chart;

namespace {

struct KeepCase {
    const char *name;
    QImage::Format format;
    QSize size;
    std::function<void(QImage &)> paint;
};

void PrintTo(const KeepCase &c, std::ostream *out)
{
    *out << c.name;
}

// Scribbles over every byte, so that a restore must write each one.
void scribble(QImage &image)
{
    std::mt19937 random(7);
    for (int y = 0; y < image.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (qsizetype x = 0; x < image.bytesPerLine(); ++x)
            line[x] = uchar(random());
    }
}

void setPixelWord(QImage &image, int x, int y, quint32 word)
{
    reinterpret_cast<quint32 *>(image.scanLine(y))[x] = word;
}

const KeepCase keepCases[] = {
    {"AllWhite", QImage::Format_RGB32, {40, 30}, [](QImage &) {}},
    {"NoWhiteAtAll", QImage::Format_RGB32, {40, 30}, [](QImage &image) { image.fill(Qt::black); }},
    {"InkOnTheFirstAndLastPixels",
     QImage::Format_RGB32,
     {40, 30},
     [](QImage &image) {
         setPixelWord(image, 0, 0, 0xFF000000u);
         setPixelWord(image, 39, 29, 0xFF102030u);
     }},
    {"ShortAndLongWhiteGaps",
     QImage::Format_RGB32,
     {200, 3},
     [](QImage &image) {
         // Ink, then gaps of 1, 16, 17 and 100 white pixels between dots.
         int x = 0;
         for (int gap : {1, 16, 17, 100}) {
             setPixelWord(image, x, 1, 0xFF000000u);
             x += gap + 1;
         }
         setPixelWord(image, x, 1, 0xFF000000u);
     }},
    {"AlmostWhiteIsKept",
     QImage::Format_ARGB32,
     {16, 16},
     [](QImage &image) {
         setPixelWord(image, 3, 3, 0xFFFFFFFEu);
         setPixelWord(image, 4, 3, 0x00FFFFFFu);
         setPixelWord(image, 5, 3, 0x7FFFFFFFu);
     }},
    {"AntialiasedRingsAndText",
     QImage::Format_RGB32,
     {330, 330},
     [](QImage &image) {
         QPainter painter(&image);
         painter.setRenderHint(QPainter::Antialiasing, true);
         painter.setPen(QPen(Qt::darkGray, 2));
         for (int r = 20; r < 160; r += 20)
             painter.drawEllipse(QPointF(165, 165), r, r);
         painter.drawText(QPoint(10, 20), QStringLiteral("Acidità"));
     }},
    {"SparseNoise",
     QImage::Format_ARGB32_Premultiplied,
     {97, 61},
     [](QImage &image) {
         std::mt19937 random(11);
         for (int i = 0; i < 400; ++i)
             setPixelWord(image, int(random() % 97), int(random() % 61), quint32(random()) | 0xFF000000u);
     }},
    {"EightBitKeptWhole",
     QImage::Format_Grayscale8,
     {37, 5},
     [](QImage &image) {
         image.setPixel(3, 2, 0);
         image.setPixel(36, 4, 128);
     }},
};

class KeptPixelsRestore : public ::testing::TestWithParam<KeepCase>
{ };

TEST_P(KeptPixelsRestore, PutsBackEveryByteOverAnything)
{
    const KeepCase &c = GetParam();
    QImage original(c.size, c.format);
    original.fill(Qt::white);
    c.paint(original);
    KeptPixels kept;
    kept.keep(original);
    EXPECT_FALSE(kept.isEmpty());

    QImage target(c.size, c.format);
    scribble(target);
    ASSERT_TRUE(kept.restore(target));
    EXPECT_EQ(target, original);
    // The same bytes, padding included.
    ASSERT_EQ(target.sizeInBytes(), original.sizeInBytes());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(target.constBits()), target.sizeInBytes()),
              QByteArray(reinterpret_cast<const char *>(original.constBits()), original.sizeInBytes()));

    // Kept pixels outlive their image and restore more than once.
    original = QImage();
    QImage again(c.size, c.format);
    scribble(again);
    ASSERT_TRUE(kept.restore(again));
    EXPECT_EQ(again, target);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptPixelsRestore, ::testing::ValuesIn(keepCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(KeptPixels, MostlyWhiteTakesAFractionOfTheImage)
{
    QImage image(660, 660, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Qt::black, 2));
        for (int r = 30; r < 330; r += 30)
            painter.drawEllipse(QPointF(330, 330), r, r);
    }
    KeptPixels kept;
    EXPECT_EQ(kept.storedBytes(), 0);
    kept.keep(image);
    EXPECT_LT(kept.storedBytes(), image.sizeInBytes() / 4);
    KeptPixels white;
    image.fill(Qt::white);
    white.keep(image);
    EXPECT_EQ(white.storedBytes(), 0);
}

struct ShapeCase {
    const char *name;
    QSize size;
    QImage::Format format;
};

void PrintTo(const ShapeCase &c, std::ostream *out)
{
    *out << c.name;
}

class KeptPixelsShape : public ::testing::TestWithParam<ShapeCase>
{ };

TEST_P(KeptPixelsShape, LeavesAnImageOfAnotherShapeAlone)
{
    const ShapeCase &c = GetParam();
    QImage original(20, 10, QImage::Format_RGB32);
    original.fill(Qt::red);
    KeptPixels kept;
    kept.keep(original);

    QImage other(c.size, c.format);
    other.fill(Qt::blue);
    const QImage before = other.copy();
    EXPECT_FALSE(kept.restore(other));
    EXPECT_EQ(other, before);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptPixelsShape,
                         ::testing::Values(ShapeCase{"Wider", {21, 10}, QImage::Format_RGB32},
                                           ShapeCase{"Shorter", {20, 9}, QImage::Format_RGB32},
                                           ShapeCase{"OtherFormat", {20, 10}, QImage::Format_ARGB32}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(KeptPixels, NothingKeptRestoresNothing)
{
    KeptPixels kept;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    EXPECT_TRUE(kept.isEmpty());
    EXPECT_FALSE(kept.restore(image));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 255, 0));
    kept.keep(QImage());
    EXPECT_TRUE(kept.isEmpty());
    EXPECT_FALSE(kept.restore(image));
}

} // namespace
