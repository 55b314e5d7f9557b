// Line breaks: what counts as one, what a one-line field keeps of a block of
// lines, and the card writer's refusal of a text that would break its lines.

#include "model/card.h"
#include "model/linebreaks.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace nettarin;

using nettarin::testing::errorOf;
using nettarin::testing::readAll;

namespace {

struct BreakCase {
    const char *name;
    char16_t character;
};

// clang-format off
const BreakCase Breaks[] = {
    {"LF", u'\n'},       {"CR", u'\r'},       {"VT", u'\v'},      {"FF", u'\f'},
    {"NEL", u'\u0085'}, {"LS", u'\u2028'}, {"PS", u'\u2029'},
};
// clang-format on

class EachLineBreak : public ::testing::TestWithParam<BreakCase>
{ };

std::string breakName(const ::testing::TestParamInfo<BreakCase> &info)
{
    return info.param.name;
}

} // namespace

TEST(LineBreaks, OnlyTheLineAndParagraphEndsCount)
{
    for (char16_t c : {u'\t', u' ', u'\0', u'\x1A', u'\x1C', u'\u00A0', u'\u2026', u'\u200B', u'\u2027'})
        EXPECT_FALSE(text::isLineBreak(QChar(c))) << int(c);
    EXPECT_EQ(text::indexOfLineBreak(u"7,5"), -1);
    EXPECT_EQ(text::firstLine(u"7,5"), QStringLiteral("7,5"));
    EXPECT_EQ(text::firstLine(u""), QString());
    EXPECT_EQ(text::firstLine(u"7\r\n8\r\n"), QStringLiteral("7"));
    EXPECT_EQ(text::firstLine(u"\n8"), QString());
}

TEST_P(EachLineBreak, EndsTheFirstLine)
{
    const QChar c(GetParam().character);
    EXPECT_TRUE(text::isLineBreak(c));
    const QString text = QStringLiteral("7") + c + QStringLiteral("8");
    EXPECT_EQ(text::indexOfLineBreak(text), 1);
    EXPECT_EQ(text::firstLine(text), QStringLiteral("7"));
}

TEST_P(EachLineBreak, TheWriterRefusesATextWithItAndKeepsTheOldCard)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("w.vvv"));
    const QByteArray old = card::toBytes(WineProfile()).value();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(old), old.size());
    }
    Profile broken = WineProfile();
    broken.texts[1] = QStringLiteral("7") + QChar(GetParam().character) + QStringLiteral("8");
    const QString expected = QString::fromUtf8(
        "Il valore di \"Acidità\" contiene un a capo: la scheda non è stata salvata");

    EXPECT_EQ(errorOf(card::toBytes(broken)), expected);
    EXPECT_EQ(errorOf(card::save(path, broken)), expected);
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"w.vvv"});

    // Nor is a new card made.
    const QString fresh = dir.filePath(QStringLiteral("new.aaa"));
    Profile food = FoodProfile();
    food.texts.last() = broken.texts[1];
    EXPECT_EQ(
        errorOf(card::save(fresh, food)),
        QString::fromUtf8("Il valore di \"Pers. gusto/olfattiva\" contiene un a capo: la scheda non è stata salvata"));
    EXPECT_FALSE(QFile::exists(fresh));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cards, EachLineBreak, ::testing::ValuesIn(Breaks), breakName);
// clang-format on

TEST(LineBreaks, ACardHasOneLinePerFieldPlusTheColor)
{
    // A written card always reads back as the same profile.
    Profile wine = WineProfile();
    wine.texts = QStringList{"8", " 6 ", "", "abc", "7,5", "\t", "2", "1E1", "9"};
    const QByteArray bytes = card::toBytes(wine).value();
    EXPECT_EQ(bytes.count("\r\n"), 10);
    EXPECT_EQ(card::fromBytes(bytes, ProfileKind::Wine).value(), wine);
}
