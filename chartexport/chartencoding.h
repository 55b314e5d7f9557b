#pragma once

#include "chart/chartcanvas.h"
#include "chart/chartlegend.h"
#include "chart/classdrawing.h"
#include "model/profile.h"
#include "model/result.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>

namespace nettarin::chartexport {

enum class OutputFormat { Png, Svg, Pdf };

// The format the output file's extension names (.png, .svg, .pdf, in any
// letter case), or nothing for any other name and for a name holding U+0000.
std::optional<OutputFormat> formatForFile(const QString &path);

// What a chart shows: the profiles in drawing order and the legend's names.
struct ChartContent {
    QList<Profile> wines;
    Profile food;
    // One per card read, wines first; a class's name and its reference come
    // before them.
    QList<chart::LegendEntry> legend;
    QChar decimalSeparator;
    bool showIdealWine = false;
    std::optional<chart::ClassDrawing> classDrawing; // drawn under the profiles
};

// The drawing's size in chart pixels: 660 x 660, taller by the legend strip.
QSize chartSizeFor(const ChartContent &content, bool legend);

// Draws the chart (and the legend strip under it) on the canvas, as every
// format does, and finishes the drawing; false when the canvas's device
// refuses to be drawn on.
bool drawChart(chart::ChartCanvas &canvas, const ChartContent &content, bool legend);

// The chart encoded in the format, drawn through the window's chart code on
// a PNG raster (at `scale` device pixels per chart pixel), an SVG generator
// or a PDF page. Fails with "Out of memory" when it cannot be made.
Result<QByteArray> encodeChart(const ChartContent &content, OutputFormat format, int scale, bool legend);

} // namespace nettarin::chartexport
