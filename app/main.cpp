#include "app/commandline.h"
#include "app/dialogs/qtuserdialogs.h"
#include "app/look/programicon.h"
#include "app/windows/mainwindow.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The command line is the program's own: only the program's name is
    // handed on to the toolkit.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const nettarin::app::CommandLine command = nettarin::app::parseCommandLine(arguments);
    switch (command.action) {
    case nettarin::app::CommandLine::Action::PrintHelp:
        std::fputs(nettarin::app::helpText().toLocal8Bit().constData(), stdout);
        return 0;
    case nettarin::app::CommandLine::Action::PrintVersion:
        std::fputs(nettarin::app::versionText().toLocal8Bit().constData(), stdout);
        return 0;
    case nettarin::app::CommandLine::Action::UsageError:
        std::fputs(("nettarin: " + command.usageError + "\nusage: nettarin [CARD ...]\n").toLocal8Bit().constData(),
                   stderr);
        return 2;
    case nettarin::app::CommandLine::Action::OpenWindow:
        break;
    }

    int toolkitArgc = argc > 0 ? 1 : 0;
    QApplication application(toolkitArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Nettarin"));
    QApplication::setWindowIcon(nettarin::app::programIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("nettarin"));

    // The toolkit's own dialogs (the file dialogs) in the user's language.
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkitTexts);

    nettarin::app::QtUserDialogs dialogs;
    nettarin::app::MainWindow window(dialogs);
    window.show();
    // The cards load once the window is up and its start-up events are done.
    if (!command.cards.isEmpty())
        QTimer::singleShot(0, &window, [&window, &command] { window.openCards(command.cards); });
    QApplication::exec();
    return 0;
}
