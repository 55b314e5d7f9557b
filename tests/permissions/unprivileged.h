#pragma once

#include <QString>

#include <functional>
#include <sys/types.h>

// Runs test actions as an ordinary user. Started as root, the tests take
// two user ids and two group ids that no account or group on the machine
// has (the kernel needs no user database to switch to an id or to give a
// file to it, so nothing is created and nothing is left behind); each action
// then runs in a child process that has dropped to the first user, as
// `setpriv --reuid --regid --groups` would. Started as an ordinary user, the
// actions run directly as that user and there is no other user.
namespace unprivileged {

struct Accounts {
    bool asRoot = false;
    uid_t user = 0; // who saves the cards
    gid_t userGroup = 0;
    uid_t other = 0;       // someone else on the same machine; as root only
    gid_t sharedGroup = 0; // user and other are both members; as root only
};

const Accounts &accounts();

// Chooses the ids when running as root.
void setUp();

// Runs the action as the user and returns the text it returned.
QString run(const std::function<QString()> &action);

// chown when running as root (links themselves, not their targets).
void giveTo(const QString &path, uid_t owner, gid_t group);

} // namespace unprivileged
