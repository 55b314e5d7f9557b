#pragma once

#include "model/cardcolor.h"
#include "model/characteristics.h"
#include "model/classsummary.h"

#include <QRgb>

#include <optional>

namespace nettarin::chart {

class ChartCanvas;

// A class of cards as the chart shows it, on the side of its kind: the band
// where most of the class lies (between the lower and upper outlines), the
// reference's outline when there is one, and the class's mean profile.
struct ClassDrawing {
    ProfileKind kind = ProfileKind::Wine;
    classroom::ClassOutlines outlines;
    CardColor color = CardColor::purple;
    std::optional<classroom::Values> reference; // the reference card's plotted values

    bool operator==(const ClassDrawing &) const = default;
};

// The band's shade over the white chart: about a quarter of the class color.
inline constexpr int ClassBandAlpha = 64;
// The reference's dotted outline.
inline constexpr CardColor ClassReferenceColor = CardColor::black;
inline constexpr int ClassReferencePenWidth = 2;

// What stands out in a class's tables, on the window and on the printed
// pages (a field where the class disagrees, a student's far fields and
// flags): the red the evaluation window marks a row far from balance with.
inline constexpr QRgb AlertColor = qRgb(210, 0, 0);

// What the chart draws for a summarised class, in the class color.
ClassDrawing classDrawingOf(const classroom::ClassSummary &summary, CardColor color);

// Draws the class: the band shaded in the class color, then the reference
// as a dotted black outline without vertex rings, then the mean profile
// drawn as a profile is. Each outline is plotted by the profile rules of its
// side.
void drawClass(ChartCanvas &canvas, const ClassDrawing &drawing);

} // namespace nettarin::chart
