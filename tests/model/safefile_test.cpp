// Writing cards safely, as any user: odd targets (long names, dangling links,
// loops, pipes, hard links), failures injected into the in-place rewrite,
// every errno through load and save, and file names that are not text.

#include "model/card.h"
#include "model/localtext.h"
#include "model/safefile.h"
#include "model/systemcalls.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <latch>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace nettarin;

using nettarin::testing::errorOf;
using nettarin::testing::NoError;

namespace {

// Links to follow and existing files to write, in shared folders and not.
struct EntryRuleCase {
    const char *name;
    uid_t entryOwner;
    uid_t folderOwner;
    // The mode as stat reports it, file type included. The rows differ in the sticky bit and in
    // whether all others may write: 01777 has both, 01775 lacks the second, 0777 the first.
    mode_t folderMode;
    // The expected verdict: true where the entry may be followed or written.
    bool used;
};

void PrintTo(const EntryRuleCase &c, std::ostream *os)
{
    *os << c.name;
}

class EntryRule : public ::testing::TestWithParam<EntryRuleCase>
{ };

// The acting user. The rule is worked out from numbers alone, so these accounts need not exist and
// nothing is created on disk.
constexpr uid_t User = 1000;
constexpr uid_t Other = 1001;

TEST_P(EntryRule, UsesAnEntryAsProtectedSymlinksAndProtectedRegularDo)
{
    const EntryRuleCase &c = GetParam();
    // An entry is refused only where the folder is both sticky and writable by all, and the entry
    // belongs neither to the acting user nor to the folder's owner. Owner 1001 in a 01777 folder
    // of user 0 gives false; the same entry in a 01775 folder gives true, and so does an entry of
    // user 0 in that first folder.
    EXPECT_EQ(safefile::mayUseEntry(c.entryOwner, c.folderOwner, c.folderMode, User), c.used);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryRule,
    ::testing::Values(EntryRuleCase{"OthersEntryInStickySharedFolder", Other, 0, S_IFDIR | 01777, false},
                      EntryRuleCase{"OthersEntryInStickySharedFolderOfAThirdUser", Other, User + 2, S_IFDIR | 01777,
                                    false},
                      EntryRuleCase{"OwnEntryInStickySharedFolder", User, 0, S_IFDIR | 01777, true},
                      EntryRuleCase{"FolderOwnersEntryInStickySharedFolder", 0, 0, S_IFDIR | 01777, true},
                      EntryRuleCase{"FolderOwnersEntryInOthersStickySharedFolder", Other, Other, S_IFDIR | 01777,
                                    true},
                      EntryRuleCase{"OthersEntryInStickyGroupFolder", Other, 0, S_IFDIR | 01775, true},
                      EntryRuleCase{"OthersEntryInSharedFolderNotSticky", Other, 0, S_IFDIR | 0777, true},
                      EntryRuleCase{"OthersEntryInOwnFolder", Other, User, S_IFDIR | 0755, true}),
    [](const ::testing::TestParamInfo<EntryRuleCase> &info) { return std::string(info.param.name); });
// clang-format on

class SafeFile : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    // System calls take bytes. Going through localBytes() lets a name that is not valid text reach
    // the same file as it does in the code under test.
    QByteArray native(const QString &name) const { return localBytes(path(name)); }
    QByteArray contentOf(const QString &name) const
    {
        QByteArray bytes;
        // Opens the file directly, so the check does not depend on the code it checks. O_NONBLOCK
        // keeps the open from waiting for a writer should the name lead to a pipe.
        const int fd = ::open(native(name).constData(), O_RDONLY | O_NONBLOCK);
        // A marker instead of empty bytes, so that a missing file cannot pass for an empty one.
        if (fd < 0)
            return "<unreadable>";
        char buffer[4096];
        ssize_t n;
        // The buffer size is only the size of one step; longer files are collected over several
        // reads.
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, n);
        ::close(fd);
        return bytes;
    }
    // Returns void because the ASSERT macros leave the function with a plain return. They end this
    // helper only, not the test that called it.
    void put(const QString &name, const QByteArray &bytes) const
    {
        // An existing file is emptied first, so afterwards it holds exactly the given bytes.
        const int fd = ::open(native(name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.constData(), std::size_t(bytes.size())), bytes.size());
        ::close(fd);
    }
    // The target is stored as given. A relative one is resolved from the folder that holds the
    // link, not from the working directory. This member hides the system's link(), which is why
    // the tests write ::link for hard links.
    void link(const QByteArray &target, const QString &name) const
    {
        ASSERT_EQ(::symlink(target.constData(), native(name).constData()), 0);
    }
    QStringList entries() const
    {
        // Hidden and System bring in dot files, pipes and dangling links, which a plain listing
        // would leave out. A temporary file left behind by a save therefore shows up too. Sorting
        // by name makes the list comparable as a whole.
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    // GoogleTest makes a new fixture for each test, so each one starts in an empty folder, which
    // is removed with the fixture.
    QTemporaryDir dir;
};

// What a file holds before a save, in most tests. Its colour and rows let it be told apart from
// NewCard, the bytes that a save of WineProfile() must leave.
const QByteArray OldCard =
    card::toBytes(Profile{ProfileKind::Wine, {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, CardColor::teal}).value();
const QByteArray NewCard = card::toBytes(WineProfile()).value();

TEST_F(SafeFile, ACardWithALongestNameSavesAndLoads)
{
    // 255 bytes is the longest file name common Linux file systems take: 251 times "n" plus
    // ".vvv". Such a name has no room for a suffix, so a temporary file named by adding to it
    // could not be created.
    for (int length : {200, 248, 255}) {
        const QString name = QString(length - 4, QLatin1Char('n')) + QStringLiteral(".vvv");
        ASSERT_EQ(errorOf(card::save(path(name), WineProfile())), NoError);
        EXPECT_EQ(contentOf(name), NewCard) << length;
        // The first save creates the file, this one meets an existing card, so both ways of
        // writing are tried with each length.
        ASSERT_EQ(errorOf(card::save(path(name), WineProfile())), NoError); // over the existing card
        EXPECT_EQ(card::load(path(name), ProfileKind::Wine).value(), Profile(WineProfile())) << length;
    }
    // One file for each of the three lengths; anything more would be a leftover.
    EXPECT_EQ(entries().size(), 3);
}

TEST_F(SafeFile, ACreatedCardIsWrittenOnlyUnderANewName)
{
    ASSERT_EQ(
        errorOf(card::save(path(QStringLiteral("anna.vvv")),
                           Profile{ProfileKind::Wine, {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, CardColor::teal})),
        NoError);
    // Unlike save(), create() fails when the name is taken, and the old card must stay byte for
    // byte.
    EXPECT_NE(errorOf(card::create(path(QStringLiteral("anna.vvv")), WineProfile())), NoError);
    EXPECT_EQ(contentOf(QStringLiteral("anna.vvv")), OldCard);
    ASSERT_EQ(errorOf(card::create(path(QStringLiteral("marco.vvv")), WineProfile())), NoError);
    EXPECT_EQ(contentOf(QStringLiteral("marco.vvv")), NewCard);
    EXPECT_EQ(entries(), (QStringList{"anna.vvv", "marco.vvv"}));
}

TEST_F(SafeFile, ADanglingLinkCreatesItsTargetAndAsksNothing)
{
    // The folder of the target has to exist: a save through a link creates the missing file, but
    // not a missing folder, as the "lost.vvv" link below shows.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("cards")));
    link("cards/target.vvv", QStringLiteral("link.vvv"));
    // A link whose target is missing counts as no file. The same question is answered with true
    // after the save, when the target is there.
    EXPECT_EQ(card::fileExists(path(QStringLiteral("link.vvv"))), false);
    ASSERT_EQ(errorOf(card::save(path(QStringLiteral("link.vvv")), WineProfile())), NoError);
    EXPECT_EQ(contentOf(QStringLiteral("cards/target.vvv")), NewCard);
    // The save must write through the link. Replacing the link itself by a regular file would give
    // the right content under this name but leave the target without it.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("link.vvv"))).isSymLink(), true);
    EXPECT_EQ(card::fileExists(path(QStringLiteral("link.vvv"))), true);

    link("nowhere/target.vvv", QStringLiteral("lost.vvv"));
    EXPECT_EQ(errorOf(card::save(path(QStringLiteral("lost.vvv")), WineProfile())), QStringLiteral("Invalid filename"));
}

TEST_F(SafeFile, ALinkLoopIsRefusedAndAsksNothing)
{
    // Two loops: a.vvv and b.vvv lead to each other, self.vvv leads to itself. Neither ever
    // reaches a file, so nothing can be loaded, created or replaced through them.
    link("b.vvv", QStringLiteral("a.vvv"));
    link("a.vvv", QStringLiteral("b.vvv"));
    link("self.vvv", QStringLiteral("self.vvv"));
    for (const QString &name : {QStringLiteral("a.vvv"), QStringLiteral("self.vvv")}) {
        EXPECT_EQ(card::fileExists(path(name)), false);
        EXPECT_EQ(errorOf(card::save(path(name), WineProfile())), QStringLiteral("File access denied"));
    }
    // The three links are still the only entries, so the refused saves left no file behind.
    EXPECT_EQ(entries(), QStringList({"a.vvv", "b.vvv", "self.vvv"}));
}

TEST_F(SafeFile, APipeIsRefusedWithoutBlockingAlsoThroughALink)
{
    // Nobody reads from this pipe, so an ordinary open for writing would wait forever and hang the
    // test.
    ASSERT_EQ(::mkfifo(native(QStringLiteral("pipe.vvv")).constData(), 0600), 0);
    link("pipe.vvv", QStringLiteral("to-pipe.vvv"));
    for (const QString &name : {QStringLiteral("pipe.vvv"), QStringLiteral("to-pipe.vvv")}) {
        EXPECT_EQ(card::fileExists(path(name)), false);
        EXPECT_EQ(errorOf(card::save(path(name), WineProfile())), QStringLiteral("File access denied"));
        // Asks the lower layer directly as well, so the refusal does not rest on a check made only
        // in card::save().
        EXPECT_EQ(errorOf(safefile::writeFile(path(name), "x")), QStringLiteral("File access denied"));
    }
    struct stat info { };
    // lstat looks at the entry itself without following links, and so shows that the name still is
    // the pipe and was not replaced.
    ASSERT_EQ(::lstat(native(QStringLiteral("pipe.vvv")).constData(), &info), 0);
    EXPECT_EQ(S_ISFIFO(info.st_mode), true);
}

TEST_F(SafeFile, EveryNameOfAHardLinkedCardShowsTheNewCard)
{
    // The old content has an extra tail, so the new card must also cut the file to its own length.
    // Renaming a new file over a.vvv would leave b.vvv with the old bytes; both names change only
    // if the shared file is written in place.
    put(QStringLiteral("a.vvv"), OldCard + "and a longer tail");
    ASSERT_EQ(::link(native(QStringLiteral("a.vvv")).constData(), native(QStringLiteral("b.vvv")).constData()), 0);
    ASSERT_EQ(errorOf(card::save(path(QStringLiteral("a.vvv")), WineProfile())), NoError);
    EXPECT_EQ(contentOf(QStringLiteral("a.vvv")), NewCard);
    EXPECT_EQ(contentOf(QStringLiteral("b.vvv")), NewCard);
    EXPECT_EQ(entries(), QStringList({"a.vvv", "b.vvv"}));
}

// Two saves of the same new card at the same moment, as two windows or a
// window and a batch run may do: the name is free for both when they look,
// and one of them finds it taken when it renames. Both succeed and the card
// is one of the two, whole. Enough rounds to meet that moment many times.
TEST_F(SafeFile, TwoWritersCreatingTheSameFileBothSucceedAndOneWholeFileStays)
{
    constexpr int Rounds = 200;
    // The two contents differ in length and in bytes, so a file with the start of one and the tail
    // of the other equals neither.
    const QByteArray contents[2] = {OldCard + QByteArray(3000, 'a'), NewCard};
    QStringList failedWrites;
    QStringList mixedFiles;
    QStringList names;
    for (int round = 0; round < Rounds; ++round) {
        // Three digits with leading zeros, race-000 to race-199, make the sorted listing match the
        // order in which the names are collected.
        const QString name = QStringLiteral("race-%1.vvv").arg(round, 3, 10, QLatin1Char('0'));
        names.append(name);
        // A latch counts down only once, so each round needs its own. Neither thread goes on until
        // both have arrived, which brings the two writes close together.
        std::latch start(2);
        // Each thread writes only to its own slot, so no lock is needed. The slots are read after
        // both joins.
        QString results[2];
        // Captures by reference, which holds because both threads are joined before the round's
        // variables go away.
        const auto writer = [&](int which) {
            start.arrive_and_wait();
            results[which] = errorOf(safefile::writeFile(path(name), contents[which]));
        };
        std::thread first(writer, 0);
        std::thread second(writer, 1);
        first.join();
        second.join();
        for (const QString &result : results) {
            if (result != QStringLiteral("<no error>"))
                failedWrites.append(name + QStringLiteral(": ") + result);
        }
        const QByteArray written = contentOf(name);
        if (written != contents[0] && written != contents[1])
            mixedFiles.append(name);
    }
    // The problems are collected and compared as text, so one failure message names all the rounds
    // that went wrong.
    EXPECT_EQ(failedWrites.join(QLatin1Char('\n')).toStdString(), std::string());
    EXPECT_EQ(mixedFiles.join(QLatin1Char(' ')).toStdString(), std::string());
    // Exactly one entry for each round: no temporary file of either writer may remain.
    EXPECT_EQ(entries().join(QLatin1Char(' ')).toStdString(), names.join(QLatin1Char(' ')).toStdString());
}

// A hard-linked card is rewritten in place whoever saves it, so failures
// of the in-place path can be injected here as any user.
struct InPlaceFault {
    const char *name;
    sys::Fault fault;
    // What the file holds before the save, and must hold again after the failure.
    QByteArray old;
    // The text of the error that the save must report, even though the old bytes were put back.
    QString message;
};

void PrintTo(const InPlaceFault &c, std::ostream *os)
{
    *os << c.name;
}

// The fixture already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class InPlaceFailure
    : public SafeFile
    , public ::testing::WithParamInterface<InPlaceFault>
{ };

TEST_P(InPlaceFailure, PutsTheOldBytesBack)
{
    const InPlaceFault &c = GetParam();
    put(QStringLiteral("a.vvv"), c.old);
    ASSERT_EQ(::link(native(QStringLiteral("a.vvv")).constData(), native(QStringLiteral("b.vvv")).constData()), 0);
    struct stat before { };
    ASSERT_EQ(::stat(native(QStringLiteral("a.vvv")).constData(), &before), 0);
    {
        // The fault lives only in this block, so it is gone before the file is looked at again.
        const sys::ScopedFault fault(c.fault);
        EXPECT_EQ(errorOf(card::save(path(QStringLiteral("a.vvv")), WineProfile())), c.message);
        // Confirms that the save really reached the chosen call, so that a row cannot pass without
        // testing its step.
        EXPECT_EQ(fault.fired(), true);
    }
    EXPECT_EQ(contentOf(QStringLiteral("a.vvv")), c.old);
    struct stat after { };
    ASSERT_EQ(::stat(native(QStringLiteral("b.vvv")).constData(), &after), 0);
    // The inode was read through a.vvv before and is read through b.vvv now: the second name still
    // leads to the file the two shared.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(entries(), QStringList({"a.vvv", "b.vvv"}));
}

// Three bytes, so writing a card makes the file grow and putting the old bytes back means
// shrinking it again.
const QByteArray ShortOld("7\r\n");
// A hundred bytes longer than OldCard, which leaves a tail to cut off. It is built from OldCard,
// and objects in one file are initialised in the order of their definition, so it has to come
// after it.
const QByteArray LongOld = OldCard + QByteArray(100, 'z');

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, InPlaceFailure,
    ::testing::Values(InPlaceFault{"NoRoomToReserve", {sys::Call::Reserve, ENOSPC}, ShortOld, "Disk full"},
                      InPlaceFault{"QuotaOnReserve", {sys::Call::Reserve, EDQUOT}, ShortOld, "Disk full"},
                      InPlaceFault{"ReadingTheOldCardFails", {sys::Call::Read, EIO}, LongOld, "I/O error 162"},
                      InPlaceFault{"WriteFailsAtOnce", {sys::Call::Write, EIO}, LongOld, "I/O error 162"},
                      InPlaceFault{"WriteFailsHalfWayOverALongerCard", {sys::Call::Write, EIO, 0, 20}, LongOld,
                                   "I/O error 162"},
                      InPlaceFault{"WriteFailsHalfWayOverAShorterCard", {sys::Call::Write, ENOSPC, 0, 2}, ShortOld,
                                   "Disk full"},
                      InPlaceFault{"TruncateFails", {sys::Call::Truncate, EIO}, LongOld, "I/O error 162"},
                      InPlaceFault{"SyncFails", {sys::Call::Sync, EIO}, LongOld, "I/O error 162"},
                      InPlaceFault{"SyncFailsAfterGrowing", {sys::Call::Sync, ENOSPC}, ShortOld, "Disk full"}),
    [](const ::testing::TestParamInfo<InPlaceFault> &info) { return std::string(info.param.name); });
// clang-format on

// Every errno a load or a save can meet, and the message it shows: the
// program's codes and the system's numbers never stand for each other.
struct ErrnoCase {
    int err;
    // The same text is expected from all four calls below, whichever of them fails.
    QString message;
};

void PrintTo(const ErrnoCase &c, std::ostream *os)
{
    *os << "errno " << c.err;
}

class ErrnoMessages
    : public SafeFile
    , public ::testing::WithParamInterface<ErrnoCase>
{ };

// Fails opening, reading, writing and renaming in turn, each in its own block so that only one
// fault is active at a time. EDQUOT, for example, has to give "Disk full" four times, and ESRCH,
// which is 3 and has no message of its own, "I/O error 3" four times.
TEST_P(ErrnoMessages, ThroughLoadAndSave)
{
    const ErrnoCase &c = GetParam();
    put(QStringLiteral("w.vvv"), OldCard);
    {
        const sys::ScopedFault fault({sys::Call::Open, c.err});
        EXPECT_EQ(errorOf(card::load(path(QStringLiteral("w.vvv")), ProfileKind::Wine)), c.message);
    }
    {
        const sys::ScopedFault fault({sys::Call::Read, c.err});
        EXPECT_EQ(errorOf(card::load(path(QStringLiteral("w.vvv")), ProfileKind::Wine)), c.message);
    }
    {
        const sys::ScopedFault fault({sys::Call::Write, c.err});
        EXPECT_EQ(errorOf(card::save(path(QStringLiteral("w.vvv")), WineProfile())), c.message);
    }
    {
        // A name that does not exist yet: the new card is finished under another name and then
        // renamed. When that fails, the unfinished entry has to go.
        const sys::ScopedFault fault({sys::Call::Rename, c.err});
        EXPECT_EQ(errorOf(card::save(path(QStringLiteral("new.vvv")), WineProfile())), c.message);
    }
    // Neither the failed write nor the failed rename may change the old card or leave another
    // entry in the folder.
    EXPECT_EQ(contentOf(QStringLiteral("w.vvv")), OldCard);
    EXPECT_EQ(entries(), QStringList{"w.vvv"});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Mapped, ErrnoMessages,
                         ::testing::Values(ErrnoCase{EACCES, "File access denied"},
                                           ErrnoCase{EPERM, "File access denied"},
                                           ErrnoCase{EROFS, "File access denied"},
                                           ErrnoCase{EISDIR, "File access denied"},
                                           ErrnoCase{ELOOP, "File access denied"},
                                           ErrnoCase{ETXTBSY, "File access denied"},
                                           ErrnoCase{EMFILE, "Too many open files"},
                                           ErrnoCase{ENFILE, "Too many open files"},
                                           ErrnoCase{ENOTDIR, "Invalid filename"},
                                           ErrnoCase{ENAMETOOLONG, "Invalid filename"},
                                           ErrnoCase{ENOSPC, "Disk full"},
                                           ErrnoCase{EDQUOT, "Disk full"},
                                           ErrnoCase{EIO, "I/O error 162"}));
// clang-format on

// Unmapped numbers, chosen among those equal to one of the program's codes.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Unmapped, ErrnoMessages,
                         ::testing::Values(ErrnoCase{ESRCH, "I/O error 3"},
                                           ErrnoCase{ENXIO, "I/O error 6"},
                                           ErrnoCase{EFBIG, "I/O error 27"},
                                           ErrnoCase{ENETDOWN, "I/O error 100"},
                                           ErrnoCase{ENETUNREACH, "I/O error 101"},
                                           ErrnoCase{EISCONN, "I/O error 106"},
                                           ErrnoCase{ESTALE, "I/O error 116"}));
// clang-format on

TEST_F(SafeFile, AnInterruptedCallIsRetriedButAnInterruptedOpenIsNoProgramCode)
{
    put(QStringLiteral("w.vvv"), OldCard);
    // An interrupted read or write has to be tried again unseen by the caller. The save gives the
    // write fault its call and the load gives one to the read fault, so fired() is asked only
    // after both.
    for (const sys::Call call : {sys::Call::Read, sys::Call::Write}) {
        const sys::ScopedFault fault({call, EINTR});
        ASSERT_EQ(errorOf(card::save(path(QStringLiteral("w.vvv")), WineProfile())), NoError);
        EXPECT_EQ(card::load(path(QStringLiteral("w.vvv")), ProfileKind::Wine).value(), Profile(WineProfile()));
        EXPECT_EQ(fault.fired(), true);
    }
    // An open is not tried again. Its error carries the system's own number, 4 on Linux, and is
    // not translated into one of the program's messages.
    const sys::ScopedFault fault({sys::Call::Open, EINTR});
    EXPECT_EQ(errorOf(card::load(path(QStringLiteral("w.vvv")), ProfileKind::Wine)),
              QStringLiteral("I/O error %1").arg(EINTR));
}

TEST(LocalText, NamesThatAreNotTextTurnBackIntoTheirBytes)
{
    const QList<QByteArray> names{
        "ros\xe9.vvv",          // Latin-1
        "ros\xc3\xa9.vvv",      // UTF-8
        "ros\xef\xbf\xbd.vvv",  // a real U+FFFD
        "\xc0\xaf\xed\xa0\x80", // overlong and encoded surrogate
        "\xf0\x90\x82\x80",     // U+10080: its low surrogate is in the escape range
        "\xff\xfe\x80",
        "\xe2\x82", // cut short
    };
    // Bytes to text and back must be the identity, also where the bytes are no valid UTF-8. The
    // hex form names the failing entry readably.
    for (const QByteArray &name : names)
        EXPECT_EQ(localBytes(fromLocalBytes(name)), name) << name.toHex().constData();
    EXPECT_EQ(fromLocalBytes("ros\xc3\xa9"), QStringLiteral("rosé"));
    // For display the byte that is not text becomes U+FFFD. That loses information, so such a text
    // must not be used to open the file.
    EXPECT_EQ(displayedName(fromLocalBytes("ros\xe9")), QStringLiteral("ros\uFFFD"));
    // U+10080 is stored as the pair D800 DC80. DC80 on its own would stand for an escaped byte,
    // but as half of a pair it belongs to a real character and has to stay.
    EXPECT_EQ(displayedName(fromLocalBytes("\xf0\x90\x82\x80")), fromLocalBytes("\xf0\x90\x82\x80"));
    // The name with the stray byte and the name with a real U+FFFD are different files. If both
    // turned into the same text, one could be opened in place of the other.
    EXPECT_NE(fromLocalBytes("ros\xe9"), fromLocalBytes("ros\xef\xbf\xbd"));
}

struct ShownNameCase {
    const char *name;
    QString given;
    QString shown;
};

void PrintTo(const ShownNameCase &c, std::ostream *os)
{
    *os << c.name;
}

class ShownNames : public ::testing::TestWithParam<ShownNameCase>
{ };

TEST_P(ShownNames, KeepOneLineInTheirOwnOrder)
{
    EXPECT_EQ(shownName(GetParam().given), GetParam().shown);
}

// The rows with a plain accent and with U+10080 expect no change, which guards against escaping
// everything outside ASCII.
INSTANTIATE_TEST_SUITE_P(
    LocalText, ShownNames,
    ::testing::Values(
        ShownNameCase{"APlainAccentedNameStaysAsItIs", QStringLiteral("perché.vvv"), QStringLiteral("perché.vvv")},
        ShownNameCase{"ANewlineCannotStartAForgedRow", QStringLiteral("dario.vvv   10∕10\nzz.vvv"),
                      QStringLiteral("dario.vvv   10∕10\\x0azz.vvv")},
        ShownNameCase{"ACarriageReturnCannotOverwriteTheLine", QStringLiteral("a\rb.vvv"),
                      QStringLiteral("a\\x0db.vvv")},
        ShownNameCase{"AnEscapeCannotReachTheTerminal", QStringLiteral("\x1b[2Ja.vvv"),
                      QStringLiteral("\\x1b[2Ja.vvv")},
        ShownNameCase{"ADeleteIsShown", QStringLiteral("a\x7f.vvv"), QStringLiteral("a\\x7f.vvv")},
        ShownNameCase{"AC1NextLineIsShown", QStringLiteral("a\u0085b.vvv"), QStringLiteral("a\\x85b.vvv")},
        ShownNameCase{"ARightToLeftOverrideCannotTurnTheName", QStringLiteral("\u202Evvv.anna"),
                      QStringLiteral("\\u202Evvv.anna")},
        ShownNameCase{"TheOtherDirectionMarksAreShown", QStringLiteral("\u061C\u200E\u200F\u202A\u2066\u2069"),
                      QStringLiteral("\\u061C\\u200E\\u200F\\u202A\\u2066\\u2069")},
        ShownNameCase{"ALineSeparatorCannotBreakTheLine", QStringLiteral("a\u2028b\u2029c.vvv"),
                      QStringLiteral("a\\u2028b\\u2029c.vvv")},
        ShownNameCase{"AByteThatIsNotTextShowsAsItsValue", fromLocalBytes("ros\xe9.vvv"),
                      QStringLiteral("ros\\xe9.vvv")},
        ShownNameCase{"ACharacterBeyondTheBasicPlaneStays", fromLocalBytes("\xf0\x90\x82\x80"),
                      fromLocalBytes("\xf0\x90\x82\x80")}),
    [](const ::testing::TestParamInfo<ShownNameCase> &info) { return std::string(info.param.name); });

TEST_F(SafeFile, ACardWhoseNameIsNotTextLoadsAndSavesByItsBytes)
{
    put(fromLocalBytes("ros\xe9.vvv"), OldCard);
    // The decoy has the name that the first file would get if its stray byte were replaced by
    // U+FFFD. A lossy conversion anywhere on the way would hit this file instead.
    put(fromLocalBytes("ros\xef\xbf\xbd.vvv"), "decoy");
    const QString name = path(fromLocalBytes("ros\xe9.vvv"));
    // Teal is the colour in OldCard, so the load found the file named by the raw byte and not the
    // decoy.
    EXPECT_EQ(card::load(name, ProfileKind::Wine).value().color, CardColor::teal);
    ASSERT_EQ(errorOf(card::save(name, WineProfile())), NoError);
    EXPECT_EQ(contentOf(fromLocalBytes("ros\xe9.vvv")), NewCard);
    EXPECT_EQ(contentOf(fromLocalBytes("ros\xef\xbf\xbd.vvv")), QByteArray("decoy"));
}

} // namespace
