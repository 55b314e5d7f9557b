#pragma once

#include "app/dialogs/userdialogs.h"

namespace nettarin::app {

// The real dialogs.
class QtUserDialogs : public UserDialogs
{
public:
    bool executeOpen(QWidget *parent, FileDialogSettings &settings) override;
    bool executeSave(QWidget *parent, FileDialogSettings &settings) override;
    bool executeOpenSeveral(QWidget *parent, FileDialogSettings &settings, QStringList &fileNames) override;
    QString chooseFolder(QWidget *parent, const QString &title, const QString &initialFolder) override;
    bool confirmOverwrite(QWidget *parent) override;
    bool askYesNo(QWidget *parent, const QString &question) override;
    bool askPrint(QWidget *parent, QPrinter &printer) override;
    std::optional<TastingContext> editContext(QWidget *parent, const TastingContext &context) override;
    void showError(QWidget *parent, const QString &message) override;
    // Any modal window of the application, these dialogs' or another's.
    bool isDialogOpen() const override;
};

} // namespace nettarin::app
