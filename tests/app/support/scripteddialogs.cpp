#include "tests/app/support/scripteddialogs.h"

#include <QPrinter>

using nettarin::app::FileDialogSettings;

bool ScriptedDialogs::answer(FileDialogSettings &settings)
{
    if (whileFileDialogOpen) {
        ++openDialogs;
        whileFileDialogOpen();
        --openDialogs;
    }
    if (nextFileName.isEmpty())
        return false;
    settings.fileName = nextFileName;
    return true;
}

bool ScriptedDialogs::executeOpen(QWidget *, FileDialogSettings &settings)
{
    openRequests.append(settings);
    return answer(settings);
}

bool ScriptedDialogs::executeSave(QWidget *, FileDialogSettings &settings)
{
    saveRequests.append(settings);
    return answer(settings);
}

bool ScriptedDialogs::executeOpenSeveral(QWidget *, FileDialogSettings &settings, QStringList &fileNames)
{
    openRequests.append(settings);
    fileNames = nextFileNames;
    return !fileNames.isEmpty();
}

QString ScriptedDialogs::chooseFolder(QWidget *, const QString &, const QString &initialFolder)
{
    folderRequests.append(initialFolder);
    return nextFolder;
}

std::optional<nettarin::TastingContext> ScriptedDialogs::editContext(QWidget *, const nettarin::TastingContext &context)
{
    contextRequests.append(context);
    return nextContext;
}

bool ScriptedDialogs::confirmOverwrite(QWidget *)
{
    ++overwriteQuestions;
    return overwriteAnswer;
}

bool ScriptedDialogs::askYesNo(QWidget *, const QString &question)
{
    questions.append(question);
    return yesNoAnswer;
}

bool ScriptedDialogs::askPrint(QWidget *, QPrinter &printer)
{
    ++printRequests;
    if (nextPrintFile.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(nextPrintFile);
    return true;
}

bool ScriptedDialogs::isDialogOpen() const
{
    return openDialogs > 0;
}

void ScriptedDialogs::showError(QWidget *, const QString &message)
{
    errors.append(message);
}
