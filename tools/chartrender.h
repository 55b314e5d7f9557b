#pragma once

#include <QString>
#include <QStringList>

namespace nettarin::tools {

// What the command line asked for.
struct ChartRequest {
    QString wineCard; // empty: the start-up wine profile
    QString foodCard; // empty: the start-up food profile
    QString output;
};

// The outcome of parsing the command line: a request, or a usage error.
struct ParsedArguments {
    ChartRequest request;
    QString usageError; // empty when the arguments are good
};

ParsedArguments parseArguments(const QStringList &arguments);
QString usageLine();

// Reads the cards, draws the chart and writes it. Returns an empty string on
// success, or the one-line error in the program's words ("wine.vvv: File not
// found."); on error no output file is written.
QString renderChart(const ChartRequest &request);

} // namespace nettarin::tools
