#include "programicon.h"
#include "tform1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The program reads no command line: only the program's own name is
    // handed on to the toolkit.
    int toolkitArgc = argc > 0 ? 1 : 0;
    QApplication application(toolkitArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Nettarin"));
    QApplication::setWindowIcon(nettarin::app::programIcon());

    nettarin::app::TForm1 form1;
    form1.show();
    QApplication::exec();
    return 0;
}
