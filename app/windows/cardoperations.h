#pragma once

#include "app/dialogs/filedialogsettings.h"
#include "model/profile.h"
#include "model/result.h"

#include <QObject>
#include <QString>

#include <array>

class QWidget;

namespace nettarin::app {

class ProfilePanel;
class UserDialogs;

// The window's controller for cards: loads a card into a profile panel and
// saves a panel's profile, through one open dialog and one save dialog shared
// by wine and food cards, and remembers each side's card. It goes through the
// panel's profile() and setProfile() only. Errors are given back for the
// window to report. Whatever changes a side's card (a load, a save under
// another name, a clear, an undo) reports it through cardFileChanged().
class CardOperations final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardOperations)
public:
    // The dialogs open in `startFolder` until the user picks another one.
    CardOperations(QWidget *owner, UserDialogs &dialogs, QString startFolder);

    // Asks for a card of the panel's kind and loads it into the panel: the
    // whole card is read and checked first, so a card that fails changes
    // nothing; then each field is set in row order and the color last, each
    // change reported.
    Result<void> load(ProfilePanel &panel);
    // Loads the card at `path` the same way, without asking (a card named on
    // the command line or dropped on the window).
    Result<void> loadFile(ProfilePanel &panel, const QString &path);
    // Asks for a card of either kind, wine first in the dialog's list; the
    // path chosen, or empty when cancelled. The kind goes by the extension,
    // which the caller checks.
    QString askCardToOpen();
    // Asks for a name and writes the panel's profile as it is once the
    // dialogs are done; asks before replacing a file.
    Result<void> save(const ProfilePanel &panel);

    // The card last loaded into a side or saved from it, as its path; empty
    // when there is none or the side has been cleared since.
    QString cardFile(ProfileKind kind) const;
    void forgetCardFile(ProfileKind kind);
    // Makes `path` the side's card again (an empty path: none), as an undo
    // gives the side back.
    void setCardFile(ProfileKind kind, const QString &path);

signals:
    // The side's card is another one now, or none; after the panel's own
    // change reports when both change.
    void cardFileChanged(nettarin::ProfileKind kind);

private:
    void prepare(FileDialogSettings &dialog, ProfileKind kind) const;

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
