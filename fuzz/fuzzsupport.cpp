#include "fuzz/fuzzsupport.h"

#include "model/card.h"

#include <QStringList>

namespace nettarin::fuzz {

QString textFromBytes(FuzzedDataProvider &input)
{
    const bool unicode = input.ConsumeBool();
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    if (!unicode)
        return card::decode(QByteArray::fromStdString(bytes));
    QString text;
    text.reserve(qsizetype(bytes.size() / 2));
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.append(
            QChar(char16_t(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8))));
    return text;
}

QChar decimalSeparatorFrom(FuzzedDataProvider &input)
{
    static constexpr char16_t Separators[] = {u',', u'.', u'\u066B'};
    return QChar(input.PickValueInArray(Separators));
}

QString describe(const QString &text)
{
    QStringList units;
    const qsizetype shown = qMin<qsizetype>(text.size(), 64);
    for (qsizetype i = 0; i < shown; ++i)
        units.append(QString::number(text[i].unicode(), 16));
    QString result = QStringLiteral("\"%1\" [%2]").arg(text.left(shown), units.join(QLatin1Char(' ')));
    if (shown < text.size())
        result += QStringLiteral(" ... (%1 code units)").arg(text.size());
    return result;
}

} // namespace nettarin::fuzz
