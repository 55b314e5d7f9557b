#include "model/classreport.h"

#include "model/htmltable.h"
#include "model/jsontext.h"
#include "model/localtext.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace nettarin::classroom {

namespace {

constexpr QLatin1StringView ColumnGap("  ");
constexpr QStringView NoValue(u"–");
// A tenth's rounding must not be decided by binary fractions: a mean of
// 1.05 worked out as 0.7 × 1.5 is stored a hair below and still rounds up.
constexpr double RoundingNudge = 1e-9;

QString keyOf(ProfileKind kind, int field)
{
    return QString::fromLatin1(kind == ProfileKind::Wine ? WineCharacteristics[std::size_t(field)].field
                                                         : FoodCharacteristics[std::size_t(field)].field);
}

// Rows of cells written as columns: each column as wide as its widest cell,
// text columns to the left, number columns to the right, the last column
// as it is. A table too long to keep takes its rows twice: once to widen
// the columns, then once to write each line.
class TextTable
{
public:
    explicit TextTable(QList<bool> numberColumns)
        : m_numberColumns(std::move(numberColumns))
        , m_widths(m_numberColumns.size(), 0)
    {
    }

    void add(QStringList cells)
    {
        widen(cells);
        m_rows.append(std::move(cells));
    }

    void widen(const QStringList &cells)
    {
        for (qsizetype c = 0; c < cells.size(); ++c)
            m_widths[c] = std::max(m_widths[c], cells[c].size());
    }

    QString line(const QStringList &cells) const
    {
        QString line;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (c > 0)
                line += ColumnGap;
            const bool last = c + 1 == cells.size();
            if (m_numberColumns[c])
                line += cells[c].rightJustified(m_widths[c]);
            else
                line += last ? cells[c] : cells[c].leftJustified(m_widths[c]);
        }
        // A row whose last cell is empty ends without trailing blanks.
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        return line + QLatin1Char('\n');
    }

    QString text() const
    {
        QString text;
        for (const QStringList &row : m_rows)
            text += line(row);
        return text;
    }

private:
    QList<bool> m_numberColumns;
    QList<qsizetype> m_widths;
    QList<QStringList> m_rows;
};

QString fieldsTable(const ClassSummary &summary)
{
    const TableColumns columns = fieldColumns(summary);
    TextTable table(columns.numbers);
    table.add(columns.headers);
    for (int i = 0; i < summary.fields.size(); ++i)
        table.add(fieldRow(summary, i));
    return table.text();
}

// The table by student, a line at a time: it is as long as the class.
void writeStudentsTable(const NamedClass &named, const ReportSink &sink)
{
    const TableColumns columns = studentColumns(named.summary);
    TextTable table(columns.numbers);
    table.widen(columns.headers);
    const qsizetype count = named.summary.students.size();
    for (qsizetype s = 0; s < count; ++s)
        table.widen(studentRow(named, s));
    sink(table.line(columns.headers));
    for (qsizetype s = 0; s < count; ++s)
        sink(table.line(studentRow(named, s)));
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
    const bool answered = field.answers > 0;
    const QString none = QStringLiteral("null");
    return QStringLiteral("    {\"key\": %1, \"caption\": %2, \"answers\": %3, \"mean\": %4, \"sd\": %5, "
                          "\"median\": %6, \"min\": %7, \"max\": %8, \"reference\": %9, \"within_one\": %10, "
                          "\"disagreement\": %11}")
        .arg(jsonString(keyOf(summary.kind, i)), jsonString(characteristicCaption(summary.kind, i)),
             QString::number(field.answers), answered ? jsonNumber(field.mean) : none, optionalNumber(field.sd),
             answered ? jsonNumber(field.median) : none, answered ? QString::number(field.min) : none,
             answered ? QString::number(field.max) : none, optionalNumber(field.reference),
             optionalNumber(field.withinOne), field.disagreement ? QStringLiteral("true") : QStringLiteral("false"));
}

QString jsonStudent(const ClassSummary &summary, qsizetype s, const QString &card)
{
    const StudentSummary &student = summary.students[s];
    QStringList values;
    QStringList rows;
    QStringList far;
    QStringList flags;
    for (int i = 0; i < student.values.size(); ++i) {
        const QString value = student.isMissing(i) ? QStringLiteral("null") : QString::number(student.values[i]);
        values.append(value);
        rows.append(QStringLiteral("        {\"key\": %1, \"value\": %2, \"gap\": %3, \"verdict\": %4}")
                        .arg(jsonString(keyOf(summary.kind, i)), value, optionalNumber(summary.gap(s, i)),
                             jsonString(keyOf(summary.verdict(s, i)))));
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
             optionalNumber(student.bias), rows.join(QStringLiteral(",\n")), far.join(QStringLiteral(", ")),
             flags.join(QStringLiteral(", ")), optionalNumber(student.mark));
}

// The tasting's six texts, each key always there.
QString jsonContext(const TastingContext &context)
{
    const std::pair<const char *, const QString *> texts[] = {
        {"title", &context.title}, {"wine", &context.wine},     {"dish", &context.dish},
        {"date", &context.date},   {"course", &context.course}, {"teacher", &context.teacher},
    };
    QStringList pairs;
    for (const auto &[key, text] : texts)
        pairs.append(jsonString(QString::fromLatin1(key)) + QStringLiteral(": ") + jsonString(*text));
    return QLatin1Char('{') + pairs.join(QStringLiteral(", ")) + QLatin1Char('}');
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

// A text cell that a spreadsheet would take for a formula (it starts with
// "=", "+", "-", "@", a tab or a carriage return) gets a leading apostrophe,
// so that opening the file never runs what a card's name says. Numbers are
// written as they are: a negative bias stays a number.
QString csvText(const QString &text)
{
    static constexpr std::array<char16_t, 6> FormulaStarts{u'=', u'+', u'-', u'@', u'\t', u'\r'};
    if (!text.isEmpty()
        && std::find(FormulaStarts.begin(), FormulaStarts.end(), text.front().unicode()) != FormulaStarts.end())
        return QLatin1Char('\'') + text;
    return text;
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

QString characteristicCaption(ProfileKind kind, int field)
{
    const char *caption = kind == ProfileKind::Wine ? WineCharacteristics[std::size_t(field)].caption
                                                    : FoodCharacteristics[std::size_t(field)].caption;
    return QString::fromUtf8(caption);
}

TableColumns fieldColumns(const ClassSummary &summary)
{
    TableColumns columns{{QStringLiteral("Caratteristica"), QStringLiteral("Media"), QStringLiteral("Dev. std."),
                          QStringLiteral("Mediana"), QStringLiteral("Min"), QStringLiteral("Max")},
                         {false, true, true, true, true, true},
                         {QStringLiteral("La caratteristica della scheda."),
                          QStringLiteral("La media dei punteggi dati dalla classe."),
                          QStringLiteral("La deviazione standard: quanto i punteggi si allontanano dalla media."),
                          QStringLiteral("Il punteggio di mezzo: metà della classe ha dato di meno, metà di più."),
                          QStringLiteral("Il punteggio più basso dato dalla classe."),
                          QStringLiteral("Il punteggio più alto dato dalla classe.")}};
    if (summary.hasMissing()) {
        columns.headers << QStringLiteral("Risposte");
        columns.numbers << true;
        columns.tips << QStringLiteral("Quante schede danno un numero per la caratteristica.");
    }
    if (summary.hasReference()) {
        columns.headers << QStringLiteral("Rif.") << QStringLiteral("Corretti");
        columns.numbers << true << true;
        columns.tips << QStringLiteral("Il punteggio della scheda di riferimento.")
                     << QStringLiteral("Quante risposte sono entro un punto dal riferimento, su quante sono.");
    }
    columns.headers << QString();
    columns.numbers << false;
    columns.tips << QStringLiteral("Disaccordo: la deviazione standard è di 2 o più, la classe non è concorde.");
    return columns;
}

QStringList fieldRow(const ClassSummary &summary, int field)
{
    const FieldSummary &values = summary.fields[field];
    const bool answered = values.answers > 0;
    const QString none = NoValue.toString();
    QStringList row{characteristicCaption(summary.kind, field),    answered ? numberText(values.mean) : none,
                    values.sd ? numberText(*values.sd) : none,     answered ? numberText(values.median) : none,
                    answered ? QString::number(values.min) : none, answered ? QString::number(values.max) : none};
    if (summary.hasMissing())
        row << QString::number(values.answers);
    if (summary.hasReference()) {
        row << QString::number(values.reference.value_or(0))
            << (values.withinOne ? QStringLiteral("%1/%2").arg(*values.withinOne).arg(values.answers) : none);
    }
    row << (values.disagreement ? disagreementText() : QString());
    return row;
}

TableColumns studentColumns(const ClassSummary &summary)
{
    const bool reference = summary.hasReference();
    const QString yardstick = reference ? QStringLiteral("dal riferimento")
                                        : QStringLiteral("dalla mediana della classe");
    TableColumns columns{{QStringLiteral("Scheda")}, {false}, {QStringLiteral("Il nome della scheda dello studente.")}};
    if (reference) {
        columns.headers << QStringLiteral("Voto");
        columns.numbers << true;
        columns.tips << QStringLiteral("Il voto su 10: pieno per le caratteristiche entro un punto dal riferimento, "
                                       "metà per quelle entro meno di tre.");
    }
    columns.headers << QStringLiteral("Scarto medio") << QStringLiteral("Lontani") << QStringLiteral("Segnalazioni");
    columns.numbers << true << false << false;
    columns.tips
        << QStringLiteral("La media degli scarti %1: positiva se lo studente dà punteggi più alti.").arg(yardstick)
        << QStringLiteral("Le caratteristiche lontane tre punti o più %1.").arg(yardstick)
        << QStringLiteral("Fuori dal coro (tre caratteristiche lontane o più), punteggi alti o bassi "
                          "(scarto medio di 1,5 o più) e scheda incompleta.");
    return columns;
}

QStringList studentRow(const NamedClass &named, qsizetype s)
{
    const StudentSummary &student = named.summary.students[s];
    QStringList row{cardName(named.cards.value(s))};
    if (named.summary.hasReference())
        row << markText(student.mark);
    row << (student.bias ? numberText(*student.bias) : NoValue.toString()) << farFieldsText(named.summary.kind, student)
        << flagsText(student);
    return row;
}

QList<qsizetype> studentAlertColumns(const ClassSummary &summary, qsizetype s)
{
    const StudentSummary &student = summary.students[s];
    // The far fields and the flags are the last two columns.
    const qsizetype farColumn = studentColumns(summary).headers.size() - 2;
    QList<qsizetype> alerts;
    if (!student.farFields.isEmpty())
        alerts.append(farColumn);
    if (!student.flags.isEmpty())
        alerts.append(farColumn + 1);
    return alerts;
}

QString cardCountText(int count, ProfileKind kind)
{
    return QStringLiteral("%1 %2 di %3")
        .arg(QString::number(count), count == 1 ? QStringLiteral("scheda") : QStringLiteral("schede"),
             kind == ProfileKind::Wine ? QStringLiteral("vino") : QStringLiteral("cibo"));
}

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
    return shownName(QFileInfo(path).fileName());
}

QString farFieldsText(ProfileKind kind, const StudentSummary &student)
{
    QStringList captions;
    for (int field : student.farFields)
        captions.append(characteristicCaption(kind, field));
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

void writeText(const NamedClass &named, const ReportSink &sink)
{
    const ClassSummary &summary = named.summary;
    if (const QList<ContextLine> lines = contextLines(named.context); !lines.isEmpty()) {
        QString head;
        // Each text on its own line, whatever it holds.
        for (const ContextLine &line : lines)
            head += line.caption + QStringLiteral(": ") + shownName(line.text) + QLatin1Char('\n');
        sink(head + QLatin1Char('\n'));
    }
    sink(QStringLiteral("Classe: ") + cardCountText(summary.cardCount(), summary.kind) + QLatin1Char('\n'));
    sink(QStringLiteral("Riferimento: ") + (named.reference ? cardName(*named.reference) : QStringLiteral("nessuno"))
         + QLatin1Char('\n'));
    sink(QLatin1Char('\n') + fieldsTable(summary) + QLatin1Char('\n'));
    writeStudentsTable(named, sink);
    if (summary.meanMark)
        sink(QStringLiteral("\nVoto medio della classe: ") + markText(summary.meanMark) + QLatin1Char('\n'));
    sink(QLatin1Char('\n') + thresholdsNote() + QLatin1Char('\n'));
}

QString reportText(const NamedClass &named)
{
    QString text;
    writeText(named, [&text](const QString &piece) { text += piece; });
    return text;
}

QString reportHtml(const NamedClass &named)
{
    const ClassSummary &summary = named.summary;
    const auto paragraph = [](const QString &text) -> QString {
        return QStringLiteral("<p>") + text.toHtmlEscaped() + QStringLiteral("</p>\n");
    };
    QString html = htmlPageStart();
    const QString kind = QStringLiteral("Classe: ") + cardCountText(summary.cardCount(), summary.kind);
    const QString reference = QStringLiteral("Riferimento: ")
        + (named.reference ? cardName(*named.reference) : QStringLiteral("nessuno"));
    html += QStringLiteral("<p>") + kind.toHtmlEscaped() + QStringLiteral("<br>") + reference.toHtmlEscaped()
        + QStringLiteral("</p>\n");
    const TableColumns fields = fieldColumns(summary);
    html += htmlTableStart() + htmlTableRow(fields.headers, true, fields.numbers);
    for (int i = 0; i < summary.fields.size(); ++i)
        html += htmlTableRow(fieldRow(summary, i), false, fields.numbers);
    html += QStringLiteral("</table>\n<p></p>\n");
    const TableColumns students = studentColumns(summary);
    html += htmlTableStart() + htmlTableRow(students.headers, true, students.numbers);
    for (qsizetype s = 0; s < summary.students.size(); ++s)
        html += htmlTableRow(studentRow(named, s), false, students.numbers);
    html += QStringLiteral("</table>\n");
    if (summary.meanMark)
        html += paragraph(QStringLiteral("Voto medio della classe: ") + markText(summary.meanMark));
    html += paragraph(thresholdsNote());
    return html + htmlPageEnd();
}

void writeJson(const NamedClass &named, const QList<UnreadableCard> &unreadable, const ReportSink &sink)
{
    const ClassSummary &summary = named.summary;
    // A list of items, each made when it is written.
    const auto list = [&sink](qsizetype count, const std::function<QString(qsizetype)> &item) {
        if (count == 0) {
            sink(QStringLiteral("[]"));
            return;
        }
        sink(QStringLiteral("[\n"));
        for (qsizetype i = 0; i < count; ++i)
            sink(item(i) + (i + 1 < count ? QStringLiteral(",\n") : QStringLiteral("\n  ]")));
    };
    const QString reference = named.reference
        ? jsonName(QStringLiteral("reference"), *named.reference, QStringLiteral("  "))
        : QStringLiteral("\"reference\": null");
    sink(QStringLiteral("{\n  \"kind\": ")
         + jsonString(summary.kind == ProfileKind::Wine ? QStringLiteral("wine") : QStringLiteral("food"))
         + QStringLiteral(",\n  ") + reference + QStringLiteral(",\n  \"cards\": ")
         + QString::number(summary.cardCount()) + QStringLiteral(",\n  \"context\": ") + jsonContext(named.context)
         + QStringLiteral(",\n  \"characteristics\": "));
    list(summary.fields.size(), [&summary](qsizetype i) { return jsonField(summary, int(i)); });
    sink(QStringLiteral(",\n  \"students\": "));
    list(summary.students.size(),
         [&summary, &named](qsizetype s) { return jsonStudent(summary, s, named.cards.value(s)); });
    sink(QStringLiteral(",\n  \"mean_mark\": ") + optionalNumber(summary.meanMark)
         + QStringLiteral(",\n  \"unreadable\": "));
    list(unreadable.size(), [&unreadable](qsizetype i) {
        return QStringLiteral("    {%1, \"message\": %2}")
            .arg(jsonName(QStringLiteral("card"), unreadable[i].card, QStringLiteral("     ")),
                 jsonString(unreadable[i].message));
    });
    sink(QStringLiteral("\n}\n"));
}

QString reportJson(const NamedClass &named, const QList<UnreadableCard> &unreadable)
{
    QString json;
    writeJson(named, unreadable, [&json](const QString &piece) { json += piece; });
    return json;
}

void writeCsv(const NamedClass &named, const ReportSink &sink)
{
    const ClassSummary &summary = named.summary;
    const int fields = fieldCount(summary.kind);
    QStringList header{QStringLiteral("Scheda")};
    for (int i = 0; i < fields; ++i)
        header.append(csvText(characteristicCaption(summary.kind, i)));
    header << QStringLiteral("Scarto medio") << QStringLiteral("Campi lontani") << QStringLiteral("Segnalazioni")
           << QStringLiteral("Voto");
    sink(csvLine(header));
    for (qsizetype s = 0; s < summary.students.size(); ++s) {
        const StudentSummary &student = summary.students[s];
        QStringList row{csvText(displayedName(named.cards.value(s)))};
        for (int i = 0; i < student.values.size(); ++i)
            row.append(student.isMissing(i) ? QString() : QString::number(student.values[i]));
        QStringList flags;
        for (Flag flag : student.flags)
            flags.append(textOf(flag));
        row << (student.bias ? jsonNumber(*student.bias) : QString()) << QString::number(student.farFields.size())
            << csvText(flags.join(QStringLiteral("; "))) << (student.mark ? jsonNumber(*student.mark) : QString());
        sink(csvLine(row));
    }
}

QString reportCsv(const NamedClass &named)
{
    QString csv;
    writeCsv(named, [&csv](const QString &piece) { csv += piece; });
    return csv;
}

} // namespace nettarin::classroom
