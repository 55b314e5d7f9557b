#pragma once

#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QString>

#include <span>

namespace nettarin::app {

// What the main window does from the keyboard, wherever the focus is in it.
enum class WindowAction {
    OpenCard,
    SaveWineCard,
    SaveFoodCard,
    ShowEvaluation,
    ShowInformation,
    CopyChart,
    SaveChart,
    PrintChart,
    SaveSheet,
    PrintSheet,
    OpenClass,
    Collect,
    Present,
    Undo,
    Redo,
};

// An action's keys, the first one the key its tooltip and the lists name.
struct WindowKey {
    WindowAction action;
    // The action's object name.
    const char *name;
    // What it does, as the lists of keys say it (UTF-8).
    const char *description;
    // Its keys in portable text ("Ctrl+Shift+Z"), the first one shown.
    std::span<const char *const> keys;
};

// Every key of the window, in the order the lists give them.
std::span<const WindowKey> windowKeys();
const WindowKey &windowKey(WindowAction action);
QList<QKeySequence> keysOf(WindowAction action);
// The first key as the user reads it: "Ctrl+O".
QString keyTextOf(WindowAction action);
// A tooltip that names the key: "Carica scheda vino (Ctrl+O)".
QString withKey(const QString &tip, WindowAction action);
// The keys and what they do, one line each: "Ctrl+O: apre una scheda ...".
// An action in `doingNow` is described by its words there (an undo that
// names its step) in place of the table's.
QString keyListText(const QMap<WindowAction, QString> &doingNow = {});

} // namespace nettarin::app
