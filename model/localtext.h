#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

// File names are bytes. Those that are valid UTF-8 (the local encoding) read
// as their text; every byte that is not part of valid UTF-8 is kept as the
// lone surrogate U+DC80..U+DCFF, so that a name turns back into the very
// bytes it came from.
namespace nettarin {

QString fromLocalBytes(const QByteArray &bytes);
// A program's arguments, each as fromLocalBytes() gives it.
QStringList argumentsFromLocalBytes(int argc, char *argv[]);
QByteArray localBytes(const QString &text);
// The name as people see it: each byte that is not text shows as U+FFFD.
QString displayedName(const QString &text);
// A name (a card's file name, a path) as it is shown to a person, in a line
// of text, a window or a printed page: on one line and in the order of its
// characters. Each byte that is not text and each control character
// (U+0000..U+001F, U+007F..U+009F) shows as "\x" and two hexadecimal digits,
// each character that breaks a line or turns the text's direction (U+061C,
// U+200E, U+200F, U+2028..U+202E, U+2066..U+2069) as "\u" and four; the rest
// as it is.
QString shownName(const QString &text);

// A text quoted back to a person in a one-line message: each control
// character (U+0000..U+001F, U+007F..U+009F) shown as "\x" and two hexadecimal
// digits, and a text longer than `longest` characters cut there and ended
// with "…".
QString visibleText(QStringView text, qsizetype longest = 60);

} // namespace nettarin
