#pragma once

#include <QPalette>

namespace nettarin::app {

// The classic desktop's colors (button face, bevel highlight and shadows,
// window text, navy selection), so that the windows look the same under any
// theme. Light is the bevel highlight, Mid and Dark the bevel shadow, Shadow
// the dark 3-D shadow.
QPalette classicPalette();

} // namespace nettarin::app
