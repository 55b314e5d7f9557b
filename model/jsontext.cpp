#include "model/jsontext.h"

#include "model/localtext.h"

#include <QLocale>

#include <cmath>

namespace nettarin {

namespace {

// Whether the surrogate at `i` is half of a pair.
bool inPair(const QString &text, qsizetype i)
{
    if (text[i].isHighSurrogate())
        return i + 1 < text.size() && text[i + 1].isLowSurrogate();
    return i > 0 && text[i - 1].isHighSurrogate();
}

} // namespace

QString jsonString(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.isSurrogate() && !inPair(text, i)))
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString jsonName(const QString &key, const QString &name, const QString &indent)
{
    const QString shown = displayedName(name);
    QString fields = QLatin1Char('"') + key + QStringLiteral("\": ") + jsonString(shown);
    if (shown != name) {
        fields += QStringLiteral(",\n") + indent + QLatin1Char('"') + key + QStringLiteral("_bytes\": \"")
            + QString::fromLatin1(localBytes(name).toBase64()) + QLatin1Char('"');
    }
    return fields;
}

QString jsonNumber(double value)
{
    // 'g' with the shortest round-trip precision; JSON has no "inf" or "nan".
    if (!std::isfinite(value))
        return QStringLiteral("null");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace nettarin
