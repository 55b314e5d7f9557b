#pragma once

#include "model/characteristics.h"
#include "model/profile.h"
#include "model/result.h"

#include <QList>
#include <QString>

#include <optional>

namespace nettarin::classroom {

// A class: every student's card of the same wine or dish, and optionally the
// teacher's reference card. The summary says, field by field, where the class
// agrees and where it scatters, and, student by student, how far each card is
// from the reference (or from the class's median when there is none), with a
// mark out of 10 against the reference. The thresholds are the program's.

// A card's fields as the chart plots them: the plotting integers brought into
// 0..10, one per field in the window's order (9 for a wine, 11 for a dish).
using Values = QList<int>;

// The fields of a card whose text is not a number (empty, letters, a
// decimal mark other than the one given), by place, ascending. Such a field
// is no answer: the chart plots it as 0, the class leaves it out.
using MissingFields = QList<int>;

// A card's values as the chart plots them, its texts read with the decimal
// separator given.
Values plottedValues(const Profile &profile, QChar decimalSeparator);
// The fields of a card that give no number, read the same way.
MissingFields missingFields(const Profile &profile, QChar decimalSeparator);

// How far a student's field is from the yardstick, or that it is missing.
enum class FieldVerdict { Correct, Near, Far, Missing };

// What stands out in a student's card, in the order they are shown.
enum class Flag { Outlier, ScoresHigh, ScoresLow, Incomplete };

// One field over the students who gave it (its answers). With no answer,
// the figures are none: mean, median, min and max hold 0, sd and withinOne
// nothing.
struct FieldSummary {
    int answers = 0;
    double mean = 0;
    std::optional<double> sd; // sample standard deviation; none for one card
    double median = 0;        // may end in .5 for an even number of cards
    int min = 0;
    int max = 0;
    std::optional<int> reference;
    std::optional<int> withinOne; // answers within one point of the reference
    bool disagreement = false;    // sd of 2 or more

    // What each student's value of the field is measured against: the
    // reference's value, or the class's median when there is none.
    double yardstick() const { return reference ? double(*reference) : median; }
};

// One student's card against the yardstick. The gap and verdict of each
// field are the class's to give (ClassSummary::gap, ::verdict): a large
// class keeps only the values.
struct StudentSummary {
    Values values;         // as plotted: a missing field holds 0
    MissingFields missing; // the fields given no number
    // The mean gap over the fields given: positive when the student scores
    // high; none when every field is missing.
    std::optional<double> bias;
    QList<int> farFields;
    QList<Flag> flags;
    std::optional<double> mark; // out of 10, in halves; only with a reference

    bool isMissing(int field) const { return missing.contains(field); }
};

struct ClassSummary {
    ProfileKind kind = ProfileKind::Wine;
    QList<FieldSummary> fields;
    QList<StudentSummary> students; // in the order given
    std::optional<double> meanMark;

    int cardCount() const { return int(students.size()); }
    // A student's value of a field less the field's yardstick, none for a
    // missing field, and how far that is.
    std::optional<double> gap(qsizetype student, int field) const
    {
        if (students[student].isMissing(field))
            return std::nullopt;
        return students[student].values[field] - fields[field].yardstick();
    }
    FieldVerdict verdict(qsizetype student, int field) const;
    bool hasReference() const { return !fields.isEmpty() && fields.front().reference.has_value(); }
    // Some student left a field without a number.
    bool hasMissing() const;
};

// The summary of the students' values, with the reference's when there is
// one; `missing` says, student by student, the fields each left without a
// number (empty: none). Refused: too few cards (tooFewCards() in
// classformation.h, in its words), or values that are not one per field of
// the kind, each 0..10.
Result<ClassSummary> summarize(ProfileKind kind, const QList<Values> &students,
                               const std::optional<Values> &reference = std::nullopt,
                               const QList<MissingFields> &missing = {});

// The three outlines the chart draws for a class, each a profile's plotted
// values: the mean rounded to a whole number (halves away from zero), and
// the band's edges, mean less and plus the standard deviation (0 for one
// card), rounded the same way and kept within 0..10; 0 for a field nobody
// gave.
struct ClassOutlines {
    Values mean;
    Values lower;
    Values upper;

    bool operator==(const ClassOutlines &) const = default;
};
ClassOutlines outlinesOf(const ClassSummary &summary);

// How far a gap is: correct within one point, near under three, far from
// three on (a missing field is the summary's to say).
FieldVerdict verdictOf(double gap);
// A number rounded to a whole one, halves away from zero.
int roundedHalfAway(double value);
// A mark rounded to the nearest half point, halves of a half away from zero.
double markOf(int correct, int near, int fieldCount);

// Keys, as the JSON output names them ("correct", "outlier", ...).
QString keyOf(FieldVerdict verdict);
QString keyOf(Flag flag);
// The program's Italian texts ("Corretto", "Fuori dal coro", ...).
QString textOf(FieldVerdict verdict);
QString textOf(Flag flag);
// "Disaccordo", for a field whose class scatters.
QString disagreementText();

} // namespace nettarin::classroom
