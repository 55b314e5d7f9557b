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
    // The chart's profile on the class's side (the first wine, or the dish)
    // is one of the class's own cards, chosen in the class window: it is
    // drawn in studentColor() so that it stands apart from the class.
    bool studentShown = false;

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

// A student's card over its class: a fixed orange, which neither the class
// colors of the card lists nor the reference's black come near, or, over a
// class of a color near that orange, a fixed blue.
inline constexpr CardColor StudentColor{0x000080FF};          // red 255, green 128, blue 0
inline constexpr CardColor StudentAlternateColor{0x00FF6600}; // red 0, green 102, blue 255
// How far apart (in RGB, each channel 0..255) the class color must be from
// StudentColor for the student to be drawn in it. Every color that near is
// more than 200 from StudentAlternateColor, which is as far from black.
inline constexpr int StudentColorDistance = 150;

// The color of a student's card drawn over its class of `classColor`:
// StudentColor, or StudentAlternateColor for a class whose color is closer
// to StudentColor than StudentColorDistance. A system color counts as the
// color it is drawn in.
CardColor studentColor(CardColor classColor);

// What the chart draws for a summarised class, in the class color.
ClassDrawing classDrawingOf(const classroom::ClassSummary &summary, CardColor color);

// Draws the class: the band shaded in the class color, then the reference
// as a dotted black outline without vertex rings, then the mean profile
// drawn as a profile is. Each outline is plotted by the profile rules of its
// side. (A student's card shown is the window's profile, drawn by
// drawPairingChart() over the class.)
void drawClass(ChartCanvas &canvas, const ClassDrawing &drawing);

} // namespace nettarin::chart
