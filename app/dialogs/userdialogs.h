#pragma once

#include "app/dialogs/filedialogsettings.h"
#include "model/tastingcontext.h"

#include <QStringList>

#include <optional>

class QPrinter;
class QWidget;

namespace nettarin::app {

// The modal questions the windows ask: file and folder dialogs, the
// overwrite question and other yes-or-no questions, the print dialog and
// the error box. The program uses the real dialogs; tests answer them in
// their place.
class UserDialogs
{
public:
    virtual ~UserDialogs() = default;

    // Shows an open or save dialog; on OK puts the chosen full path in
    // settings.fileName and returns true, on cancel returns false.
    virtual bool executeOpen(QWidget *parent, FileDialogSettings &settings) = 0;
    virtual bool executeSave(QWidget *parent, FileDialogSettings &settings) = 0;
    // Shows an open dialog that takes several existing files; on OK puts
    // their full paths in `fileNames` and returns true.
    virtual bool executeOpenSeveral(QWidget *parent, FileDialogSettings &settings, QStringList &fileNames) = 0;

    // Shows a folder dialog opening on `initialFolder`, where a new folder
    // can be made too; the chosen folder's full path, or empty on cancel.
    virtual QString chooseFolder(QWidget *parent, const QString &title, const QString &initialFolder) = 0;

    // "File già memorizzato. Sovrascrivo?": true only for Yes.
    virtual bool confirmOverwrite(QWidget *parent) = 0;
    // Asks `question` with the answers "Sì" and "No": true only for "Sì".
    virtual bool askYesNo(QWidget *parent, const QString &question) = 0;

    // The print dialog, set up from and writing its choices into `printer`:
    // true when the user asks to print.
    virtual bool askPrint(QWidget *parent, QPrinter &printer) = 0;

    // "Contesto della degustazione", showing `context`: the six texts as
    // edited, or nothing on cancel.
    virtual std::optional<TastingContext> editContext(QWidget *parent, const TastingContext &context) = 0;

    // The application's error box, with the message as given.
    virtual void showError(QWidget *parent, const QString &message) = 0;

    // Whether a modal dialog is open now, waiting for the user: what comes
    // to the window from outside (a later launch's cards) waits until it
    // closes.
    virtual bool isDialogOpen() const = 0;
};

} // namespace nettarin::app
