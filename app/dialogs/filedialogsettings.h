#pragma once

#include <QString>

namespace nettarin::app {

// What a file dialog is set up with before it is shown, and the name it
// gives back.
struct FileDialogSettings {
    QString initialFolder;
    QString fileName;
    QString filterName;    // "Scheda VINO"
    QString filterPattern; // "*.vvv"
    QString defaultSuffix; // "vvv"
};

} // namespace nettarin::app
