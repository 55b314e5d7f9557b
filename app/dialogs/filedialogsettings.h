#pragma once

#include <QList>
#include <QString>

namespace nettarin::app {

// A further choice of file type in a dialog.
struct FileFilter {
    QString name;    // "Immagine SVG"
    QString pattern; // "*.svg"
    QString suffix;  // "svg", added to a name typed without one
};

// What a file dialog is set up with before it is shown, and the name it
// gives back.
struct FileDialogSettings {
    QString initialFolder;
    QString fileName;
    QString filterName;    // "Scheda VINO"
    QString filterPattern; // "*.vvv"
    QString defaultSuffix; // "vvv"
    // Filters offered after the one above, which is the one first chosen.
    QList<FileFilter> otherFilters;

    // Makes `filter` the one first chosen.
    void setFilter(const FileFilter &filter)
    {
        filterName = filter.name;
        filterPattern = filter.pattern;
        defaultSuffix = filter.suffix;
    }
};

} // namespace nettarin::app
