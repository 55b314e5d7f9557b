// Files that are not cards, chosen in the load dialog: each ends in a clear
// error or loads by the reading rules, never hangs, and leaves everything on
// disk as it was.

#include "model/card.h"
#include "model/colornames.h"
#include "model/errors.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace nettarin;

using nettarin::testing::bytes;
using nettarin::testing::diskState;
using nettarin::testing::errorOf;
using nettarin::testing::FourGigabytes;
using nettarin::testing::NoError;
using nettarin::testing::withNul;
using nettarin::testing::writeFile;
using nettarin::testing::writeSparseFile;

namespace {

QStringList scores(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromLatin1(text));
    return list;
}

// A profile or an error as one exact, readable line: control characters,
// "|" and "\\" escaped, the color in hexadecimal.
std::string describe(const std::optional<Profile> &profile)
{
    if (!profile)
        return "(no profile)";
    std::string out;
    for (const QString &text : profile->texts) {
        for (const QChar ch : text) {
            const char16_t c = ch.unicode();
            if (c < 0x20 || c == u'|' || c == u'\\' || c > 0x7E)
                out += "\\u" + QString::number(c, 16).rightJustified(4, QLatin1Char('0')).toStdString();
            else
                out += char(c);
        }
        out += '|';
    }
    return out + QString::number(quint32(profile->color.value()), 16).toStdString();
}

std::string describe(const QString &error)
{
    std::string out = error.left(120).toStdString();
    if (error.size() > 120)
        out += "... (" + std::to_string(error.size()) + " characters)";
    return out;
}

const Profile SomeWine{ProfileKind::Wine, scores({"8", "6", "0", "5", "7", "6", "2", "7", "8"}), CardColor::maroon};

// What a load ended in: the profile, or the error's message.
struct Outcome {
    std::optional<Profile> profile;
    QString error;
    bool hung = false;
};

// Loads on a thread of its own, so that a load that waits forever fails the
// test instead of stopping the suite. A load stuck on a pipe is released by
// opening the pipe's other end.
Outcome loadWithin(const QString &path, ProfileKind kind, std::chrono::seconds limit)
{
    auto pending = std::async(std::launch::async, [path, kind]() -> Outcome {
        const Result<Profile> loaded = card::load(path, kind);
        if (!loaded)
            return Outcome{std::nullopt, loaded.error().message};
        return Outcome{*loaded, {}};
    });
    if (pending.wait_for(limit) == std::future_status::ready)
        return pending.get();
    const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        ::close(writer);
    pending.wait();
    return Outcome{std::nullopt, QStringLiteral("<load did not return within the limit>"), true};
}

// One file that is not a card: how it is made in an empty folder (returning
// the path the dialog would give), how it is loaded, and what that gives.
struct WeirdCard {
    const char *name;
    std::function<QString(const QDir &)> make;
    ProfileKind kind;
    QString expectedError; // empty: the load succeeds
    std::optional<Profile> expectedProfile;
};

void PrintTo(const WeirdCard &card, std::ostream *out)
{
    *out << card.name;
}

QString colorLine(const QString &line)
{
    return QStringLiteral("8\r\n6\r\n0\r\n5\r\n7\r\n6\r\n2\r\n7\r\n8\r\n") + line + QStringLiteral("\r\n");
}

Profile someWineIn(CardColor color)
{
    Profile wine = SomeWine;
    wine.color = color;
    return wine;
}

const QString LongNonsense(100000, QLatin1Char('x'));

// clang-format off
const WeirdCard WeirdCards[] = {
    {"FourGigabytesOfNulBytes",
     [](const QDir &dir) {
         const QString path = dir.filePath(QStringLiteral("huge.vvv"));
         // clang-format on
         return writeSparseFile(path, {}, FourGigabytes) ? path : QString();
     },
     ProfileKind::Wine, QStringLiteral("File too large"), std::nullopt},
    {"CardFollowedByFourGigabytes",
     [](const QDir &dir) {
         const QString path = dir.filePath(QStringLiteral("tail.vvv"));
         return writeSparseFile(path, card::toBytes(SomeWine).value(), FourGigabytes) ? path : QString();
     },
     ProfileKind::Wine,
     {},
     SomeWine},
    {"EndlessDevice", [](const QDir &) { return QStringLiteral("/dev/zero"); }, ProfileKind::Food,
     QStringLiteral("File too large"), std::nullopt},
    {"FolderWithAFileInside",
     [](const QDir &dir) {
         dir.mkdir(QStringLiteral("folder.vvv"));
         writeFile(dir.filePath(QStringLiteral("folder.vvv/inside.vvv")), card::toBytes(SomeWine).value());
         return dir.filePath(QStringLiteral("folder.vvv"));
     },
     ProfileKind::Wine, QStringLiteral("File access denied"), std::nullopt},
    {"RemovedFile",
     [](const QDir &dir) {
         const QString path = dir.filePath(QStringLiteral("gone.aaa"));
         writeFile(path, card::toBytes(FoodProfile()).value());
         QFile::remove(path);
         return path;
     },
     ProfileKind::Food, QStringLiteral("File not found"), std::nullopt},
    {"FileReplacedByAFolderOfItsName",
     [](const QDir &dir) {
         const QString path = dir.filePath(QStringLiteral("swapped.vvv"));
         writeFile(path, card::toBytes(SomeWine).value());
         QFile::remove(path);
         dir.mkdir(QStringLiteral("swapped.vvv"));
         return path;
     },
     ProfileKind::Wine, QStringLiteral("File access denied"), std::nullopt},
    {"FileInARemovedFolder",
     [](const QDir &dir) {
         dir.mkdir(QStringLiteral("cards"));
         const QString path = dir.filePath(QStringLiteral("cards/w.vvv"));
         writeFile(path, card::toBytes(SomeWine).value());
         QDir(dir.filePath(QStringLiteral("cards"))).removeRecursively();
         return path;
     },
     ProfileKind::Wine, QStringLiteral("Invalid filename"), std::nullopt},
    {"PipeWithNoWriter",
     [](const QDir &dir) {
         const QString path = dir.filePath(QStringLiteral("pipe.vvv"));
         return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
     },
     ProfileKind::Wine, QStringLiteral("File access denied"), std::nullopt},
    {"NulBytesInsideScores",
     [](const QDir &dir) {
         const QString path = dir.filePath(QStringLiteral("nul.vvv"));
         writeFile(path,
                   bytes("\0"
                         "8\r\n6\0\r\n\0\r\n5\r\n7\r\n6\r\n2\r\n7\r\n8\r\nclMaroon\r\n"));
         return path;
     },
     ProfileKind::Wine,
     {},
     Profile{ProfileKind::Wine,
             {withNul("", "8"), withNul("6"), withNul(""), QStringLiteral("5"), QStringLiteral("7"),
              QStringLiteral("6"), QStringLiteral("2"), QStringLiteral("7"), QStringLiteral("8")},
             CardColor::maroon}},
    {"NulByteAfterTheColor",
     [](const QDir &dir) {
         const QString path = dir.filePath(QStringLiteral("nulcolour.vvv"));
         writeFile(path, card::encode(colorLine(withNul("clMaroon"))));
         return path;
     },
     ProfileKind::Wine, QLatin1Char('\'') + withNul("clMaroon") + QStringLiteral("' is not a valid integer value"),
     std::nullopt},
    {"ColorLineOf100000Letters",
     [](const QDir &dir) {
         const QString path = dir.filePath(QStringLiteral("long.vvv"));
         writeFile(path, card::encode(colorLine(LongNonsense)));
         return path;
     },
     ProfileKind::Wine, QLatin1Char('\'') + LongNonsense + QStringLiteral("' is not a valid integer value"),
     std::nullopt},
    {"ColorLineOf100000CharactersEndingInANumber",
     [](const QDir &dir) {
         const QString path = dir.filePath(QStringLiteral("spaces.vvv"));
         writeFile(path, card::encode(colorLine(QString(99997, QLatin1Char(' ')) + QStringLiteral("255"))));
         return path;
     },
     ProfileKind::Wine,
     {},
     someWineIn(CardColor::red)},
    {"ColorLineOf100000HexDigits",
     [](const QDir &dir) {
         const QString path = dir.filePath(QStringLiteral("zeros.vvv"));
         writeFile(path,
                   card::encode(colorLine(QLatin1Char('$') + QString(99997, QLatin1Char('0')) + QStringLiteral("80"))));
         return path;
     },
     ProfileKind::Wine,
     {},
     someWineIn(CardColor::maroon)},
};

class WeirdCardLoad : public ::testing::TestWithParam<WeirdCard>
{
protected:
    QTemporaryDir folder;
};

TEST_P(WeirdCardLoad, EndsAsTheRulesSayAndChangesNothingOnDisk)
{
    const WeirdCard &weird = GetParam();
    ASSERT_TRUE(folder.isValid());
    const QString path = weird.make(QDir(folder.path()));
    if (path.isEmpty())
        GTEST_SKIP() << "this file system cannot hold the file";
    const QStringList before = diskState(folder.path());

    const Outcome outcome = loadWithin(path, weird.kind, std::chrono::seconds(20));

    EXPECT_EQ(outcome.hung, false);
    EXPECT_EQ(describe(outcome.error), describe(weird.expectedError));
    EXPECT_EQ(outcome.error.toStdString(), weird.expectedError.toStdString());
    EXPECT_EQ(describe(outcome.profile), describe(weird.expectedProfile));
    EXPECT_EQ(diskState(folder.path()).join(QLatin1Char('\n')).toStdString(),
              before.join(QLatin1Char('\n')).toStdString());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(NotQuiteCards, WeirdCardLoad, ::testing::ValuesIn(WeirdCards),
                         [](const ::testing::TestParamInfo<WeirdCard> &info) { return std::string(info.param.name); });
// clang-format on

// A card whose scores carry NUL bytes goes back to disk byte for byte, and a
// color given in a long form is written in its standard one.
TEST(WeirdCardSave, WhatLoadedIsSavedByteForByte)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString loaded = folder.filePath(QStringLiteral("in.vvv"));
    const QString saved = folder.filePath(QStringLiteral("out.vvv"));
    const QByteArray fields = bytes("\0"
                                    "8\r\n6\0\r\n\0\r\n5\r\n7\r\n6\r\n2\r\n7\r\n8\r\n");
    ASSERT_TRUE(writeFile(loaded, fields + QByteArray(99997, ' ') + "128\r\n"));

    ASSERT_EQ(errorOf(card::save(saved, card::load(loaded, ProfileKind::Wine).value())), NoError);

    QFile out(saved);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll().toStdString(), QByteArray(fields + "clMaroon\r\n").toStdString());
}

} // namespace
