#include "model/card.h"
#include "model/errors.h"
#include "model/systemcalls.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

using namespace nettarin;

using nettarin::testing::errorOf;
using nettarin::testing::NoError;
using nettarin::testing::readAll;
using nettarin::testing::writeFile;

namespace {

Profile wineWith(const QStringList &texts, CardColor color)
{
    return Profile{ProfileKind::Wine, texts, color};
}

TEST(CardBytes, StartupProfilesGiveTheKnownCards)
{
    EXPECT_EQ(card::toBytes(WineProfile()).value(),
              QByteArray("0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\nclPurple\r\n"));
    EXPECT_EQ(card::toBytes(WineProfile()).value().size(), 37);
    EXPECT_EQ(card::toBytes(FoodProfile()).value().size(), 42);
    EXPECT_EQ(card::toBytes(FoodProfile()).value().right(9), QByteArray("clOlive\r\n"));
}

TEST(CardBytes, FieldTextsAreWrittenExactlyAndOddColorsInHex)
{
    const Profile wine = wineWith({QStringLiteral("8"), QString(), QStringLiteral("15"), QStringLiteral("7,5"),
                                   QStringLiteral("abc"), QStringLiteral(" 1 "), QStringLiteral("-3"),
                                   QStringLiteral("5E"), QStringLiteral("Acidità")},
                                  CardColor(0x00000005));
    EXPECT_EQ(card::toBytes(wine).value(),
              QByteArray("8\r\n\r\n15\r\n7,5\r\nabc\r\n 1 \r\n-3\r\n5E\r\nAcidit\xE0\r\n$00000005\r\n"));
}

struct SplitCase {
    const char *name;
    QByteArray content;
    int count;
    QStringList expected;
};

void PrintTo(const SplitCase &c, std::ostream *os)
{
    *os << c.name;
}

class SplitLines : public ::testing::TestWithParam<SplitCase>
{ };

TEST_P(SplitLines, FollowsTheReadingRules)
{
    EXPECT_EQ(card::splitLines(GetParam().content, GetParam().count), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Contents, SplitLines,
    ::testing::Values(
        SplitCase{"CrLf", QByteArray("1\r\n2\r\n3\r\n"), 3, {"1", "2", "3"}},
        SplitCase{"LoneCrEndsALine", QByteArray("1\r2\r3"), 3, {"1", "2", "3"}},
        SplitCase{"LoneLfStaysInTheLine", QByteArray("1\n2\r\n3"), 2, {"1\n2", "3"}},
        SplitCase{"LfOnlyCardIsOneLine", QByteArray("1\n2\n3\n"), 3, {"1\n2\n3\n", "", ""}},
        SplitCase{"CrCrIsAnEmptyLine", QByteArray("1\r\r2"), 3, {"1", "", "2"}},
        SplitCase{"LfCrIsLfThenLineEnd", QByteArray("1\n\r2"), 2, {"1\n", "2"}},
        SplitCase{"PastTheEndReadsEmpty", QByteArray("1\r\n"), 4, {"1", "", "", ""}},
        SplitCase{"EmptyContent", QByteArray(), 2, {"", ""}},
        SplitCase{"CtrlZEndsTheContent", QByteArray("1\r\n2\x1A" "3\r\n4\r\n"), 3, {"1", "2", ""}},
        SplitCase{"CtrlZAtTheStart", QByteArray("\x1A" "1\r\n"), 2, {"", ""}},
        SplitCase{"CrLfBeforeCtrlZ", QByteArray("1\r\x1A\n2"), 3, {"1", "", ""}},
        SplitCase{"ExtraLinesAreNotRead", QByteArray("1\r\n2\r\n3\r\n"), 2, {"1", "2"}},
        SplitCase{"NulBytesStay", QByteArray("1\0" "2\r\n", 5), 1, {QString::fromUtf16(u"1\u00002", 3)}}),
    [](const ::testing::TestParamInfo<SplitCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(CardEncoding, EveryByteSurvivesDecodingAndEncoding)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = card::decode(all);
    EXPECT_EQ(card::encode(text), all);
    EXPECT_EQ(text[0xE0], QChar(u'à'));
    EXPECT_EQ(text[0x80], QChar(u'€'));
    EXPECT_EQ(text[0x81], QChar(u'\u0081'));
}

TEST(CardEncoding, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(card::encode(QStringLiteral("Ω7€\u0080")), QByteArray("?7\x80?"));
}

TEST(CardBytes, EveryByteOfAFieldSurvivesALoadAndASave)
{
    // A field line holds any byte but the line breaks (CR ends the line; a
    // lone LF, VT or FF is read into it, but no card is written with one)
    // and Ctrl+Z.
    QByteArray line;
    for (int b = 0; b < 256; ++b) {
        if ((b < 0x0A || b > 0x0D) && b != 0x1A)
            line.append(char(b));
    }
    QByteArray content = line + "\r\n";
    for (int i = 1; i < 9; ++i)
        content += QByteArray::number(i) + "\r\n";
    content += "clTeal\r\n";
    const Profile wine = card::fromBytes(content, ProfileKind::Wine).value();
    EXPECT_EQ(card::toBytes(wine).value(), content);
}

TEST(CardBytes, ColorLineIsConvertedAndErrorsNameIt)
{
    QByteArray nine;
    for (int i = 0; i < 9; ++i)
        nine += "1\r\n";
    EXPECT_EQ(card::fromBytes(nine + "CLMAROON\r\n", ProfileKind::Wine).value().color, CardColor::maroon);
    EXPECT_EQ(card::fromBytes(nine + "5\r\nextra\r\nlines\r\n", ProfileKind::Wine).value().color, CardColor(5));
    EXPECT_EQ(errorOf(card::fromBytes(nine + "Red\r\n", ProfileKind::Wine)),
              QStringLiteral("'Red' is not a valid integer value"));
}

struct FailingCardCase {
    const char *name;
    QByteArray content;
    ProfileKind kind;
    QString message;
};

void PrintTo(const FailingCardCase &c, std::ostream *os)
{
    *os << c.name;
}

class FailingCards : public ::testing::TestWithParam<FailingCardCase>
{ };

TEST_P(FailingCards, FailOnTheColorLine)
{
    EXPECT_EQ(errorOf(card::fromBytes(GetParam().content, GetParam().kind)), GetParam().message);
}

const QString EmptyColorMessage = QStringLiteral("'' is not a valid integer value");

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Contents, FailingCards,
    ::testing::Values(
        FailingCardCase{"FiveLines", QByteArray("1\r\n2\r\n3\r\n4\r\n5\r\n"), ProfileKind::Wine, EmptyColorMessage},
        FailingCardCase{"EmptyFile", QByteArray(), ProfileKind::Wine, EmptyColorMessage},
        FailingCardCase{"LineFeedsOnly", QByteArray("1\n2\n3\n4\n5\n6\n7\n8\n9\nclRed\n"), ProfileKind::Wine,
                        EmptyColorMessage},
        FailingCardCase{"CtrlZInTheMiddle", QByteArray("1\r\n2\r\n\x1A" "3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\nclRed\r\n"),
                        ProfileKind::Wine, EmptyColorMessage},
        FailingCardCase{"WineCardReadAsFood",
                        QByteArray("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\nclRed\r\n"), ProfileKind::Food,
                        EmptyColorMessage}),
    [](const ::testing::TestParamInfo<FailingCardCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(CardBytes, FoodCardReadAsWineTakesAScoreAsItsColor)
{
    const QByteArray food("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n5\r\n0\r\nclOlive\r\n");
    const Profile wine = card::fromBytes(food, ProfileKind::Wine).value();
    EXPECT_EQ(wine.texts, QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(wine.color, CardColor(0x00000005));
}

TEST(InOutErrors, MessagesAndTheAddedFullStop)
{
    EXPECT_EQ(fileErrorMessage(FileError::FileNotFound), QStringLiteral("File not found"));
    EXPECT_EQ(fileErrorMessage(FileError::InvalidFilename), QStringLiteral("Invalid filename"));
    EXPECT_EQ(fileErrorMessage(FileError::TooManyOpenFiles), QStringLiteral("Too many open files"));
    EXPECT_EQ(fileErrorMessage(FileError::AccessDenied), QStringLiteral("File access denied"));
    EXPECT_EQ(fileErrorMessage(FileError::FileTooLarge), QStringLiteral("File too large"));
    EXPECT_EQ(fileErrorMessage(FileError::ReadBeyondEndOfFile), QStringLiteral("Read beyond end of file"));
    EXPECT_EQ(fileErrorMessage(FileError::DiskFull), QStringLiteral("Disk full"));
    EXPECT_EQ(fileErrorMessage(FileError::InvalidNumericInput), QStringLiteral("Invalid numeric input"));
    EXPECT_EQ(fileErrorMessage(FileError::DeviceFailure), QStringLiteral("I/O error 162"));
    EXPECT_EQ(fileErrorMessage(FileError::SystemError, 32), QStringLiteral("I/O error 32"));
    // A system number that equals one of the program's codes is still shown
    // as the system's number.
    EXPECT_EQ(fileErrorMessage(FileError::SystemError, 5), QStringLiteral("I/O error 5"));
    EXPECT_EQ(messageForErrorBox(QStringLiteral("File not found")), QStringLiteral("File not found."));
    EXPECT_EQ(messageForErrorBox(QStringLiteral("I/O error 28")), QStringLiteral("I/O error 28."));
    EXPECT_EQ(messageForErrorBox(QStringLiteral("'Red' is not a valid integer value")),
              QStringLiteral("'Red' is not a valid integer value."));
    EXPECT_EQ(messageForErrorBox(QStringLiteral("Done.")), QStringLiteral("Done."));
    EXPECT_EQ(messageForErrorBox(QStringLiteral("Which-")), QStringLiteral("Which-"));
    EXPECT_EQ(messageForErrorBox(QStringLiteral("'")), QStringLiteral("'"));
}

TEST(InOutErrors, ErrnoMapsToTheNamedConditions)
{
    QTemporaryDir dir;
    EXPECT_EQ(fileErrorForErrno(ENOENT, dir.filePath(QStringLiteral("missing.vvv"))), FileError::FileNotFound);
    EXPECT_EQ(fileErrorForErrno(ENOENT, dir.filePath(QStringLiteral("no/such/folder.vvv"))),
              FileError::InvalidFilename);
    EXPECT_EQ(fileErrorForErrno(ENOTDIR, dir.path()), FileError::InvalidFilename);
}

class CardFiles : public ::testing::Test
{
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    QStringList leftovers() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    QTemporaryDir dir;
};

TEST_F(CardFiles, SavedCardLoadsBackUnchanged)
{
    const Profile wine = wineWith({"8", "6", "", "15", "7,5", "abc", "2", "7", "8"}, CardColor(0x00123456));
    ASSERT_EQ(errorOf(card::save(path("w.vvv"), wine)), NoError);
    EXPECT_EQ(card::load(path("w.vvv"), ProfileKind::Wine).value(), wine);
    EXPECT_EQ(leftovers(), QStringList{"w.vvv"});
}

TEST_F(CardFiles, SavingOverALongerCardLeavesNoTrailingBytes)
{
    ASSERT_TRUE(writeFile(path("w.vvv"), QByteArray(500, 'x')));
    ASSERT_EQ(errorOf(card::save(path("w.vvv"), WineProfile())), NoError);
    EXPECT_EQ(readAll(path("w.vvv")), card::toBytes(WineProfile()).value());
}

TEST_F(CardFiles, AFailedSaveLeavesTheOldCardByteForByte)
{
    const QByteArray old =
        card::toBytes(wineWith({"1", "2", "3", "4", "5", "6", "7", "8", "9"}, CardColor::teal)).value();
    ASSERT_TRUE(writeFile(path("w.vvv"), old));
    for (qint64 failAfter : {0, 1, 20, 36}) {
        const sys::ScopedFault fault({sys::Call::Write, ENOSPC, 0, failAfter});
        EXPECT_EQ(errorOf(card::save(path("w.vvv"), WineProfile())), QStringLiteral("Disk full"));
        EXPECT_EQ(readAll(path("w.vvv")), old);
        EXPECT_EQ(leftovers(), QStringList{"w.vvv"});
    }
}

TEST_F(CardFiles, AFailedSaveOfANewCardLeavesNothing)
{
    const sys::ScopedFault fault({sys::Call::Write, ENOSPC, 0, 10});
    EXPECT_EQ(errorOf(card::save(path("new.aaa"), FoodProfile())), QStringLiteral("Disk full"));
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(CardFiles, SaveKeepsTheCardsPermissionsAndLinks)
{
    ASSERT_TRUE(writeFile(path("target.vvv"), "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(path("target.vvv")).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(path("target.vvv"), path("link.vvv")));
    ASSERT_EQ(errorOf(card::save(path("link.vvv"), WineProfile())), NoError);
    EXPECT_TRUE(QFileInfo(path("link.vvv")).isSymLink());
    EXPECT_EQ(readAll(path("target.vvv")), card::toBytes(WineProfile()).value());
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(path("target.vvv")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(CardFiles, FileErrorsSayWhatWentWrong)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.vvv")));
    ASSERT_TRUE(writeFile(path("plain"), "x"));
    EXPECT_EQ(errorOf(card::load(path("missing.vvv"), ProfileKind::Wine)), QStringLiteral("File not found"));
    EXPECT_EQ(errorOf(card::load(path("nowhere/w.vvv"), ProfileKind::Wine)), QStringLiteral("Invalid filename"));
    EXPECT_EQ(errorOf(card::load(path("plain/w.vvv"), ProfileKind::Wine)), QStringLiteral("Invalid filename"));
    EXPECT_EQ(errorOf(card::load(path("folder.vvv"), ProfileKind::Wine)), QStringLiteral("File access denied"));
    EXPECT_EQ(errorOf(card::save(path("folder.vvv"), WineProfile())), QStringLiteral("File access denied"));
    EXPECT_EQ(errorOf(card::save(path("nowhere/w.vvv"), WineProfile())), QStringLiteral("Invalid filename"));
    EXPECT_EQ(errorOf(card::load(QString(), ProfileKind::Wine)), QStringLiteral("File not found"));
    EXPECT_EQ(leftovers(), QStringList{"plain"});
}

TEST_F(CardFiles, ADeviceIsNoPlaceForACard)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    EXPECT_EQ(errorOf(card::save(QStringLiteral("/dev/full"), WineProfile())), QStringLiteral("File access denied"));
    EXPECT_EQ(card::fileExists(QStringLiteral("/dev/full")), false);
}

TEST_F(CardFiles, AHugeLineIsRefusedAndAHugeTailIsNotRead)
{
    ASSERT_TRUE(writeFile(path("huge.vvv"), QByteArray(card::MaxCardContent + 10, '7')));
    EXPECT_EQ(errorOf(card::load(path("huge.vvv"), ProfileKind::Wine)), QStringLiteral("File too large"));

    QByteArray card10 = card::toBytes(WineProfile()).value();
    ASSERT_TRUE(writeFile(path("tail.vvv"), card10 + QByteArray(4 * card::MaxCardContent, 'z')));
    EXPECT_EQ(card::load(path("tail.vvv"), ProfileKind::Wine).value(), Profile(WineProfile()));
}

TEST_F(CardFiles, FileExistsMeansAFileNotAFolder)
{
    ASSERT_TRUE(writeFile(path("a.vvv"), "x"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("b.vvv")));
    EXPECT_EQ(card::fileExists(path("a.vvv")), true);
    EXPECT_EQ(card::fileExists(path("b.vvv")), false);
    EXPECT_EQ(card::fileExists(path("c.vvv")), false);
}

} // namespace
