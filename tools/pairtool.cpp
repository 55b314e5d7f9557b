#include "tools/pairtool.h"

#include "chartexport/pairingsheet.h"
#include "model/localtext.h"
#include "model/pairing.h"
#include "model/pairingreport.h"

#include <QDate>
#include <QHash>

namespace nettarin::tools {

QString pairUsageLine()
{
    return QStringLiteral(
        "usage: nettarin-pair --food DISH.aaa WINE.vvv [WINE.vvv ...] [--json | --pdf F.pdf [--ideal]]");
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
                         "  --pdf F.pdf      in place of the text, one A4 pairing sheet per wine (\"Scheda di\n"
                         "                   abbinamento\"), in rank order, written into the PDF file F.pdf\n"
                         "  --ideal          with --pdf, the dish's ideal wine on each sheet's chart\n"
                         "  --               every argument after this is a wine card\n"
                         "  -h, --help       this text\n"
                         "  --version        the program's version\n");
}

namespace {

// Takes a wine card named on the command line; the usage error otherwise.
Result<void> takeWineCard(const QString &arg, PairRequest &request)
{
    if (arg.isEmpty())
        return Error{QStringLiteral("an empty wine card name")};
    if (holdsNul(arg))
        return Error{nulInName()};
    request.wineCards.append(arg);
    request.cardsInOrder.append({arg, ProfileKind::Wine});
    return {};
}

// Takes the dish's card that follows --food at `i`; the usage error
// otherwise.
Result<void> takeFoodCard(const QStringList &arguments, qsizetype &i, PairRequest &request)
{
    if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
        return Error{QStringLiteral("--food needs a file name")};
    if (!request.foodCard.isEmpty())
        return Error{QStringLiteral("--food given twice")};
    if (holdsNul(arguments[i + 1]))
        return Error{nulInName()};
    request.foodCard = arguments[++i];
    request.cardsInOrder.append({request.foodCard, ProfileKind::Food});
    return {};
}

// Checks the options together once every argument is read; the usage error
// otherwise.
Result<void> checkPdfOptions(const PairRequest &request)
{
    if (request.showIdealWine && request.pdf.isEmpty())
        return Error{QStringLiteral("--ideal applies to --pdf only")};
    if (request.pdf.isEmpty())
        return {};
    if (request.json)
        return Error{QStringLiteral("--json and --pdf exclude each other")};
    QStringList cards;
    for (const PairRequest::Card &card : request.cardsInOrder)
        cards.append(card.path);
    return checkOutputIsNoCard(request.pdf, cards);
}

// One sheet per wine, in rank order, written into the PDF file by the same
// rules as a card: the old file whole or replaced whole.
Result<void> writeSheets(const PairRequest &request, const QList<pairing::NamedVerdict> &ranked,
                         const QHash<QString, Profile> &wines, const Profile &food, QChar decimalSeparator)
{
    QList<chartexport::SheetEntry> entries;
    for (const pairing::NamedVerdict &wine : ranked)
        entries.append(
            {wines.value(wine.wineName), food, shownName(wine.wineName), shownName(request.foodCard), wine.verdict});
    return writePdfFile(
        request.pdf,
        chartexport::pairingSheetsPdf(entries, {QDate::currentDate(), decimalSeparator, request.showIdealWine}));
}

} // namespace

ParsedPairArguments parsePairArguments(const QStringList &arguments)
{
    ParsedPairArguments parsed;
    PairRequest &request = parsed.request;
    const auto takeOption = [&arguments, &request](const QString &arg, qsizetype &i) -> Result<OptionStatus> {
        if (arg == QLatin1String("--json"))
            request.json = true;
        else if (arg == QLatin1String("--pdf"))
            return optionTaken(takePdfFile(arguments, i, request.pdf));
        else if (arg == QLatin1String("--ideal"))
            request.showIdealWine = true;
        else if (arg == QLatin1String("--food"))
            return optionTaken(takeFoodCard(arguments, i, request));
        else
            return OptionStatus::Unknown;
        return OptionStatus::Taken;
    };
    if (!readCardArguments(
            arguments, parsed, [&request](const QString &arg) { return takeWineCard(arg, request); }, takeOption))
        return parsed;
    if (request.foodCard.isEmpty())
        parsed.usage = Error{QStringLiteral("no dish (--food DISH.aaa)")};
    else if (request.wineCards.isEmpty())
        parsed.usage = Error{QStringLiteral("no wine card")};
    else
        parsed.usage = checkPdfOptions(request);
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
    if (!request.pdf.isEmpty()) {
        const Result<void> written = writeSheets(request, ranked, wines, food, decimalSeparator);
        return written.has_value() ? ToolResult() : runFailure(tool.program, written.error().message);
    }
    ToolResult result;
    result.standardOutputName = QStringLiteral("verdict");
    if (request.json) {
        result.standardOutput = pairing::reportJson(request.foodCard, ranked);
        return result;
    }
    // The text names each card as a person is shown it.
    QList<pairing::NamedVerdict> shown = ranked;
    for (pairing::NamedVerdict &wine : shown)
        wine.wineName = shownName(wine.wineName);
    result.standardOutput = pairing::reportText(shownName(request.foodCard), shown);
    return result;
}

} // namespace nettarin::tools
