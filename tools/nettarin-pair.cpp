// nettarin-pair: the pairing verdict of wine cards against a dish's card, as
// text for a person or as JSON. Needs no display.

#include "pairtool.h"
#include "scorefield.h"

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

    const nettarin::tools::ToolResult result =
        nettarin::tools::runPairTool(app.arguments(), nettarin::score::systemDecimalSeparator());
    std::fputs(result.standardOutput.toUtf8().constData(), stdout);
    if (std::fflush(stdout) != 0) {
        std::fputs("nettarin-pair: the verdict could not be written.\n", stderr);
        return 1;
    }
    std::fputs(result.standardError.toUtf8().constData(), stderr);
    return result.exitStatus;
}
