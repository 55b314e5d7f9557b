#pragma once

#include "app/dialogs/userdialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Answers the window's dialogs from a script, and records what was asked.
class ScriptedDialogs : public nettarin::app::UserDialogs
{
public:
    // The next file dialog returns this path; an empty path cancels it.
    QString nextFileName;
    // The next dialog for several files returns these; none cancels it.
    QStringList nextFileNames;
    // The next folder dialog returns this folder; an empty one cancels it.
    QString nextFolder;
    // The answer to the overwrite question.
    bool overwriteAnswer = false;
    // The answer to every yes-or-no question.
    bool yesNoAnswer = false;
    // The print dialog prints to this PDF file; an empty path cancels it.
    QString nextPrintFile;
    // The context dialog's answer; nothing cancels it.
    std::optional<nettarin::TastingContext> nextContext;
    // The context each context dialog showed.
    QList<nettarin::TastingContext> contextRequests;

    // Runs while each open or save dialog is open, before it answers: a
    // test acts there as the user's other programs would meanwhile.
    std::function<void()> whileFileDialogOpen;
    // How many dialogs are open now: those above while their hook runs,
    // and any a test opens by counting it here.
    int openDialogs = 0;

    QList<nettarin::app::FileDialogSettings> openRequests;
    QList<nettarin::app::FileDialogSettings> saveRequests;
    // The folders each folder dialog opened on.
    QStringList folderRequests;
    int overwriteQuestions = 0;
    QStringList questions;
    int printRequests = 0;
    QStringList errors;

    bool executeOpen(QWidget *parent, nettarin::app::FileDialogSettings &settings) override;
    bool executeSave(QWidget *parent, nettarin::app::FileDialogSettings &settings) override;
    bool executeOpenSeveral(QWidget *parent, nettarin::app::FileDialogSettings &settings,
                            QStringList &fileNames) override;
    QString chooseFolder(QWidget *parent, const QString &title, const QString &initialFolder) override;
    bool confirmOverwrite(QWidget *parent) override;
    bool askYesNo(QWidget *parent, const QString &question) override;
    bool askPrint(QWidget *parent, QPrinter &printer) override;
    std::optional<nettarin::TastingContext> editContext(QWidget *parent,
                                                        const nettarin::TastingContext &context) override;
    void showError(QWidget *parent, const QString &message) override;
    bool isDialogOpen() const override;

private:
    bool answer(nettarin::app::FileDialogSettings &settings);
};
