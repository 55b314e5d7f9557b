#include "model/colornames.h"

#include "model/errors.h"
#include "model/localtext.h"

namespace nettarin {

// clang-format off
const std::array<ColorIdentifier, 42> ColorIdentifiers{{
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clScrollBar", systemColor(0)},
    {"clBackground", systemColor(1)},
    {"clActiveCaption", systemColor(2)},
    {"clInactiveCaption", systemColor(3)},
    {"clMenu", systemColor(4)},
    {"clWindow", systemColor(5)},
    {"clWindowFrame", systemColor(6)},
    {"clMenuText", systemColor(7)},
    {"clWindowText", systemColor(8)},
    {"clCaptionText", systemColor(9)},
    {"clActiveBorder", systemColor(10)},
    {"clInactiveBorder", systemColor(11)},
    {"clAppWorkSpace", systemColor(12)},
    {"clHighlight", systemColor(13)},
    {"clHighlightText", systemColor(14)},
    {"clBtnFace", systemColor(15)},
    {"clBtnShadow", systemColor(16)},
    {"clGrayText", systemColor(17)},
    {"clBtnText", systemColor(18)},
    {"clInactiveCaptionText", systemColor(19)},
    {"clBtnHighlight", systemColor(20)},
    {"cl3DDkShadow", systemColor(21)},
    {"cl3DLight", systemColor(22)},
    {"clInfoText", systemColor(23)},
    {"clInfoBk", systemColor(24)},
    {"clNone", clNone},
}};
// clang-format on

namespace {

// Same length and characters, ASCII letters matching their other case.
bool equalsIgnoringAsciiCase(QStringView text, const char *identifier)
{
    const qsizetype length = qsizetype(qstrlen(identifier));
    if (text.size() != length)
        return false;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t a = text[i].unicode();
        const char16_t b = char16_t(identifier[i]);
        if (a == b)
            continue;
        const auto lower = [](char16_t c) -> char16_t { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; };
        if (lower(a) != lower(b) || lower(a) < u'a' || lower(a) > u'z')
            return false;
    }
    return true;
}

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
std::optional<TColor> readHexadecimal(QStringView text, qsizetype start)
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
    return static_cast<TColor>(static_cast<quint32>(value));
}

// An optionally signed decimal from `i` to the end, within the 32-bit range.
std::optional<TColor> readDecimal(QStringView text, qsizetype i)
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
    return static_cast<TColor>(value);
}

// The integer forms a colour may also be written in: leading spaces, then
// "$", "x", "X", "0x" or "0X" and hexadecimal digits (at most 32 bits), or
// an optionally signed decimal within the 32-bit range. Nothing may follow.
std::optional<TColor> readInteger(QStringView text)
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

QString ColorToText(TColor color)
{
    for (const ColorIdentifier &entry : ColorIdentifiers) {
        if (entry.value == color)
            return QString::fromLatin1(entry.name);
    }
    return QStringLiteral("$%1").arg(static_cast<quint32>(color), 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<TColor> tryTextToColor(QStringView text)
{
    for (const ColorIdentifier &entry : ColorIdentifiers) {
        if (equalsIgnoringAsciiCase(text, entry.name))
            return entry.value;
    }
    return readInteger(text);
}

QString invalidIntegerMessage(QStringView text)
{
    return QLatin1Char('\'') + text.toString() + QStringLiteral("' is not a valid integer value");
}

TColor TextToColor(QStringView text)
{
    if (const std::optional<TColor> color = tryTextToColor(text))
        return *color;
    throw ConvertError(invalidIntegerMessage(text), invalidIntegerMessage(visibleText(text)));
}

} // namespace nettarin
