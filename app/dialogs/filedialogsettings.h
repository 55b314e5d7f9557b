#pragma once

#include <QString>

namespace nettarin::app {

// What a file dialog is set up with before it is shown, and the name it
// gives back.
struct FileDialogSettings {
    QString InitialDir;
    QString FileName;
    QString FilterName;    // "Scheda VINO"
    QString FilterPattern; // "*.vvv"
    QString DefaultExt;    // "vvv"
};

} // namespace nettarin::app
