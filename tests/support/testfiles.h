#pragma once

// Files and folders as the tests make and inspect them.

#include "model/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>

namespace nettarin::testing {

// Past any size a 32-bit count of bytes can hold.
inline constexpr qint64 FourGigabytes = qint64(4) << 30;

// The bytes of a literal, NUL bytes inside it included.
template<std::size_t N>
QByteArray bytes(const char (&literal)[N])
{
    return QByteArray(literal, qsizetype(N - 1));
}

// `before`, a NUL character, then `after`.
QString withNul(const char *before, const char *after = "");

// The bytes of a file, or "<unreadable>".
QByteArray readAll(const QString &path);

// Writes the bytes over the file; false when it cannot.
bool writeFile(const QString &path, const QByteArray &bytes);

// A file of `size` bytes that starts with `head` and takes no room on disk
// for the rest, all NUL bytes; false when it cannot be made.
bool writeSparseFile(const QString &path, const QByteArray &head, qint64 size);

// Everything under a folder, sorted: each entry's path, its kind, its size
// and, for files up to 16 times a card's largest content, a digest of the
// bytes. Two states compare equal when nothing under the folder changed.
QStringList diskState(const QString &root);

// What errorOf() says of work that went through.
inline constexpr QLatin1StringView NoError("<no error>");

// The message of the error a piece of work gave back, or NoError.
template<typename T>
QString errorOf(const Result<T> &result)
{
    return result ? QString(NoError) : result.error().message;
}

} // namespace nettarin::testing
