// The text form of colors: any text either is refused with the program's
// message or stands for a color whose standard text reads back to it; and
// every 32-bit color survives a trip through its text.

#include "fuzz/fuzzsupport.h"
#include "model/colornames.h"
#include "model/errors.h"

#include <climits>
#include <cstring>
#include <optional>

using namespace nettarin;
using nettarin::fuzz::describe;

namespace {

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// What a text must read as, worked out on its own: a table name in any
// letter case, or a whole number in one of the accepted notations.
std::optional<CardColor> expectedColor(const QString &text)
{
    for (const ColorIdentifier &entry : ColorIdentifiers) {
        if (text.size() == qsizetype(std::strlen(entry.name))
            && text.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) {
            // Only ASCII letters may differ in case; Qt also folds others
            // (for example the Kelvin sign to k), which the program must not.
            bool asciiOnly = true;
            for (QChar ch : text)
                asciiOnly = asciiOnly && ch.unicode() < 0x80;
            if (asciiOnly)
                return entry.value;
        }
    }
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ')
        ++start;
    const QString body = text.mid(start);
    if (body.isEmpty())
        return std::nullopt;
    qsizetype digitsAt = -1;
    if (body.startsWith(u'$') || body.startsWith(u'x') || body.startsWith(u'X'))
        digitsAt = 1;
    else if (body.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digitsAt = 2;
    if (digitsAt >= 0) {
        const QString digits = body.mid(digitsAt);
        if (digits.isEmpty())
            return std::nullopt;
        quint64 value = 0;
        for (QChar ch : digits) {
            const int d = hexValue(ch.unicode());
            if (d < 0)
                return std::nullopt;
            value = (value << 4) | quint64(d);
            if (value > 0xFFFFFFFFu)
                return std::nullopt;
        }
        return CardColor(qint32(quint32(value)));
    }
    qsizetype at = 0;
    const bool negative = body[0] == u'-';
    if (body[0] == u'-' || body[0] == u'+')
        at = 1;
    if (at == body.size())
        return std::nullopt;
    qint64 value = 0;
    for (; at < body.size(); ++at) {
        const char16_t c = body[at].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        if (value > (qint64(1) << 31))
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > INT_MAX)
        return std::nullopt;
    return CardColor(qint32(value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);

    // Every 32-bit color has a text that reads back to it.
    const CardColor anyColor = CardColor(input.ConsumeIntegral<quint32>());
    const QString anyText = anyColor.toText();
    NETTARIN_FUZZ_CHECK(CardColor::tryFromText(anyText) == anyColor,
                        QString::number(quint32(anyColor.value()), 16) << anyText);

    const QString text = fuzz::textFromBytes(input);
    const std::optional<CardColor> expected = expectedColor(text);
    const std::optional<CardColor> read = CardColor::tryFromText(text);
    NETTARIN_FUZZ_CHECK(read == expected,
                        describe(text) << "read as" << (read ? QString::number(quint32(read->value()), 16) : "nothing")
                                       << "expected"
                                       << (expected ? QString::number(quint32(expected->value()), 16) : "nothing"));

    if (const Result<CardColor> color = CardColor::fromText(text)) {
        NETTARIN_FUZZ_CHECK(read == *color, describe(text));
        // The standard form reads back to the same color, and is its own
        // standard form.
        const QString standard = color->toText();
        const Result<CardColor> again = CardColor::fromText(standard);
        NETTARIN_FUZZ_CHECK(again && *again == *color, describe(text) << standard);
        NETTARIN_FUZZ_CHECK(again && again->toText() == standard, describe(text) << standard);
    } else {
        NETTARIN_FUZZ_CHECK(!read.has_value(), describe(text));
        NETTARIN_FUZZ_CHECK(color.error().message
                                == QLatin1Char('\'') + text + QStringLiteral("' is not a valid integer value"),
                            describe(text) << color.error().message);
    }
    return 0;
}
