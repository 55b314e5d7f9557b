#pragma once

#include "model/result.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace nettarin::collect {

// A QR code's modules: `size` rows of `size` modules, true for a dark one,
// without the quiet zone around them.
struct QrMatrix {
    int size = 0;
    QList<bool> dark; // row by row

    bool isDark(int x, int y) const { return dark[qsizetype(y) * size + x]; }
};

// The light margin every drawing keeps around the modules, in modules.
inline constexpr int QrQuietZone = 4;

// The text (an address) as a QR code, with medium error correction; fails
// for a text too long for any QR code.
Result<QrMatrix> encodeQr(const QByteArray &text);

// The code drawn in a terminal with half blocks, two rows of modules to a
// line, quiet zone included. With `colored` every line sets black on white
// itself, so that the code reads the same on a dark terminal as on a light
// one; without, a dark module is a block and a light one a space, for a
// terminal that shows dark text on a light ground.
QString qrTerminalText(const QrMatrix &matrix, bool colored);

// The code as an SVG document: one unit a module, quiet zone included, dark
// modules black on a white ground.
QByteArray qrSvg(const QrMatrix &matrix);

} // namespace nettarin::collect
