#include "model/systemcalls.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/syscall.h>
#include <unistd.h>

namespace nettarin::sys {

namespace {

std::optional<Fault> armed;
bool hasFired = false;

// Whether this call of the kind is the one to fail; sets errno when it is.
bool failsNow(Call call)
{
    if (!armed || armed->call != call)
        return false;
    if (armed->skip > 0) {
        --armed->skip;
        return false;
    }
    errno = armed->error;
    armed.reset();
    hasFired = true;
    return true;
}

} // namespace

ScopedFault::ScopedFault(const Fault &fault)
{
    armed = fault;
    hasFired = false;
}

ScopedFault::~ScopedFault()
{
    armed.reset();
}

bool ScopedFault::fired() const
{
    return hasFired;
}

int openAt(int folder, const char *name, int flags, mode_t mode)
{
    if (failsNow(Call::Open))
        return -1;
    return ::openat(folder, name, flags, mode);
}

ssize_t read(int fd, void *buffer, size_t size)
{
    if (failsNow(Call::Read))
        return -1;
    return ::read(fd, buffer, size);
}

ssize_t preadAt(int fd, void *buffer, size_t size, off_t offset)
{
    if (failsNow(Call::Read))
        return -1;
    return ::pread(fd, buffer, size, offset);
}

ssize_t pwriteAt(int fd, const void *buffer, size_t size, off_t offset)
{
    if (armed && armed->call == Call::Write && armed->skip == 0 && armed->bytesFirst > 0) {
        const size_t first = size_t(qMin<qint64>(armed->bytesFirst, qint64(size)));
        const ssize_t n = ::pwrite(fd, buffer, first, offset);
        if (n > 0)
            armed->bytesFirst -= n;
        return n;
    }
    if (failsNow(Call::Write))
        return -1;
    return ::pwrite(fd, buffer, size, offset);
}

int reserve(int fd, off_t size)
{
    if (failsNow(Call::Reserve))
        return errno;
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0)
        return 0;
    return errno == ENOSYS ? EOPNOTSUPP : errno;
}

int truncate(int fd, off_t size)
{
    if (failsNow(Call::Truncate))
        return -1;
    return ::ftruncate(fd, size);
}

int sync(int fd)
{
    if (failsNow(Call::Sync))
        return -1;
    return ::fsync(fd);
}

int close(int fd)
{
    if (failsNow(Call::Close)) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    return ::close(fd);
}

int renameIn(int folder, const char *from, const char *to, bool replace)
{
    if (failsNow(Call::Rename))
        return -1;
    if (replace)
        return ::renameat(folder, from, folder, to);
    const long done = ::syscall(SYS_renameat2, folder, from, folder, to, RENAME_NOREPLACE);
    if (done == 0 || (errno != EINVAL && errno != ENOSYS))
        return int(done);
    // No RENAME_NOREPLACE on this file system: a hard link fails on an
    // existing name the same way.
    if (::linkat(folder, from, folder, to, 0) != 0)
        return -1;
    ::unlinkat(folder, from, 0);
    return 0;
}

} // namespace nettarin::sys
