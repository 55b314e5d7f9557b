// --ideal: the dish's ideal wine in every format, and nothing of it without
// the option.

#include "tests/tools/rendertestsupport.h"
#include "tools/chartrender.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace nettarin;
using namespace nettarin::tools;
using namespace rendertest;

namespace {

// Pixels of the outline's grey, give or take the rasterizers' smoothing.
int greyPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += std::abs(qRed(p) - 128) <= 8 && std::abs(qGreen(p) - 128) <= 8 && std::abs(qBlue(p) - 128) <= 8;
        }
    }
    return count;
}

class IdealInEveryFormat : public ::testing::TestWithParam<OutputFormat>
{ };

TEST_P(IdealInEveryFormat, DrawsTheDashedOutline)
{
    ChartContent chart = content({startupProfile(ProfileKind::Wine)}, food(ExampleFoodScores, CardColor::blue));
    QString error;
    const QImage without = rasterize(encodeChart(chart, GetParam(), 1, false).value(), GetParam(), &error);
    ASSERT_FALSE(without.isNull()) << error.toStdString();
    chart.showIdealWine = true;
    const QImage with = rasterize(encodeChart(chart, GetParam(), 1, false).value(), GetParam(), &error);
    ASSERT_FALSE(with.isNull()) << error.toStdString();

    // The outline's six edges run about 1,300 pixels, half of them dashes,
    // two pixels wide.
    EXPECT_GT(greyPixels(with) - greyPixels(without), 500);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Renderer, IdealInEveryFormat,
                         ::testing::Values(OutputFormat::Png, OutputFormat::Svg, OutputFormat::Pdf),
                         [](const ::testing::TestParamInfo<OutputFormat> &info) {
                             return std::string(info.param == OutputFormat::Png   ? "Png"
                                                : info.param == OutputFormat::Svg ? "Svg"
                                                                                  : "Pdf");
        // clang-format on
    });

TEST(IdealOption, WritesTheOutlineFromTheCards)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString dish = writeCard(dir.filePath("brasato.aaa"), ExampleFoodScores, "clNavy");
    const QString wineCard = writeCard(dir.filePath("rosso.vvv"), ExampleWineScores, "clMaroon");
    for (const bool ideal : {false, true}) {
        const QString out = dir.filePath(ideal ? "ideal.svg" : "plain.svg");
        QStringList args{"nettarin-chart", "--wine", wineCard, "--food", dish, "-o", out};
        if (ideal)
            args.insert(1, "--ideal");
        const ToolResult result = runChartTool(args);
        EXPECT_EQ(result.exitStatus, 0) << result.standardError.toStdString();
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        // The generator writes the dashed pen as a dash array in grey.
        EXPECT_EQ(svg.contains("stroke-dasharray"), ideal);
        EXPECT_EQ(svg.contains("stroke=\"#808080\""), ideal);
    }
}

} // namespace
