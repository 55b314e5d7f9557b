#include "model/classsummary.h"

#include "model/classformation.h"
#include "model/pairing.h"
#include "model/scorerules.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace nettarin::classroom {

namespace {

constexpr int ValueCount = score::MaxValue - score::MinValue + 1;
constexpr double DisagreementSd = 2.0;
constexpr int OutlierFarFields = 3;
constexpr double BiasFlag = 1.5;
constexpr int MarkScale = 10;

// The class's values of one field, counted by value: the median, the
// extremes and the mean come from these counts, whatever the class's size.
struct FieldCounts {
    std::array<qsizetype, ValueCount> count{};
    qsizetype total = 0;

    void add(int value)
    {
        ++count[std::size_t(value - score::MinValue)];
        ++total;
    }

    // The value at a position (from 0) of the sorted values.
    int valueAt(qsizetype position) const
    {
        qsizetype seen = 0;
        for (int i = 0; i < ValueCount; ++i) {
            seen += count[std::size_t(i)];
            if (position < seen)
                return i + score::MinValue;
        }
        return score::MaxValue;
    }

    double median() const
    {
        if (total % 2 == 1)
            return valueAt(total / 2);
        return (valueAt(total / 2 - 1) + valueAt(total / 2)) / 2.0;
    }

    double mean() const
    {
        qint64 sum = 0;
        for (int i = 0; i < ValueCount; ++i)
            sum += qint64(count[std::size_t(i)]) * (i + score::MinValue);
        return double(sum) / double(total);
    }

    std::optional<double> sd(double mean) const
    {
        if (total < 2)
            return std::nullopt;
        double squares = 0;
        for (int i = 0; i < ValueCount; ++i) {
            const double d = (i + score::MinValue) - mean;
            squares += double(count[std::size_t(i)]) * d * d;
        }
        return std::sqrt(squares / double(total - 1));
    }
};

bool validValues(const Values &values, int fields)
{
    return values.size() == fields && std::all_of(values.begin(), values.end(), [](int v) {
               return v >= score::MinValue && v <= score::MaxValue;
           });
}

bool validMissing(const MissingFields &missing, int fields)
{
    return std::all_of(missing.begin(), missing.end(), [fields](int field) { return field >= 0 && field < fields; });
}

// One field over the students who gave it, with the reference's value when
// there is one.
FieldSummary fieldOf(const QList<Values> &students, const QList<MissingFields> &missing, int i,
                     std::optional<int> reference)
{
    FieldCounts counts;
    int withinOne = 0;
    for (qsizetype s = 0; s < students.size(); ++s) {
        if (!missing.isEmpty() && missing[s].contains(i))
            continue;
        counts.add(students[s][i]);
        if (reference && std::abs(students[s][i] - *reference) <= 1)
            ++withinOne;
    }
    FieldSummary field;
    field.answers = int(counts.total);
    field.reference = reference;
    if (counts.total == 0)
        return field;
    field.mean = counts.mean();
    field.sd = counts.sd(field.mean);
    field.median = counts.median();
    field.min = counts.valueAt(0);
    field.max = counts.valueAt(counts.total - 1);
    field.disagreement = field.sd && *field.sd >= DisagreementSd;
    if (reference)
        field.withinOne = withinOne;
    return field;
}

StudentSummary studentOf(const Values &values, const MissingFields &missing, const QList<double> &yardstick,
                         bool marked)
{
    StudentSummary student;
    student.values = values;
    student.missing = missing;
    const int fields = int(values.size());
    double gapSum = 0;
    int given = 0;
    int correct = 0;
    int near = 0;
    for (int i = 0; i < fields; ++i) {
        if (student.isMissing(i))
            continue;
        const double gap = values[i] - yardstick[i];
        const FieldVerdict verdict = verdictOf(gap);
        gapSum += gap;
        ++given;
        if (verdict == FieldVerdict::Correct)
            ++correct;
        else if (verdict == FieldVerdict::Near)
            ++near;
        else
            student.farFields.append(i);
    }
    if (given > 0)
        student.bias = gapSum / given;
    if (student.farFields.size() >= OutlierFarFields)
        student.flags.append(Flag::Outlier);
    if (student.bias && *student.bias >= BiasFlag)
        student.flags.append(Flag::ScoresHigh);
    if (student.bias && *student.bias <= -BiasFlag)
        student.flags.append(Flag::ScoresLow);
    if (given < fields)
        student.flags.append(Flag::Incomplete);
    if (marked)
        student.mark = markOf(correct, near, fields);
    return student;
}

} // namespace

FieldVerdict verdictOf(double gap)
{
    const double distance = std::abs(gap);
    if (distance <= 1)
        return FieldVerdict::Correct;
    if (distance < 3)
        return FieldVerdict::Near;
    return FieldVerdict::Far;
}

FieldVerdict ClassSummary::verdict(qsizetype student, int field) const
{
    const std::optional<double> fieldGap = gap(student, field);
    return fieldGap ? verdictOf(*fieldGap) : FieldVerdict::Missing;
}

bool ClassSummary::hasMissing() const
{
    return std::any_of(students.begin(), students.end(),
                       [](const StudentSummary &student) { return !student.missing.isEmpty(); });
}

Values plottedValues(const Profile &profile, QChar decimalSeparator)
{
    if (profile.kind == ProfileKind::Wine) {
        const pairing::WineValues values = pairing::wineValues(profile, decimalSeparator);
        return Values(values.begin(), values.end());
    }
    const pairing::FoodValues values = pairing::foodValues(profile, decimalSeparator);
    return Values(values.begin(), values.end());
}

MissingFields missingFields(const Profile &profile, QChar decimalSeparator)
{
    MissingFields missing;
    const int fields = fieldCount(profile.kind);
    for (int i = 0; i < fields; ++i) {
        if (i >= profile.texts.size() || !score::readNumber(profile.texts[i], decimalSeparator))
            missing.append(i);
    }
    return missing;
}

Result<ClassSummary> summarize(ProfileKind kind, const QList<Values> &students, const std::optional<Values> &reference,
                               const QList<MissingFields> &missing)
{
    if (const std::optional<TooFew> tooFew = tooFewCards(students.size(), reference.has_value()))
        return Error(tooFewText(*tooFew));
    const int fields = fieldCount(kind);
    if (reference && !validValues(*reference, fields))
        return Error(QStringLiteral("Il riferimento non è una scheda del tipo della classe"));
    if (!std::all_of(students.begin(), students.end(), [fields](const Values &v) { return validValues(v, fields); }))
        return Error(QStringLiteral("Le schede della classe non sono tutte dello stesso tipo"));
    if ((!missing.isEmpty() && missing.size() != students.size())
        || !std::all_of(missing.begin(), missing.end(),
                        [fields](const MissingFields &m) { return validMissing(m, fields); }))
        return Error(QStringLiteral("Le schede della classe non sono tutte dello stesso tipo"));

    ClassSummary summary;
    summary.kind = kind;
    summary.fields.reserve(fields);
    QList<double> yardstick;
    yardstick.reserve(fields);
    for (int i = 0; i < fields; ++i) {
        const FieldSummary field = fieldOf(students, missing, i,
                                           reference ? std::optional<int>((*reference)[i]) : std::nullopt);
        yardstick.append(field.yardstick());
        summary.fields.append(field);
    }

    summary.students.reserve(students.size());
    double markSum = 0;
    for (qsizetype s = 0; s < students.size(); ++s) {
        summary.students.append(
            studentOf(students[s], missing.isEmpty() ? MissingFields() : missing[s], yardstick, reference.has_value()));
        if (reference)
            markSum += *summary.students.back().mark;
    }
    if (reference)
        summary.meanMark = markSum / double(students.size());
    return summary;
}

ClassOutlines outlinesOf(const ClassSummary &summary)
{
    ClassOutlines outlines;
    for (const FieldSummary &field : summary.fields) {
        const double sd = field.sd.value_or(0);
        outlines.mean.append(std::clamp(roundedHalfAway(field.mean), score::MinValue, score::MaxValue));
        outlines.lower.append(std::max(score::MinValue, roundedHalfAway(field.mean - sd)));
        outlines.upper.append(std::min(score::MaxValue, roundedHalfAway(field.mean + sd)));
    }
    return outlines;
}

int roundedHalfAway(double value)
{
    return int(std::round(value));
}

double markOf(int correct, int near, int fieldCount)
{
    // The mark in half points is 10 * (2 * correct + near) / fieldCount,
    // rounded half up in whole numbers, so no floating point rounding
    // decides it.
    const int earnedHalves = 2 * correct + near;
    const int halves = (2 * MarkScale * earnedHalves + fieldCount) / (2 * fieldCount);
    return halves / 2.0;
}

QString keyOf(FieldVerdict verdict)
{
    switch (verdict) {
    case FieldVerdict::Correct:
        return QStringLiteral("correct");
    case FieldVerdict::Near:
        return QStringLiteral("near");
    case FieldVerdict::Far:
        return QStringLiteral("far");
    case FieldVerdict::Missing:
        break;
    }
    return QStringLiteral("missing");
}

QString keyOf(Flag flag)
{
    switch (flag) {
    case Flag::Outlier:
        return QStringLiteral("outlier");
    case Flag::ScoresHigh:
        return QStringLiteral("scores_high");
    case Flag::ScoresLow:
        return QStringLiteral("scores_low");
    case Flag::Incomplete:
        break;
    }
    return QStringLiteral("incomplete");
}

QString textOf(FieldVerdict verdict)
{
    switch (verdict) {
    case FieldVerdict::Correct:
        return QStringLiteral("Corretto");
    case FieldVerdict::Near:
        return QStringLiteral("Vicino");
    case FieldVerdict::Far:
        return QStringLiteral("Lontano");
    case FieldVerdict::Missing:
        break;
    }
    return QStringLiteral("Mancante");
}

QString textOf(Flag flag)
{
    switch (flag) {
    case Flag::Outlier:
        return QStringLiteral("Fuori dal coro");
    case Flag::ScoresHigh:
        return QStringLiteral("Punteggi alti");
    case Flag::ScoresLow:
        return QStringLiteral("Punteggi bassi");
    case Flag::Incomplete:
        break;
    }
    return QStringLiteral("Scheda incompleta");
}

QString disagreementText()
{
    return QStringLiteral("Disaccordo");
}

} // namespace nettarin::classroom
