// nettarin-pair: the pairing verdict of wine cards against a dish's card, as
// text for a person, as JSON, or as A4 pairing sheets in a PDF. Needs no
// display.

#include "model/scorerules.h"
#include "tools/pairtool.h"
#include "tools/toolmain.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    return nettarin::tools::runPdfToolMain<QGuiApplication>(
        argc, argv, "nettarin-pair", [](const QStringList &arguments) {
            return nettarin::tools::runPairTool(arguments, nettarin::score::systemDecimalSeparator());
        });
}
