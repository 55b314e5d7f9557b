#pragma once

namespace nettarin::app {

// Makes our own controls that paint themselves read right by a screen
// reader: each link label as a link that can be pressed, the chart view as a
// chart with its description, a QR code as a picture described by its text,
// the score fields' spin buttons as spin buttons that step up and down, a
// label table as a table of its headings and cells, a window made from a
// plain widget as a window. Call it before the controls are made; safe to
// call more than once.
void installAccessibleWidgets();

} // namespace nettarin::app
