#pragma once

#include "chartexport/chartencoding.h"
#include "model/profile.h"
#include "model/result.h"
#include "tools/cardreading.h"
#include "tools/toolmain.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace nettarin::tools {

using chartexport::ChartContent;
using chartexport::chartSizeFor;
using chartexport::encodeChart;
using chartexport::formatForFile;
using chartexport::OutputFormat;

inline constexpr int MinScale = 1;
inline constexpr int MaxScale = 8;
// The most wines one chart draws, as many as its legend can name.
inline constexpr int MaxWines = 64;

// What the command line asked for.
struct ChartRequest {
    QStringList wineCards; // in drawing order; none: the start-up wine profile
    QString foodCard;      // empty: the start-up food profile
    QString output;
    OutputFormat format = OutputFormat::Png;
    int scale = 1; // PNG only: pixels per chart pixel
    bool legend = false;
    bool showIdealWine = false; // the dish's ideal wine, dashed grey
    // --class: the cards of the side given more than once (or of the
    // reference's side, given once) drawn as a class; the other side's card,
    // if any, stays in wineCards or foodCard and is drawn as always.
    bool drawsClass = false;
    ProfileKind classKind = ProfileKind::Wine;
    QStringList classCards; // in the order given
    QString referenceCard;  // --reference: the teacher's card, if any
};

using ParsedArguments = ParsedToolArguments<ChartRequest>;

// `arguments` starts with the program's name. File names are taken as
// fromLocalBytes() gives them, so that any name opens. A card named again as
// the output, and a file name holding U+0000, are usage errors.
ParsedArguments parseArguments(const QStringList &arguments);
QString usageLine();
QString helpText();
// How nettarin-chart names itself and its usage.
ToolTexts chartToolTexts();
// The help and the version as the tool prints them.
ToolResult helpResult();
ToolResult versionResult();

// Reads the cards, draws the chart and writes it. On failure the error's
// message is the one line in the program's words ("wine.vvv: File not
// found."), and no output file is written.
Result<void> renderChart(const ChartRequest &request);

// The whole command: what it prints and its exit status. A batch's messages
// go to `messages` as each line fails when it is given, into the result's
// standard error otherwise; `inputClosed` as for runBatchCommand().
ToolResult runChartTool(const QStringList &arguments, const MessageSink &messages = {}, bool inputClosed = false);

} // namespace nettarin::tools
