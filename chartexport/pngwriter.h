#pragma once

#include <QByteArray>

class QImage;

namespace nettarin::chartexport {

// The image as a PNG file: 8-bit RGB (any alpha dropped), each row stored
// unfiltered and deflated at a low zlib level, and the print size from the
// image's dots per metre. For the chart's flat white areas and thin lines
// this is several times faster than trying every row filter at the default
// level, as the toolkit's writer does, and the file is smaller. Empty if it
// cannot be made.
QByteArray encodePngRgb(const QImage &image);

} // namespace nettarin::chartexport
