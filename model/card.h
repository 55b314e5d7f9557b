#pragma once

#include "model/profile.h"
#include "model/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace nettarin::card {

// Card texts are 8-bit, in Windows-1252; its five undefined bytes map to the
// C1 controls of the same value, so every byte survives a load and a save.
QString decode(const QByteArray &bytes);
// A character with no byte in the code page is written as "?".
QByteArray encode(const QString &text);

// The exact bytes of a card: one line per field, then the color, each
// ending in CR LF. Fails when a text holds a line break.
Result<QByteArray> toBytes(const Profile &profile);

// The first `count` lines of a card's content by the reading rules: a line
// ends at CR (CR LF counts once), a lone LF stays in the line, Ctrl+Z ends
// the content, and reading past the end gives empty lines.
QStringList splitLines(const QByteArray &content, int count);

// The whole card checked and converted; fails for a color line that is not
// a color ("'Red' is not a valid integer value", shown with the line as
// visibleText() writes it).
Result<Profile> fromBytes(const QByteArray &content, ProfileKind kind);

// A card's content is a few short lines; reading stops with "File too
// large" once this much has been read without finding them.
inline constexpr qsizetype MaxCardContent = qsizetype{1024} * 1024;

// Reads a card file; fails with a file error (Error::fileError set) or as
// fromBytes() does.
Result<Profile> load(const QString &path, ProfileKind kind);

// Writes a card file so that the old card survives any failure, and only a
// regular file or a new name is written (see safefile::writeFile); fails
// as toBytes() or writeFile() do, and then writes nothing.
Result<void> save(const QString &path, const Profile &profile);

// Writes a card as a new file, never over anything already at the path;
// fails as toBytes() or safefile::createFile() do.
Result<void> create(const QString &path, const Profile &profile);

// Whether saving under the path would replace an existing card: a regular
// file, reached through links only as a save would follow them. A folder, a
// pipe, a device, a dangling link or a link loop is no existing card.
bool fileExists(const QString &path);

// The kind of card a file's name says: a wine for ".vvv", a dish for ".aaa",
// in any letter case; nothing for any other name.
std::optional<ProfileKind> kindForFileName(const QString &path);

} // namespace nettarin::card
