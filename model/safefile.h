#pragma once

#include "model/result.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// Writing a whole small file (a card, a chart) so that whatever fails, the
// old file is either replaced whole or left as it was, and nothing is written
// where the user did not mean to write.
namespace nettarin::safefile {

// The rule the kernel applies to links with fs.protected_symlinks=1 and to
// existing files with fs.protected_regular=1: in a sticky folder that
// everyone may write to, an entry that is already there (a link to follow,
// a file to write) is used only when it belongs to the user or to the
// folder's owner, since anyone could have put it there; elsewhere it is.
bool mayUseEntry(uid_t entryOwner, uid_t folderOwner, mode_t folderMode, uid_t user);

// Whether writing to the path would replace an existing regular file, links
// followed by the rule above. False for a new name, a folder, a pipe, a
// device, a dangling link, a link loop, or a link or file the rule refuses.
bool replacesFile(const QString &path);

// Writes `bytes` as the whole content of the file, through links the rule
// allows (a dangling one creates its target). Only a regular file the rule
// allows or a new name is written; anything else is "File access denied".
// A new name that another writer takes meanwhile is then replaced like any
// existing file, when the rule allows.
//
// The old file is replaced by renaming a complete new file over it when the
// new one can keep the old one's owner, group, mode, extended attributes and
// single name; otherwise it is rewritten in place: the space is reserved
// first, the new bytes are written over the old ones without emptying the
// file, and any failure puts the old bytes back.
//
// Fails with a file error (Error::fileError set).
Result<void> writeFile(const QString &path, const QByteArray &bytes);

// Writes `bytes` as a new file, whole, by the rules of writeFile(); fails
// with the system's EEXIST (Error::systemError) when anything is at the
// path already, or takes it meanwhile, and leaves that alone.
Result<void> createFile(const QString &path, const QByteArray &bytes);

// Whether both paths name the same existing file, links followed.
bool isSameFile(const QString &first, const QString &second);

// The name of the temporary file written next to the target; fits in any
// folder whatever the target's name.
inline constexpr int TemporaryNameLength = 16;

} // namespace nettarin::safefile
