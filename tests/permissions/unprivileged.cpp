#include "tests/permissions/unprivileged.h"

#include "model/localtext.h"

#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace unprivileged {

namespace {

constexpr char UserName[] = "nettarin-tuser";
constexpr char OtherName[] = "nettarin-tother";
constexpr char SharedGroupName[] = "nettarin-tshare";

Accounts current;
QStringList createdUsers;
bool createdGroup = false;

bool runTool(const QString &program, const QStringList &arguments)
{
    // The account tools live in sbin, which root's PATH need not hold.
    QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(program, {"/usr/sbin", "/sbin"});
    if (path.isEmpty())
        return false;
    // useradd and groupadd wait for each other's lock; a few tries cover a
    // second test run doing the same at the same moment.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (QProcess::execute(path, arguments) == 0)
            return true;
        ::usleep(200000);
    }
    return false;
}

bool ensureUser(const char *name)
{
    if (::getpwnam(name))
        return true;
    if (!runTool(QStringLiteral("useradd"),
                 {"--system", "--no-create-home", "--shell", "/usr/sbin/nologin", "--user-group", "--groups",
                  SharedGroupName, name})
        && !::getpwnam(name))
        return false;
    createdUsers.append(QString::fromLatin1(name));
    return ::getpwnam(name) != nullptr;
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
    if (!::getgrnam(SharedGroupName)) {
        runTool(QStringLiteral("groupadd"), {"--system", SharedGroupName});
        createdGroup = ::getgrnam(SharedGroupName) != nullptr;
    }
    if (!ensureUser(UserName) || !ensureUser(OtherName) || !::getgrnam(SharedGroupName)) {
        std::fprintf(stderr, "cannot create the test users\n");
        std::abort();
    }
    const passwd *user = ::getpwnam(UserName);
    current.user = user->pw_uid;
    current.userGroup = user->pw_gid;
    current.other = ::getpwnam(OtherName)->pw_uid;
    current.sharedGroup = ::getgrnam(SharedGroupName)->gr_gid;
}

void tearDown()
{
    for (const QString &name : std::as_const(createdUsers))
        runTool(QStringLiteral("userdel"), {name});
    if (createdGroup)
        runTool(QStringLiteral("groupdel"), {QString::fromLatin1(SharedGroupName)});
    createdUsers.clear();
    createdGroup = false;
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
