// nettarin-pair: the pairing verdict of wine cards against a dish's card, as
// text for a person, as JSON, or as A4 pairing sheets in a PDF. Needs no
// display.

#include "model/localtext.h"
#include "model/scorerules.h"
#include "tools/pairtool.h"
#include "tools/toolmain.h"

#include <QCoreApplication>
#include <QGuiApplication>

int main(int argc, char *argv[])
{
    using namespace nettarin::tools;
    const auto run = [](const QStringList &arguments) {
        return runPairTool(arguments, nettarin::score::systemDecimalSeparator());
    };
    // Text and JSON need only QtCore, and no platform plugin. The sheets'
    // text is laid out with the system's fonts, which takes a
    // QGuiApplication; it needs no screen.
    if (!pairRunWritesSheets(nettarin::argumentsFromLocalBytes(argc, argv)))
        return runToolMain<QCoreApplication>(argc, argv, "nettarin-pair", run);
    useOffscreenPlatform();
    return runToolMain<QGuiApplication>(argc, argv, "nettarin-pair", run);
}
