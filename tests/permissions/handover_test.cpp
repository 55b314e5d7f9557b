// The socket a second launch hands its cards over on, between two users of
// one machine: the window turns away a newcomer of another user, and a
// newcomer gives no names to a socket another user listens on, even when
// the socket file lets them in.

#include "app/cardreceiver.h"
#include "app/runninginstance.h"
#include "model/localtext.h"
#include "tests/permissions/unprivileged.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <future>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace nettarin;

namespace {

// How long a side waits for the other before it gives up, so that a broken
// build fails rather than hangs.
constexpr int PatienceMilliseconds = 10000;

// A local socket's address for the path; false when it is too long.
bool addressOf(const QByteArray &path, sockaddr_un &address)
{
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (std::size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    return true;
}

// The newcomer's side, as another user: connects, sends the message and
// says what the window answered.
QString knock(const QByteArray &socketPath, const QByteArray &message)
{
    sockaddr_un address;
    if (!addressOf(socketPath, address))
        return QStringLiteral("path too long");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return QStringLiteral("no socket");
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        const int error = errno;
        ::close(fd);
        return QStringLiteral("not connected: %1").arg(QString::fromLocal8Bit(std::strerror(error)));
    }
    // The window may have closed already: the message is then lost.
    [[maybe_unused]] const ssize_t sent = ::send(fd, message.constData(), std::size_t(message.size()), MSG_NOSIGNAL);
    pollfd ready{fd, POLLIN, 0};
    QString said = QStringLiteral("no answer");
    if (::poll(&ready, 1, PatienceMilliseconds) > 0) {
        char answer = 0;
        const ssize_t n = ::read(fd, &answer, 1);
        said = n == 1 ? QStringLiteral("answered %1").arg(QChar::fromLatin1(answer)) : QStringLiteral("closed");
    }
    ::close(fd);
    return said;
}

// A window's socket of another user's: listens in `folder` (its name
// appears only once it listens), takes one newcomer and answers 'K' to
// whatever it sends; says whether names came.
QString listenOnce(const QByteArray &folder)
{
    sockaddr_un address;
    if (!addressOf(folder + "/starting", address))
        return QStringLiteral("path too long");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 1) != 0
        || ::rename(address.sun_path, QByteArray(folder + "/window").constData()) != 0)
        return QStringLiteral("not listening: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    pollfd waiting{fd, POLLIN, 0};
    if (::poll(&waiting, 1, PatienceMilliseconds) <= 0) {
        ::close(fd);
        return QStringLiteral("nobody came");
    }
    const int newcomer = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    ::close(fd);
    if (newcomer < 0)
        return QStringLiteral("not accepted");
    QString heard = QStringLiteral("no names");
    pollfd talking{newcomer, POLLIN, 0};
    char received[4096];
    if (::poll(&talking, 1, PatienceMilliseconds) > 0 && ::read(newcomer, received, sizeof received) > 0) {
        heard = QStringLiteral("names");
        [[maybe_unused]] const ssize_t sent = ::send(newcomer, &app::CardMessageTaken, 1, MSG_NOSIGNAL);
        ::poll(&talking, 1, PatienceMilliseconds);
    }
    ::close(newcomer);
    return heard;
}

// The running window's receiver, in a thread of its own so that it serves
// while this one waits for the other user; its socket file open to every
// user, so that only the receiver's own check turns anyone away.
class WindowThread final : public QThread
{
public:
    explicit WindowThread(QString socketName)
        : m_socketName(std::move(socketName))
    {
    }

    std::future<bool> listening() { return m_listening.get_future(); }
    int arrivals() const { return m_arrivals; }

private:
    void run() override
    {
        app::CardReceiver receiver;
        QObject::connect(&receiver, &app::CardReceiver::cardsArrived, &receiver, [this] { ++m_arrivals; });
        const bool listens = receiver.listen(m_socketName) && ::chmod(localBytes(m_socketName).constData(), 0777) == 0;
        m_listening.set_value(listens);
        exec();
    }

    QString m_socketName;
    std::promise<bool> m_listening;
    std::atomic<int> m_arrivals = 0;
};

class TwoUsersSocket : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!unprivileged::accounts().asRoot)
            GTEST_SKIP() << "another user needs a suite run as root";
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_EQ(::chmod(localBytes(m_dir.path()).constData(), 0755), 0);
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

TEST_F(TwoUsersSocket, TheWindowTurnsAwayANewcomerOfAnotherUser)
{
    const QString socketName = path(QStringLiteral("window"));
    WindowThread window(socketName);
    std::future<bool> listening = window.listening();
    window.start();
    ASSERT_EQ(listening.get(), true);

    const QByteArray message = app::cardMessage({path(QStringLiteral("anna.vvv"))}).value_or(QByteArray());
    ASSERT_EQ(message.isEmpty(), false);
    const QByteArray socketPath = localBytes(socketName);
    const QString said = unprivileged::run([&] { return knock(socketPath, message); });
    window.quit();
    window.wait();
    EXPECT_EQ(said.toStdString(), "closed");
    EXPECT_EQ(window.arrivals(), 0);
}

TEST_F(TwoUsersSocket, ANewcomerGivesNoNamesToAnotherUsersSocket)
{
    const QString theirs = path(QStringLiteral("theirs"));
    ASSERT_EQ(QDir().mkpath(theirs), true);
    unprivileged::giveTo(theirs, unprivileged::accounts().user, unprivileged::accounts().userGroup);
    const QByteArray folder = localBytes(theirs);
    std::future<QString> heard = std::async(
        std::launch::async, [folder] { return unprivileged::run([folder] { return listenOnce(folder); }); });

    // The socket's name appears once the other user listens there.
    const QString socketName = theirs + QStringLiteral("/window");
    for (int waited = 0; waited < PatienceMilliseconds && !QFileInfo::exists(socketName); waited += 10)
        QThread::msleep(10);
    ASSERT_EQ(QFileInfo::exists(socketName), true);

    const QByteArray message = app::cardMessage({path(QStringLiteral("anna.vvv"))}).value_or(QByteArray());
    const app::HandOver handed = app::handCardsOver(socketName, message);
    EXPECT_EQ(heard.get().toStdString(), "no names");
    EXPECT_EQ(int(handed), int(app::HandOver::NoAnswer));
}

} // namespace
