#pragma once

#include "model/cardcolor.h"
#include "model/characteristics.h"
#include "model/classreport.h"
#include "model/classsummary.h"
#include "model/profile.h"
#include "model/result.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace nettarin::classroom {

// How a class is formed from cards, the same for the window, the tools and
// a collection that holds its cards itself: which cards make the class and
// of which kind, what the students' cards give once read, and when there
// are too few of them. The words for what is wrong are the caller's: the
// tools speak English, the window Italian.

// The names given, sorted by the kind each one says (".vvv" a wine, ".aaa"
// a dish, in any letter case), each list in the order given.
struct CardsByKind {
    QStringList wines;
    QStringList dishes;
    QStringList notCards; // names that say neither kind
};
CardsByKind sortByKind(const QStringList &paths);

// Which side of wine and dish cards given together forms the class.
struct ClassSide {
    // The side given more than once; when neither is, the reference's side
    // (a single card with a reference is one student's correction); when
    // both are, the reference's side, or else the wines. None: no class.
    std::optional<ProfileKind> kind;
    QStringList cards;         // the class's cards, in the order given
    QStringList otherCards;    // the other side's, in the order given
    bool bothRepeated = false; // both sides were given more than once
    // The reference names neither kind, or the side that does not form
    // the class.
    bool referenceNotACard = false;
    bool referenceOfOtherKind = false;
};
// `wines` and `dishes` are the cards of each side, by their names or by
// the options that gave them; the reference's side is the one its name
// says.
ClassSide classSide(const QStringList &wines, const QStringList &dishes, const std::optional<QString> &reference);

// What is wrong with cards given as one class.
enum class KindFault {
    NotACard,             // a name that says neither kind
    CardOfOtherKind,      // a student's card of the other kind
    ReferenceOfOtherKind, // the reference is of the other kind
};

struct KindProblem {
    KindFault fault = KindFault::NotACard;
    QString card; // the first card at fault, the students' before the reference
};

// The kind of cards given as one class, all of one kind: `kind` when
// given, else the first card's, else the reference's (a wine without
// either).
struct OneKindClass {
    ProfileKind kind = ProfileKind::Wine;
    std::optional<KindProblem> problem;
};
// Looks at every name before any kind: a name of neither kind comes first,
// then a student's card of another kind, then the reference.
OneKindClass oneKindClass(const QStringList &cards, const std::optional<QString> &reference = std::nullopt,
                          std::optional<ProfileKind> kind = std::nullopt);

// Too few cards for a class: none, or one without a reference to correct
// it against.
enum class TooFew { NoCard, OneCardWithoutReference };
std::optional<TooFew> tooFewCards(qsizetype cards, bool hasReference);
// The window's words for it: "Nessuna scheda leggibile nella classe.",
// "Una sola scheda: serve un riferimento per correggerla."
QString tooFewText(TooFew tooFew);

// A card's values as the chart plots them, the fields it gives no number,
// and its color.
struct CardValues {
    Values values;
    CardColor color = CardColor::purple;
    MissingFields missing;
};

// Reads a card of the class's kind; the caller's words for a failure.
using CardReader = std::function<Result<Profile>(const QString &path)>;

// Reads a card with `read` and keeps its values, read with the decimal
// separator given, and its color; the reader's error otherwise.
Result<CardValues> readValues(const QString &path, QChar decimalSeparator, const CardReader &read);

// The students' cards of a class: the values of those that could be read,
// and why the others could not.
struct StudentCards {
    QStringList cards; // the cards read, in the order given
    QList<Values> values;
    QList<MissingFields> missing;     // each card's, as its values
    QList<UnreadableCard> unreadable; // in the order given, each with its reader's message
    // The first card's read: the class is drawn in it.
    CardColor color = CardColor::purple;

    // Adds a card read, or held already (a collection's cards).
    void add(const QString &card, Values cardValues, CardColor cardColor, MissingFields cardMissing = {});
};

// Reads each card with `read`; one that fails is kept with its message,
// and the rest goes on.
StudentCards readStudentCards(const QStringList &paths, QChar decimalSeparator, const CardReader &read);

// The class the students' cards make, under their names, marked against
// the reference (its name and values) when there is one; refused as
// summarize() refuses, too few cards in tooFewText()'s words.
Result<NamedClass> namedClass(ProfileKind kind, const StudentCards &students,
                              const std::optional<QString> &referenceName = std::nullopt,
                              const std::optional<Values> &reference = std::nullopt);

} // namespace nettarin::classroom
