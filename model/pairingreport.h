#pragma once

#include "model/pairing.h"

#include <QList>
#include <QString>

#include <functional>

namespace nettarin::pairing {

// A wine's verdict under the name it goes by: a card's path as given, or the
// window's color name.
struct NamedVerdict {
    QString wineName;
    Verdict verdict;
};

// "Punteggio: 73/100", or "Punteggio: –" when the verdict has no score.
QString scoreText(const Verdict &verdict);

// The verdict of one wine as plain text for a person, in Italian: the names,
// the wine's place when it is ranked among several (`rank` of `wineCount`),
// the level and the score, the six rows as an aligned table, each failing
// row followed by its advice on an indented line (and a sweetness row
// balanced by the dish's salt or bitterness by its note), and the warnings.
// Lines end in "\n".
QString reportText(const QString &wineName, const QString &foodName, const Verdict &verdict, int rank = 1,
                   int wineCount = 1);

// The same verdict as an HTML page for the clipboard, which a word processor
// pastes as a table: the names, level and score, a table of the six rows
// (sensation, dish, wine, verdict, advice), then the warnings. Every text is
// HTML-escaped.
QString reportHtml(const QString &wineName, const QString &foodName, const Verdict &verdict);

// Several wines against one dish, in rank order: their reports, separated by
// a blank line.
QString reportText(const QString &foodName, const QList<NamedVerdict> &ranked);

// The same as one JSON object: {"food": ..., "wines": [...]} with the wines
// in rank order and the keys of the verdict, "score_before_cap" beside
// "score" (the score without a less sweet wine's cap, which ranks wines of
// equal score). The JSON is always UTF-8: a
// name (a file name's bytes, see localtext.h) that is not valid UTF-8 is
// given with U+FFFD for each byte that is not, and is followed by
// "food_bytes" or "card_bytes", the name's exact bytes in base64.
QString reportJson(const QString &foodName, const QList<NamedVerdict> &ranked);

// The wines put in rank order.
QList<NamedVerdict> ranked(const QList<NamedVerdict> &wines);

// Where a report goes, a piece at a time.
using ReportSink = std::function<void(const QString &piece)>;
// The wine at a place of the ranking (0 the best), made when it is written.
using RankedWineAt = std::function<NamedVerdict(qsizetype place)>;

// reportText() and reportJson() of `wineCount` ranked wines, each wine's
// report handed to the sink as soon as it is made, so that a long ranking
// is never held whole; the pieces put together are those texts.
void writeText(const QString &foodName, qsizetype wineCount, const RankedWineAt &wineAt, const ReportSink &sink);
void writeJson(const QString &foodName, qsizetype wineCount, const RankedWineAt &wineAt, const ReportSink &sink);

} // namespace nettarin::pairing
