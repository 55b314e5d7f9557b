#include "model/scorerules.h"

#include <QString>

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

using namespace nettarin::score;

namespace {

constexpr QChar Comma(u',');
constexpr QChar Point(u'.');

struct ReadCase {
    const char *name;
    const char16_t *text;
    QChar separator;
    std::optional<long double> expected; // nullopt: not a number
};

void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

std::string utf8(const char16_t *text)
{
    return QString::fromUtf16(text).toStdString();
}

class ReadNumber : public ::testing::TestWithParam<ReadCase>
{ };

TEST_P(ReadNumber, ReadsTheTextByTheFieldRules)
{
    const ReadCase &c = GetParam();
    const std::optional<long double> got = readNumber(QString::fromUtf16(c.text), c.separator);
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (c.expected) {
        EXPECT_EQ(*got, *c.expected);
    }
    EXPECT_EQ(value(QString::fromUtf16(c.text), c.separator), c.expected.value_or(0.0L));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadNumber,
    ::testing::Values(
        ReadCase{"PlainDigit", u"7", Comma, 7.0L},
        ReadCase{"Ten", u"10", Comma, 10.0L},
        ReadCase{"LeadingZero", u"01", Comma, 1.0L},
        ReadCase{"DecimalComma", u"7,5", Comma, 7.5L},
        ReadCase{"DecimalPoint", u"7.5", Point, 7.5L},
        ReadCase{"PointIsNotTheSeparator", u"7.5", Comma, std::nullopt},
        ReadCase{"CommaIsNotTheSeparator", u"7,5", Point, std::nullopt},
        ReadCase{"LoneSeparatorIsZero", u",", Comma, 0.0L},
        ReadCase{"SeparatorThenDigits", u",5", Comma, 0.5L},
        ReadCase{"DigitsThenSeparator", u"5,", Comma, 5.0L},
        ReadCase{"Negative", u"-3", Comma, -3.0L},
        ReadCase{"Plus", u"+4", Comma, 4.0L},
        ReadCase{"SurroundingSpaces", u"  6  ", Comma, 6.0L},
        ReadCase{"TabIsNotSkipped", u"\t6", Comma, std::nullopt},
        ReadCase{"Exponent", u"5E1", Comma, 50.0L},
        ReadCase{"LowerCaseExponent", u"5e1", Comma, 50.0L},
        ReadCase{"NegativeExponent", u"25e-1", Comma, 2.5L},
        ReadCase{"ExponentWithoutDigits", u"5E", Comma, 5.0L},
        ReadCase{"ExponentSignWithoutDigits", u"5E+", Comma, 5.0L},
        ReadCase{"ExponentAlone", u"E5", Comma, std::nullopt},
        ReadCase{"Empty", u"", Comma, std::nullopt},
        ReadCase{"OnlySpaces", u"   ", Comma, std::nullopt},
        ReadCase{"PlusAlone", u"+", Comma, std::nullopt},
        ReadCase{"MinusInTheMiddle", u"5-5", Comma, std::nullopt},
        ReadCase{"TwoSigns", u"--5", Comma, std::nullopt},
        ReadCase{"Letters", u"abc", Comma, std::nullopt},
        ReadCase{"SecondSeparator", u"1,2,3", Comma, std::nullopt},
        ReadCase{"ThousandsSeparator", u"1.000", Comma, std::nullopt},
        ReadCase{"SpaceInside", u"1 2", Comma, std::nullopt},
        ReadCase{"HugeButFinite", u"1E4000", Comma, 1e4000L},
        ReadCase{"BeyondTheExtendedRange", u"1E5000", Comma, std::nullopt},
        ReadCase{"ZeroWithHugeExponent", u"0E999999999999", Comma, 0.0L},
        ReadCase{"VanishinglySmall", u"1E-6000", Comma, 0.0L},
        ReadCase{"ManyLeadingZeros", u"00000000000000000000000000000007", Comma, 7.0L},
        ReadCase{"ArabicIndicDigitsAreNotDigits", u"\u0663", Comma, std::nullopt}),
    [](const ::testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.name); });
// clang-format on

struct IntegerCase {
    const char *name;
    const char16_t *text;
    qint32 expected;
};

void PrintTo(const IntegerCase &c, std::ostream *os)
{
    *os << c.name << " \"" << utf8(c.text) << "\"";
}

class PlottingInteger : public ::testing::TestWithParam<IntegerCase>
{ };

TEST_P(PlottingInteger, TruncatesTowardZeroAndSaturates)
{
    EXPECT_EQ(integerValue(QString::fromUtf16(GetParam().text), Comma), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Texts, PlottingInteger,
    ::testing::Values(IntegerCase{"SevenNineTenths", u"7,9", 7}, IntegerCase{"TenAndABit", u"10,99", 10},
                      IntegerCase{"NegativeFraction", u"-2,5", -2}, IntegerCase{"Twelve", u"12", 12},
                      IntegerCase{"NotANumber", u"abc", 0}, IntegerCase{"Empty", u"", 0},
                      IntegerCase{"ExponentFifty", u"5E1", 50},
                      IntegerCase{"TooLargeForInt32", u"1E19", std::numeric_limits<qint32>::max()},
                      IntegerCase{"TooSmallForInt32", u"-1E19", std::numeric_limits<qint32>::min()},
                      IntegerCase{"Int32Max", u"2147483647", 2147483647},
                      IntegerCase{"Int32MinPlusFraction", u"-2147483648,7", std::numeric_limits<qint32>::min()}),
    [](const ::testing::TestParamInfo<IntegerCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(FormatValue, BoundsThenRoundsHalvesAwayFromZero)
{
    EXPECT_EQ(formatValue(8.5L), QStringLiteral("9"));
    EXPECT_EQ(formatValue(8.49L), QStringLiteral("8"));
    EXPECT_EQ(formatValue(0.5L), QStringLiteral("1"));
    EXPECT_EQ(formatValue(-0.0L), QStringLiteral("0"));
    EXPECT_EQ(formatValue(-7.0L), QStringLiteral("0"));
    EXPECT_EQ(formatValue(12.0L), QStringLiteral("10"));
    EXPECT_EQ(formatValue(1e4000L), QStringLiteral("10"));
}

struct TypingCase {
    const char *name;
    const char16_t *text;
    char16_t typed;
    QChar separator;
    bool accepted;
};

void PrintTo(const TypingCase &c, std::ostream *os)
{
    *os << c.name << ": '" << QString(QChar(c.typed)).toStdString() << "' into \"" << utf8(c.text) << "\"";
}

class TypingFilter : public ::testing::TestWithParam<TypingCase>
{ };

TEST_P(TypingFilter, DecidesOnTheWholeText)
{
    const TypingCase &c = GetParam();
    EXPECT_EQ(mayType(QString::fromUtf16(c.text), QChar(c.typed), c.separator), c.accepted);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Characters, TypingFilter,
    ::testing::Values(TypingCase{"Digit", u"1", u'2', Comma, true},
                      TypingCase{"LowestDigit", u"1", u'0', Comma, true},
                      TypingCase{"HighestDigit", u"1", u'9', Comma, true},
                      TypingCase{"SlashJustBelowTheDigits", u"1", u'/', Comma, false},
                      TypingCase{"ColonJustAboveTheDigits", u"1", u':', Comma, false},
                      TypingCase{"MinusAnywhere", u"5", u'-', Comma, true},
                      TypingCase{"SecondPlus", u"+5+", u'+', Comma, true},
                      TypingCase{"Backspace", u"5", u'\b', Comma, true},
                      TypingCase{"ControlV", u"5", u'\x16', Comma, true},
                      TypingCase{"FirstSeparator", u"7", u',', Comma, true},
                      TypingCase{"SecondSeparator", u"7,5", u',', Comma, false},
                      TypingCase{"OtherLocalesSeparator", u"7", u'.', Comma, false},
                      TypingCase{"PointWhereItIsTheSeparator", u"7", u'.', Point, true},
                      TypingCase{"FirstExponent", u"5", u'E', Comma, true},
                      TypingCase{"LowerAfterUpperExponent", u"5E", u'e', Comma, false},
                      TypingCase{"UpperAfterLowerExponent", u"5e", u'E', Comma, false},
                      TypingCase{"Letter", u"5", u'a', Comma, false},
                      TypingCase{"Space", u"5", u' ', Comma, false},
                      TypingCase{"AccentedLetter", u"", u'\u00E0', Comma, false}),
    [](const ::testing::TestParamInfo<TypingCase> &info) { return std::string(info.param.name); });
// clang-format on

struct StepCase {
    const char *name;
    const char16_t *text;
    int direction;
    const char16_t *expected;
    bool changed;
};

void PrintTo(const StepCase &c, std::ostream *os)
{
    *os << c.name << " \"" << utf8(c.text) << "\" " << (c.direction > 0 ? "up" : "down");
}

class Stepping : public ::testing::TestWithParam<StepCase>
{ };

TEST_P(Stepping, StepsBoundsFormatsAndReportsAChange)
{
    const StepCase &c = GetParam();
    const StepResult result = step(QString::fromUtf16(c.text), c.direction, Comma);
    EXPECT_EQ(result.text, QString::fromUtf16(c.expected));
    EXPECT_EQ(result.changed, c.changed);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Texts, Stepping,
    ::testing::Values(StepCase{"UpFromZero", u"0", +1, u"1", true}, StepCase{"DownFromFive", u"5", -1, u"4", true},
                      StepCase{"UpAtTen", u"10", +1, u"10", false}, StepCase{"DownAtZero", u"0", -1, u"0", false},
                      StepCase{"UpFromSevenAndAHalf", u"7,5", +1, u"9", true},
                      StepCase{"DownFromSevenAndAHalf", u"7,5", -1, u"7", true},
                      StepCase{"UpFromLetters", u"abc", +1, u"1", true},
                      StepCase{"DownFromEmpty", u"", -1, u"0", true},
                      StepCase{"UpFromFifteen", u"15", +1, u"10", true},
                      StepCase{"DownFromMinusThree", u"-3", -1, u"0", true},
                      StepCase{"UpFromZeroOne", u"01", +1, u"2", true}),
    [](const ::testing::TestParamInfo<StepCase> &info) { return std::string(info.param.name); });
// clang-format on

struct LeaveCase {
    const char *name;
    const char16_t *text;
    std::optional<QString> expected;
};

void PrintTo(const LeaveCase &c, std::ostream *os)
{
    *os << c.name << " \"" << utf8(c.text) << "\"";
}

class Leaving : public ::testing::TestWithParam<LeaveCase>
{ };

TEST_P(Leaving, BoundsOnlyNumbersOutOfRange)
{
    EXPECT_EQ(textOnLeave(QString::fromUtf16(GetParam().text), Comma), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Texts, Leaving,
    ::testing::Values(LeaveCase{"Twelve", u"12", QStringLiteral("10")},
                      LeaveCase{"MinusThree", u"-3", QStringLiteral("0")},
                      LeaveCase{"FiftyByExponent", u"5E1", QStringLiteral("10")},
                      LeaveCase{"ZeroOneStays", u"01", std::nullopt},
                      LeaveCase{"ExponentWithoutDigitsStays", u"5E", std::nullopt},
                      LeaveCase{"FractionInRangeStays", u"7,5", std::nullopt},
                      LeaveCase{"EmptyStays", u"", std::nullopt},
                      LeaveCase{"LettersStay", u"abc", std::nullopt},
                      LeaveCase{"TenStays", u"10", std::nullopt},
                      LeaveCase{"TenAndAHalfRoundsToTen", u"10,5", QStringLiteral("10")}),
    [](const ::testing::TestParamInfo<LeaveCase> &info) { return std::string(info.param.name); });
// clang-format on

} // namespace
