#pragma once

#include "chart/pairingchart.h"
#include "model/profile.h"

#include <QChar>

namespace nettarin::chart {

// The ideal wine: the wine that would answer the dish exactly, on the wine's
// six vertices. Drawn after the frame and before the wine polygons, as a
// dashed grey outline without vertex rings.
inline constexpr CardColor IdealWineColor = CardColor::gray; // 128, 128, 128
inline constexpr int IdealWinePenWidth = 2;

// The ideal wine's vertex values for the dish, read with the window's
// decimal separator.
VertexValues idealWineValues(const Profile &food, QChar decimalSeparator);

// Plots the values by the rules of a wine profile: a 0 removes its vertex,
// a 0 at the first vertex draws nothing.
void plotIdealWine(ChartCanvas &canvas, const VertexValues &values);

} // namespace nettarin::chart
