#pragma once

#include <QPixmap>

namespace nettarin::app {

// The 18 x 18 green tick shown on the information dialog's OK button.
QPixmap okButtonPicture();

} // namespace nettarin::app
