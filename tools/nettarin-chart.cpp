// nettarin-chart: draws the pairing chart of wine and food cards to a PNG,
// SVG or PDF file, exactly as the program's window shows it. Needs no
// display.

#include "model/localtext.h"
#include "tools/chartrender.h"

#include <QGuiApplication>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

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
    // A batch read from a standard input that was closed would read the
    // first file the program opens, which takes its number.
    const bool inputClosed = ::fcntl(STDIN_FILENO, F_GETFD) < 0;
    qInstallMessageHandler(quietMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // The arguments by their bytes (the toolkit has taken its own options
    // out of argv), so that a file name that is not valid text still opens
    // and is printed back as it was given.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(nettarin::fromLocalBytes(QByteArray(argv[i])));
    // A batch's messages are written as its lines fail, each whole.
    const nettarin::tools::ToolResult result = nettarin::tools::runChartTool(
        arguments, [](const QString &line) { nettarin::tools::writeText(stderr, line); }, inputClosed);
    return nettarin::tools::finishRun(QStringLiteral("nettarin-chart"), result);
}
