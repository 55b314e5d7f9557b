#include "tools/pairtool.h"

#include "model/pairing.h"
#include "model/pairingreport.h"

#include <QHash>

namespace nettarin::tools {

QString pairUsageLine()
{
    return QStringLiteral("usage: nettarin-pair --food DISH.aaa WINE.vvv [WINE.vvv ...] [--json]");
}

QString pairHelpText()
{
    return pairUsageLine()
        + QStringLiteral("\n\n"
                         "Says, row by row, how each wine answers the dish: what the dish asks for, what the wine\n"
                         "brings and whether they balance, with a level, a score out of 100 and any warnings.\n"
                         "Several wines are ranked against the dish, best first.\n\n"
                         "  --food DISH.aaa  the dish's food card\n"
                         "  WINE.vvv         a wine card; give several to rank them\n"
                         "  --json           one JSON object in place of the text\n"
                         "  --               every argument after this is a wine card\n"
                         "  -h, --help       this text\n"
                         "  --version        the program's version\n");
}

namespace {

QString nulInName()
{
    return QStringLiteral("a file name holds a NUL byte");
}

// Takes a wine card named on the command line; the usage error otherwise.
QString takeWineCard(const QString &arg, PairRequest &request)
{
    if (arg.isEmpty())
        return QStringLiteral("an empty wine card name");
    if (holdsNul(arg))
        return nulInName();
    request.wineCards.append(arg);
    request.cardsInOrder.append({arg, ProfileKind::Wine});
    return QString();
}

// Takes the dish's card that follows --food at `i`; the usage error
// otherwise.
QString takeFoodCard(const QStringList &arguments, qsizetype &i, PairRequest &request)
{
    if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
        return QStringLiteral("--food needs a file name");
    if (!request.foodCard.isEmpty())
        return QStringLiteral("--food given twice");
    if (holdsNul(arguments[i + 1]))
        return nulInName();
    request.foodCard = arguments[++i];
    request.cardsInOrder.append({request.foodCard, ProfileKind::Food});
    return QString();
}

} // namespace

ParsedPairArguments parsePairArguments(const QStringList &arguments)
{
    ParsedPairArguments parsed;
    PairRequest &request = parsed.request;
    bool onlyCards = false;
    for (qsizetype i = 1; i < arguments.size() && parsed.usageError.isEmpty(); ++i) {
        const QString &arg = arguments[i];
        const bool isOption = !onlyCards && arg.size() > 1 && arg.startsWith(QLatin1Char('-'));
        if (!isOption) {
            parsed.usageError = takeWineCard(arg, request);
        } else if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            parsed.helpRequested = true;
            return parsed;
        } else if (arg == QLatin1String("--version")) {
            parsed.versionRequested = true;
            return parsed;
        } else if (arg == QLatin1String("--json")) {
            request.json = true;
        } else if (arg == QLatin1String("--")) {
            onlyCards = true;
        } else if (arg == QLatin1String("--food")) {
            parsed.usageError = takeFoodCard(arguments, i, request);
        } else {
            parsed.usageError = QStringLiteral("unknown argument '%1'").arg(arg);
        }
    }
    if (!parsed.usageError.isEmpty())
        return parsed;
    if (request.foodCard.isEmpty())
        parsed.usageError = QStringLiteral("no dish (--food DISH.aaa)");
    else if (request.wineCards.isEmpty())
        parsed.usageError = QStringLiteral("no wine card");
    return parsed;
}

ToolResult runPairTool(const QStringList &arguments, QChar decimalSeparator)
{
    const ToolTexts tool{QStringLiteral("nettarin-pair"), pairUsageLine(), pairHelpText()};
    const ParsedPairArguments parsed = parsePairArguments(arguments);
    if (std::optional<ToolResult> early = commandLineResult(parsed, tool))
        return *early;

    // Every card is read before anything is printed; a card named twice is
    // read once.
    const PairRequest &request = parsed.request;
    QHash<QString, Profile> wines;
    Profile food = startupProfile(ProfileKind::Food);
    for (const PairRequest::Card &card : request.cardsInOrder) {
        if (card.kind == ProfileKind::Wine && wines.contains(card.path))
            continue;
        const Result<Profile> profile = readCard(card.path, card.kind);
        if (!profile)
            return runFailure(tool.program, profile.error().message);
        if (card.kind == ProfileKind::Wine)
            wines.insert(card.path, *profile);
        else
            food = *profile;
    }

    QList<pairing::NamedVerdict> verdicts;
    verdicts.reserve(request.wineCards.size());
    for (const QString &path : request.wineCards)
        verdicts.append({path, pairing::evaluate(wines.value(path), food, decimalSeparator)});
    const QList<pairing::NamedVerdict> ranked = pairing::ranked(verdicts);
    ToolResult result;
    result.standardOutputName = QStringLiteral("verdict");
    result.standardOutput = request.json ? pairing::reportJson(request.foodCard, ranked)
                                         : pairing::reportText(request.foodCard, ranked);
    return result;
}

} // namespace nettarin::tools
