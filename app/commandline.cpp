#include "app/commandline.h"

namespace nettarin::app {

namespace {

constexpr QLatin1StringView ReferenceOption("--reference");

// Takes the reference card of "--reference REF" (moving `i` past REF) or
// "--reference=REF" into `line`; false, with the usage error set, when the
// card is missing.
bool takeReference(const QStringList &arguments, qsizetype &i, CommandLine &line)
{
    const QString &word = arguments[i];
    if (word.size() > ReferenceOption.size()) {
        line.reference = word.mid(ReferenceOption.size() + 1);
        return true;
    }
    if (i + 1 >= arguments.size()) {
        line.action = CommandLine::Action::UsageError;
        line.usageError = QStringLiteral("option '--reference' needs a card");
        return false;
    }
    line.reference = arguments[++i];
    return true;
}

} // namespace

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
            if (word == ReferenceOption || word.startsWith(ReferenceOption + QLatin1Char('='))) {
                if (!takeReference(arguments, i, line))
                    return line;
                continue;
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
    return QStringLiteral("usage: nettarin [--reference REF] [CARD ...]\n"
                          "       nettarin --help | --version\n"
                          "\n"
                          "Opens the wine and food pairing chart window. Each CARD is loaded once the\n"
                          "window is shown: a .vvv card into the wine side, an .aaa card into the food\n"
                          "side (any letter case). Two or more cards of one kind open the class window\n"
                          "with them; a single card of the other kind still loads into its side.\n"
                          "While a Nettarin window is open, the cards go to it and no second one opens.\n"
                          "\n"
                          "  --reference REF  mark the class's cards against the teacher's card REF\n"
                          "                   (one card with a reference opens the class window too)\n"
                          "  -h, --help       this text\n"
                          "  --version        the program's version\n"
                          "  --               every following word is a card, even one starting with -\n");
}

QString versionText()
{
    return QStringLiteral("nettarin " NETTARIN_VERSION "\n");
}

} // namespace nettarin::app
