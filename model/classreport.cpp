#include "model/classreport.h"

#include "model/jsontext.h"
#include "model/localtext.h"

#include <QFileInfo>
#include <QStringList>

#include <cmath>

namespace nettarin::classroom {

namespace {

constexpr QLatin1StringView ColumnGap("  ");
constexpr QStringView NoValue(u"–");
// A tenth's rounding must not be decided by binary fractions: 0.15 is
// stored a hair below and still rounds up.
constexpr double RoundingNudge = 1e-9;

QString captionOf(ProfileKind kind, int field)
{
    const char *caption = kind == ProfileKind::Wine ? WineCharacteristics[std::size_t(field)].caption
                                                    : FoodCharacteristics[std::size_t(field)].caption;
    return QString::fromUtf8(caption);
}

QString keyOf(ProfileKind kind, int field)
{
    return QString::fromLatin1(kind == ProfileKind::Wine ? WineCharacteristics[std::size_t(field)].field
                                                         : FoodCharacteristics[std::size_t(field)].field);
}

// Rows of cells written as columns: each column as wide as its widest cell,
// text columns to the left, number columns to the right, the last column
// as it is.
class TextTable
{
public:
    explicit TextTable(QList<bool> numberColumns)
        : m_numberColumns(std::move(numberColumns))
    {
    }

    void add(QStringList cells) { m_rows.append(std::move(cells)); }

    QString text() const
    {
        QList<qsizetype> widths(m_numberColumns.size(), 0);
        for (const QStringList &row : m_rows) {
            for (qsizetype c = 0; c < row.size(); ++c)
                widths[c] = std::max(widths[c], row[c].size());
        }
        QString text;
        for (const QStringList &row : m_rows) {
            QString line;
            for (qsizetype c = 0; c < row.size(); ++c) {
                if (c > 0)
                    line += ColumnGap;
                const bool last = c + 1 == row.size();
                if (m_numberColumns[c])
                    line += row[c].rightJustified(widths[c]);
                else
                    line += last ? row[c] : row[c].leftJustified(widths[c]);
            }
            // A row whose last cell is empty ends without trailing blanks.
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            text += line + QLatin1Char('\n');
        }
        return text;
    }

private:
    QList<bool> m_numberColumns;
    QList<QStringList> m_rows;
};

QString fieldsTable(const ClassSummary &summary)
{
    const bool withReference = summary.hasReference();
    QStringList header{QStringLiteral("Caratteristica"), QStringLiteral("Media"), QStringLiteral("Dev. std."),
                       QStringLiteral("Mediana"),        QStringLiteral("Min"),   QStringLiteral("Max")};
    QList<bool> numbers{false, true, true, true, true, true};
    if (withReference) {
        header << QStringLiteral("Rif.") << QStringLiteral("Corretti");
        numbers << true << true;
    }
    header << QString();
    numbers << false;
    TextTable table(numbers);
    table.add(header);
    for (int i = 0; i < summary.fields.size(); ++i) {
        const FieldSummary &field = summary.fields[i];
        QStringList row{captionOf(summary.kind, i),
                        numberText(field.mean),
                        field.sd ? numberText(*field.sd) : NoValue.toString(),
                        numberText(field.median),
                        QString::number(field.min),
                        QString::number(field.max)};
        if (withReference) {
            row << QString::number(field.reference.value_or(0))
                << QStringLiteral("%1/%2").arg(field.withinOne.value_or(0)).arg(summary.cardCount());
        }
        row << (field.disagreement ? disagreementText() : QString());
        table.add(row);
    }
    return table.text();
}

QString studentsTable(const NamedClass &named)
{
    const ClassSummary &summary = named.summary;
    const bool withReference = summary.hasReference();
    QStringList header{QStringLiteral("Scheda")};
    QList<bool> numbers{false};
    if (withReference) {
        header << QStringLiteral("Voto");
        numbers << true;
    }
    header << QStringLiteral("Scarto medio") << QStringLiteral("Lontani") << QStringLiteral("Segnalazioni");
    numbers << true << false << false;
    TextTable table(numbers);
    table.add(header);
    for (qsizetype s = 0; s < summary.students.size(); ++s) {
        const StudentSummary &student = summary.students[s];
        QStringList row{cardName(named.cards.value(s))};
        if (withReference)
            row << markText(student.mark);
        row << numberText(student.bias) << farFieldsText(summary.kind, student) << flagsText(student);
        table.add(row);
    }
    return table.text();
}

QString optionalNumber(const std::optional<double> &value)
{
    return value ? jsonNumber(*value) : QStringLiteral("null");
}

QString optionalNumber(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QStringLiteral("null");
}

QString jsonField(const ClassSummary &summary, int i)
{
    const FieldSummary &field = summary.fields[i];
    return QStringLiteral("    {\"key\": %1, \"caption\": %2, \"mean\": %3, \"sd\": %4, \"median\": %5, "
                          "\"min\": %6, \"max\": %7, \"reference\": %8, \"within_one\": %9, \"disagreement\": %10}")
        .arg(jsonString(keyOf(summary.kind, i)), jsonString(captionOf(summary.kind, i)), jsonNumber(field.mean),
             optionalNumber(field.sd), jsonNumber(field.median), QString::number(field.min), QString::number(field.max),
             optionalNumber(field.reference), optionalNumber(field.withinOne),
             field.disagreement ? QStringLiteral("true") : QStringLiteral("false"));
}

QString jsonStudent(const ClassSummary &summary, const StudentSummary &student, const QString &card)
{
    QStringList values;
    QStringList rows;
    QStringList far;
    QStringList flags;
    for (int i = 0; i < student.values.size(); ++i) {
        values.append(QString::number(student.values[i]));
        rows.append(QStringLiteral("        {\"key\": %1, \"value\": %2, \"gap\": %3, \"verdict\": %4}")
                        .arg(jsonString(keyOf(summary.kind, i)), QString::number(student.values[i]),
                             jsonNumber(student.gaps[i]), jsonString(keyOf(student.verdicts[i]))));
    }
    for (int field : student.farFields)
        far.append(jsonString(keyOf(summary.kind, field)));
    for (Flag flag : student.flags)
        flags.append(jsonString(keyOf(flag)));
    // One pass of arg(): a name holding "%1" stays as it is.
    return QStringLiteral("    {\n"
                          "      %1,\n"
                          "      \"values\": [%2],\n"
                          "      \"bias\": %3,\n"
                          "      \"rows\": [\n%4\n      ],\n"
                          "      \"far\": [%5],\n"
                          "      \"flags\": [%6],\n"
                          "      \"mark\": %7\n"
                          "    }")
        .arg(jsonName(QStringLiteral("card"), card, QStringLiteral("      ")), values.join(QStringLiteral(", ")),
             jsonNumber(student.bias), rows.join(QStringLiteral(",\n")), far.join(QStringLiteral(", ")),
             flags.join(QStringLiteral(", ")), optionalNumber(student.mark));
}

// A CSV field: quoted when it holds a comma, a quote or a line break, its
// quotes doubled.
QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString csvLine(const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields)
        quoted.append(csvField(field));
    return quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

} // namespace

QString numberText(double value)
{
    const double tenths = std::round(value * 10 + std::copysign(RoundingNudge, value));
    if (tenths == 0)
        return QStringLiteral("0");
    const QString sign = tenths < 0 ? QStringLiteral("-") : QString();
    const auto magnitude = qint64(std::abs(tenths));
    QString text = sign + QString::number(magnitude / 10);
    if (magnitude % 10 != 0)
        text += QLatin1Char(',') + QString::number(magnitude % 10);
    return text;
}

QString markText(const std::optional<double> &mark)
{
    return mark ? numberText(*mark) + QStringLiteral("/10") : NoValue.toString();
}

QString cardName(const QString &path)
{
    return displayedName(QFileInfo(path).fileName());
}

QString farFieldsText(ProfileKind kind, const StudentSummary &student)
{
    QStringList captions;
    for (int field : student.farFields)
        captions.append(captionOf(kind, field));
    return captions.isEmpty() ? NoValue.toString() : captions.join(QStringLiteral(", "));
}

QString flagsText(const StudentSummary &student)
{
    QStringList texts;
    for (Flag flag : student.flags)
        texts.append(textOf(flag));
    return texts.isEmpty() ? NoValue.toString() : texts.join(QStringLiteral(", "));
}

QString thresholdsNote()
{
    return QStringLiteral("Le soglie (Disaccordo, Vicino, Lontano, Fuori dal coro, Punteggi alti e bassi) sono "
                          "quelle del programma: l'ultima parola spetta all'insegnante.");
}

QString reportText(const NamedClass &named)
{
    const ClassSummary &summary = named.summary;
    const int count = summary.cardCount();
    QString text = QStringLiteral("Classe: %1 %2 di %3\n")
                       .arg(QString::number(count), count == 1 ? QStringLiteral("scheda") : QStringLiteral("schede"),
                            summary.kind == ProfileKind::Wine ? QStringLiteral("vino") : QStringLiteral("cibo"));
    text += QStringLiteral("Riferimento: ") + (named.reference ? cardName(*named.reference) : QStringLiteral("nessuno"))
        + QLatin1Char('\n');
    text += QLatin1Char('\n') + fieldsTable(summary);
    text += QLatin1Char('\n') + studentsTable(named);
    if (summary.meanMark)
        text += QStringLiteral("\nVoto medio della classe: ") + markText(summary.meanMark) + QLatin1Char('\n');
    text += QLatin1Char('\n') + thresholdsNote() + QLatin1Char('\n');
    return text;
}

QString reportJson(const NamedClass &named, const QList<UnreadableCard> &unreadable)
{
    const ClassSummary &summary = named.summary;
    QStringList fields;
    for (int i = 0; i < summary.fields.size(); ++i)
        fields.append(jsonField(summary, i));
    QStringList students;
    for (qsizetype s = 0; s < summary.students.size(); ++s)
        students.append(jsonStudent(summary, summary.students[s], named.cards.value(s)));
    QStringList unread;
    for (const UnreadableCard &card : unreadable) {
        unread.append(
            QStringLiteral("    {%1, \"message\": %2}")
                .arg(jsonName(QStringLiteral("card"), card.card, QStringLiteral("     ")), jsonString(card.message)));
    }
    const auto list = [](const QStringList &items) {
        return items.isEmpty() ? QStringLiteral("[]")
                               : QStringLiteral("[\n") + items.join(QStringLiteral(",\n")) + QStringLiteral("\n  ]");
    };
    const QString reference = named.reference
        ? jsonName(QStringLiteral("reference"), *named.reference, QStringLiteral("  "))
        : QStringLiteral("\"reference\": null");
    return QStringLiteral("{\n"
                          "  \"kind\": %1,\n"
                          "  %2,\n"
                          "  \"cards\": %3,\n"
                          "  \"characteristics\": %4,\n"
                          "  \"students\": %5,\n"
                          "  \"mean_mark\": %6,\n"
                          "  \"unreadable\": %7\n"
                          "}\n")
        .arg(jsonString(summary.kind == ProfileKind::Wine ? QStringLiteral("wine") : QStringLiteral("food")), reference,
             QString::number(summary.cardCount()), list(fields), list(students), optionalNumber(summary.meanMark),
             list(unread));
}

QString reportCsv(const NamedClass &named)
{
    const ClassSummary &summary = named.summary;
    const int fields = fieldCount(summary.kind);
    QStringList header{QStringLiteral("Scheda")};
    for (int i = 0; i < fields; ++i)
        header.append(captionOf(summary.kind, i));
    header << QStringLiteral("Scarto medio") << QStringLiteral("Campi lontani") << QStringLiteral("Segnalazioni")
           << QStringLiteral("Voto");
    QString csv = csvLine(header);
    for (qsizetype s = 0; s < summary.students.size(); ++s) {
        const StudentSummary &student = summary.students[s];
        QStringList row{displayedName(named.cards.value(s))};
        for (int value : student.values)
            row.append(QString::number(value));
        QStringList flags;
        for (Flag flag : student.flags)
            flags.append(textOf(flag));
        row << jsonNumber(student.bias) << QString::number(student.farFields.size()) << flags.join(QStringLiteral("; "))
            << (student.mark ? jsonNumber(*student.mark) : QString());
        csv += csvLine(row);
    }
    return csv;
}

} // namespace nettarin::classroom
