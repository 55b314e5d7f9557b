#include "tools/pairtool.h"

#include "chartexport/pairingsheet.h"
#include "model/localtext.h"
#include "model/pairing.h"
#include "model/pairingreport.h"

#include <QDate>
#include <QHash>

#include <memory>
#include <utility>

namespace nettarin::tools {

QString pairUsageLine()
{
    return QStringLiteral(
        "usage: nettarin-pair --food DISH.aaa WINE.vvv [WINE.vvv ...] [--json | --pdf F.pdf [--ideal]]");
}

QString pairHelpText()
{
    return pairUsageLine()
        + QStringLiteral(
               "\n\n"
               "Says, row by row, how each wine answers the dish: what the dish asks for, what the wine\n"
               "brings and whether they balance, with a level, a score out of 100 and any warnings.\n"
               "Several wines are ranked against the dish, best first: by level, then by score, then by\n"
               "the score before the cap of 50 of a wine less sweet than the dish, then in the order given.\n\n"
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

// What a run keeps of the wines until they are printed: the names given,
// each wine's values in the same order (a card named twice is read once)
// and the order of rank. The verdicts are made again as they are printed,
// so that a long ranking holds a few numbers a wine, never the cards or
// their reports.
struct RankedWines {
    QStringList names;
    QList<pairing::WineValues> values;
    pairing::FoodValues food{};
    QList<qsizetype> order; // indexes into names, best first

    pairing::NamedVerdict at(qsizetype place) const
    {
        const qsizetype wine = order[place];
        return {names[wine], pairing::evaluate(values[wine], food)};
    }
};

// The cards of the request, each read once, in command-line order; the
// first that cannot be read stops the run.
struct ReadCards {
    QHash<QString, pairing::WineValues> wines;
    QHash<QString, Profile> wineProfiles; // for the sheets only
    Profile food = startupProfile(ProfileKind::Food);
};

Result<ReadCards> readCards(const PairRequest &request, QChar decimalSeparator)
{
    ReadCards read;
    const bool keepProfiles = !request.pdf.isEmpty();
    for (const PairRequest::Card &card : request.cardsInOrder) {
        if (card.kind == ProfileKind::Wine && read.wines.contains(card.path))
            continue;
        Result<Profile> profile = readCard(card.path, card.kind);
        if (!profile)
            return profile.error();
        if (card.kind == ProfileKind::Food) {
            read.food = *std::move(profile);
            continue;
        }
        read.wines.insert(card.path, pairing::wineValues(*profile, decimalSeparator));
        if (keepProfiles)
            read.wineProfiles.insert(card.path, *std::move(profile));
    }
    return read;
}

// The wines ranked against the dish.
RankedWines rankWines(const PairRequest &request, const ReadCards &read, QChar decimalSeparator)
{
    RankedWines ranked;
    ranked.names = request.wineCards;
    ranked.food = pairing::foodValues(read.food, decimalSeparator);
    ranked.values.reserve(ranked.names.size());
    QList<pairing::Standing> standings;
    standings.reserve(ranked.names.size());
    for (const QString &name : std::as_const(ranked.names)) {
        ranked.values.append(read.wines.value(name));
        standings.append(pairing::standingOf(pairing::evaluate(ranked.values.constLast(), ranked.food)));
    }
    ranked.order = pairing::standingOrder(standings);
    return ranked;
}

// One sheet per wine, in rank order, written into the PDF file by the same
// rules as a card: the old file whole or replaced whole.
Result<void> writeSheets(const PairRequest &request, const RankedWines &ranked, const ReadCards &read,
                         QChar decimalSeparator)
{
    QList<chartexport::SheetEntry> entries;
    for (qsizetype place = 0; place < ranked.order.size(); ++place) {
        const pairing::NamedVerdict wine = ranked.at(place);
        entries.append({read.wineProfiles.value(wine.wineName), read.food, shownName(wine.wineName),
                        shownName(request.foodCard), wine.verdict});
    }
    return writePdfFile(
        request.pdf,
        chartexport::pairingSheetsPdf(entries, {QDate::currentDate(), decimalSeparator, request.showIdealWine}));
}

// The verdicts as text or JSON, written a wine at a time when the tool
// writes its output.
OutputWriter report(const PairRequest &request, RankedWines ranked)
{
    const auto kept = std::make_shared<const RankedWines>(std::move(ranked));
    const pairing::RankedWineAt wineAt = [kept](qsizetype place) { return kept->at(place); };
    const qsizetype count = kept->order.size();
    if (request.json) {
        return [food = request.foodCard, count, wineAt](const pairing::ReportSink &sink) {
            pairing::writeJson(food, count, wineAt, sink);
        };
    }
    // The text names each card as a person is shown it.
    const pairing::RankedWineAt shownWineAt = [wineAt](qsizetype place) {
        pairing::NamedVerdict wine = wineAt(place);
        wine.wineName = shownName(wine.wineName);
        return wine;
    };
    return [food = shownName(request.foodCard), count, shownWineAt](const pairing::ReportSink &sink) {
        pairing::writeText(food, count, shownWineAt, sink);
    };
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
    Result<ReadCards> read = readCards(request, decimalSeparator);
    if (!read)
        return runFailure(tool.program, read.error().message);
    RankedWines ranked = rankWines(request, *read, decimalSeparator);
    if (!request.pdf.isEmpty()) {
        const Result<void> written = writeSheets(request, ranked, *read, decimalSeparator);
        return written.has_value() ? ToolResult() : runFailure(tool.program, written.error().message);
    }
    ToolResult result;
    result.standardOutputName = QStringLiteral("verdict");
    result.streamedOutput = report(request, std::move(ranked));
    return result;
}

} // namespace nettarin::tools
