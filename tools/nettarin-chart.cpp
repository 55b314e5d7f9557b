// nettarin-chart: draws the pairing chart of wine and food cards to a PNG,
// SVG or PDF file, exactly as the program's window shows it. Needs no
// display.

#include "tools/chartrender.h"
#include "tools/toolmain.h"

#include <QGuiApplication>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    // A batch read from a standard input that was closed would read the
    // first file the program opens, which takes its number.
    const bool inputClosed = ::fcntl(STDIN_FILENO, F_GETFD) < 0;
    nettarin::tools::useOffscreenPlatform();
    return nettarin::tools::runToolMain<QGuiApplication>(
        argc, argv, "nettarin-chart", [inputClosed](const QStringList &arguments) {
            // A batch's messages are written as its lines fail, each whole.
            return nettarin::tools::runChartTool(
                arguments, [](const QString &line) { nettarin::tools::writeText(stderr, line); }, inputClosed);
        });
}
