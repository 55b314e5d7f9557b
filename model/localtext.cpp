/*
 * Turns bytes into UTF-16 and back without loss. Decoding takes each valid UTF-8 sequence as its
 * character and maps each other byte to a lone low surrogate; encoding tells those surrogates from
 * the second halves of real pairs and restores the bytes. The display functions start from the
 * decoded text, and their results are for reading, not for turning back into a file name.
 */
#include "model/localtext.h"

#include <algorithm>

namespace nettarin {

namespace {

// Bytes below 0x80 decode as ASCII, so only 0x80..0xFF are added to this base: byte 0xE9 becomes
// U+DCE9.
constexpr char32_t EscapeBase = 0xDC00;

// A low surrogate in U+DC80..U+DCFF that is not the second half of a pair.
bool isEscapedByte(QStringView text, qsizetype i)
{
    const char16_t c = text[i].unicode();
    // The look back matters for real pairs: U+1F480 is stored as D83D DC80, and its second unit
    // alone would read as the byte 0x80.
    return c >= 0xDC80 && c <= 0xDCFF && (i == 0 || !QChar::isHighSurrogate(text[i - 1].unicode()));
}

// The length of the valid UTF-8 sequence at `i` and its code point, or 0.
int validSequence(const QByteArray &bytes, qsizetype i, char32_t &codePoint)
{
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // Leads 0xC0 and 0xC1 could only begin overlong forms of ASCII, so the two-byte range
        // starts at 0xC2.
        length = 2, minimum = 0x80, codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the bytes is refused before its missing bytes are read.
    if (i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 gives 0, below 0x800) and encoded surrogates (ED A0 80
    // gives U+D800). Their bytes are then escaped one by one and so survive the way back.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString fromLocalBytes(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t codePoint = 0;
        const int length = validSequence(bytes, i, codePoint);
        if (length == 0) {
            text += QChar(char16_t(EscapeBase + static_cast<unsigned char>(bytes[i])));
            // Only one byte is skipped, so a valid sequence right after it is still found: C3 41
            // becomes U+DCC3 and "A".
            ++i;
            continue;
        }
        text += QString::fromUcs4(&codePoint, 1);
        i += length;
    }
    return text;
}

QStringList argumentsFromLocalBytes(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(fromLocalBytes(QByteArray(argv[i])));
    return arguments;
}

QByteArray localBytes(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (isEscapedByte(text, i)) {
            bytes += char(text[i].unicode() - EscapeBase);
            ++i;
            continue;
        }
        // The run up to the next escaped byte is encoded in one call. It can't end inside a
        // surrogate pair, because isEscapedByte() refuses a second half.
        qsizetype end = i + 1;
        while (end < text.size() && !isEscapedByte(text, end))
            ++end;
        bytes += QStringView(text).sliced(i, end - i).toUtf8();
        i = end;
    }
    return bytes;
}

QString displayedName(const QString &text)
{
    QString shown = text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isEscapedByte(text, i))
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

QString shownName(const QString &text)
{
    const auto breaksLineOrOrder = [](char16_t c) {
        return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E)
            || (c >= 0x2066 && c <= 0x2069);
    };
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Tested first, to show the original byte: U+DCE9 appears as \xe9.
        if (isEscapedByte(text, i))
            shown += QStringLiteral("\\x%1").arg(unsigned(c - EscapeBase), 2, 16, QLatin1Char('0'));
        else if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            shown += QStringLiteral("\\x%1").arg(unsigned(c), 2, 16, QLatin1Char('0'));
        else if (breaksLineOrOrder(c))
            shown += QStringLiteral("\\u") + QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0'));
        else
            shown += text[i];
    }
    return shown;
}

QString visibleText(QStringView text, qsizetype longest)
{
    const bool cut = text.size() > longest;
    // The test for `longest` above 0 keeps the index in range. The limit counts characters of the
    // source, so control characters written as four can make the result longer than `longest`.
    if (cut && longest > 0 && text[longest - 1].isHighSurrogate())
        --longest; // a pair is not split
    QString shown;
    shown.reserve(std::min(text.size(), longest) + 1);
    for (const QChar c : cut ? text.first(longest) : text) {
        const char16_t code = c.unicode();
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F))
            shown += QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    if (cut)
        shown += QChar(0x2026);
    return shown;
}

} // namespace nettarin
