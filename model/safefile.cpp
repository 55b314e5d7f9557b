#include "model/safefile.h"

#include "model/filedescriptor.h"
#include "model/localtext.h"
#include "model/systemcalls.h"

#include <QList>
#include <QRandomGenerator>

#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace nettarin::safefile {

namespace {

// As many links as the kernel follows in one path before it says ELOOP.
constexpr int MaxLinks = 40;
// An old file rewritten in place is kept in memory until the new one is
// safely written; a bigger one is not rewritten in place.
constexpr off_t MaxInPlaceBackup = off_t{64} * 1024 * 1024;
// How many times a new name that another writer took meanwhile is looked at
// again before the save gives up.
constexpr int MaxLooks = 10;

// Where a path leads: the folder that holds (or would hold) the file, the
// file's name in it and, when it exists, its status.
struct Target {
    FileDescriptor folder;
    QByteArray name;
    bool exists = false;
    struct stat info { };
};

int openFolder(int from, const char *name, FileDescriptor &folder)
{
    FileDescriptor opened(::openat(from, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!opened.isOpen())
        return errno;
    folder = std::move(opened);
    return 0;
}

int readLink(int folder, const QByteArray &name, QByteArray &target)
{
    QByteArray buffer(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlinkat(folder, name.constData(), buffer.data(), std::size_t(buffer.size()));
        if (n < 0)
            return errno;
        if (n < buffer.size()) {
            target = buffer.left(n);
            return 0;
        }
        if (buffer.size() >= 65536)
            return ENAMETOOLONG;
        buffer.resize(buffer.size() * 2);
    }
}

// One walk along a path: the folder reached so far, held open, and the
// names still to go through.
struct Walk {
    FileDescriptor folder;
    std::deque<QByteArray> names;
    int links = 0;

    // Puts the names of `more` in front of those still to go; a trailing
    // "/" names a folder: it becomes a last name ".".
    void prepend(const QByteArray &more)
    {
        QList<QByteArray> parts = more.split('/');
        if (more.endsWith('/'))
            parts.append(".");
        for (auto part = parts.crbegin(); part != parts.crend(); ++part) {
            if (!part->isEmpty())
                names.push_front(*part);
        }
    }
};

// The target is the name in the folder reached, with its status when it
// exists. Returns 0.
int arrive(Target &target, Walk &walk, const QByteArray &name, const struct stat *info)
{
    target.folder = std::move(walk.folder);
    target.name = name;
    target.exists = info != nullptr;
    if (info)
        target.info = *info;
    return 0;
}

// "." stays in the folder, ".." goes up to its parent; either as the last
// name names a folder, not a file.
int stepDots(Walk &walk, const QByteArray &name, bool last)
{
    if (last)
        return EISDIR;
    if (name == "..")
        return openFolder(walk.folder.get(), "..", walk.folder);
    return 0;
}

// A name that is not there: a new file when it is the last one, a missing
// folder on the way otherwise.
int arriveMissing(Target &target, Walk &walk, const QByteArray &name, bool last, int err)
{
    if (err == ENOENT && !last)
        return ENOTDIR;
    if (err != ENOENT)
        return err;
    return arrive(target, walk, name, nullptr);
}

// A link on the way, and whatever the path names, are used only as the rule
// allows for the folder that holds them: 0, EACCES or an errno value.
int checkUse(const Walk &walk, const struct stat &info, uid_t user)
{
    struct stat place { };
    if (::fstat(walk.folder.get(), &place) != 0)
        return errno;
    if (!mayUseEntry(info.st_uid, place.st_uid, place.st_mode, user))
        return EACCES;
    return 0;
}

// Puts a link's target in front of the names still to go, walked from "/"
// when it starts with one.
int followLink(Walk &walk, const QByteArray &name, const struct stat &info, uid_t user)
{
    if (const int err = checkUse(walk, info, user))
        return err;
    if (++walk.links > MaxLinks)
        return ELOOP;
    QByteArray linkTarget;
    if (const int err = readLink(walk.folder.get(), name, linkTarget))
        return err;
    if (linkTarget.isEmpty())
        return ENOENT;
    if (linkTarget.startsWith('/')) {
        if (const int err = openFolder(AT_FDCWD, "/", walk.folder))
            return err;
    }
    walk.prepend(linkTarget);
    return 0;
}

// Goes into a folder on the way.
int enterFolder(Walk &walk, const QByteArray &name, const struct stat &info)
{
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    return openFolder(walk.folder.get(), name.constData(), walk.folder);
}

// The existing file that the path names, as the rule allows.
int arriveExisting(Target &target, Walk &walk, const QByteArray &name, const struct stat &info, uid_t user)
{
    if (const int err = checkUse(walk, info, user))
        return err;
    return arrive(target, walk, name, &info);
}

// Walks the path one name at a time from a folder held open, so that no
// folder on the way can be swapped for a link between the check and the
// write. Returns 0 or an errno value.
int resolve(const QByteArray &path, Target &target)
{
    if (path.isEmpty())
        return ENOENT;
    Walk walk;
    if (const int err = openFolder(AT_FDCWD, path.startsWith('/') ? "/" : ".", walk.folder))
        return err;
    walk.prepend(path);
    const uid_t user = ::geteuid();
    while (!walk.names.empty()) {
        const QByteArray name = walk.names.front();
        walk.names.pop_front();
        const bool last = walk.names.empty();
        struct stat info { };
        bool arrived = false;
        int err = 0;
        if (name == "." || name == "..") {
            err = stepDots(walk, name, last);
        } else if (::fstatat(walk.folder.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            err = arriveMissing(target, walk, name, last, errno);
            arrived = true;
        } else if (S_ISLNK(info.st_mode)) {
            err = followLink(walk, name, info, user);
        } else if (!last) {
            err = enterFolder(walk, name, info);
        } else {
            err = arriveExisting(target, walk, name, info, user);
            arrived = true;
        }
        if (err != 0 || arrived)
            return err;
    }
    return EISDIR;
}

// 0 or an errno value.
int writeAllAt(int fd, const QByteArray &bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t n = sys::pwriteAt(fd, bytes.constData() + written, std::size_t(bytes.size() - written),
                                        off_t(written));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        written += n;
    }
    return 0;
}

int readAllAt(int fd, QByteArray &bytes)
{
    qint64 got = 0;
    while (got < bytes.size()) {
        const ssize_t n = sys::preadAt(fd, bytes.data() + got, std::size_t(bytes.size() - got), off_t(got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0) {
            bytes.truncate(got); // it shrank meanwhile
            return 0;
        }
        got += n;
    }
    return 0;
}

// A new, empty file of the process's own in the folder, under a short name
// of its own whatever the target's name; `mode` as open() takes it.
int createTemporary(int folder, QByteArray &name, mode_t mode)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = QByteArrayLiteral(".nettarin-");
        while (name.size() < TemporaryNameLength)
            name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        const int fd = sys::openAt(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                   mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Gives the new file the old one's extended attributes (its ACLs among
// them); false when they cannot all be read or written.
bool copyExtendedAttributes(const Target &target, int to)
{
    // The old file by its name in the folder held open.
    const QByteArray source = "/proc/self/fd/" + QByteArray::number(target.folder.get()) + '/' + target.name;
    ssize_t size = ::llistxattr(source.constData(), nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP; // none can exist here
    QByteArray names(size, '\0');
    size = ::llistxattr(source.constData(), names.data(), std::size_t(names.size()));
    if (size < 0)
        return false;
    names.truncate(size);
    for (const QByteArray &name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        const ssize_t length = ::lgetxattr(source.constData(), name.constData(), nullptr, 0);
        if (length < 0)
            return false;
        QByteArray value(length, '\0');
        const ssize_t got = ::lgetxattr(source.constData(), name.constData(), value.data(), std::size_t(value.size()));
        if (got < 0 || ::fsetxattr(to, name.constData(), value.constData(), std::size_t(got), 0) != 0)
            return false;
    }
    return true;
}

bool isPermissionError(int err)
{
    return err == EACCES || err == EPERM || err == EROFS;
}

// Gives the new file the old one's owner, group, attributes and mode;
// `kept` is false when it cannot have them. Returns 0 or an errno value.
int keepOldAttributes(const Target &target, int file, bool &kept)
{
    struct stat made { };
    if (::fstat(file, &made) != 0)
        return errno;
    const bool sameOwner = made.st_uid == target.info.st_uid && made.st_gid == target.info.st_gid;
    if ((!sameOwner && ::fchown(file, target.info.st_uid, target.info.st_gid) != 0)
        || !copyExtendedAttributes(target, file))
        return 0;
    if (::fchmod(file, target.info.st_mode & 07777) != 0)
        return isPermissionError(errno) ? 0 : errno;
    kept = true;
    return 0;
}

enum class Outcome { Written, CannotKeep, NameTaken };

// Writes a complete temporary file and renames it to the target's name.
// With `keep`, the new file takes the old one's owner, group, attributes
// and mode, and CannotKeep is returned (nothing changed) when it cannot.
// Without, the name must still be free, and NameTaken is returned (nothing
// changed) when another writer took it meanwhile.
Result<Outcome> writeAndRename(Target &target, const QByteArray &bytes, const QString &path, bool keep)
{
    const int folder = target.folder.get();
    QByteArray temporary;
    // A new card gets the mode any new file gets here (the umask, or the
    // folder's default ACL); one that replaces an old card stays the user's
    // alone until it has the old one's.
    FileDescriptor file(createTemporary(folder, temporary, keep ? 0600 : 0666));
    if (!file.isOpen()) {
        const int err = errno;
        if (keep && isPermissionError(err))
            return Outcome::CannotKeep;
        return Error::fromErrno(err, path);
    }
    const auto discard = [&] {
        file = FileDescriptor();
        ::unlinkat(folder, temporary.constData(), 0);
    };
    const auto failAndDiscard = [&](int err) {
        discard();
        return Error::fromErrno(err, path);
    };

    if (keep) {
        bool kept = false;
        if (const int err = keepOldAttributes(target, file.get(), kept))
            return failAndDiscard(err);
        if (!kept) {
            discard();
            return Outcome::CannotKeep;
        }
    }
    if (const int err = writeAllAt(file.get(), bytes))
        return failAndDiscard(err);
    if (sys::sync(file.get()) != 0 && errno != EINVAL)
        return failAndDiscard(errno);
    if (const int err = file.close())
        return failAndDiscard(err);
    if (sys::renameIn(folder, temporary.constData(), target.name.constData(), keep) != 0) {
        if (keep || errno != EEXIST)
            return failAndDiscard(errno);
        discard();
        return Outcome::NameTaken;
    }
    return Outcome::Written;
}

// Rewrites the old file in place; on any failure its old bytes are put back.
Result<void> rewriteInPlace(Target &target, const QByteArray &bytes, const QString &path)
{
    FileDescriptor file(sys::openAt(target.folder.get(), target.name.constData(),
                                    O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.isOpen())
        return Error::fromErrno(errno, path);
    struct stat info { };
    if (::fstat(file.get(), &info) != 0)
        return Error::fromErrno(errno, path);
    if (!S_ISREG(info.st_mode) || info.st_dev != target.info.st_dev || info.st_ino != target.info.st_ino)
        return Error::fromErrno(EACCES, path); // not the file that was checked
    if (info.st_size > MaxInPlaceBackup)
        return Error::file(FileError::FileTooLarge);

    QByteArray old(qsizetype(info.st_size), '\0');
    if (const int err = readAllAt(file.get(), old))
        return Error::fromErrno(err, path);
    if (!bytes.isEmpty()) {
        const int err = sys::reserve(file.get(), off_t(bytes.size()));
        if (err != 0 && err != EOPNOTSUPP)
            return Error::fromErrno(err, path);
    }

    const auto restore = [&](int err) {
        writeAllAt(file.get(), old);
        // As far as it goes: the error reported is the first one.
        [[maybe_unused]] const int truncated = ::ftruncate(file.get(), off_t(old.size()));
        ::fsync(file.get());
        return Error::fromErrno(err, path);
    };
    if (const int err = writeAllAt(file.get(), bytes))
        return restore(err);
    if (bytes.size() < old.size() && sys::truncate(file.get(), off_t(bytes.size())) != 0)
        return restore(errno);
    if (sys::sync(file.get()) != 0 && errno != EINVAL)
        return restore(errno);
    if (const int err = file.close())
        return Error::fromErrno(err, path);
    return {};
}

// Replaces the existing file that the target names.
Result<void> writeExisting(Target &target, const QByteArray &bytes, const QString &path)
{
    if (S_ISDIR(target.info.st_mode))
        return Error::fromErrno(EISDIR, path);
    // Pipes, devices and sockets are no place for a card or a chart.
    if (!S_ISREG(target.info.st_mode))
        return Error::fromErrno(EACCES, path);
    if (::faccessat(target.folder.get(), target.name.constData(), W_OK, AT_EACCESS) != 0)
        return Error::fromErrno(errno, path);
    // Every name of a hard-linked file must show the new content.
    if (target.info.st_nlink == 1) {
        const Result<Outcome> renamed = writeAndRename(target, bytes, path, true);
        if (!renamed)
            return renamed.error();
        if (*renamed == Outcome::Written)
            return {};
    }
    return rewriteInPlace(target, bytes, path);
}

} // namespace

// Only a sticky folder that everyone may write to, as the kernel's level 1
// of both rules: in one that only a group may write to, what is there was
// put by the group's members, who share their cards on purpose.
bool mayUseEntry(uid_t entryOwner, uid_t folderOwner, mode_t folderMode, uid_t user)
{
    const bool shared = (folderMode & S_ISVTX) && (folderMode & S_IWOTH);
    return !shared || entryOwner == user || entryOwner == folderOwner;
}

bool replacesFile(const QString &path)
{
    Target target;
    return resolve(localBytes(path), target) == 0 && target.exists && S_ISREG(target.info.st_mode);
}

Result<void> writeFile(const QString &path, const QByteArray &bytes)
{
    for (int look = 1;; ++look) {
        Target target;
        if (const int err = resolve(localBytes(path), target))
            return Error::fromErrno(err, path);
        if (target.exists)
            return writeExisting(target, bytes, path);
        // A name free when looked at may be taken before the rename, by
        // another save of the same card: what took it is then looked at like
        // any existing file, by the same rules.
        const Result<Outcome> written = writeAndRename(target, bytes, path, false);
        if (!written)
            return written.error();
        if (*written == Outcome::Written)
            return {};
        if (look == MaxLooks)
            return Error::fromErrno(EEXIST, path);
    }
}

Result<void> createFile(const QString &path, const QByteArray &bytes)
{
    Target target;
    if (const int err = resolve(localBytes(path), target))
        return Error::fromErrno(err, path);
    if (target.exists)
        return Error::fromErrno(EEXIST, path);
    // The rename never replaces: a name taken meanwhile stays as it is.
    const Result<Outcome> written = writeAndRename(target, bytes, path, false);
    if (!written)
        return written.error();
    if (*written != Outcome::Written)
        return Error::fromErrno(EEXIST, path);
    return {};
}

bool isSameFile(const QString &first, const QString &second)
{
    struct stat a { };
    struct stat b { };
    return ::stat(localBytes(first).constData(), &a) == 0 && ::stat(localBytes(second).constData(), &b) == 0
        && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace nettarin::safefile
