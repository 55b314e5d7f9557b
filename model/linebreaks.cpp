/*
 * Looks for line ends one UTF-16 unit at a time, so CR LF counts as two breaks; text that begins
 * with a break has an empty first line, and text without one comes back whole.
 */
#include "model/linebreaks.h"

namespace nettarin::text {

bool isLineBreak(QChar character)
{
    switch (character.unicode()) {
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

qsizetype indexOfLineBreak(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isLineBreak(text[i]))
            return i;
    }
    return -1;
}

QString firstLine(QStringView text)
{
    const qsizetype end = indexOfLineBreak(text);
    return (end < 0 ? text : text.first(end)).toString();
}

} // namespace nettarin::text
