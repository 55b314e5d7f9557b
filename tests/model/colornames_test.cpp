#include "model/colornames.h"
#include "model/errors.h"

#include <gtest/gtest.h>

#include <random>

using namespace nettarin;

namespace {

struct TextToColorCase {
    const char *name;
    const char *text;
    std::optional<quint32> expected; // nullopt: the conversion fails
};

void PrintTo(const TextToColorCase &c, std::ostream *os)
{
    *os << c.name;
}

class TextToColorTable : public ::testing::TestWithParam<TextToColorCase>
{ };

TEST_P(TextToColorTable, ReadsIdentifiersAndIntegerForms)
{
    const TextToColorCase &c = GetParam();
    const QString text = QString::fromLatin1(c.text);
    if (c.expected) {
        EXPECT_EQ(static_cast<quint32>(TextToColor(text)), *c.expected);
    } else {
        try {
            TextToColor(text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const ConvertError &error) {
            EXPECT_EQ(error.message(), QLatin1Char('\'') + text + QStringLiteral("' is not a valid integer value"));
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Texts, TextToColorTable,
    ::testing::Values(
        TextToColorCase{"Identifier", "clRed", 0x000000FFu},
        TextToColorCase{"IdentifierUpperCase", "CLRED", 0x000000FFu},
        TextToColorCase{"IdentifierLowerCase", "clred", 0x000000FFu},
        TextToColorCase{"NoColour", "clNone", 0x1FFFFFFFu},
        TextToColorCase{"LongestMatchIsWholeText", "clGrayText", 0x80000011u},
        TextToColorCase{"NameWithoutPrefix", "Red", std::nullopt},
        TextToColorCase{"IdentifierWithLeadingBlank", " clRed", std::nullopt},
        TextToColorCase{"IdentifierWithTrailingBlank", "clRed ", std::nullopt},
        TextToColorCase{"Decimal", "255", 0x000000FFu},
        TextToColorCase{"DecimalWithPlus", "+255", 0x000000FFu},
        TextToColorCase{"DecimalLeadingZeroIsNotOctal", "0255", 0x000000FFu},
        TextToColorCase{"DecimalAfterBlanks", "   255", 0x000000FFu},
        TextToColorCase{"DecimalWithTrailingBlank", "255 ", std::nullopt},
        TextToColorCase{"DollarHex", "$FF", 0x000000FFu},
        TextToColorCase{"DollarHexLowerCase", "$ff", 0x000000FFu},
        TextToColorCase{"XHex", "xff", 0x000000FFu},
        TextToColorCase{"UpperXHex", "XFF", 0x000000FFu},
        TextToColorCase{"ZeroXHex", "0xFF", 0x000000FFu},
        TextToColorCase{"ZeroUpperXHex", "0XFF", 0x000000FFu},
        TextToColorCase{"HexLeadingZeros", "$00000000FF", 0x000000FFu},
        TextToColorCase{"HexAllOnes", "$FFFFFFFF", 0xFFFFFFFFu},
        TextToColorCase{"MinusOne", "-1", 0xFFFFFFFFu},
        TextToColorCase{"HexOver32Bits", "$100000000", std::nullopt},
        TextToColorCase{"Int32Max", "2147483647", 0x7FFFFFFFu},
        TextToColorCase{"PastInt32Max", "2147483648", std::nullopt},
        TextToColorCase{"Int32MinIsScrollBar", "-2147483648", 0x80000000u},
        TextToColorCase{"PastInt32Min", "-2147483649", std::nullopt},
        TextToColorCase{"HexSystemColour", "$80000005", 0x80000005u},
        TextToColorCase{"Empty", "", std::nullopt},
        TextToColorCase{"DollarAlone", "$", std::nullopt},
        TextToColorCase{"MinusAlone", "-", std::nullopt},
        TextToColorCase{"ZeroXAlone", "0x", std::nullopt},
        TextToColorCase{"MinusBeforeHex", "-$10", std::nullopt},
        TextToColorCase{"PlusBeforeHex", "+$10", std::nullopt},
        TextToColorCase{"BlankBetweenSignAndDigits", "- 5", std::nullopt},
        TextToColorCase{"DecimalPoint", "5.0", std::nullopt},
        TextToColorCase{"HexWithBadDigit", "$FG", std::nullopt},
        TextToColorCase{"TabBeforeNumber", "\t5", std::nullopt},
        TextToColorCase{"BlanksOnly", "   ", std::nullopt}),
    [](const ::testing::TestParamInfo<TextToColorCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(TextToColor, QuotesTheTextUnchangedInItsMessage)
{
    EXPECT_EQ(invalidIntegerMessage(QStringLiteral(" Red ")), QStringLiteral("' Red ' is not a valid integer value"));
    EXPECT_EQ(invalidIntegerMessage(QString()), QStringLiteral("'' is not a valid integer value"));
}

// The error keeps the colour line as it was read; the message people are
// shown has it on one readable line.
struct ShownMessageCase {
    const char *name;
    QString text;
    QString shown; // between the quotes
};

class ShownMessage : public ::testing::TestWithParam<ShownMessageCase>
{ };

TEST_P(ShownMessage, QuotesTheColourLineReadably)
{
    const ShownMessageCase &c = GetParam();
    QString message;
    QString shown;
    try {
        TextToColor(c.text);
    } catch (const ConvertError &error) {
        message = error.message();
        shown = error.shownMessage();
    }
    EXPECT_EQ(message.toStdString(), invalidIntegerMessage(c.text).toStdString());
    EXPECT_EQ(shown.toStdString(), invalidIntegerMessage(c.shown).toStdString());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    TextToColor, ShownMessage,
    ::testing::Values(
        ShownMessageCase{"OrdinaryTextAsItIs", QStringLiteral("clPurpel"), QStringLiteral("clPurpel")},
        ShownMessageCase{"EmptyLine", QString(), QString()},
        ShownMessageCase{"NulWrittenOut", QStringLiteral("cl") + QChar(0) + QStringLiteral("Red"),
                         QStringLiteral("cl\\x00Red")},
        ShownMessageCase{"EscapeAndFormFeedWrittenOut", QStringLiteral("\x1b[31m\f"),
                         QStringLiteral("\\x1b[31m\\x0c")},
        ShownMessageCase{"SixtyCharactersKept", QString(60, QLatin1Char('x')), QString(60, QLatin1Char('x'))},
        ShownMessageCase{"LongerLineCut", QString(100000, QLatin1Char('x')),
                         QString(60, QLatin1Char('x')) + QChar(0x2026)},
        ShownMessageCase{"AccentsKept", QStringLiteral("Rosé"), QStringLiteral("Rosé")}),
    [](const ::testing::TestParamInfo<ShownMessageCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(TextToColor, RefusesIdentifiersWithNonAsciiLookAlikes)
{
    // U+212A KELVIN SIGN folds to "k" in Unicode but is no letter of an identifier.
    EXPECT_EQ(tryTextToColor(QStringLiteral("clBlac\u212A")), std::nullopt);
}

struct ColorToTextCase {
    const char *name;
    quint32 color;
    const char *expected;
};

void PrintTo(const ColorToTextCase &c, std::ostream *os)
{
    *os << c.name << " -> \"" << c.expected << "\"";
}

class ColorToTextTable : public ::testing::TestWithParam<ColorToTextCase>
{ };

TEST_P(ColorToTextTable, WritesIdentifierOrEightHexDigits)
{
    EXPECT_EQ(ColorToText(static_cast<TColor>(GetParam().color)), QString::fromLatin1(GetParam().expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Colours, ColorToTextTable,
    ::testing::Values(ColorToTextCase{"Maroon", 0x00000080u, "clMaroon"},
                      ColorToTextCase{"ScrollBar", 0x80000000u, "clScrollBar"},
                      ColorToTextCase{"None", 0x1FFFFFFFu, "clNone"},
                      ColorToTextCase{"Five", 0x00000005u, "$00000005"},
                      ColorToTextCase{"MixedRgb", 0x00563412u, "$00563412"},
                      ColorToTextCase{"AllOnes", 0xFFFFFFFFu, "$FFFFFFFF"},
                      ColorToTextCase{"SystemIndexBeyondTable", 0x80000019u, "$80000019"},
                      ColorToTextCase{"UpperCaseHexLetters", 0x00ABCDEFu, "$00ABCDEF"}),
    [](const ::testing::TestParamInfo<ColorToTextCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(ColorIdentifiers, AreUniqueInNameAndValue)
{
    for (std::size_t i = 0; i < ColorIdentifiers.size(); ++i) {
        for (std::size_t j = i + 1; j < ColorIdentifiers.size(); ++j) {
            EXPECT_NE(QString::fromLatin1(ColorIdentifiers[i].name).toLower(),
                      QString::fromLatin1(ColorIdentifiers[j].name).toLower());
            EXPECT_NE(ColorIdentifiers[i].value, ColorIdentifiers[j].value);
        }
    }
}

TEST(ColorText, EveryTableValueAndAWideSampleSurviveTheRoundTrip)
{
    std::vector<quint32> values;
    for (const ColorIdentifier &entry : ColorIdentifiers)
        values.push_back(static_cast<quint32>(entry.value));
    for (quint32 edge : {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0x80000018u, 0x80000019u, 0xFFFFFFFFu, 0x1FFFFFFEu,
                         0x20000000u, 0x00FFFFFEu})
        values.push_back(edge);
    std::mt19937 random(20261215);
    for (int i = 0; i < 200000; ++i)
        values.push_back(static_cast<quint32>(random()));

    for (quint32 value : values) {
        const TColor color = static_cast<TColor>(value);
        const QString text = ColorToText(color);
        ASSERT_EQ(static_cast<quint32>(TextToColor(text)), value) << text.toStdString();
    }
}

TEST(ColorText, AcceptedTextsComeBackInStandardForm)
{
    EXPECT_EQ(ColorToText(TextToColor(QStringLiteral("CLRED"))), QStringLiteral("clRed"));
    EXPECT_EQ(ColorToText(TextToColor(QStringLiteral("255"))), QStringLiteral("clRed"));
    EXPECT_EQ(ColorToText(TextToColor(QStringLiteral("xff"))), QStringLiteral("clRed"));
    EXPECT_EQ(ColorToText(TextToColor(QStringLiteral("5"))), QStringLiteral("$00000005"));
    EXPECT_EQ(ColorToText(TextToColor(QStringLiteral("-2147483648"))), QStringLiteral("clScrollBar"));
}

} // namespace
