#include "app/dialogs/qtuserdialogs.h"
#include "app/look/programicon.h"
#include "app/windows/mainwindow.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    // The program reads no command line: only the program's own name is
    // handed on to the toolkit.
    int toolkitArgc = argc > 0 ? 1 : 0;
    QApplication application(toolkitArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Nettarin"));
    QApplication::setWindowIcon(nettarin::app::programIcon());

    // The toolkit's own dialogs (the file dialogs) in the user's language.
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkitTexts);

    nettarin::app::QtUserDialogs dialogs;
    nettarin::app::MainWindow window(dialogs);
    window.show();
    QApplication::exec();
    return 0;
}
