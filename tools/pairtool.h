#pragma once

#include "tools/cardreading.h"
#include "tools/toolmain.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace nettarin::tools {

// What nettarin-pair's command line asked for.
struct PairRequest {
    QString foodCard;
    QStringList wineCards; // in the order given
    bool json = false;
    QString pdf;                // --pdf: one sheet per wine into this file
    bool showIdealWine = false; // --ideal: the ideal wine on each sheet's chart
    // Every card in command-line order, the dish among the wines where it
    // was named: cards are read, and the first bad one reported, in this
    // order.
    struct Card {
        QString path;
        ProfileKind kind;
    };
    QList<Card> cardsInOrder;
};

using ParsedPairArguments = ParsedToolArguments<PairRequest>;

// `arguments` starts with the program's name, as QCoreApplication gives it.
ParsedPairArguments parsePairArguments(const QStringList &arguments);
QString pairUsageLine();
QString pairHelpText();

// The whole command: reads the cards, ranks the wines against the dish and
// prints their verdicts as text or JSON (the streamed output, a wine at a
// time, keeping only each wine's values between reading and printing), or
// writes them as pairing sheets into one PDF (which needs a
// QGuiApplication). Scores are read with the decimal separator given, as
// the window reads them.
ToolResult runPairTool(const QStringList &arguments, QChar decimalSeparator);

} // namespace nettarin::tools
