#pragma once

#include <QPixmap>

namespace nettarin::app {

// The small pictures of the main window, drawn in code.

// 16 x 16: an open yellow folder with a green arrow coming out of it.
QPixmap openFolderPicture();
// 16 x 16: a navy floppy disk with a white label and a silver shutter.
QPixmap diskettePicture();
// 18 x 18: a red cross, the picture of a clear button.
QPixmap redCrossPicture();
// 210 x 48: the placeholder logo shown in the lower-left corner.
QPixmap logoPicture();

} // namespace nettarin::app
