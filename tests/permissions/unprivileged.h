#pragma once

#include <QString>

#include <functional>
#include <sys/types.h>

// Runs test actions as an ordinary user. Started as root, the tests create
// two users of their own and a group they share (and remove what they
// created at the end); each action then runs in a child process that has
// dropped to the first user, as `setpriv --reuid --regid --groups` would.
// Started as an ordinary user, the actions run directly as that user and
// there is no other user.
namespace unprivileged {

struct Accounts {
    bool asRoot = false;
    uid_t user = 0; // who saves the cards
    gid_t userGroup = 0;
    uid_t other = 0;       // someone else on the same machine; as root only
    gid_t sharedGroup = 0; // user and other are both members; as root only
};

const Accounts &accounts();

// Creates the accounts when running as root; removes those it created.
void setUp();
void tearDown();

// Runs the action as the user and returns the text it returned.
QString run(const std::function<QString()> &action);

// chown when running as root (links themselves, not their targets).
void giveTo(const QString &path, uid_t owner, gid_t group);

} // namespace unprivileged
