#include "model/cardcolor.h"

#include "model/colornames.h"
#include "model/errors.h"
#include "model/localtext.h"

namespace nettarin {

namespace {

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Where the hexadecimal digits start when the text at `i` has "$", "x",
// "X", "0x" or "0X"; -1 when it has none.
qsizetype hexadecimalStart(QStringView text, qsizetype i)
{
    if (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')
        return i + 1;
    if (text[i] == u'0' && i + 1 < text.size() && (text[i + 1] == u'x' || text[i + 1] == u'X'))
        return i + 2;
    return -1;
}

// Hexadecimal digits from `start` to the end, at most 32 bits of them.
std::optional<CardColor> readHexadecimal(QStringView text, qsizetype start)
{
    if (start == text.size())
        return std::nullopt;
    quint64 value = 0;
    for (qsizetype k = start; k < text.size(); ++k) {
        const int d = hexDigit(text[k].unicode());
        if (d < 0)
            return std::nullopt;
        value = value * 16 + quint64(d);
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    return CardColor(static_cast<qint32>(static_cast<quint32>(value)));
}

// An optionally signed decimal from `i` to the end, within the 32-bit range.
std::optional<CardColor> readDecimal(QStringView text, qsizetype i)
{
    const qsizetype n = text.size();
    bool negative = false;
    if (text[i] == u'+' || text[i] == u'-') {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == n)
        return std::nullopt;
    qint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        if (value > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        return std::nullopt;
    return CardColor(static_cast<qint32>(value));
}

// The integer forms a color may also be written in: leading spaces, then
// "$", "x", "X", "0x" or "0X" and hexadecimal digits (at most 32 bits), or
// an optionally signed decimal within the 32-bit range. Nothing may follow.
std::optional<CardColor> readInteger(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    if (i == n)
        return std::nullopt;
    const qsizetype hexStart = hexadecimalStart(text, i);
    if (hexStart >= 0)
        return readHexadecimal(text, hexStart);
    return readDecimal(text, i);
}

} // namespace

QString CardColor::toText() const
{
    if (const char *identifier = identifierOfColor(*this))
        return QString::fromLatin1(identifier);
    return QStringLiteral("$%1").arg(static_cast<quint32>(m_value), 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<CardColor> CardColor::tryFromText(QStringView text)
{
    if (const std::optional<CardColor> named = colorOfIdentifier(text))
        return named;
    return readInteger(text);
}

Result<CardColor> CardColor::fromText(QStringView text)
{
    if (const std::optional<CardColor> color = tryFromText(text))
        return *color;
    return Error{invalidIntegerMessage(text), invalidIntegerMessage(visibleText(text))};
}

} // namespace nettarin
