/*
 * Turns a command line into the summary of a class of students' cards and delivers it as text,
 * JSON, CSV, a PDF or a workbook. parseClassArguments fills a ClassRequest one argument at a time,
 * and checkRequest then judges the request as a whole and settles the class's kind, which every
 * later read of a card depends on. runClassTool reads the reference, then the students' cards,
 * forms the class and sends it to one output. Mistakes on the command line end the run before any
 * card is read. Failures after that become lines on standard error and exit status 1, with the
 * cards that could be read still reported when enough of them are left.
 */
#include "tools/classtool.h"

#include "chartexport/classsheet.h"
#include "chartexport/classworkbook.h"
#include "collect/collectsession.h"
#include "model/classformation.h"
#include "model/classreport.h"
#include "model/classsummary.h"
#include "model/localtext.h"

#include <QDate>
#include <QFileInfo>

#include <memory>
#include <utility>

namespace nettarin::tools {

// Ends without a newline, because classHelpText puts this line first and adds its own blank line
// after it.
QString classUsageLine()
{
    return QStringLiteral(
        "usage: nettarin-class [--reference REF] [--title T] [--wine W] [--dish D] [--date DATE] [--course C]\n"
        "                      [--teacher NAME] CARD [CARD ...] [--json | --csv | --pdf F.pdf | --xlsx F.xlsx]");
}

// runCollectMain shows this same text for --collect, so a change to the options of either command
// has to be made here too. The defaults it names for the collection, port 8080 and every IPv4
// address, are written out by hand and must follow those of CollectRequest.
QString classHelpText()
{
    return classUsageLine()
        + QStringLiteral("\n\n"
                         "Sums up a class: every student's card of the same wine (.vvv) or dish (.aaa), field by\n"
                         "field (mean, standard deviation, median, lowest and highest score, where the class\n"
                         "disagrees) and card by card, in the order given: how far each card is from the reference,\n"
                         "or from the class's median without one, its far fields, its flags and, with a reference,\n"
                         "a mark out of 10. A field that is not a number is missing: left out of the class's\n"
                         "figures (\"Risposte\" says over how many cards), \"Mancante\", no credit in the mark, and\n"
                         "the card flagged \"Scheda incompleta\". The thresholds are the program's.\n\n"
                         "  --reference REF  the teacher's card, of the same kind as the class\n"
                         "  CARD             a student's card; give two or more, or one with --reference\n"
                         "  --json           one JSON object in place of the text, with the cards that could\n"
                         "                   not be read\n"
                         "  --csv            one row per student, for a spreadsheet\n"
                         "  --pdf F.pdf      in place of the text, A4 pages written into the PDF file F.pdf: the\n"
                         "                   class's summary (\"Scheda della classe\"), then one correction page\n"
                         "                   per student (\"Correzione della scheda\"), in the order given\n"
                         "  --xlsx F.xlsx    in place of the text, a spreadsheet workbook written into F.xlsx: the\n"
                         "                   sheet \"Studenti\" (each card's values, bias, far fields, flags and\n"
                         "                   mark, the reference's row first) and the sheet \"Caratteristiche\"\n"
                         "                   (the table by field), numbers as numbers\n"
                         "  --title T        the tasting's title\n"
                         "  --wine W         the wine tasted\n"
                         "  --dish D         what it was tasted with\n"
                         "  --date DATE      the tasting's date, printed on the pages (\"Data della degustazione\")\n"
                         "                   in place of the day they are printed (\"Stampato il\")\n"
                         "  --course C       the course\n"
                         "  --teacher NAME   the teacher\n"
                         "                   Each of these six wins over the same text of the collection's session\n"
                         "                   file in the first card's folder. What is known of the tasting heads\n"
                         "                   the text (\"Titolo: ...\", a line each), the JSON (\"context\"), the\n"
                         "                   workbook and every page.\n"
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
                         "usage: nettarin-class --import FILE.csv --into FOLDER [--kind wine|food]\n\n"
                         "Makes the class's cards from the answers of an online form, as its CSV export holds them:\n"
                         "one row per student, a column for the name (\"Nome\", \"Nome e cognome\", \"Studente\",\n"
                         "\"Cognome e nome\" or \"Name\") and one per characteristic, titled as on the window or\n"
                         "on the chart (case, accents and spaces aside); other columns are left alone. Each good\n"
                         "row becomes a card in FOLDER, named after the student, never over a file already there\n"
                         "(\"anna (2).vvv\" then), and is printed; an empty answer stays an empty field. A row\n"
                         "without a name or with an answer other than a whole number from 0 to 10 makes no card\n"
                         "and is named on standard error as FILE:LINE. Exit status 0 when every row made a card,\n"
                         "1 when some did not, 2 when the file cannot be read or lacks a column.\n\n"
                         "  --import FILE    the form's export: comma or semicolon separated, UTF-8\n"
                         "  --into FOLDER    the class's folder, made when missing\n"
                         "  --kind wine|food the cards' kind (by the file's columns without it; wine when they\n"
                         "                   fit both)\n\n"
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

// Plural words for the middle of an error sentence, with the file suffix so that the user can tell
// which names are meant.
QString kindWords(ProfileKind kind)
{
    return kind == ProfileKind::Wine ? QStringLiteral("wine cards (.vvv)") : QStringLiteral("food cards (.aaa)");
}

// Takes a student's card named on the command line; the usage error
// otherwise.
Result<void> takeCard(const QString &arg, ClassRequest &request)
{
    if (arg.isEmpty())
        return Error{QStringLiteral("an empty card name")};
    // The system's file calls end a name at the first NUL, so a name that holds one could not
    // reach the file it spells.
    if (holdsNul(arg))
        return Error{nulInName()};
    // The order typed is the order of the report, and the first card also decides the class's kind
    // and whose folder's session file is read. A card named twice is listed twice.
    request.cards.append(arg);
    return {};
}

// Takes the reference card that follows --reference at `i`; the usage
// error otherwise.
Result<void> takeReference(const QStringList &arguments, qsizetype &i, ClassRequest &request)
{
    // The bound is tested before the element is read, so --reference as the last argument gives
    // this error instead of an index past the end. An empty name is refused here as well, so a
    // reference that is set is never an empty string.
    if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
        return Error{QStringLiteral("--reference needs a file name")};
    if (request.reference)
        return Error{QStringLiteral("--reference given twice")};
    if (holdsNul(arguments[i + 1]))
        return Error{nulInName()};
    // Moving `i` onto the value keeps the name from being read again as a student's card. On the
    // error paths above, `i` and the request stay as they were.
    request.reference = arguments[++i];
    return {};
}

// The students' cards and the reference.
QStringList everyCard(const ClassRequest &request)
{
    // A copy, so that adding the reference leaves the request's own list holding students only;
    // that list is what gets counted and read.
    QStringList cards = request.cards;
    if (request.reference)
        cards.append(*request.reference);
    return cards;
}

// Sets the class's kind from its first card and checks that every card,
// the reference's too, is of that kind; the usage error otherwise.
QString checkKinds(ClassRequest &request)
{
    const classroom::OneKindClass formed = classroom::oneKindClass(request.cards, request.reference);
    // Stored even when there is a problem, because the messages below compare the faulty card with
    // the class's kind.
    request.kind = formed.kind;
    if (!formed.problem)
        return QString();
    const QString card = shownName(formed.problem->card);
    // There are two kinds, so a card that is a card but not of the class's kind must be of this
    // one.
    const ProfileKind other = request.kind == ProfileKind::Wine ? ProfileKind::Food : ProfileKind::Wine;
    switch (formed.problem->fault) {
    case classroom::KindFault::NotACard:
        return QStringLiteral("'%1' is neither a wine card (.vvv) nor a food card (.aaa)").arg(card);
    case classroom::KindFault::CardOfOtherKind:
        // The three texts go in with a single arg() call, which replaces all the markers in one
        // pass. With chained calls, a card named "%2.vvv" would have part of its own name replaced
        // by the next text.
        return QStringLiteral("'%1' is one of the %2 among %3").arg(card, kindWords(other), kindWords(request.kind));
    // Leaves the switch for the return below it, so the function ends in a return on every path.
    // There is no default label, which lets a compiler warn when a new KindFault has no case here.
    case classroom::KindFault::ReferenceOfOtherKind:
        break;
    }
    return QStringLiteral("the reference '%1' is one of the %2, the class's are %3")
        .arg(card, kindWords(other), kindWords(request.kind));
}

// The outputs the command line asks for, in the order the usage names them;
// one at most may be given.
QStringList outputsAsked(const ClassRequest &request)
{
    // The order is fixed here and not by what was typed: "--csv --json" and "--json --csv" both
    // list --json first, so both give the same message.
    QStringList outputs;
    if (request.json)
        outputs.append(QStringLiteral("--json"));
    if (request.csv)
        outputs.append(QStringLiteral("--csv"));
    // An empty name stands for "not given", which is why an option that takes a file has to refuse
    // an empty value, as takeXlsxFile does.
    if (!request.pdf.isEmpty())
        outputs.append(QStringLiteral("--pdf"));
    if (!request.xlsx.isEmpty())
        outputs.append(QStringLiteral("--xlsx"));
    return outputs;
}

// Takes the workbook's file that follows --xlsx at `i`; the usage error
// otherwise.
Result<void> takeXlsxFile(const QStringList &arguments, qsizetype &i, QString &xlsx)
{
    if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
        return Error{QStringLiteral("--xlsx needs a file name")};
    // A name already stored can only come from an earlier --xlsx, since empty names were refused
    // just above.
    if (!xlsx.isEmpty())
        return Error{QStringLiteral("--xlsx given twice")};
    if (holdsNul(arguments[i + 1]))
        return Error{nulInName()};
    xlsx = arguments[++i];
    // suffix() is what follows the last dot, and it is compared in lower case: "Classe.XLSX"
    // passes, while "classe.xlsx.bak" has the suffix "bak" and is refused. Only the name is looked
    // at, so the file need not exist yet.
    if (QFileInfo(xlsx).suffix().toLower() != QLatin1String("xlsx"))
        return Error{QStringLiteral("the --xlsx file must end in .xlsx")};
    return {};
}

// Takes the text of the tasting's context that follows one of its options
// at `i`: whether the option is one of them, or the usage error.
Result<OptionStatus> takeContextOption(const QStringList &arguments, qsizetype &i, TastingContext &context)
{
    // Each row ties an option to the field it fills through a pointer to member, so one loop
    // serves all of them. A new text needs a row here, a field in TastingContext and its lines in
    // the usage and the help.
    const std::pair<QLatin1StringView, QString TastingContext::*> options[] = {
        {QLatin1StringView("--title"), &TastingContext::title},
        {QLatin1StringView("--wine"), &TastingContext::wine},
        {QLatin1StringView("--dish"), &TastingContext::dish},
        {QLatin1StringView("--date"), &TastingContext::date},
        {QLatin1StringView("--course"), &TastingContext::course},
        {QLatin1StringView("--teacher"), &TastingContext::teacher},
    };
    // Refers to the element itself and not to the index, so it still names the option after
    // takeOptionValue has moved `i` on to the value.
    const QString &option = arguments[i];
    for (const auto &[name, text] : options) {
        // The whole argument must match: "--title=X" is not "--title" and ends up as Unknown.
        if (option == name)
            return optionTaken(takeOptionValue(arguments, i, option, context.*text));
    }
    // `i` has not moved here, so the caller still stands on the argument and can decide what to
    // make of it.
    return OptionStatus::Unknown;
}

// What is known of the tasting: the session file of the cards' folder, when
// it has one, each text given on the command line in place of its own. When
// the cards come from several folders, the first student card's folder is
// the class's.
TastingContext tastingContext(const ClassRequest &request)
{
    TastingContext context;
    // front() must not be called on an empty list.
    if (!request.cards.isEmpty()) {
        // absolutePath() gives the folder even for a bare name: "anna.vvv" is looked up from the
        // current directory, and the session file is sought there. Without a session the context
        // stays empty and only the command line's texts count.
        if (const std::optional<collect::SessionPreview> session = collect::previewSession(
                QFileInfo(request.cards.front()).absolutePath()))
            context = session->context;
    }
    return contextOver(context, request.context);
}

// Checks the options and the cards together once every argument is read;
// the usage error otherwise.
Result<void> checkRequest(ClassRequest &request)
{
    // When more than two outputs are asked for, only the first two are named: --csv, --pdf and
    // --xlsx together give "--csv and --pdf exclude each other".
    if (const QStringList outputs = outputsAsked(request); outputs.size() > 1)
        return Error{QStringLiteral("%1 and %2 exclude each other").arg(outputs[0], outputs[1])};
    const std::optional<classroom::TooFew> tooFew = classroom::tooFewCards(request.cards.size(),
                                                                           request.reference.has_value());
    // Has to come before checkKinds, which takes the class's kind from the first card and needs
    // one to be there.
    if (tooFew == classroom::TooFew::NoCard)
        return Error{QStringLiteral("no card")};
    // Also sets request.kind, so this call is more than a check: without it the request would keep
    // its default kind and cards of the other kind would be read as wine.
    if (QString wrong = checkKinds(request); !wrong.isEmpty())
        return Error{wrong};
    // Found above but reported only after the kinds, so that a lone "notes.txt" is said to be no
    // card at all instead of being answered with a request for a second one.
    if (tooFew == classroom::TooFew::OneCardWithoutReference)
        return Error{QStringLiteral("one card makes no class: give another or a --reference")};
    // The output is compared with the reference as well as the students' cards, since writing over
    // any of them would destroy an input. Returning at once skips nothing, because --pdf and
    // --xlsx were refused together above.
    if (!request.pdf.isEmpty())
        return checkOutputIsNoCard(request.pdf, everyCard(request));
    if (!request.xlsx.isEmpty())
        return checkOutputIsNoCard(request.xlsx, everyCard(request));
    return {};
}

// Reads the request's cards, of the class's kind, for the tool.
classroom::CardReader cardReader(const ClassRequest &request)
{
    // The kind is copied into the reader, so the reader does not depend on the request staying
    // alive. It must be made after checkKinds has set the kind, as a later change would not reach
    // it.
    return [kind = request.kind](const QString &path) { return readCard(path, kind); };
}

// The message of a card's error without the card's name in front, as the
// JSON lists it beside the name.
QString messageAlone(const QString &path, const QString &message)
{
    // If shownName gives "anna.vvv", the message "anna.vvv: not found" becomes "not found". A
    // message that does not start with the name is returned whole, so nothing is lost when an
    // error is worded differently.
    const QString prefix = shownName(path) + QStringLiteral(": ");
    return message.startsWith(prefix) ? message.sliced(prefix.size()) : message;
}

// What standard error says of the students' cards left out, one line each.
QString unreadableLines(const QString &program, const QList<classroom::UnreadableCard> &unreadable)
{
    // Every line carries its own newline, so the caller can append further messages directly. With
    // no card left out the text is empty.
    QString lines;
    for (const classroom::UnreadableCard &card : unreadable)
        lines += program + QStringLiteral(": ") + card.message + QLatin1Char('\n');
    return lines;
}

// The students' cards left out as the JSON lists them, beside their names.
QList<classroom::UnreadableCard> listedUnreadable(QList<classroom::UnreadableCard> unreadable)
{
    // Works on the function's own copy of the list. The lines for standard error need the messages
    // with the names still in them, so those are built first from the untouched list.
    for (classroom::UnreadableCard &card : unreadable)
        card.message = messageAlone(card.card, card.message);
    return unreadable;
}

// The JSON of a run that forms no class: the class's kind and reference,
// no card, and the cards that could not be read.
OutputWriter noClassJson(const ClassRequest &request, QList<classroom::UnreadableCard> unreadable)
{
    classroom::NamedClass empty;
    empty.summary.kind = request.kind;
    // Gives the summary one entry for each field of the kind, left at its defaults, instead of an
    // empty list.
    empty.summary.fields.resize(fieldCount(request.kind));
    empty.reference = request.reference;
    // Everything is captured by value, because the writer runs when the output is written, after
    // this function has returned.
    return [empty, unreadable = std::move(unreadable)](const classroom::ReportSink &sink) {
        classroom::writeJson(empty, unreadable, sink);
    };
}

// The report the request asks for, written a student at a time when the
// tool writes its output, so that a large class's report is never held
// whole.
OutputWriter report(const ClassRequest &request, classroom::NamedClass named,
                    QList<classroom::UnreadableCard> unreadable)
{
    // The writers share one constant class, so copying a writer copies a pointer and not the class
    // with all its cards.
    const auto kept = std::make_shared<const classroom::NamedClass>(std::move(named));
    // Only the JSON carries the unreadable cards inside the report; for CSV and text they appear
    // on standard error alone. Text is what remains when no format was asked for, as the PDF and
    // the workbook are dealt with before this function is called.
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

// readCardArguments walks the list and calls back for each card and option, and the callbacks
// write straight into parsed.request. A value's place in the list is passed by reference, so an
// option that takes a value moves the walk past it.
ParsedClassArguments parseClassArguments(const QStringList &arguments)
{
    ParsedClassArguments parsed;
    ClassRequest &request = parsed.request;
    const auto takeOption = [&arguments, &request](const QString &arg, qsizetype &i) -> Result<OptionStatus> {
        // The two flags may be repeated without harm, unlike --reference and --xlsx, which refuse
        // a second value.
        if (arg == QLatin1String("--json"))
            request.json = true;
        else if (arg == QLatin1String("--csv"))
            request.csv = true;
        else if (arg == QLatin1String("--pdf"))
            return optionTaken(takePdfFile(arguments, i, request.pdf));
        else if (arg == QLatin1String("--xlsx"))
            return optionTaken(takeXlsxFile(arguments, i, request.xlsx));
        else if (arg == QLatin1String("--reference"))
            return optionTaken(takeReference(arguments, i, request));
        else
            return takeContextOption(arguments, i, request.context);
        // Reached only by --json and --csv, since the other branches return their own status.
        return OptionStatus::Taken;
    };
    // The checks on the request as a whole run only when reading the arguments succeeded, so they
    // never judge a half-filled request or replace an earlier error.
    if (readCardArguments(
            arguments, parsed, [&request](const QString &arg) { return takeCard(arg, request); }, takeOption))
        parsed.usage = checkRequest(request);
    return parsed;
}

ToolResult runClassTool(const QStringList &arguments, QChar decimalSeparator)
{
    const ToolTexts tool{QStringLiteral("nettarin-class"), classUsageLine(), classHelpText()};
    const ParsedClassArguments parsed = parseClassArguments(arguments);
    // A result here ends the run before any card is opened, so the code below can count on a
    // request that passed checkRequest.
    if (std::optional<ToolResult> early = commandLineResult(parsed, tool))
        return *early;
    const ClassRequest &request = parsed.request;

    // The reference first: without it there is nothing to mark against.
    std::optional<classroom::Values> reference;
    if (request.reference) {
        Result<classroom::CardValues> card = classroom::readValues(*request.reference, decimalSeparator,
                                                                   cardReader(request));
        // An unreadable reference ends the run before any student's card is read, whereas an
        // unreadable student's card is only left out. With --json the output is still a complete
        // object, listing the reference as the one card that could not be read.
        if (!card) {
            ToolResult failed = runFailure(tool.program, card.error().message);
            if (request.json) {
                failed.streamedOutput = noClassJson(request,
                                                    listedUnreadable({{*request.reference, card.error().message}}));
                failed.standardOutputName = QStringLiteral("summary");
            }
            return failed;
        }
        reference = std::move(card->values);
    }

    classroom::StudentCards read = classroom::readStudentCards(request.cards, decimalSeparator, cardReader(request));
    ToolResult result;
    // Set before the class is formed; the steps below may raise it to 1 but never bring it back to
    // 0. With three cards of which one is unreadable, the other two are summarised and the status
    // is 1.
    result.exitStatus = read.unreadable.isEmpty() ? 0 : 1;
    result.standardError = unreadableLines(tool.program, read.unreadable);
    Result<classroom::NamedClass> named = classroom::namedClass(request.kind, read, request.reference, reference);
    // The request had enough cards when it was checked, but the unreadable ones are gone by now:
    // two cards without a reference, one of them unreadable, leave a single card and no class.
    if (!named) {
        // Every card is of the class's kind and every value within 0..10:
        // only too few cards are left.
        result.standardError += tool.program
            + (classroom::tooFewCards(read.cards.size(), reference.has_value()) == classroom::TooFew::NoCard
                   ? QStringLiteral(": no card could be read.\n")
                   : QStringLiteral(": one card is left and there is no reference.\n"));
        result.exitStatus = 1;
        if (request.json) {
            result.streamedOutput = noClassJson(request, listedUnreadable(std::move(read.unreadable)));
            result.standardOutputName = QStringLiteral("summary");
        }
        return result;
    }
    // The class is formed and nothing below reads these values, so they are dropped before the
    // pages or the workbook are built. The colour and the unreadable cards in `read` are still
    // needed.
    read.values = {};
    // Must come before every output below, as the pages, the workbook and the streamed reports
    // take the context from the class. Coming after the class is formed, it spares a failed run
    // the search for a session file.
    named->context = tastingContext(request);
    // Serves the PDF and the workbook alike, since it only deals in bytes. They are passed on
    // still wrapped in their Result, and an error coming back adds its line after those of the
    // unreadable cards and makes the status 1.
    const auto fileWritten = [&result, &tool](const QString &path, const Result<QByteArray> &bytes) {
        if (const Result<void> written = writePdfFile(path, bytes); !written) {
            result.exitStatus = 1;
            result.standardError += tool.program + QStringLiteral(": ") + written.error().message + QLatin1Char('\n');
        }
        return result;
    };
    // Both file outputs return without setting streamedOutput, so nothing but the file is
    // produced.
    if (!request.pdf.isEmpty())
        return fileWritten(request.pdf, chartexport::classSheetsPdf(*named, {QDate::currentDate(), read.color}));
    if (!request.xlsx.isEmpty())
        return fileWritten(request.xlsx, chartexport::classWorkbook(*named, named->context));
    // The class is moved into the writer, so `named` must not be used after this line. The
    // messages lose their card names only now, after standard error was filled with the full ones.
    result.streamedOutput = report(request, *std::move(named), listedUnreadable(std::move(read.unreadable)));
    result.standardOutputName = QStringLiteral("summary");
    return result;
}

} // namespace nettarin::tools
