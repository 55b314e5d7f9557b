#pragma once

#include "model/classsummary.h"
#include "model/tastingcontext.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace nettarin::classroom {

// A class's summary under the names its cards go by.
struct NamedClass {
    ClassSummary summary;
    QStringList cards;                // each student's card path as given, in the summary's order
    std::optional<QString> reference; // the reference card's path as given
    TastingContext context = {};      // what is known of the tasting
};

// A card that could not be read, and why.
struct UnreadableCard {
    QString card;
    QString message;
};

// A characteristic's caption, "Intens. olfattiva", by its field's place.
QString characteristicCaption(ProfileKind kind, int field);

// The columns of one of the class's tables: their headers, which of them
// hold numbers (aligned to the right), and what each header's figure is, in
// one sentence (the window's header tooltips).
struct TableColumns {
    QStringList headers;
    QList<bool> numbers;
    QStringList tips;
};

// The table by field: the caption, mean, standard deviation, median, lowest
// and highest score ("–" for a field nobody gave), when some student left a
// field without a number how many gave it ("Risposte"), with a reference its
// score and how many of the answers are within one point of it ("3/5"), and
// last "Disaccordo" or nothing.
TableColumns fieldColumns(const ClassSummary &summary);
QStringList fieldRow(const ClassSummary &summary, int field);

// The table by student: the card's name, with a reference the mark, the
// bias ("–" when every field is missing), the far fields and the flags.
TableColumns studentColumns(const ClassSummary &summary);
QStringList studentRow(const NamedClass &named, qsizetype student);
// The columns of a student's row that stand out: the far fields and the
// flags, each when there are any.
QList<qsizetype> studentAlertColumns(const ClassSummary &summary, qsizetype student);

// How many cards of which kind the class has: "4 schede di vino", "1 scheda
// di cibo".
QString cardCountText(int count, ProfileKind kind);

// A number as the class's texts write it: one decimal with a decimal comma,
// halves away from zero ("5,3"), a whole number without one ("7").
QString numberText(double value);
// "7,5/10", or "–" for no mark.
QString markText(const std::optional<double> &mark);
// The name a card goes by in the texts: its file name without the folder,
// as shownName() shows it.
QString cardName(const QString &path);
// The far fields of a student by caption, "Intens. olfattiva, Effervescenza",
// or "–".
QString farFieldsText(ProfileKind kind, const StudentSummary &student);
// The flags of a student, "Fuori dal coro, Punteggi bassi", or "–".
QString flagsText(const StudentSummary &student);
// The closing line: the thresholds are the program's.
QString thresholdsNote();

// Where a report goes a piece at a time, as it is made (a line, or one
// student's object), so that a long class's report need not be held whole.
// The pieces put together are the report the functions below return.
using ReportSink = std::function<void(const QString &piece)>;

// The class for a person, in Italian: what is known of the tasting, one
// "Caption: text" line each and a blank line (nothing when nothing is
// known), the kind and number of cards, the
// reference, the table by field, the table by student in the order given,
// the class's mean mark (with a reference) and the note on the thresholds.
// Lines end in "\n".
QString reportText(const NamedClass &named);
void writeText(const NamedClass &named, const ReportSink &sink);

// The same report as an HTML page for the clipboard, which a word processor
// pastes as tables: the kind and number of cards and the reference, the
// table by field, the table by student, the mean mark and the note. Every
// text, each card's name first, is HTML-escaped.
QString reportHtml(const NamedClass &named);

// The class as one JSON object with unrounded numbers, the tasting's
// context ("context": its six texts, "" for one not known), null where a value
// does not exist (a missing field's value and gap, a field's figures with
// no answer) and the cards that could not be read.
QString reportJson(const NamedClass &named, const QList<UnreadableCard> &unreadable = {});
void writeJson(const NamedClass &named, const QList<UnreadableCard> &unreadable, const ReportSink &sink);

// One row per student for a spreadsheet (RFC 4180: comma separated, dot
// decimals, lines ended by CR LF, UTF-8), after a header row: the card, the
// values by caption (an empty cell for a missing one), the bias, the number
// of far fields, the flags and the mark. A text cell that starts like a
// formula ("=", "+", "-", "@", a tab or a carriage return) is written after
// an apostrophe, so that a spreadsheet shows it as text; numbers are written
// as they are.
QString reportCsv(const NamedClass &named);
void writeCsv(const NamedClass &named, const ReportSink &sink);

} // namespace nettarin::classroom
