#pragma once

#include "model/tcolor.h"

#include <QColor>

namespace nettarin::chart {

// The colour a TColor is drawn in. A system colour (top bit set) resolves by
// its low byte from the classic desktop defaults, so the chart looks the same
// under every theme; an index without a colour is black. Any other value
// draws as the RGB colour of its low three bytes.
QColor resolveColor(TColor color);

} // namespace nettarin::chart
