// nettarin-chart: draws the pairing chart of a wine card and a food card to
// an image, exactly as the program's window shows it. Needs no display.

#include "chartrender.h"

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

    const auto report = [](const QString &line) {
        std::fprintf(stderr, "nettarin-chart: %s\n", line.toLocal8Bit().constData());
    };
    const nettarin::tools::ParsedArguments parsed = nettarin::tools::parseArguments(app.arguments());
    if (!parsed.usageError.isEmpty()) {
        report(parsed.usageError);
        std::fprintf(stderr, "%s\n", nettarin::tools::usageLine().toLocal8Bit().constData());
        return 2;
    }
    const QString error = nettarin::tools::renderChart(parsed.request);
    if (!error.isEmpty()) {
        report(error);
        return 1;
    }
    return 0;
}
