#include "tools/classtool.h"

#include "chartexport/classsheet.h"
#include "model/card.h"
#include "model/classreport.h"
#include "model/classsummary.h"

#include <QDate>

#include <memory>
#include <utility>

namespace nettarin::tools {

QString classUsageLine()
{
    return QStringLiteral("usage: nettarin-class [--reference REF] CARD [CARD ...] [--json | --csv | --pdf F.pdf]");
}

QString classHelpText()
{
    return classUsageLine()
        + QStringLiteral("\n\n"
                         "Sums up a class: every student's card of the same wine (.vvv) or dish (.aaa), field by\n"
                         "field (mean, standard deviation, median, lowest and highest score, where the class\n"
                         "disagrees) and card by card, in the order given: how far each card is from the reference,\n"
                         "or from the class's median without one, its far fields, its flags and, with a reference,\n"
                         "a mark out of 10. The thresholds are the program's.\n\n"
                         "  --reference REF  the teacher's card, of the same kind as the class\n"
                         "  CARD             a student's card; give two or more, or one with --reference\n"
                         "  --json           one JSON object in place of the text, with the cards that could\n"
                         "                   not be read\n"
                         "  --csv            one row per student, for a spreadsheet\n"
                         "  --pdf F.pdf      in place of the text, A4 pages written into the PDF file F.pdf: the\n"
                         "                   class's summary (\"Scheda della classe\"), then one correction page\n"
                         "                   per student (\"Correzione della scheda\"), in the order given\n"
                         "  --               every argument after this is a student's card\n"
                         "\n"
                         "usage: nettarin-class --collect FOLDER [--reference REF] [--kind wine|food] [--title TEXT]\n"
                         "                      [--bind ADDRESS] [--port N]\n\n"
                         "Collects the class's cards from the students' phones: serves a web page on the room's\n"
                         "network where each student fills a card and sends it; each card is saved into FOLDER as\n"
                         "it arrives, and the student may correct it and, once the teacher reveals the reference,\n"
                         "read its correction. Prints the students' address, then the teacher's (whose page shows\n"
                         "the class as it grows and reveals the reference), the class's code, the students'\n"
                         "address as a QR code and a line for each card. Ctrl+C (or SIGTERM) ends the collection;\n"
                         "running it again on FOLDER resumes it, with the same code.\n\n"
                         "  --collect FOLDER the class's folder, made when missing; the cards in it belong to\n"
                         "                   the class\n"
                         "  --reference REF  the teacher's card, shown to the students when revealed\n"
                         "  --kind wine|food the cards' kind without a reference (wine by default)\n"
                         "  --title TEXT     the tasting's name, shown on the pages\n"
                         "  --bind ADDRESS   the address to listen on (every IPv4 address by default)\n"
                         "  --port N         the port to listen on (8080 by default; 0 takes a free one)\n"
                         "\n"
                         "  -h, --help       this text\n"
                         "  --version        the program's version\n");
}

namespace {

QString kindWords(ProfileKind kind)
{
    return kind == ProfileKind::Wine ? QStringLiteral("wine cards (.vvv)") : QStringLiteral("food cards (.aaa)");
}

// Takes a student's card named on the command line; the usage error
// otherwise.
QString takeCard(const QString &arg, ClassRequest &request)
{
    if (arg.isEmpty())
        return QStringLiteral("an empty card name");
    if (holdsNul(arg))
        return nulInName();
    request.cards.append(arg);
    return QString();
}

// Takes the reference card that follows --reference at `i`; the usage
// error otherwise.
QString takeReference(const QStringList &arguments, qsizetype &i, ClassRequest &request)
{
    if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
        return QStringLiteral("--reference needs a file name");
    if (request.reference)
        return QStringLiteral("--reference given twice");
    if (holdsNul(arguments[i + 1]))
        return nulInName();
    request.reference = arguments[++i];
    return QString();
}

// The students' cards and the reference.
QStringList everyCard(const ClassRequest &request)
{
    QStringList cards = request.cards;
    if (request.reference)
        cards.append(*request.reference);
    return cards;
}

// Sets the class's kind from its first card and checks that every card,
// the reference's too, is of that kind; the usage error otherwise.
QString checkKinds(ClassRequest &request)
{
    for (const QString &card : everyCard(request)) {
        if (!card::kindForFileName(card))
            return QStringLiteral("'%1' is neither a wine card (.vvv) nor a food card (.aaa)").arg(card);
    }
    request.kind = *card::kindForFileName(request.cards.front());
    const ProfileKind other = request.kind == ProfileKind::Wine ? ProfileKind::Food : ProfileKind::Wine;
    for (const QString &card : request.cards) {
        if (card::kindForFileName(card) != request.kind)
            return QStringLiteral("'%1' is one of the %2 among %3")
                .arg(card, kindWords(other), kindWords(request.kind));
    }
    if (request.reference && card::kindForFileName(*request.reference) != request.kind)
        return QStringLiteral("the reference '%1' is one of the %2, the class's are %3")
            .arg(*request.reference, kindWords(other), kindWords(request.kind));
    return QString();
}

// Checks the options and the cards together once every argument is read;
// the usage error otherwise.
QString checkRequest(ClassRequest &request)
{
    if (request.json && request.csv)
        return QStringLiteral("--json and --csv exclude each other");
    if (!request.pdf.isEmpty() && (request.json || request.csv))
        return QStringLiteral("%1 and --pdf exclude each other")
            .arg(request.json ? QStringLiteral("--json") : QStringLiteral("--csv"));
    if (request.cards.isEmpty())
        return QStringLiteral("no card");
    if (QString wrong = checkKinds(request); !wrong.isEmpty())
        return wrong;
    if (request.cards.size() < 2 && !request.reference)
        return QStringLiteral("one card makes no class: give another or a --reference");
    return request.pdf.isEmpty() ? QString() : outputIsACard(request.pdf, everyCard(request));
}

// A card's values as the chart plots them, and its color; nothing else of
// it is kept.
struct CardValues {
    classroom::Values values;
    CardColor color;
};

Result<CardValues> readValues(const QString &path, ProfileKind kind, QChar decimalSeparator)
{
    const Result<Profile> profile = readCard(path, kind);
    if (!profile)
        return profile.error();
    return CardValues{classroom::plottedValues(*profile, decimalSeparator), profile->color};
}

// The message of a card's error without the card's name in front, as the
// JSON lists it beside the name.
QString messageAlone(const QString &path, const QString &message)
{
    const QString prefix = path + QStringLiteral(": ");
    return message.startsWith(prefix) ? message.sliced(prefix.size()) : message;
}

// The students' cards that could be read, their values, and what was said of
// the others.
struct ReadClass {
    QStringList cards;
    QList<classroom::Values> values;
    QList<classroom::UnreadableCard> unreadable;
    QString messages;                    // one line on standard error per card left out
    CardColor color = CardColor::purple; // the first card's, which the class is drawn in
};

ReadClass readStudents(const ClassRequest &request, const QString &program, QChar decimalSeparator)
{
    ReadClass read;
    read.cards.reserve(request.cards.size());
    read.values.reserve(request.cards.size());
    for (const QString &path : request.cards) {
        Result<CardValues> card = readValues(path, request.kind, decimalSeparator);
        if (!card) {
            read.messages += program + QStringLiteral(": ") + card.error().message + QLatin1Char('\n');
            read.unreadable.append({path, messageAlone(path, card.error().message)});
            continue;
        }
        if (read.cards.isEmpty())
            read.color = card->color;
        read.cards.append(path);
        read.values.append(std::move(card->values));
    }
    return read;
}

// The report the request asks for, written a student at a time when the
// tool writes its output, so that a large class's report is never held
// whole.
OutputWriter report(const ClassRequest &request, classroom::NamedClass named,
                    QList<classroom::UnreadableCard> unreadable)
{
    const auto kept = std::make_shared<const classroom::NamedClass>(std::move(named));
    if (request.json) {
        return [kept, unreadable = std::move(unreadable)](const classroom::ReportSink &sink) {
            classroom::writeJson(*kept, unreadable, sink);
        };
    }
    if (request.csv)
        return [kept](const classroom::ReportSink &sink) { classroom::writeCsv(*kept, sink); };
    return [kept](const classroom::ReportSink &sink) { classroom::writeText(*kept, sink); };
}

} // namespace

ParsedClassArguments parseClassArguments(const QStringList &arguments)
{
    ParsedClassArguments parsed;
    ClassRequest &request = parsed.request;
    const auto takeOption = [&arguments, &request](const QString &arg, qsizetype &i) -> std::optional<QString> {
        if (arg == QLatin1String("--json"))
            request.json = true;
        else if (arg == QLatin1String("--csv"))
            request.csv = true;
        else if (arg == QLatin1String("--pdf"))
            return takePdfFile(arguments, i, request.pdf);
        else if (arg == QLatin1String("--reference"))
            return takeReference(arguments, i, request);
        else
            return std::nullopt;
        return QString();
    };
    if (readCardArguments(
            arguments, parsed, [&request](const QString &arg) { return takeCard(arg, request); }, takeOption))
        parsed.usageError = checkRequest(request);
    return parsed;
}

ToolResult runClassTool(const QStringList &arguments, QChar decimalSeparator)
{
    const ToolTexts tool{QStringLiteral("nettarin-class"), classUsageLine(), classHelpText()};
    const ParsedClassArguments parsed = parseClassArguments(arguments);
    if (std::optional<ToolResult> early = commandLineResult(parsed, tool))
        return *early;
    const ClassRequest &request = parsed.request;

    // The reference first: without it there is nothing to mark against.
    std::optional<classroom::Values> reference;
    if (request.reference) {
        Result<CardValues> card = readValues(*request.reference, request.kind, decimalSeparator);
        if (!card)
            return runFailure(tool.program, card.error().message);
        reference = std::move(card->values);
    }

    ReadClass read = readStudents(request, tool.program, decimalSeparator);
    ToolResult result;
    result.exitStatus = read.unreadable.isEmpty() ? 0 : 1;
    result.standardError = read.messages;
    Result<classroom::ClassSummary> summary = classroom::summarize(request.kind, read.values, reference);
    if (!summary) {
        // Every card is of the class's kind and every value within 0..10:
        // only too few cards are left.
        result.standardError += tool.program
            + (read.cards.isEmpty() ? QStringLiteral(": no card could be read.\n")
                                    : QStringLiteral(": one card is left and there is no reference.\n"));
        return result;
    }
    read.values = {};
    if (!request.pdf.isEmpty()) {
        const classroom::NamedClass named{*std::move(summary), std::move(read.cards), request.reference};
        const QString error = writePdfFile(request.pdf,
                                           chartexport::classSheetsPdf(named, {QDate::currentDate(), read.color}));
        if (!error.isEmpty()) {
            result.exitStatus = 1;
            result.standardError += tool.program + QStringLiteral(": ") + error + QLatin1Char('\n');
        }
        return result;
    }
    result.streamedOutput = report(request,
                                   classroom::NamedClass{*std::move(summary), std::move(read.cards), request.reference},
                                   std::move(read.unreadable));
    result.standardOutputName = QStringLiteral("summary");
    return result;
}

} // namespace nettarin::tools
