#include "model/cardcolor.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace nettarin;

namespace {

// A raw number is never taken for a color by accident.
static_assert(!std::is_convertible_v<qint32, CardColor>);
static_assert(CardColor::system(8) == CardColor::windowText);

struct NamedColorCase {
    const char *name;
    CardColor color;
    const char *identifier; // as a card writes it
};

void PrintTo(const NamedColorCase &c, std::ostream *os)
{
    *os << c.name;
}

class NamedColors : public ::testing::TestWithParam<NamedColorCase>
{ };

TEST_P(NamedColors, AreWrittenAsTheirCardIdentifier)
{
    EXPECT_EQ(GetParam().color.toText(), QString::fromLatin1(GetParam().identifier));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    CardColor, NamedColors,
    ::testing::Values(
        NamedColorCase{"Black", CardColor::black, "clBlack"},
        NamedColorCase{"Maroon", CardColor::maroon, "clMaroon"},
        NamedColorCase{"Green", CardColor::green, "clGreen"},
        NamedColorCase{"Olive", CardColor::olive, "clOlive"},
        NamedColorCase{"Navy", CardColor::navy, "clNavy"},
        NamedColorCase{"Purple", CardColor::purple, "clPurple"},
        NamedColorCase{"Teal", CardColor::teal, "clTeal"},
        NamedColorCase{"Gray", CardColor::gray, "clGray"},
        NamedColorCase{"Silver", CardColor::silver, "clSilver"},
        NamedColorCase{"Red", CardColor::red, "clRed"},
        NamedColorCase{"Lime", CardColor::lime, "clLime"},
        NamedColorCase{"Yellow", CardColor::yellow, "clYellow"},
        NamedColorCase{"Blue", CardColor::blue, "clBlue"},
        NamedColorCase{"Fuchsia", CardColor::fuchsia, "clFuchsia"},
        NamedColorCase{"Aqua", CardColor::aqua, "clAqua"},
        NamedColorCase{"White", CardColor::white, "clWhite"},
        NamedColorCase{"None", CardColor::none, "clNone"},
        NamedColorCase{"WindowText", CardColor::windowText, "clWindowText"},
        NamedColorCase{"ButtonFace", CardColor::buttonFace, "clBtnFace"},
        NamedColorCase{"Highlight", CardColor::highlight, "clHighlight"},
        NamedColorCase{"HighlightText", CardColor::highlightText, "clHighlightText"},
        NamedColorCase{"GrayText", CardColor::grayText, "clGrayText"},
        NamedColorCase{"SystemIndexZero", CardColor::system(0), "clScrollBar"},
        NamedColorCase{"SystemIndexTwentyFour", CardColor::system(24), "clInfoBk"}),
    [](const ::testing::TestParamInfo<NamedColorCase> &info) { return std::string(info.param.name); });
// clang-format on

struct PartsCase {
    const char *name;
    quint32 value;
    bool system;
    int systemIndex;
    int red;
    int green;
    int blue;
};

void PrintTo(const PartsCase &c, std::ostream *os)
{
    *os << c.name;
}

class ColorParts : public ::testing::TestWithParam<PartsCase>
{ };

TEST_P(ColorParts, ComeFromTheBitsACardStores)
{
    const PartsCase &c = GetParam();
    const CardColor color(static_cast<qint32>(c.value));
    EXPECT_EQ(static_cast<quint32>(color.value()), c.value);
    EXPECT_EQ(color.isSystem(), c.system);
    EXPECT_EQ(color.systemIndex(), c.systemIndex);
    EXPECT_EQ(color.redPart(), c.red);
    EXPECT_EQ(color.greenPart(), c.green);
    EXPECT_EQ(color.bluePart(), c.blue);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    CardColor, ColorParts,
    ::testing::Values(
        PartsCase{"RedInTheLowestByte", 0x00563412u, false, 0x12, 0x12, 0x34, 0x56},
        PartsCase{"HighByteIgnoredForRgb", 0x1FFFFFFFu, false, 0xFF, 0xFF, 0xFF, 0xFF},
        PartsCase{"TopBitMakesASystemColor", 0x80000011u, true, 0x11, 0x11, 0x00, 0x00},
        PartsCase{"SystemIndexIsTheLowByteOnly", 0x80000119u, true, 0x19, 0x19, 0x01, 0x00},
        PartsCase{"AllOnes", 0xFFFFFFFFu, true, 0xFF, 0xFF, 0xFF, 0xFF},
        PartsCase{"Zero", 0x00000000u, false, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<PartsCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(CardColor, SystemColorsSetTheTopBitOverTheirIndex)
{
    EXPECT_EQ(static_cast<quint32>(CardColor::system(0).value()), 0x80000000u);
    EXPECT_EQ(static_cast<quint32>(CardColor::system(24).value()), 0x80000018u);
}

} // namespace
