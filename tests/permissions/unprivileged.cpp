#include "tests/permissions/unprivileged.h"

#include "model/localtext.h"

#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace unprivileged {

namespace {

// Ids are looked for from here up: below the id nobody has and inside the
// range that containers map.
constexpr id_t FirstId = 62000;

Accounts current;

// The first id from `from` up for which `lookup` finds no account or group.
template<typename Lookup>
id_t unusedId(id_t from, Lookup lookup)
{
    id_t id = from;
    while (lookup(id))
        ++id;
    return id;
}

} // namespace

const Accounts &accounts()
{
    return current;
}

void setUp()
{
    current.asRoot = ::geteuid() == 0;
    if (!current.asRoot) {
        current.user = ::geteuid();
        current.userGroup = ::getegid();
        return;
    }
    current.user = unusedId(FirstId, ::getpwuid);
    current.other = unusedId(current.user + 1, ::getpwuid);
    current.userGroup = unusedId(FirstId, ::getgrgid);
    current.sharedGroup = unusedId(current.userGroup + 1, ::getgrgid);
}

QString run(const std::function<QString()> &action)
{
    if (!current.asRoot)
        return action();
    int channel[2];
    if (::pipe(channel) != 0)
        return QStringLiteral("<no pipe>");
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return QStringLiteral("<no fork>");
    if (child == 0) {
        ::close(channel[0]);
        const gid_t groups[] = {current.sharedGroup};
        if (::setgroups(1, groups) != 0 || ::setresgid(current.userGroup, current.userGroup, current.userGroup) != 0
            || ::setresuid(current.user, current.user, current.user) != 0 || ::geteuid() == 0)
            ::_exit(3);
        const QByteArray result = nettarin::localBytes(action());
        const bool written = ::write(channel[1], result.constData(), std::size_t(result.size())) == result.size();
        ::_exit(written ? 0 : 4);
    }
    ::close(channel[1]);
    QByteArray result;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("<the unprivileged child failed: %1>").arg(status);
    return nettarin::fromLocalBytes(result);
}

void giveTo(const QString &path, uid_t owner, gid_t group)
{
    if (current.asRoot && ::lchown(nettarin::localBytes(path).constData(), owner, group) != 0)
        std::perror("lchown");
}

} // namespace unprivileged
