// nettarin-chart: draws the pairing chart of wine and food cards to a PNG,
// SVG or PDF file, exactly as the program's window shows it. Needs no
// display.

#include "tools/chartrender.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

// The tool speaks in one line of its own; the toolkit's chatter about the
// missing desktop session stays out of it.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "nettarin-chart: %s\n", message.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(quietMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const nettarin::tools::ToolResult result = nettarin::tools::runChartTool(app.arguments());
    std::fputs(result.standardOutput.toLocal8Bit().constData(), stdout);
    std::fputs(result.standardError.toLocal8Bit().constData(), stderr);
    return result.exitStatus;
}
