#pragma once

#include "model/cardcolor.h"

#include <QColor>

namespace nettarin::chart {

// The color a CardColor is drawn in. A system color (top bit set) resolves by
// its low byte from the classic desktop defaults, so the chart looks the same
// under every theme; an index without a color is black. Any other value
// draws as the RGB color of its low three bytes.
QColor resolveColor(CardColor color);

} // namespace nettarin::chart
