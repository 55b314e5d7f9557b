#pragma once

#include <QByteArray>
#include <QString>

// File names are bytes. Those that are valid UTF-8 (the local encoding) read
// as their text; every byte that is not part of valid UTF-8 is kept as the
// lone surrogate U+DC80..U+DCFF, so that a name turns back into the very
// bytes it came from.
namespace nettarin {

QString fromLocalBytes(const QByteArray &bytes);
QByteArray localBytes(const QString &text);
// The name as people see it: each byte that is not text shows as U+FFFD.
QString displayedName(const QString &text);

} // namespace nettarin
