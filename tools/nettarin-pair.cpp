// nettarin-pair: the pairing verdict of wine cards against a dish's card, as
// text for a person or as JSON. Needs no display.

#include "model/scorerules.h"
#include "tools/pairtool.h"
#include "tools/toolmain.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    return nettarin::tools::runToolMain<QCoreApplication>(
        argc, argv, "nettarin-pair", [](const QStringList &arguments) {
            return nettarin::tools::runPairTool(arguments, nettarin::score::systemDecimalSeparator());
        });
}
