#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

namespace nettarin::text {

// A character that ends a line of text: CR, LF, vertical tab, form feed,
// next line (U+0085), and the Unicode line and paragraph separators. A field
// of the window and a line of a card hold none of them.
bool isLineBreak(QChar character);

// The position of the first line break in the text, or -1.
qsizetype indexOfLineBreak(QStringView text);

// The text up to its first line break, as a one-line field takes a pasted
// block of lines.
QString firstLine(QStringView text);

} // namespace nettarin::text
