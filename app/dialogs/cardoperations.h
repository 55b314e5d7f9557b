#pragma once

#include "app/dialogs/filedialogsettings.h"
#include "model/profile.h"
#include "model/result.h"

#include <QList>

#include <array>

class QWidget;

namespace nettarin::app {

class ColorCombo;
class ScoreField;
class UserDialogs;

// One profile as the window shows it: its score fields in row order and its
// colour combo.
struct ProfileControls {
    ProfileKind kind;
    QList<ScoreField *> fields;
    ColorCombo *combo;
};

// Loading and saving cards from the window, through one open dialog and one
// save dialog shared by wine and food cards. Errors are given back for the
// window to report.
class CardOperations
{
public:
    // The dialogs open in `startFolder` until the user picks another one.
    CardOperations(QWidget *owner, UserDialogs &dialogs, QString startFolder);

    // Asks for a card and loads it into the controls: the whole card is read
    // and checked first, so a card that fails changes nothing; then each
    // field is set in row order and the colour last, each change notified.
    Result<void> load(const ProfileControls &controls);
    // Loads the card at `path` the same way, without asking (a card named on
    // the command line or dropped on the window).
    Result<void> loadFile(const ProfileControls &controls, const QString &path);
    // Asks for a name and writes the card; asks before replacing a file.
    Result<void> save(const ProfileControls &controls);

    // The card last loaded into a side or saved from it, as its path; empty
    // when there is none or the side has been cleared since.
    QString cardFile(ProfileKind kind) const;
    void forgetCardFile(ProfileKind kind);
    // Makes `path` the side's card again (an empty path: none), as an undo
    // gives the side back.
    void setCardFile(ProfileKind kind, const QString &path);

private:
    void prepare(FileDialogSettings &dialog, ProfileKind kind) const;
    QString &cardFileOf(ProfileKind kind);

    QWidget *m_owner;
    UserDialogs &m_dialogs;
    QString m_startFolder;
    // The open and the save dialog's settings, kept from one use to the next.
    FileDialogSettings m_openSettings;
    FileDialogSettings m_saveSettings;
    // The wine's card, then the food's.
    std::array<QString, 2> m_cardFiles;
};

} // namespace nettarin::app
