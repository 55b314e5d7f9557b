#include "model/cardnames.h"

#include <QList>

namespace nettarin {

QString cardExtension(ProfileKind kind)
{
    return kind == ProfileKind::Wine ? QStringLiteral(".vvv") : QStringLiteral(".aaa");
}

QString fileBaseOf(const QString &name)
{
    const QList<uint> characters = name.normalized(QString::NormalizationForm_C).toUcs4();
    QString base;
    qsizetype count = 0;
    bool front = true;
    for (const uint c : characters) {
        if (count == MaxNameLength)
            break;
        const bool kept = QChar::isLetter(c) || QChar::isMark(c) || QChar::isDigit(c) || c == ' ' || c == '\''
            || c == '-' || (c == '.' && !front);
        if (kept)
            base += QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
        else
            base += QLatin1Char('_');
        front = false;
        ++count;
    }
    while (base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    return base.isEmpty() ? QStringLiteral("_") : base;
}

QString numberedCardName(const QString &base, int n, ProfileKind kind)
{
    const QString extension = cardExtension(kind);
    return n == 1 ? base + extension : QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(extension);
}

} // namespace nettarin
