#pragma once

#include <QtGlobal>

#include <sys/types.h>

// The system calls through which cards and charts are read and written, so
// that tests can make one of them fail the way a failing disk does.
namespace nettarin::sys {

enum class Call { Open, Read, Write, Reserve, Truncate, Sync, Close, Rename };

// The next call of the kind fails with `error`, after `skip` calls of that
// kind have succeeded. A write first writes `bytesFirst` bytes for real.
// The fault fires once.
struct Fault {
    Call call;
    int error;
    int skip = 0;
    qint64 bytesFirst = 0;
};

// For tests: arms the fault until it fires or is replaced.
class ScopedFault
{
public:
    explicit ScopedFault(const Fault &fault);
    ~ScopedFault();
    ScopedFault(const ScopedFault &) = delete;
    ScopedFault &operator=(const ScopedFault &) = delete;
    // Whether the fault has fired.
    bool fired() const;
};

int openAt(int folder, const char *name, int flags, mode_t mode = 0);
ssize_t read(int fd, void *buffer, size_t size);
ssize_t preadAt(int fd, void *buffer, size_t size, off_t offset);
ssize_t pwriteAt(int fd, const void *buffer, size_t size, off_t offset);
// Reserves the space for `size` bytes from the start without changing the
// file's size; 0 or an errno value (EOPNOTSUPP where the file system cannot).
int reserve(int fd, off_t size);
int truncate(int fd, off_t size);
int sync(int fd);
int close(int fd);
// Renames within one folder; `replace` false fails with EEXIST when the new
// name exists.
int renameIn(int folder, const char *from, const char *to, bool replace);

} // namespace nettarin::sys
