#include "tests/app/support/scripteddialogs.h"

using nettarin::app::FileDialogSettings;

bool ScriptedDialogs::answer(FileDialogSettings &settings)
{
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

bool ScriptedDialogs::confirmOverwrite(QWidget *)
{
    ++overwriteQuestions;
    return overwriteAnswer;
}

void ScriptedDialogs::showError(QWidget *, const QString &message)
{
    errors.append(message);
}
