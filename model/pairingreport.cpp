/*
 * Writes finished verdicts as plain text, HTML or JSON without judging anything again. For a
 * ranking, writeText() and writeJson() ask a callback for one wine at a time and hand each
 * finished piece to a sink, so they never hold the whole report; the list versions of reportText()
 * and reportJson() run them over a list and collect the pieces in a string. The wines must arrive
 * best first, since ranks are simply places counted from 1, and ranked() puts a list in that
 * order.
 */
#include "model/pairingreport.h"

#include "model/htmltable.h"
#include "model/jsontext.h"

#include <QStringList>

#include <optional>

namespace nettarin::pairing {

namespace {

// A minimum, not a limit: longer text is not cut, it only pushes the later columns to the right.
// The longest caption, "Aromaticità", has 11 characters.
constexpr int CaptionWidth = 15;
// As wide as the headings "Cibo" and "Vino", so the numbers line up under their last letter.
constexpr int ValueWidth = 4;
constexpr QLatin1StringView ColumnGap("  ");
// A row's advice (or note) goes on its own line under the row, indented.
constexpr QLatin1StringView AdviceIndent("  ");

QString tableLine(const QString &caption, const QString &food, const QString &wine, const QString &verdict)
{
    // The verdict comes last and is not padded, so lines have no trailing spaces.
    return caption.leftJustified(CaptionWidth) + food.rightJustified(ValueWidth) + ColumnGap
        + wine.rightJustified(ValueWidth) + ColumnGap + verdict + QLatin1Char('\n');
}

QString jsonWine(const NamedVerdict &wine, int rank)
{
    const Verdict &v = wine.verdict;
    QStringList rows;
    for (const Row &row : v.rows) {
        // Empty for a row that needs no advice, which the JSON gives as null rather than as an
        // empty string.
        const QString advice = row.advice();
        // The level, the warnings and a row's verdict are written as keys, but the principle as
        // its Italian word.
        rows.append(QStringLiteral("        {\"key\": %1, \"principle\": %2, \"food\": %3, \"wine\": %4, "
                                   "\"verdict\": %5, \"advice\": %6}")
                        .arg(jsonString(keyOf(row.key)), jsonString(textOf(row.principle())), QString::number(row.food),
                             QString::number(row.wine), jsonString(keyOf(row.verdict)),
                             advice.isEmpty() ? QStringLiteral("null") : jsonString(advice)));
    }
    QStringList warnings;
    for (Warning warning : v.warnings)
        warnings.append(jsonString(keyOf(warning)));
    // The six numbers follow the order of the chart's vertices, without names of their own.
    QStringList ideal;
    for (int value : v.idealWine)
        ideal.append(QString::number(value));

    // An incomplete profile has neither score; null keeps that apart from a real score of 0.
    const auto number = [](const std::optional<int> &value) {
        return value ? QString::number(*value) : QStringLiteral("null");
    };
    // One pass of arg(): a name holding "%1" stays as it is.
    return QStringLiteral("    {\n"
                          "      %1,\n"
                          "      \"rank\": %2,\n"
                          "      \"level\": %3,\n"
                          "      \"score\": %4,\n"
                          "      \"score_before_cap\": %5,\n"
                          "      \"rows\": [\n%6\n      ],\n"
                          "      \"warnings\": [%7],\n"
                          "      \"ideal\": [%8]\n"
                          "    }")
        .arg(jsonName(QStringLiteral("card"), wine.wineName, QStringLiteral("      ")), QString::number(rank),
             jsonString(keyOf(v.level)), number(v.score), number(v.scoreBeforeCap), rows.join(QStringLiteral(",\n")),
             warnings.join(QStringLiteral(", ")), ideal.join(QStringLiteral(", ")));
}

} // namespace

QString scoreText(const Verdict &verdict)
{
    return verdict.score ? QStringLiteral("Punteggio: %1/100").arg(*verdict.score) : QStringLiteral("Punteggio: –");
}

QString reportText(const QString &wineName, const QString &foodName, const Verdict &verdict, int rank, int wineCount)
{
    QString text;
    // The names are joined with + and never pass through arg(), so a "%1" in a name can't be taken
    // for a placeholder.
    text += QStringLiteral("Vino: ") + wineName + QLatin1Char('\n');
    text += QStringLiteral("Cibo: ") + foodName + QLatin1Char('\n');
    // A single wine has no position worth telling, so the line appears only from two wines on.
    if (wineCount > 1)
        text += QStringLiteral("Posizione: %1 di %2\n").arg(rank).arg(wineCount);
    text += QStringLiteral("Livello: ") + textOf(verdict.level) + QLatin1Char('\n');
    text += scoreText(verdict) + QLatin1Char('\n');
    text += QLatin1Char('\n');
    text += tableLine(QStringLiteral("Sensazione"), QStringLiteral("Cibo"), QStringLiteral("Vino"),
                      QStringLiteral("Giudizio"));
    for (const Row &row : verdict.rows) {
        text += tableLine(row.caption(), QString::number(row.food), QString::number(row.wine), textOf(row.verdict));
        const QString advice = row.advice();
        // Skipping empty advice avoids a line holding nothing but the indent.
        if (!advice.isEmpty())
            text += AdviceIndent + advice + QLatin1Char('\n');
    }
    text += QLatin1Char('\n');
    if (verdict.warnings.isEmpty()) {
        text += QStringLiteral("Avvertenze: nessuna\n");
    } else {
        text += QStringLiteral("Avvertenze:\n");
        for (Warning warning : verdict.warnings)
            text += QStringLiteral("- ") + textOf(warning) + QLatin1Char('\n');
    }
    return text;
}

QString reportHtml(const QString &wineName, const QString &foodName, const Verdict &verdict)
{
    // The values are numbers: right-aligned, as in the text.
    const QList<bool> values{false, true, true, false, false};
    QString html = htmlPageStart() + QStringLiteral("<p>");
    // The names are free text and are escaped, so "<" or "&" in them shows as written. The level
    // and the score are the program's own words and contain no markup.
    const QStringList heading{QStringLiteral("Vino: ") + wineName.toHtmlEscaped(),
                              QStringLiteral("Cibo: ") + foodName.toHtmlEscaped(),
                              QStringLiteral("Livello: ") + textOf(verdict.level), scoreText(verdict)};
    html += heading.join(QStringLiteral("<br>"));
    html += QStringLiteral("</p>\n") + htmlTableStart();
    // Five cells, one for each flag in `values`; the heading and the rows share those flags so
    // that numbers and their headings are aligned alike.
    html += htmlTableRow({QStringLiteral("Sensazione"), QStringLiteral("Cibo"), QStringLiteral("Vino"),
                          QStringLiteral("Giudizio"), QStringLiteral("Consiglio")},
                         true, values);
    // Here advice has a column of its own, so a row without any still passes an empty cell to keep
    // the column count.
    for (const Row &row : verdict.rows) {
        html += htmlTableRow(
            {row.caption(), QString::number(row.food), QString::number(row.wine), textOf(row.verdict), row.advice()},
            false, values);
    }
    html += QStringLiteral("</table>\n");
    if (verdict.warnings.isEmpty()) {
        html += QStringLiteral("<p>Avvertenze: nessuna</p>\n");
    } else {
        html += QStringLiteral("<p>Avvertenze:</p>\n<ul>\n");
        for (Warning warning : verdict.warnings)
            html += QStringLiteral("<li>") + textOf(warning).toHtmlEscaped() + QStringLiteral("</li>\n");
        html += QStringLiteral("</ul>\n");
    }
    return html + htmlPageEnd();
}

QString reportText(const QString &foodName, const QList<NamedVerdict> &ranked)
{
    QString text;
    // The parameter `ranked` hides the function of that name, so nothing is sorted here. The
    // callbacks may hold references because writeText() finishes with them before it returns.
    writeText(
        foodName, ranked.size(), [&ranked](qsizetype place) { return ranked[place]; },
        [&text](const QString &piece) { text += piece; });
    return text;
}

QString reportJson(const QString &foodName, const QList<NamedVerdict> &ranked)
{
    QString json;
    writeJson(
        foodName, ranked.size(), [&ranked](qsizetype place) { return ranked[place]; },
        [&json](const QString &piece) { json += piece; });
    return json;
}

void writeText(const QString &foodName, qsizetype wineCount, const RankedWineAt &wineAt, const ReportSink &sink)
{
    // The wines' reports, a blank line between two.
    for (qsizetype place = 0; place < wineCount; ++place) {
        // Asked for once per place, in ascending order, and kept in a local so that its name and
        // verdict stay valid while the report is built.
        const NamedVerdict wine = wineAt(place);
        const QString report = reportText(wine.wineName, foodName, wine.verdict, int(place + 1), int(wineCount));
        // Each report ends with a line break, so one more in front of the next makes the blank
        // line and none follows the last. With no wines the sink is never called.
        sink(place > 0 ? QLatin1Char('\n') + report : report);
    }
}

void writeJson(const QString &foodName, qsizetype wineCount, const RankedWineAt &wineAt, const ReportSink &sink)
{
    // The head goes out before the first wine is asked for, and the brackets are closed only by
    // the last call to the sink, so the output is complete JSON only once the function has
    // returned.
    sink(QStringLiteral("{\n  %1,\n  \"wines\": [\n")
             .arg(jsonName(QStringLiteral("food"), foodName, QStringLiteral("  "))));
    for (qsizetype place = 0; place < wineCount; ++place) {
        const QString wine = jsonWine(wineAt(place), int(place + 1));
        // The comma goes before every wine but the first, as JSON allows none after the last
        // element. With no wines the array is empty and still valid.
        sink(place > 0 ? QStringLiteral(",\n") + wine : wine);
    }
    sink(QStringLiteral("\n  ]\n}\n"));
}

QList<NamedVerdict> ranked(const QList<NamedVerdict> &wines)
{
    // Filled in the order of `wines`, so the indexes that rankOrder() returns fit both lists. The
    // wines are copied into the result, and ties keep the order given.
    QList<Verdict> verdicts;
    verdicts.reserve(wines.size());
    for (const NamedVerdict &wine : wines)
        verdicts.append(wine.verdict);
    QList<NamedVerdict> result;
    result.reserve(wines.size());
    for (qsizetype index : rankOrder(verdicts))
        result.append(wines[index]);
    return result;
}

} // namespace nettarin::pairing
