#pragma once

#include "app/dialogs/userdialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

// Answers the window's dialogs from a script, and records what was asked.
class ScriptedDialogs : public nettarin::app::UserDialogs
{
public:
    // The next file dialog returns this path; an empty path cancels it.
    QString nextFileName;
    // The next dialog for several files returns these; none cancels it.
    QStringList nextFileNames;
    // The answer to the overwrite question.
    bool overwriteAnswer = false;
    // The print dialog prints to this PDF file; an empty path cancels it.
    QString nextPrintFile;

    QList<nettarin::app::FileDialogSettings> openRequests;
    QList<nettarin::app::FileDialogSettings> saveRequests;
    int overwriteQuestions = 0;
    int printRequests = 0;
    QStringList errors;

    bool executeOpen(QWidget *parent, nettarin::app::FileDialogSettings &settings) override;
    bool executeSave(QWidget *parent, nettarin::app::FileDialogSettings &settings) override;
    bool executeOpenSeveral(QWidget *parent, nettarin::app::FileDialogSettings &settings,
                            QStringList &fileNames) override;
    bool confirmOverwrite(QWidget *parent) override;
    bool askPrint(QWidget *parent, QPrinter &printer) override;
    void showError(QWidget *parent, const QString &message) override;

private:
    bool answer(nettarin::app::FileDialogSettings &settings);
};
