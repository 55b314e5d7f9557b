#pragma once

#include "chart/chartlegend.h"
#include "model/profile.h"
#include "tools/cardreading.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace nettarin::tools {

enum class OutputFormat { Png, Svg, Pdf };

// The format the output file's extension names (.png, .svg, .pdf, in any
// letter case), or nothing for any other name.
std::optional<OutputFormat> formatForFile(const QString &path);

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
    bool idealWine = false; // the dish's ideal wine, dashed grey
};

// The outcome of parsing the command line: a request, a request for help, or
// a usage error.
struct ParsedArguments {
    ChartRequest request;
    bool helpRequested = false;
    QString usageError; // empty when the arguments are good
};

// `arguments` starts with the program's name. File names are taken as
// fromLocalBytes() gives them, so that any name opens. A card named again as
// the output is a usage error.
ParsedArguments parseArguments(const QStringList &arguments);
QString usageLine();
QString helpText();

// What a chart shows: the profiles in drawing order and the legend's names.
struct ChartContent {
    QList<Profile> wines;
    Profile food;
    QList<chart::LegendEntry> legend; // one per card read, wines first
    QChar decimalSeparator;
    bool idealWine = false;
};

// The drawing's size in chart pixels: 660 x 660, taller by the legend strip.
QSize chartSizeFor(const ChartContent &content, bool legend);

// The chart encoded in the format, drawn through the window's chart code on
// a PNG raster (at `scale` device pixels per chart pixel), an SVG generator
// or a PDF page.
QByteArray encodeChart(const ChartContent &content, OutputFormat format, int scale, bool legend);

// Reads the cards, draws the chart and writes it. Returns an empty string on
// success, or the one-line error in the program's words ("wine.vvv: File not
// found."); on error no output file is written.
QString renderChart(const ChartRequest &request);

// The whole command: what it prints and its exit status.
ToolResult runChartTool(const QStringList &arguments);

} // namespace nettarin::tools
