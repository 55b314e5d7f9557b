#include "app/dialogs/qtuserdialogs.h"

#include "app/dialogs/contextdialog.h"
#include "app/dialogs/framecentring.h"
#include "app/look/programicon.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>

namespace nettarin::app {

namespace {

bool executeFileDialog(QWidget *parent, FileDialogSettings &settings, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // The save asks about an existing card itself; the open lets any name
    // through and the load reports a missing file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(settings.initialFolder);
    if (settings.otherFilters.isEmpty()) {
        dialog.setNameFilter(settings.filterName + QStringLiteral(" (") + settings.filterPattern + QLatin1Char(')'));
        dialog.setDefaultSuffix(settings.defaultSuffix);
    } else {
        QList<FileFilter> filters{{settings.filterName, settings.filterPattern, settings.defaultSuffix}};
        filters += settings.otherFilters;
        QStringList names;
        for (const FileFilter &filter : filters)
            names.append(filter.name + QStringLiteral(" (") + filter.pattern + QLatin1Char(')'));
        dialog.setNameFilters(names);
        dialog.setDefaultSuffix(settings.defaultSuffix);
        // A name typed without an extension takes the chosen filter's.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, names, filters](const QString &name) {
                             const qsizetype index = names.indexOf(name);
                             if (index >= 0)
                                 dialog.setDefaultSuffix(filters[index].suffix);
                         });
    }
    dialog.selectFile(settings.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    settings.fileName = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    return true;
}

void centreOnScreen(QMessageBox &box)
{
    box.adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        centreByFrame(&box, screen->availableGeometry());
}

} // namespace

bool QtUserDialogs::executeOpen(QWidget *parent, FileDialogSettings &settings)
{
    return executeFileDialog(parent, settings, QFileDialog::AcceptOpen);
}

bool QtUserDialogs::executeSave(QWidget *parent, FileDialogSettings &settings)
{
    return executeFileDialog(parent, settings, QFileDialog::AcceptSave);
}

bool QtUserDialogs::executeOpenSeveral(QWidget *parent, FileDialogSettings &settings, QStringList &fileNames)
{
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setDirectory(settings.initialFolder);
    dialog.setNameFilter(settings.filterName + QStringLiteral(" (") + settings.filterPattern + QLatin1Char(')'));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileNames.clear();
    for (const QString &file : dialog.selectedFiles())
        fileNames.append(QDir::toNativeSeparators(file));
    settings.initialFolder = dialog.directory().absolutePath();
    return true;
}

std::optional<TastingContext> QtUserDialogs::editContext(QWidget *parent, const TastingContext &context)
{
    ContextDialog dialog(context, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.context();
}

QString QtUserDialogs::chooseFolder(QWidget *parent, const QString &title, const QString &initialFolder)
{
    QFileDialog dialog(parent, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The dialog's own button makes a new folder, which is then chosen.
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setDirectory(initialFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

bool QtUserDialogs::confirmOverwrite(QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"),
                    QStringLiteral("File già memorizzato. Sovrascrivo?"), QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton *yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    centreOnScreen(box);
    box.exec();
    return box.clickedButton() == yes;
}

bool QtUserDialogs::askYesNo(QWidget *parent, const QString &question)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Nettarin"), question, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton *yes = box.addButton(QStringLiteral("&Sì"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    // A question asked before something that cannot be undone: Enter
    // alone does not answer it.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    centreOnScreen(box);
    box.exec();
    return box.clickedButton() == yes;
}

bool QtUserDialogs::isDialogOpen() const
{
    return QApplication::activeModalWidget() != nullptr;
}

bool QtUserDialogs::askPrint(QWidget *parent, QPrinter &printer)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted;
}

void QtUserDialogs::showError(QWidget *parent, const QString &message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Nettarin"), message, QMessageBox::Ok, parent);
    // The message quotes outside text (a card's color line, a file name)
    // as it was given: never read as markup, blanks kept.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace nettarin::app
