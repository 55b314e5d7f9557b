#include "model/colornames.h"
#include "model/errors.h"
#include "tests/support/testfiles.h"

#include <gtest/gtest.h>

#include <random>

using namespace nettarin;
using nettarin::testing::errorOf;

namespace {

struct FromTextCase {
    const char *name;
    const char *text;
    std::optional<quint32> expected; // nullopt: the conversion fails
};

void PrintTo(const FromTextCase &c, std::ostream *os)
{
    *os << c.name;
}

class FromTextTable : public ::testing::TestWithParam<FromTextCase>
{ };

TEST_P(FromTextTable, ReadsIdentifiersAndIntegerForms)
{
    const FromTextCase &c = GetParam();
    const QString text = QString::fromLatin1(c.text);
    if (c.expected) {
        EXPECT_EQ(static_cast<quint32>(CardColor::fromText(text)->value()), *c.expected);
    } else {
        EXPECT_EQ(errorOf(CardColor::fromText(text)),
                  QLatin1Char('\'') + text + QStringLiteral("' is not a valid integer value"));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Texts, FromTextTable,
    ::testing::Values(
        FromTextCase{"Identifier", "clRed", 0x000000FFu},
        FromTextCase{"IdentifierUpperCase", "CLRED", 0x000000FFu},
        FromTextCase{"IdentifierLowerCase", "clred", 0x000000FFu},
        FromTextCase{"NoColor", "clNone", 0x1FFFFFFFu},
        FromTextCase{"LongestMatchIsWholeText", "clGrayText", 0x80000011u},
        FromTextCase{"NameWithoutPrefix", "Red", std::nullopt},
        FromTextCase{"IdentifierWithLeadingBlank", " clRed", std::nullopt},
        FromTextCase{"IdentifierWithTrailingBlank", "clRed ", std::nullopt},
        FromTextCase{"Decimal", "255", 0x000000FFu},
        FromTextCase{"DecimalWithPlus", "+255", 0x000000FFu},
        FromTextCase{"DecimalLeadingZeroIsNotOctal", "0255", 0x000000FFu},
        FromTextCase{"DecimalAfterBlanks", "   255", 0x000000FFu},
        FromTextCase{"DecimalWithTrailingBlank", "255 ", std::nullopt},
        FromTextCase{"DollarHex", "$FF", 0x000000FFu},
        FromTextCase{"DollarHexLowerCase", "$ff", 0x000000FFu},
        FromTextCase{"XHex", "xff", 0x000000FFu},
        FromTextCase{"UpperXHex", "XFF", 0x000000FFu},
        FromTextCase{"ZeroXHex", "0xFF", 0x000000FFu},
        FromTextCase{"ZeroUpperXHex", "0XFF", 0x000000FFu},
        FromTextCase{"HexLeadingZeros", "$00000000FF", 0x000000FFu},
        FromTextCase{"HexAllOnes", "$FFFFFFFF", 0xFFFFFFFFu},
        FromTextCase{"MinusOne", "-1", 0xFFFFFFFFu},
        FromTextCase{"HexOver32Bits", "$100000000", std::nullopt},
        FromTextCase{"Int32Max", "2147483647", 0x7FFFFFFFu},
        FromTextCase{"PastInt32Max", "2147483648", std::nullopt},
        FromTextCase{"Int32MinIsScrollBar", "-2147483648", 0x80000000u},
        FromTextCase{"PastInt32Min", "-2147483649", std::nullopt},
        FromTextCase{"HexSystemColor", "$80000005", 0x80000005u},
        FromTextCase{"Empty", "", std::nullopt},
        FromTextCase{"DollarAlone", "$", std::nullopt},
        FromTextCase{"MinusAlone", "-", std::nullopt},
        FromTextCase{"ZeroXAlone", "0x", std::nullopt},
        FromTextCase{"MinusBeforeHex", "-$10", std::nullopt},
        FromTextCase{"PlusBeforeHex", "+$10", std::nullopt},
        FromTextCase{"BlankBetweenSignAndDigits", "- 5", std::nullopt},
        FromTextCase{"DecimalPoint", "5.0", std::nullopt},
        FromTextCase{"HexWithBadDigit", "$FG", std::nullopt},
        FromTextCase{"TabBeforeNumber", "\t5", std::nullopt},
        FromTextCase{"BlanksOnly", "   ", std::nullopt}),
    [](const ::testing::TestParamInfo<FromTextCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(CardColorFromText, QuotesTheTextUnchangedInItsMessage)
{
    EXPECT_EQ(invalidIntegerMessage(QStringLiteral(" Red ")), QStringLiteral("' Red ' is not a valid integer value"));
    EXPECT_EQ(invalidIntegerMessage(QString()), QStringLiteral("'' is not a valid integer value"));
}

// The error keeps the color line as it was read; the message people are
// shown has it on one readable line.
struct ShownMessageCase {
    const char *name;
    QString text;
    QString shown; // between the quotes
};

class ShownMessage : public ::testing::TestWithParam<ShownMessageCase>
{ };

TEST_P(ShownMessage, QuotesTheColorLineReadably)
{
    const ShownMessageCase &c = GetParam();
    const Result<CardColor> read = CardColor::fromText(c.text);
    ASSERT_EQ(errorOf(read).toStdString(), invalidIntegerMessage(c.text).toStdString());
    EXPECT_EQ(read.error().shownMessage().toStdString(), invalidIntegerMessage(c.shown).toStdString());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    CardColorFromText, ShownMessage,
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

TEST(CardColorFromText, RefusesIdentifiersWithNonAsciiLookAlikes)
{
    // U+212A KELVIN SIGN folds to "k" in Unicode but is no letter of an identifier.
    EXPECT_EQ(CardColor::tryFromText(QStringLiteral("clBlac\u212A")), std::nullopt);
}

struct ToTextCase {
    const char *name;
    quint32 color;
    const char *expected;
};

void PrintTo(const ToTextCase &c, std::ostream *os)
{
    *os << c.name << " -> \"" << c.expected << "\"";
}

class ToTextTable : public ::testing::TestWithParam<ToTextCase>
{ };

TEST_P(ToTextTable, WritesIdentifierOrEightHexDigits)
{
    EXPECT_EQ(CardColor(static_cast<qint32>(GetParam().color)).toText(), QString::fromLatin1(GetParam().expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Colors, ToTextTable,
    ::testing::Values(ToTextCase{"Maroon", 0x00000080u, "clMaroon"},
                      ToTextCase{"ScrollBar", 0x80000000u, "clScrollBar"},
                      ToTextCase{"None", 0x1FFFFFFFu, "clNone"},
                      ToTextCase{"Five", 0x00000005u, "$00000005"},
                      ToTextCase{"MixedRgb", 0x00563412u, "$00563412"},
                      ToTextCase{"AllOnes", 0xFFFFFFFFu, "$FFFFFFFF"},
                      ToTextCase{"SystemIndexBeyondTable", 0x80000019u, "$80000019"},
                      ToTextCase{"UpperCaseHexLetters", 0x00ABCDEFu, "$00ABCDEF"}),
    [](const ::testing::TestParamInfo<ToTextCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(ColorIdentifiers, AreUniqueInNameAndValue)
{
    for (std::size_t i = 0; i < ColorIdentifiers.size(); ++i) {
        for (std::size_t j = i + 1; j < ColorIdentifiers.size(); ++j) {
            EXPECT_NE(QString::fromLatin1(ColorIdentifiers[i].name).toLower(),
                      QString::fromLatin1(ColorIdentifiers[j].name).toLower());
            EXPECT_NE(ColorIdentifiers[i].value.value(), ColorIdentifiers[j].value.value());
        }
    }
}

TEST(ColorText, EveryTableValueAndAWideSampleSurviveTheRoundTrip)
{
    std::vector<quint32> values;
    for (const ColorIdentifier &entry : ColorIdentifiers)
        values.push_back(static_cast<quint32>(entry.value.value()));
    for (quint32 edge : {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0x80000018u, 0x80000019u, 0xFFFFFFFFu, 0x1FFFFFFEu,
                         0x20000000u, 0x00FFFFFEu})
        values.push_back(edge);
    std::mt19937 random(20261215);
    for (int i = 0; i < 200000; ++i)
        values.push_back(static_cast<quint32>(random()));

    for (quint32 value : values) {
        const CardColor color(static_cast<qint32>(value));
        const QString text = color.toText();
        ASSERT_EQ(static_cast<quint32>(CardColor::fromText(text)->value()), value) << text.toStdString();
    }
}

TEST(ColorText, AcceptedTextsComeBackInStandardForm)
{
    EXPECT_EQ(CardColor::fromText(QStringLiteral("CLRED"))->toText(), QStringLiteral("clRed"));
    EXPECT_EQ(CardColor::fromText(QStringLiteral("255"))->toText(), QStringLiteral("clRed"));
    EXPECT_EQ(CardColor::fromText(QStringLiteral("xff"))->toText(), QStringLiteral("clRed"));
    EXPECT_EQ(CardColor::fromText(QStringLiteral("5"))->toText(), QStringLiteral("$00000005"));
    EXPECT_EQ(CardColor::fromText(QStringLiteral("-2147483648"))->toText(), QStringLiteral("clScrollBar"));
}

} // namespace
