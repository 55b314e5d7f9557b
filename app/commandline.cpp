#include "app/commandline.h"

#include "collect/bindaddress.h"
#include "model/localtext.h"

#include <QHash>

#include <array>

namespace nettarin::app {

namespace {

constexpr QLatin1StringView ReferenceOption("--reference");

// The options that take a value, and what the value is called in the
// message for a missing one.
struct ValueOption {
    QLatin1StringView name;
    const char *value;
};
constexpr std::array<ValueOption, 6> ValueOptions{{
    {ReferenceOption, "a card"},
    {QLatin1StringView("--collect"), "a folder"},
    {QLatin1StringView("--kind"), "wine or food"},
    {QLatin1StringView("--title"), "a text"},
    {QLatin1StringView("--bind"), "an address"},
    {QLatin1StringView("--port"), "a number"},
}};

const ValueOption *valueOptionOf(const QString &word)
{
    for (const ValueOption &option : ValueOptions) {
        if (word == option.name || word.startsWith(option.name + QLatin1Char('=')))
            return &option;
    }
    return nullptr;
}

bool usageError(CommandLine &line, const QString &message)
{
    line.action = CommandLine::Action::UsageError;
    line.usageError = message;
    return false;
}

// Takes the value of "--option VALUE" (moving `i` past VALUE) or
// "--option=VALUE" into `values`, by the option's name; false, with the
// usage error set, when it is missing.
bool takeValue(const QStringList &arguments, qsizetype &i, const ValueOption &option, CommandLine &line,
               QHash<QString, QString> &values)
{
    const QString &word = arguments[i];
    if (word.size() > option.name.size()) {
        values.insert(option.name, word.mid(option.name.size() + 1));
        return true;
    }
    if (i + 1 >= arguments.size())
        return usageError(line, QStringLiteral("option '%1' needs %2").arg(option.name, QLatin1String(option.value)));
    values.insert(option.name, arguments[++i]);
    return true;
}

// Checks the collection's options once every word is read.
bool checkCollect(const QHash<QString, QString> &values, CommandLine &line)
{
    const bool collects = values.contains(QStringLiteral("--collect"));
    for (const ValueOption &option : ValueOptions) {
        if (!collects && option.name != ReferenceOption && values.contains(option.name))
            return usageError(line, QStringLiteral("option '%1' needs --collect").arg(option.name));
    }
    if (!collects)
        return true;
    if (!line.cards.isEmpty())
        return usageError(
            line,
            QStringLiteral("--collect takes one folder; '%1' is one more argument").arg(shownName(line.cards.front())));
    CollectCommand collect;
    collect.folder = values.value(QStringLiteral("--collect"));
    if (collect.folder.isEmpty())
        return usageError(line, QStringLiteral("option '--collect' needs a folder"));
    if (values.contains(QStringLiteral("--kind"))) {
        const QString kind = values.value(QStringLiteral("--kind"));
        if (kind == QLatin1String("wine"))
            collect.kind = ProfileKind::Wine;
        else if (kind == QLatin1String("food"))
            collect.kind = ProfileKind::Food;
        else
            return usageError(line, QStringLiteral("--kind is wine or food, not '%1'").arg(kind));
    }
    if (values.contains(QStringLiteral("--title")))
        collect.title = values.value(QStringLiteral("--title"));
    if (values.contains(QStringLiteral("--bind"))) {
        collect.bind = values.value(QStringLiteral("--bind"));
        if (!collect::isIpAddress(collect.bind))
            return usageError(line, QStringLiteral("--bind needs an IP address, not '%1'").arg(collect.bind));
    }
    if (values.contains(QStringLiteral("--port"))) {
        const QString port = values.value(QStringLiteral("--port"));
        bool number = false;
        const uint value = port.toUInt(&number);
        if (!number || value > 65535 || !port.front().isDigit())
            return usageError(line, QStringLiteral("--port needs a number from 0 to 65535, not '%1'").arg(port));
        collect.port = quint16(value);
    }
    line.collect = collect;
    return true;
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    CommandLine line;
    QHash<QString, QString> values;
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
            if (const ValueOption *option = valueOptionOf(word)) {
                if (!takeValue(arguments, i, *option, line, values))
                    return line;
                continue;
            }
            if (word == QLatin1String("--version")) {
                line.action = CommandLine::Action::PrintVersion;
                return line;
            }
            line.action = CommandLine::Action::UsageError;
            line.usageError = QStringLiteral("unknown option '%1'").arg(shownName(word));
            return line;
        }
        line.cards.append(word);
    }
    line.reference = values.value(ReferenceOption);
    checkCollect(values, line);
    return line;
}

QString helpText()
{
    return QStringLiteral("usage: nettarin [--reference REF] [CARD ...]\n"
                          "       nettarin --collect FOLDER [--reference REF] [--kind wine|food] [--title TEXT]\n"
                          "                [--bind ADDRESS] [--port N]\n"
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
                          "  --collect FOLDER collect the class's cards into FOLDER from the students'\n"
                          "                   phones: the window opens showing the address and its QR\n"
                          "                   code, and the class grows as the cards arrive; a folder\n"
                          "                   collected before resumes its collection\n"
                          "  --kind wine|food the kind of the collection's cards (default: the folder's,\n"
                          "                   the reference's, else wine)\n"
                          "  --title TEXT     the tasting's title, shown on the students' page\n"
                          "  --bind ADDRESS   the address the collection listens on (default: every\n"
                          "                   IPv4 address)\n"
                          "  --port N         its port (default: 8080, or a free one when taken)\n"
                          "  -h, --help       this text\n"
                          "  --version        the program's version\n"
                          "  --               every following word is a card, even one starting with -\n");
}

QString versionText()
{
    return QStringLiteral("nettarin " NETTARIN_VERSION "\n");
}

} // namespace nettarin::app
