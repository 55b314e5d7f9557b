#include "tools/chartrender.h"

#include "chart/chartlegend.h"
#include "chart/classdrawing.h"
#include "model/classformation.h"
#include "model/errors.h"
#include "model/localtext.h"
#include "model/pairing.h"
#include "model/safefile.h"
#include "model/scorerules.h"
#include "tools/batch.h"
#include "tools/cardreading.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace nettarin::tools {

QString usageLine()
{
    return QStringLiteral("usage: nettarin-chart [--wine CARD.vvv]... [--food CARD.aaa] [--legend] "
                          "[--ideal] [--scale N] -o OUT.png|OUT.svg|OUT.pdf\n"
                          "       nettarin-chart --class (--wine CARD.vvv... | --food CARD.aaa...) "
                          "[--reference REF] [--legend] [--scale N] -o OUT\n"
                          "       nettarin-chart --batch FILE|-\n"
                          "       nettarin-chart --help | --version");
}

QString helpText()
{
    return usageLine()
        + QStringLiteral("\n\n"
                         "Draws the pairing chart of wine and food cards, as the Nettarin window shows it.\n\n"
                         "  --wine CARD.vvv  a wine card; give it again for more wines, drawn in that order\n"
                         "                   (at most %1 wines)\n"
                         "  --food CARD.aaa  the food card, drawn last, over the wines\n"
                         "  --legend         a strip under the chart naming each card in its colour\n"
                         "  --ideal          the wine the dish calls for, as a dashed grey outline (needs --food)\n"
                         "  --class          the cards of the side given more than once (--wine or --food)\n"
                         "                   are a class: its mean profile in the first card's colour, over\n"
                         "                   the band where most of the class lies, shaded; the other\n"
                         "                   side, given once, is drawn as always\n"
                         "  --reference REF  with --class: the teacher's card, as a dotted black outline\n"
                         "                   (a class of one card needs it)\n"
                         "  --scale N        PNG only: N device pixels per chart pixel, 1 to 8 (default 1)\n"
                         "  -o, --output F   the file to write; its extension picks PNG, SVG or PDF\n"
                         "  --batch FILE     many charts in one run: each line of FILE (- for standard\n"
                         "                   input) holds one chart's options, words in \"\" may hold\n"
                         "                   blanks, blank lines and lines starting with # are skipped\n"
                         "  -h, --help       this text\n"
                         "  --version        the program's version\n")
              .arg(MaxWines);
}

ToolTexts chartToolTexts()
{
    return {QStringLiteral("nettarin-chart"), usageLine(), helpText()};
}

ToolResult helpResult()
{
    return helpResult(chartToolTexts());
}

ToolResult versionResult()
{
    return versionResult(chartToolTexts());
}

namespace {

// Whether the option is followed by a value.
bool takesValue(const QString &arg)
{
    return arg == QLatin1String("--wine") || arg == QLatin1String("--food") || arg == QLatin1String("-o")
        || arg == QLatin1String("--output") || arg == QLatin1String("--scale") || arg == QLatin1String("--reference");
}

// Whether --class is among the options (and not a file's name after one).
bool asksForClass(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--class"))
            return true;
        if (takesValue(arguments[i]))
            ++i;
    }
    return false;
}

// Reads --scale's value into the request; the usage error otherwise.
Result<void> takeScale(const QString &value, ChartRequest &request)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,2}$"));
    const int scale = digits.match(value).hasMatch() ? value.toInt() : 0;
    if (scale < MinScale || scale > MaxScale)
        return Error{QStringLiteral("--scale must be a whole number from %1 to %2, not '%3'")
                         .arg(MinScale)
                         .arg(MaxScale)
                         .arg(value)};
    request.scale = scale;
    return {};
}

// Takes the value of an option that names a file into the request; the
// usage error otherwise.
Result<void> takeFileName(const QString &arg, const QString &value, ChartRequest &request)
{
    if (holdsNul(value))
        return Error{QStringLiteral("a file name holds a NUL byte")};
    if (arg == QLatin1String("--wine")) {
        // A class's legend names the class, not each card.
        if (!request.drawsClass && request.wineCards.size() >= MaxWines)
            return Error{QStringLiteral("at most %1 wines (--wine) in one chart").arg(MaxWines)};
        request.wineCards.append(value);
        return {};
    }
    if (arg == QLatin1String("--reference")) {
        if (!request.referenceCard.isEmpty())
            return Error{QStringLiteral("--reference given twice")};
        request.referenceCard = value;
        return {};
    }
    const bool food = arg == QLatin1String("--food");
    if (food && request.drawsClass) {
        // Every dish is kept until the class's side is known.
        request.classCards.append(value);
        return {};
    }
    QString &target = food ? request.foodCard : request.output;
    if (!target.isEmpty())
        return Error{QStringLiteral("%1 given twice").arg(food ? arg : QStringLiteral("-o"))};
    target = value;
    return {};
}

// Picks the class's side and cards as classroom::classSide() does: the
// side given more than once, or the reference's side when each side is
// given at most once. The dishes are all in classCards when this is called.
QString completeClass(ChartRequest &request)
{
    const QStringList dishes = request.classCards;
    const classroom::ClassSide side = classroom::classSide(
        request.wineCards, dishes,
        request.referenceCard.isEmpty() ? std::nullopt : std::optional<QString>(request.referenceCard));
    if (side.bothRepeated)
        return QStringLiteral("--class draws the cards of one side: --wine or --food given more than once, not both");
    if (!side.kind || classroom::tooFewCards(side.cards.size(), !request.referenceCard.isEmpty()))
        return QStringLiteral("--class needs the class's cards: --wine or --food given more than once "
                              "(one card needs --reference)");
    const bool dishClass = *side.kind == ProfileKind::Food;
    request.classKind = *side.kind;
    request.classCards = side.cards;
    request.foodCard = dishClass ? QString() : dishes.value(0);
    if (!dishClass)
        request.wineCards.clear();
    if (side.referenceOfOtherKind)
        return QStringLiteral("--reference must be a %1 card, as the class's are")
            .arg(dishClass ? QStringLiteral("dish (.aaa)") : QStringLiteral("wine (.vvv)"));
    return QString();
}

// Checks the request as a whole once every argument is read, and sets the
// output format; the usage error otherwise.
Result<void> completeRequest(ChartRequest &request, bool scaleGiven)
{
    if (request.drawsClass) {
        if (QString wrong = completeClass(request); !wrong.isEmpty())
            return Error{wrong};
    } else if (!request.referenceCard.isEmpty()) {
        return Error{QStringLiteral("--reference needs --class")};
    }
    if (request.showIdealWine && request.foodCard.isEmpty())
        return Error{QStringLiteral("--ideal needs a dish (--food CARD.aaa)")};
    if (request.output.isEmpty())
        return Error{QStringLiteral("no output file (-o OUT.png, OUT.svg or OUT.pdf)")};
    const std::optional<OutputFormat> format = formatForFile(request.output);
    if (!format)
        return Error{QStringLiteral("the output file must end in .png, .svg or .pdf")};
    request.format = *format;
    if (scaleGiven && request.format != OutputFormat::Png)
        return Error{QStringLiteral("--scale applies to PNG output only")};
    QStringList cards = request.wineCards + request.classCards;
    if (!request.foodCard.isEmpty())
        cards.append(request.foodCard);
    if (!request.referenceCard.isEmpty())
        cards.append(request.referenceCard);
    return checkOutputIsNoCard(request.output, cards);
}

} // namespace

ParsedArguments parseArguments(const QStringList &arguments)
{
    ParsedArguments parsed;
    ChartRequest &request = parsed.request;
    request.drawsClass = asksForClass(arguments);
    bool scaleGiven = false;
    for (qsizetype i = 1; i < arguments.size() && parsed.usage.has_value(); ++i) {
        const QString &arg = arguments[i];
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            parsed.helpRequested = true;
            return parsed;
        }
        if (arg == QLatin1String("--version")) {
            parsed.versionRequested = true;
            return parsed;
        }
        if (arg == QLatin1String("--legend")) {
            request.legend = true;
        } else if (arg == QLatin1String("--ideal")) {
            request.showIdealWine = true;
        } else if (arg == QLatin1String("--class")) {
            // Read before the loop.
        } else if (!takesValue(arg)) {
            parsed.usage = Error{QStringLiteral("unknown argument '%1'").arg(shownName(arg))};
        } else if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
            parsed.usage = Error{arg == QLatin1String("--scale") ? QStringLiteral("--scale needs a number")
                                                                 : QStringLiteral("%1 needs a file name").arg(arg)};
        } else if (arg == QLatin1String("--scale")) {
            parsed.usage = scaleGiven ? Error{QStringLiteral("--scale given twice")}
                                      : takeScale(arguments[++i], request);
            scaleGiven = true;
        } else {
            parsed.usage = takeFileName(arg, arguments[++i], request);
        }
    }
    if (parsed.usage)
        parsed.usage = completeRequest(request, scaleGiven);
    return parsed;
}

namespace {

// The class's cards and reference read and summarised into what the chart
// draws, with the class's legend entries; the error line of the first card
// that failed otherwise.
Result<void> loadClass(const ChartRequest &request, ChartContent &content)
{
    const classroom::CardReader read = [kind = request.classKind](const QString &path) { return readCard(path, kind); };
    const classroom::StudentCards students = classroom::readStudentCards(request.classCards, content.decimalSeparator,
                                                                         read);
    if (!students.unreadable.isEmpty())
        return Error{students.unreadable.front().message};
    std::optional<classroom::Values> reference;
    if (!request.referenceCard.isEmpty()) {
        Result<classroom::CardValues> card = classroom::readValues(request.referenceCard, content.decimalSeparator,
                                                                   read);
        if (!card)
            return card.error();
        reference = std::move(card->values);
    }
    const Result<classroom::NamedClass> named = classroom::namedClass(request.classKind, students,
                                                                      request.referenceCard, reference);
    if (!named)
        return named.error();
    content.classDrawing = chart::classDrawingOf(named->summary, students.color);
    content.legend.append(chart::classLegendEntries(named->summary.cardCount(), students.color, named->reference));
    return {};
}

// The cards read, or the error line of the first one that failed.
Result<ChartContent> loadContent(const ChartRequest &request)
{
    ChartContent content;
    content.decimalSeparator = score::systemDecimalSeparator();
    content.showIdealWine = request.showIdealWine;
    content.food = startupProfile(ProfileKind::Food);
    if (request.drawsClass) {
        if (const Result<void> loaded = loadClass(request, content); !loaded)
            return loaded.error();
    }

    const auto read = [&](const QString &path, ProfileKind kind) {
        Result<Profile> profile = readCard(path, kind);
        if (profile)
            content.legend.append({shownName(QFileInfo(path).fileName()), profile->color});
        return profile;
    };

    for (const QString &path : request.wineCards) {
        const Result<Profile> wine = read(path, ProfileKind::Wine);
        if (!wine)
            return wine.error();
        content.wines.append(*wine);
    }
    if (content.wines.isEmpty())
        content.wines.append(startupProfile(ProfileKind::Wine));
    if (!request.foodCard.isEmpty()) {
        const Result<Profile> food = read(request.foodCard, ProfileKind::Food);
        if (!food)
            return food.error();
        content.food = *food;
    }
    return content;
}

// Writes the chart by the same rules as a card: links in shared folders
// only as the kernel's protected_symlinks rule allows, nothing but a regular
// file or a new name, and the old file whole or replaced whole.
Result<void> writeOutput(const QString &path, const QByteArray &bytes)
{
    if (const Result<void> written = safefile::writeFile(path, bytes); !written)
        return Error{shownName(path) + QStringLiteral(": ") + messageForErrorBox(written.error().message)};
    return {};
}

} // namespace

Result<void> renderChart(const ChartRequest &request)
{
    if (holdsNul(request.output))
        return Error{QStringLiteral("a file name holds a NUL byte.")};
    const Result<ChartContent> loaded = loadContent(request);
    if (!loaded)
        return loaded.error();
    const Result<QByteArray> bytes = encodeChart(*loaded, request.format, request.scale, request.legend);
    if (!bytes)
        return Error{request.output + QStringLiteral(": the chart could not be encoded.")};
    return writeOutput(request.output, *bytes);
}

ToolResult runChartTool(const QStringList &arguments, const MessageSink &messages, bool inputClosed)
{
    if (isBatchCommand(arguments))
        return runBatchCommand(arguments, messages, inputClosed);
    const ToolTexts tool = chartToolTexts();
    const ParsedArguments parsed = parseArguments(arguments);
    if (std::optional<ToolResult> early = commandLineResult(parsed, tool))
        return *early;
    if (const Result<void> rendered = renderChart(parsed.request); !rendered)
        return runFailure(tool.program, rendered.error().message);
    return ToolResult();
}

} // namespace nettarin::tools
