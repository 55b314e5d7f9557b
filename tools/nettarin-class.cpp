// nettarin-class: the summary of a class's cards of one wine or dish, field by
// field and student by student, against the teacher's reference card or the
// class's median, as text for a person, as JSON, as CSV, or as A4 pages in a
// PDF; with --collect, a web page on the room's network where the students
// send their cards; with --import, the students' cards from a form's CSV
// export. Needs no display.

#include "model/localtext.h"
#include "model/scorerules.h"
#include "tools/classtool.h"
#include "tools/collecttool.h"
#include "tools/importtool.h"
#include "tools/toolmain.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    if (nettarin::tools::runCollects(nettarin::argumentsFromLocalBytes(argc, argv)))
        return nettarin::tools::runCollectMain(argc, argv);
    if (nettarin::tools::runImports(nettarin::argumentsFromLocalBytes(argc, argv)))
        return nettarin::tools::runToolMain<QCoreApplication>(argc, argv, "nettarin-class",
                                                              &nettarin::tools::runImportTool);
    return nettarin::tools::runPdfToolMain<QGuiApplication>(
        argc, argv, "nettarin-class", [](const QStringList &arguments) {
            return nettarin::tools::runClassTool(arguments, nettarin::score::systemDecimalSeparator());
        });
}
