#pragma once

#include "chart/classdrawing.h"
#include "model/profile.h"

#include <QChar>
#include <QList>
#include <QPoint>

#include <array>
#include <optional>

namespace nettarin::chart {

class ChartCanvas;

inline constexpr QPoint ChartCentre{330, 330};

// Offsets from the chart centre, entries 1 to 120 (stored from index 0).
// Entry b + v is the point for value v (1..10) of the vertex with base b.
struct AxisPoint {
    int x;
    int y;
};
extern const std::array<AxisPoint, 120> AxisPoints;

// Base indexes of the six vertices of each profile, in drawing order.
inline constexpr std::array<int, 6> WineVertexBases{110, 60, 70, 80, 90, 100};
inline constexpr std::array<int, 6> FoodVertexBases{20, 30, 40, 50, 0, 10};

using VertexValues = std::array<qint32, 6>;

// Each vertex takes the largest plotting integer of its group of fields.
VertexValues vertexValues(const Profile &profile, QChar decimalSeparator);
// The same from the fields' plotting integers, one per field in the window's
// order (a missing field counts as 0).
VertexValues vertexValues(ProfileKind kind, const QList<int> &fieldValues);

// The points a profile's polygon joins, by the profile rules: a value of 0
// (or less) removes its vertex, and a 0 at the first vertex leaves no
// polygon at all (no points).
QList<QPoint> profilePoints(const VertexValues &values, const std::array<int, 6> &bases);

// The pixel of a vertex value (clamped to 0..10; 0 has no point, so this
// returns the centre for it).
QPoint vertexPixel(int base, qint32 value);

// The circle of the given radius around the centre, with the current pen and
// brush.
void drawCircle(ChartCanvas &canvas, QPoint centre, int radius);

// The frame as the window draws it once at creation.
void drawInitialFrame(ChartCanvas &canvas);
// The frame as every redraw starts (white fill, rings, axes, captions).
void drawFrame(ChartCanvas &canvas);
// One profile's polygon in its color; pen 4 pixels, clear brush.
void plotProfile(ChartCanvas &canvas, const VertexValues &values, const std::array<int, 6> &bases, CardColor color);
// The thirty scale numerals, drawn over everything else.
void drawNumerals(ChartCanvas &canvas);

// Whether a redraw shows the ideal wine of the dish.
enum class IdealWineOutline { Hidden, Shown };

// The full redraw: frame, (the ideal wine,) wine polygon, food polygon,
// numerals.
void drawPairingChart(ChartCanvas &canvas, const Profile &wine, const Profile &food, QChar decimalSeparator,
                      IdealWineOutline idealWineOutline = IdealWineOutline::Hidden);
// The same redraw with several wines over one dish: frame, (a class,) (the
// ideal wine,) each wine polygon in the order given, the food polygon on top,
// numerals. A class goes right over the frame, under everything else; when
// it says a student's card is shown, the first wine (or the dish) is drawn in
// the student's color.
void drawPairingChart(ChartCanvas &canvas, const QList<Profile> &wines, const Profile &food, QChar decimalSeparator,
                      IdealWineOutline idealWineOutline = IdealWineOutline::Hidden,
                      const std::optional<ClassDrawing> &classDrawing = std::nullopt);

} // namespace nettarin::chart
