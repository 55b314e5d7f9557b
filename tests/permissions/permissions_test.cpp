// Cards and charts on a multi-user machine, saved by an ordinary user even
// when the suite runs as root: read-only folders and cards, a full file
// system, other users' links in shared sticky folders, a colleague's card in
// a group folder, and the card's extended attributes.

#include "model/card.h"
#include "model/localtext.h"
#include "model/systemcalls.h"
#include "tests/permissions/unprivileged.h"
#include "tools/chartrender.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace nettarin;

namespace {

const QByteArray OldCard =
    card::toBytes(Profile{ProfileKind::Wine, {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, CardColor::teal}).value();
const QByteArray NewCard = card::toBytes(WineProfile()).value();
const QString Saved = QStringLiteral("saved");

QString saveAsUser(const QString &path)
{
    return unprivileged::run([path]() -> QString {
        const Result<void> saved = card::save(path, WineProfile());
        return saved ? Saved : saved.error().message;
    });
}

class MultiUser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_EQ(::chmod(native(QString()).constData(), 0755), 0);
    }

    const unprivileged::Accounts &who() const { return unprivileged::accounts(); }
    QString path(const QString &name) const { return name.isEmpty() ? m_dir.path() : m_dir.filePath(name); }
    QByteArray native(const QString &name) const { return localBytes(path(name)); }

    // A folder of the user's (or of `owner`'s, as root).
    void folder(const QString &name, mode_t mode, uid_t owner, gid_t group) const
    {
        ASSERT_TRUE(QDir().mkpath(path(name)));
        unprivileged::giveTo(path(name), owner, group);
        ASSERT_EQ(::chmod(native(name).constData(), mode), 0);
    }
    void file(const QString &name, const QByteArray &bytes, mode_t mode, uid_t owner, gid_t group) const
    {
        const int fd = ::open(native(name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.constData(), std::size_t(bytes.size())), bytes.size());
        ::close(fd);
        unprivileged::giveTo(path(name), owner, group);
        ASSERT_EQ(::chmod(native(name).constData(), mode), 0);
    }
    void link(const QByteArray &target, const QString &name, uid_t owner) const
    {
        ASSERT_EQ(::symlink(target.constData(), native(name).constData()), 0);
        unprivileged::giveTo(path(name), owner, 0);
    }
    QByteArray contentOf(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    struct stat statusOf(const QString &name) const
    {
        struct stat info { };
        ::lstat(native(name).constData(), &info);
        return info;
    }
    QStringList entries(const QString &name) const
    {
        return QDir(path(name))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir m_dir;
};

// A read-only folder cannot take a new file: the card is rewritten in place.
TEST_F(MultiUser, AReadOnlyFolderRewritesTheCardInPlaceAndFailuresLeaveItWhole)
{
    folder(QStringLiteral("ro"), 0755, who().user, who().userGroup);
    const QByteArray longOld = OldCard + QByteArray(60, 'z');
    file(QStringLiteral("ro/w.vvv"), longOld, 0640, who().user, who().userGroup);
    ASSERT_EQ(::chmod(native(QStringLiteral("ro")).constData(), 0555), 0);
    const ino_t inode = statusOf(QStringLiteral("ro/w.vvv")).st_ino;

    struct Failure {
        sys::Fault fault;
        const char *message;
    };
    for (const Failure &failure :
         {Failure{{sys::Call::Write, EIO, 0, 10}, "I/O error 162"}, Failure{{sys::Call::Reserve, ENOSPC}, "Disk full"},
          Failure{{sys::Call::Truncate, EDQUOT}, "Disk full"}, Failure{{sys::Call::Sync, EIO}, "I/O error 162"}}) {
        const QString result = unprivileged::run([&]() -> QString {
            const sys::ScopedFault fault(failure.fault);
            const Result<void> saved = card::save(path(QStringLiteral("ro/w.vvv")), WineProfile());
            if (!saved)
                return saved.error().message + (fault.fired() ? QString() : QStringLiteral(" (no fault)"));
            return Saved;
        });
        EXPECT_EQ(result, QString::fromLatin1(failure.message));
        EXPECT_EQ(contentOf(QStringLiteral("ro/w.vvv")), longOld);
    }

    EXPECT_EQ(saveAsUser(path(QStringLiteral("ro/w.vvv"))), Saved);
    EXPECT_EQ(contentOf(QStringLiteral("ro/w.vvv")), NewCard);
    EXPECT_EQ(statusOf(QStringLiteral("ro/w.vvv")).st_ino, inode);
    EXPECT_EQ(statusOf(QStringLiteral("ro/w.vvv")).st_mode & 07777, 0640u);
    EXPECT_EQ(entries(QStringLiteral("ro")), QStringList{"w.vvv"});
    ASSERT_EQ(::chmod(native(QStringLiteral("ro")).constData(), 0755), 0);
}

TEST_F(MultiUser, AReadOnlyCardIsRefusedAndLeftAsItWas)
{
    folder(QStringLiteral("mine"), 0755, who().user, who().userGroup);
    file(QStringLiteral("mine/w.vvv"), OldCard, 0444, who().user, who().userGroup);
    EXPECT_EQ(saveAsUser(path(QStringLiteral("mine/w.vvv"))), QStringLiteral("File access denied"));
    EXPECT_EQ(contentOf(QStringLiteral("mine/w.vvv")), OldCard);
    EXPECT_EQ(entries(QStringLiteral("mine")), QStringList{"w.vvv"});
}

TEST_F(MultiUser, ExtendedAttributesOfTheCardAreKept)
{
    folder(QStringLiteral("mine"), 0755, who().user, who().userGroup);
    file(QStringLiteral("mine/w.vvv"), OldCard, 0644, who().user, who().userGroup);
    const QByteArray card = native(QStringLiteral("mine/w.vvv"));
    if (::setxattr(card.constData(), "user.nettarin.note", "cellar 3", 8, 0) != 0)
        GTEST_SKIP() << "no user attributes on this file system";
    EXPECT_EQ(saveAsUser(path(QStringLiteral("mine/w.vvv"))), Saved);
    EXPECT_EQ(contentOf(QStringLiteral("mine/w.vvv")), NewCard);
    char value[32] = {};
    EXPECT_EQ(::getxattr(card.constData(), "user.nettarin.note", value, sizeof value), 8);
    EXPECT_EQ(QByteArray(value), QByteArray("cellar 3"));
}

// Files and links of a second user: root gives them away.
class TwoUsers : public MultiUser
{
protected:
    void SetUp() override
    {
        MultiUser::SetUp();
        if (!who().asRoot)
            GTEST_SKIP() << "giving files to a second user needs root";
    }
};

// The kernel's own protection may be off (it is in many containers): the
// program applies the rule itself.
class SharedStickyFolder : public TwoUsers
{
protected:
    void SetUp() override
    {
        TwoUsers::SetUp();
        if (IsSkipped())
            return;
        folder(QStringLiteral("home"), 0755, who().user, who().userGroup);
        file(QStringLiteral("home/precious.txt"), "precious", 0644, who().user, who().userGroup);
        folder(QStringLiteral("shared"), 01777, 0, 0);
    }
};

TEST_F(SharedStickyFolder, AnotherUsersLinkIsNotFollowed)
{
    const QByteArray precious = native(QStringLiteral("home/precious.txt"));
    const QByteArray fresh = native(QStringLiteral("home/fresh.vvv"));
    link(precious, QStringLiteral("shared/c.vvv"), who().other);
    link(fresh, QStringLiteral("shared/d.vvv"), who().other);
    link(precious, QStringLiteral("shared/c.png"), who().other);
    link(fresh.chopped(3) + "png", QStringLiteral("shared/d.png"), who().other);

    for (const char *name : {"shared/c.vvv", "shared/d.vvv"}) {
        const QString card = path(QString::fromLatin1(name));
        EXPECT_EQ(unprivileged::run([&] { return card::fileExists(card) ? QStringLiteral("asks") : QString(); }),
                  QString());
        EXPECT_EQ(saveAsUser(card), QStringLiteral("File access denied")) << name;
    }
    for (const char *name : {"shared/c.png", "shared/d.png"}) {
        const QString output = path(QString::fromLatin1(name));
        const QString result = unprivileged::run([&]() -> QString {
            const tools::ToolResult tool = tools::runChartTool({"nettarin-chart", "-o", output});
            return QString::number(tool.exitStatus) + QLatin1Char(' ') + tool.standardError;
        });
        EXPECT_EQ(result, QStringLiteral("1 nettarin-chart: %1: File access denied.\n").arg(output));
    }
    EXPECT_EQ(contentOf(QStringLiteral("home/precious.txt")), QByteArray("precious"));
    EXPECT_EQ(entries(QStringLiteral("home")), QStringList{"precious.txt"});
    EXPECT_EQ(entries(QStringLiteral("shared")), QStringList({"c.png", "c.vvv", "d.png", "d.vvv"}));
    EXPECT_EQ(S_ISLNK(statusOf(QStringLiteral("shared/c.vvv")).st_mode), true);
}

TEST_F(SharedStickyFolder, TheUsersOwnLinkAndTheFolderOwnersLinkAreFollowed)
{
    link(native(QStringLiteral("home/precious.txt")), QStringLiteral("shared/mine.vvv"), who().user);
    link(native(QStringLiteral("home/by-root.vvv")), QStringLiteral("shared/root.vvv"), 0);
    EXPECT_EQ(saveAsUser(path(QStringLiteral("shared/mine.vvv"))), Saved);
    EXPECT_EQ(contentOf(QStringLiteral("home/precious.txt")), NewCard);
    EXPECT_EQ(saveAsUser(path(QStringLiteral("shared/root.vvv"))), Saved);
    EXPECT_EQ(contentOf(QStringLiteral("home/by-root.vvv")), NewCard);
    EXPECT_EQ(statusOf(QStringLiteral("home/by-root.vvv")).st_uid, who().user);
}

TEST_F(SharedStickyFolder, AColleaguesCardKeepsItsOwnerGroupAndMode)
{
    folder(QStringLiteral("team"), 02775, who().other, who().sharedGroup);
    file(QStringLiteral("team/w.vvv"), OldCard, 0664, who().other, who().sharedGroup);
    const struct stat before = statusOf(QStringLiteral("team/w.vvv"));
    EXPECT_EQ(saveAsUser(path(QStringLiteral("team/w.vvv"))), Saved);
    EXPECT_EQ(contentOf(QStringLiteral("team/w.vvv")), NewCard);
    const struct stat after = statusOf(QStringLiteral("team/w.vvv"));
    EXPECT_EQ(after.st_uid, who().other);
    EXPECT_EQ(after.st_gid, who().sharedGroup);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(entries(QStringLiteral("team")), QStringList{"w.vvv"});
}

// An existing card in a sticky folder that everyone may write to is written
// only when it is the user's or the folder owner's, as the kernel's
// fs.protected_regular=1 has it: anyone could have put it there. A sticky
// folder that only a group may write to is its members' to share.
enum class Owner { User, Other, Root };

struct ExistingCardCase {
    const char *name;
    mode_t folderMode;
    Owner folderOwner;
    Owner cardOwner;
    bool written;
};

void PrintTo(const ExistingCardCase &c, std::ostream *os)
{
    *os << c.name;
}

class ExistingCardInSharedFolder
    : public TwoUsers
    , public ::testing::WithParamInterface<ExistingCardCase>
{
protected:
    uid_t uidOf(Owner owner) const
    {
        return owner == Owner::User ? who().user : owner == Owner::Other ? who().other : 0;
    }
};

TEST_P(ExistingCardInSharedFolder, IsWrittenOnlyWhenItsOwnerIsTrusted)
{
    const ExistingCardCase &c = GetParam();
    folder(QStringLiteral("shared"), c.folderMode, uidOf(c.folderOwner), who().sharedGroup);
    file(QStringLiteral("shared/w.vvv"), OldCard, 0666, uidOf(c.cardOwner), who().sharedGroup);
    const QString card = path(QStringLiteral("shared/w.vvv"));

    EXPECT_EQ(unprivileged::run([&] { return card::fileExists(card) ? QStringLiteral("asks") : QString(); }),
              c.written ? QStringLiteral("asks") : QString());
    EXPECT_EQ(saveAsUser(card), c.written ? Saved : QStringLiteral("File access denied"));
    EXPECT_EQ(contentOf(QStringLiteral("shared/w.vvv")), c.written ? NewCard : OldCard);
    EXPECT_EQ(statusOf(QStringLiteral("shared/w.vvv")).st_uid, uidOf(c.cardOwner));
    EXPECT_EQ(statusOf(QStringLiteral("shared/w.vvv")).st_mode & 07777, 0666u);
    EXPECT_EQ(entries(QStringLiteral("shared")), QStringList{"w.vvv"});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, ExistingCardInSharedFolder,
    ::testing::Values(
        ExistingCardCase{"AnotherUsersCardInAStickyFolderForEveryoneIsRefused", 01777, Owner::Root, Owner::Other,
                         false},
        ExistingCardCase{"TheUsersOwnCardInAStickyFolderForEveryoneIsWritten", 01777, Owner::Root, Owner::User, true},
        ExistingCardCase{"TheFolderOwnersCardInAStickyFolderForEveryoneIsWritten", 01777, Owner::Other, Owner::Other,
                         true},
        ExistingCardCase{"RootsCardInRootsStickyFolderForEveryoneIsWritten", 01777, Owner::Root, Owner::Root, true},
        ExistingCardCase{"AnotherUsersCardInAStickyGroupFolderIsWritten", 01775, Owner::Root, Owner::Other, true},
        ExistingCardCase{"AnotherUsersCardInAFolderForEveryoneNotStickyIsWritten", 0777, Owner::Root, Owner::Other,
                         true}),
    [](const ::testing::TestParamInfo<ExistingCardCase> &info) { return std::string(info.param.name); });
// clang-format on

// A small file system of its own, filled up; only where tests may mount.
class FullFileSystem : public MultiUser
{
protected:
    void SetUp() override
    {
        MultiUser::SetUp();
        if (!who().asRoot)
            GTEST_SKIP() << "mounting needs root";
        folder(QStringLiteral("full"), 0755, 0, 0);
        const QString options =
            QStringLiteral("size=256k,mode=0755,uid=%1,gid=%2").arg(who().user).arg(who().userGroup);
        if (QProcess::execute(QStringLiteral("mount"),
                              {"-t", "tmpfs", "-o", options, "tmpfs", path(QStringLiteral("full"))})
            != 0)
            GTEST_SKIP() << "tmpfs cannot be mounted here";
        m_mounted = true;
        folder(QStringLiteral("full/ro"), 0755, who().user, who().userGroup);
        // Empty cards hold no block, so the new ones need one.
        file(QStringLiteral("full/ro/w.vvv"), QByteArray(), 0644, who().user, who().userGroup);
        file(QStringLiteral("full/w.vvv"), QByteArray(), 0644, who().user, who().userGroup);
        ASSERT_EQ(::chmod(native(QStringLiteral("full/ro")).constData(), 0555), 0);
        // Fill every block that is left.
        const int fd = ::open(native(QStringLiteral("full/filler")).constData(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray block(4096, 'f');
        while (::write(fd, block.constData(), std::size_t(block.size())) > 0) { }
        ::close(fd);
    }
    void TearDown() override
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {"-l", path(QStringLiteral("full"))});
    }
    bool m_mounted = false;
};

TEST_F(FullFileSystem, ACardThatDoesNotFitLeavesTheOldOneWhole)
{
    for (const char *name : {"full/ro/w.vvv", "full/w.vvv"}) {
        const QString card = QString::fromLatin1(name);
        EXPECT_EQ(saveAsUser(path(card)), QStringLiteral("Disk full")) << name;
        EXPECT_EQ(contentOf(card), QByteArray()) << name;
    }
    EXPECT_EQ(saveAsUser(path(QStringLiteral("full/new.vvv"))), QStringLiteral("Disk full"));
    EXPECT_EQ(entries(QStringLiteral("full")), QStringList({"filler", "ro", "w.vvv"}));
    EXPECT_EQ(entries(QStringLiteral("full/ro")), QStringList{"w.vvv"});
}

class Accounts : public ::testing::Environment
{
public:
    void SetUp() override { unprivileged::setUp(); }
};

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    ::testing::AddGlobalTestEnvironment(new Accounts);
    return RUN_ALL_TESTS();
}
