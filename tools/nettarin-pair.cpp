// nettarin-pair: the pairing verdict of wine cards against a dish's card, as
// text for a person or as JSON. Needs no display.

#include "model/localtext.h"
#include "model/scorerules.h"
#include "tools/pairtool.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "nettarin-pair: %s\n", message.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(quietMessages);
    QCoreApplication app(argc, argv);

    // The arguments by their bytes, so that a file name that is not valid
    // text still opens and is printed back as it was given.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(nettarin::fromLocalBytes(QByteArray(argv[i])));
    const nettarin::tools::ToolResult result = nettarin::tools::runPairTool(arguments,
                                                                            nettarin::score::systemDecimalSeparator());
    return nettarin::tools::finishRun(QStringLiteral("nettarin-pair"), result);
}
