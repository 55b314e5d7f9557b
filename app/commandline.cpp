#include "app/commandline.h"

namespace nettarin::app {

CommandLine parseCommandLine(const QStringList &arguments)
{
    CommandLine line;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &word = arguments[i];
        if (!optionsEnded && word.startsWith(QLatin1Char('-')) && word.size() > 1) {
            if (word == QLatin1String("--")) {
                optionsEnded = true;
                continue;
            }
            if (word == QLatin1String("--help") || word == QLatin1String("-h")) {
                line.action = CommandLine::Action::PrintHelp;
                return line;
            }
            if (word == QLatin1String("--version")) {
                line.action = CommandLine::Action::PrintVersion;
                return line;
            }
            line.action = CommandLine::Action::UsageError;
            line.usageError = QStringLiteral("unknown option '%1'").arg(word);
            return line;
        }
        line.cards.append(word);
    }
    return line;
}

QString helpText()
{
    return QStringLiteral("usage: nettarin [CARD ...]\n"
                          "       nettarin --help | --version\n"
                          "\n"
                          "Opens the wine and food pairing chart window. Each CARD is loaded once the\n"
                          "window is shown: a .vvv card into the wine side, an .aaa card into the food\n"
                          "side (any letter case); with several cards of one kind the last one stands.\n"
                          "While a Nettarin window is open, the cards go to it and no second one opens.\n"
                          "\n"
                          "  -h, --help  this text\n"
                          "  --version   the program's version\n"
                          "  --          every following word is a card, even one starting with -\n");
}

QString versionText()
{
    return QStringLiteral("nettarin " NETTARIN_VERSION "\n");
}

} // namespace nettarin::app
