/*
 * Checks the figures of a class and the reports written from them. Cards go as lists of scores,
 * with an optional reference and the fields left missing, through summarize(), which either
 * refuses them or gives a summary by field and by student. That summary feeds the chart outlines
 * and, joined with the cards' names, the text, JSON and CSV reports. One set of four students,
 * worked out by hand, runs through both halves, so a change to a score there moves figures in many
 * tests. Students and fields are counted from 0 in the code and from V1 in the reports.
 */
#include "model/classreport.h"
#include "model/classsummary.h"
#include "tests/support/workedclasstexts.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <functional>

using namespace nettarin;
using namespace nettarin::classroom;

namespace {

// What gapsOf() and biasOf() give for none.
constexpr double NoGap = -99;

// A teacher's reference and four students' cards of one wine.
const Values Reference{6, 7, 5, 3, 4, 8, 2, 6, 9};
// Off the reference by at most one point in every field, so all nine are correct and the mark is
// 10.
const Values Anna{6, 7, 4, 3, 5, 8, 2, 6, 8};
// Above the reference by two points in seven fields: a generous scorer with no far field.
const Values Bruno{8, 9, 7, 5, 6, 9, 4, 8, 9};
const Values Carla{5, 6, 5, 2, 4, 7, 2, 5, 7};
// Far from the reference in five fields, four below and one above, which makes him both an outlier
// and a low scorer.
const Values Dario{2, 7, 0, 3, 9, 4, 2, 6, 3};
// The tests reach students by position, Anna 0 to Dario 3. The cards must stay defined above this
// list, since these constants are initialized from top to bottom.
const QList<Values> FourStudents{Anna, Bruno, Carla, Dario};

// A refusal is recorded as a failure with its message, and an empty summary is returned:
// googletest's ASSERT macros cannot be used in a function that returns a value. The kind matters
// because it sets how many fields a card must have.
ClassSummary summaryOf(const QList<Values> &students, const std::optional<Values> &reference = std::nullopt,
                       ProfileKind kind = ProfileKind::Wine)
{
    const Result<ClassSummary> summary = summarize(kind, students, reference);
    if (!summary) {
        ADD_FAILURE() << summary.error().message.toStdString();
        return {};
    }
    return summary.value();
}

// Rounds to a multiple of step. Multiplying back can leave a binary remainder, so the expected
// figures must go through here too before the two lists are compared.
QList<double> rounded(const QList<double> &values, double step)
{
    QList<double> out;
    for (double v : values)
        out.append(std::round(v / step) * step);
    return out;
}

// One verdict for each field, in field order, missing ones included, so a position in the list is
// a field's index.
QStringList verdictKeys(const ClassSummary &summary, qsizetype student)
{
    QStringList keys;
    for (int field = 0; field < summary.fields.size(); ++field)
        keys.append(keyOf(summary.verdict(student, field)));
    return keys;
}

// Absent gaps become NoGap, which keeps the list as long as the card. Scores run from 0 to 10, so
// no true gap comes near -99.
QList<double> gapsOf(const ClassSummary &summary, qsizetype student)
{
    QList<double> gaps;
    for (int field = 0; field < summary.fields.size(); ++field)
        gaps.append(summary.gap(student, field).value_or(NoGap));
    return gaps;
}

// The bias rounded to hundredths, as the worked example gives it.
double biasOf(const StudentSummary &student)
{
    // -14/9 is stored as -1.5555… and compares as -1.56; a student with no bias gives NoGap.
    return student.bias ? std::round(*student.bias * 100) / 100 : NoGap;
}

// Keeps the order of the flags, so the tests that compare whole lists also fix that order.
QStringList flagKeys(const StudentSummary &student)
{
    QStringList keys;
    for (Flag flag : student.flags)
        keys.append(keyOf(flag));
    return keys;
}

// Students whose every field is `base` except the first, which is
// `base + gaps[s]`.
QList<Values> classWithFirstFieldGaps(int base, const QList<int> &gaps)
{
    // Makes one student for each gap. Nothing is clamped, so base plus gap must stay between 0 and
    // 10 or summarize() may refuse the class. A base of 4 with gaps 0 and 3 gives first fields of
    // 4 and 7, and 4 everywhere else.
    QList<Values> students;
    for (int gap : gaps) {
        Values values(9, base);
        values[0] = base + gap;
        students.append(values);
    }
    return students;
}

} // namespace

TEST(ClassSummary, WorkedExampleByField)
{
    const ClassSummary summary = summaryOf(FourStudents, Reference);
    ASSERT_EQ(summary.fields.size(), 9);
    // Each figure is gathered across the fields, so one comparison covers a whole row of the
    // worked example. Figures that may be absent fall back to -1, which no spread, score or count
    // can be.
    QList<double> means, sds, medians, mins, maxes, references, within;
    QList<bool> disagreement;
    for (const FieldSummary &field : summary.fields) {
        means.append(field.mean);
        sds.append(field.sd.value_or(-1));
        medians.append(field.median);
        mins.append(field.min);
        maxes.append(field.max);
        references.append(field.reference.value_or(-1));
        within.append(field.withinOne.value_or(-1));
        disagreement.append(field.disagreement);
    }
    // Exact comparison holds because sums over four cards give quarters, which a double stores
    // exactly: V1 is (6 + 8 + 5 + 2) / 4 = 5.25.
    EXPECT_EQ(means, (QList<double>{5.25, 7.25, 4.0, 3.25, 6.0, 7.0, 2.5, 6.25, 6.75}));
    // The spread divides by the cards less one. For V1 the squared distances from 5.25 add up to
    // 18.75; over 3 that is 6.25, whose root is 2.5.
    EXPECT_EQ(rounded(sds, 0.001), rounded({2.5, 1.258, 2.944, 1.258, 2.160, 2.160, 1.0, 1.258, 2.630}, 0.001));
    EXPECT_EQ(medians, (QList<double>{5.5, 7, 4.5, 3, 5.5, 7.5, 2, 6, 7.5}));
    EXPECT_EQ(mins, (QList<double>{2, 6, 0, 2, 4, 4, 2, 5, 3}));
    EXPECT_EQ(maxes, (QList<double>{8, 9, 7, 5, 9, 9, 4, 8, 9}));
    EXPECT_EQ(references, (QList<double>{6, 7, 5, 3, 4, 8, 2, 6, 9}));
    // Counts the students at most one point from the reference: for V1, against 6, the 6 and the 5
    // count and the 8 and the 2 do not.
    EXPECT_EQ(within, (QList<double>{2, 3, 2, 3, 2, 3, 3, 3, 2}));
    // True where the spread above is 2 or more: 2.160 for V5 is, 1.258 for V2 is not.
    EXPECT_EQ(disagreement, (QList<bool>{true, false, true, false, true, true, false, false, true}));
    EXPECT_EQ(summary.cardCount(), 4);
    EXPECT_EQ(summary.hasReference(), true);
}

TEST(ClassSummary, WorkedExampleByStudentAgainstTheReference)
{
    const ClassSummary summary = summaryOf(FourStudents, Reference);
    ASSERT_EQ(summary.students.size(), 4);
    // A gap is the student's score less the reference, so below is negative: Dario's V1 is 2 - 6 =
    // -4.
    const QList<QList<double>> gaps{{0, 0, -1, 0, 1, 0, 0, 0, -1},
                                    {2, 2, 2, 2, 2, 1, 2, 2, 0},
                                    {-1, -1, 0, -1, 0, -1, 0, -1, -2},
                                    {-4, 0, -5, 0, 5, -4, 0, 0, -6}};
    // A correct field earns a whole point and a near one half. Bruno has 2 correct and 7 near: 5.5
    // of 9 is 6.11 out of ten, rounded to 6. Carla's 8 correct and 1 near make 9.44, rounded to
    // 9.5.
    const QList<double> marks{10, 6, 9.5, 4.5};
    // The mean of the signed gaps, so opposite ones cancel: Dario's are -4 - 5 + 5 - 4 - 6 = -14,
    // over 9 fields -1.56.
    const QList<double> biases{-0.11, 1.67, -0.78, -1.56};
    const QList<QList<int>> far{{}, {}, {}, {0, 2, 4, 5, 8}};
    const QList<QStringList> flags{{}, {"scores_high"}, {}, {"outlier", "scores_low"}};
    for (qsizetype s = 0; s < 4; ++s) {
        // Adds the student's index to any failure inside the loop, which would otherwise not say
        // whose figures differ.
        SCOPED_TRACE(s);
        const StudentSummary &student = summary.students[s];
        EXPECT_EQ(student.values, FourStudents[s]);
        EXPECT_EQ(gapsOf(summary, s), gaps[s]);
        EXPECT_EQ(student.mark, marks[s]);
        EXPECT_EQ(biasOf(student), biases[s]);
        EXPECT_EQ(student.farFields, far[s]);
        EXPECT_EQ(flagKeys(student), flags[s]);
    }
    EXPECT_EQ(summary.meanMark, 7.5);
}

// Without a reference the gaps are taken from the class median, but nothing pretends that it is
// one: the field's reference, the count within one and the marks all stay empty.
TEST(ClassSummary, WorkedExampleAgainstTheMedianWithoutReference)
{
    const ClassSummary summary = summaryOf(FourStudents);
    EXPECT_EQ(summary.hasReference(), false);
    EXPECT_EQ(summary.meanMark, std::nullopt);
    EXPECT_EQ(summary.fields[0].reference, std::nullopt);
    EXPECT_EQ(summary.fields[0].withinOne, std::nullopt);
    const StudentSummary &bruno = summary.students[1];
    const StudentSummary &dario = summary.students[3];
    // Bruno's gaps from the medians add up to 16.5, and over 9 fields that is 1.83.
    EXPECT_EQ(biasOf(bruno), 1.83);
    EXPECT_EQ(flagKeys(bruno), QStringList{"scores_high"});
    EXPECT_EQ(bruno.mark, std::nullopt);
    // The same card leans less against the median: -12.5 / 9 is -1.39, short of the -1.5 that
    // makes a low scorer, so "scores_low" goes and "outlier" stays.
    EXPECT_EQ(biasOf(dario), -1.39);
    EXPECT_EQ(dario.farFields, (QList<int>{0, 2, 4, 5, 8}));
    EXPECT_EQ(flagKeys(dario), QStringList{"outlier"});
    // Against a median of 5.5, a 2 is 3.5 off; a median of 4.5 makes a 7 2.5
    // off, which is near.
    EXPECT_EQ(summary.gap(3, 0), -3.5);
    EXPECT_EQ(verdictKeys(summary, 1)[2], "near");
}

TEST(ClassSummary, WorkedExampleOutlinesForTheChart)
{
    const ClassOutlines outlines = outlinesOf(summaryOf(FourStudents, Reference));
    EXPECT_EQ(outlines.mean, (Values{5, 7, 4, 3, 6, 7, 3, 6, 7}));
    // The edges are the mean less and plus the spread, rounded last. V7 has 2.5 and 1.0, so it
    // runs from 1.5, drawn at 2, to 3.5, drawn at 4. V2 shows why the mean is not rounded first:
    // 7.25 + 1.258 = 8.508 is drawn at 9, while 7 + 1.258 would be drawn at 8.
    EXPECT_EQ(outlines.lower, (Values{3, 6, 1, 2, 4, 5, 2, 5, 4}));
    EXPECT_EQ(outlines.upper, (Values{8, 9, 7, 5, 8, 9, 4, 8, 9}));
}

TEST(ClassSummary, OutlinesStayWithinTheScale)
{
    // Means of 0.5 and 9.5 with a spread of 0.71 each way.
    const ClassOutlines outlines = outlinesOf(summaryOf({Values(9, 0), Values(9, 1)}, std::nullopt));
    // A mean of 0.5 rounds up to 1. Below it 0.5 - 0.71 = -0.21 goes to 0, and above it 1.21 goes
    // to 1.
    EXPECT_EQ(outlines.mean, Values(9, 1));
    EXPECT_EQ(outlines.lower, Values(9, 0));
    EXPECT_EQ(outlines.upper, Values(9, 1));
    const ClassOutlines high = outlinesOf(summaryOf({Values(9, 10), Values(9, 9)}, std::nullopt));
    // The top of the scale in the same way: 9.5 + 0.71 = 10.21 is drawn at 10, and 8.79 at 9.
    EXPECT_EQ(high.upper, Values(9, 10));
    EXPECT_EQ(high.lower, Values(9, 9));
}

TEST(ClassSummary, OneCardWithAReferenceHasNoSpread)
{
    const ClassSummary summary = summaryOf({Anna}, Reference);
    // One card has nothing to scatter from, and dividing by the cards less one would divide by
    // zero, so the spread is absent and not 0.
    EXPECT_EQ(summary.fields[0].sd, std::nullopt);
    EXPECT_EQ(summary.fields[0].disagreement, false);
    EXPECT_EQ(summary.fields[0].median, 6);
    EXPECT_EQ(summary.fields[0].withinOne, 1);
    EXPECT_EQ(summary.students[0].mark, 10);
    EXPECT_EQ(summary.meanMark, 10);
    const ClassOutlines outlines = outlinesOf(summary);
    // With no spread both edges fall on the mean, which here is the card itself.
    EXPECT_EQ(outlines.lower, Anna);
    EXPECT_EQ(outlines.upper, Anna);
}

TEST(ClassSummary, EvenClassMedianIsTheMeanOfTheMiddleTwo)
{
    // Given out of order on purpose: sorted, the cards are 0, 3, 4, 8 and the middle two give 3.5,
    // while the middle two as given, 4 and 8, would give 6.
    const ClassSummary summary = summaryOf({Values(9, 3), Values(9, 4), Values(9, 8), Values(9, 0)});
    EXPECT_EQ(summary.fields[0].median, 3.5);
    EXPECT_EQ(summary.fields[0].min, 0);
    EXPECT_EQ(summary.fields[0].max, 8);
}

struct GapCase {
    const char *name;
    // Points from the reference's 5 in the first field; from -5 to 5 it keeps the score on the
    // scale.
    int gap;
    const char *verdict;
};

class ReferenceGapVerdict : public ::testing::TestWithParam<GapCase>
{ };

// A class of one is allowed because there is a reference. Field 0 alone moves, so its verdict
// depends on nothing but the row's gap.
TEST_P(ReferenceGapVerdict, ByDistanceFromTheReference)
{
    const GapCase &c = GetParam();
    const ClassSummary summary = summaryOf(classWithFirstFieldGaps(5, {c.gap}), Values(9, 5));
    EXPECT_EQ(keyOf(summary.verdict(0, 0)), QString::fromLatin1(c.verdict));
}

// Up to 1 point off is correct, 2 is near, 3 or more is far, the same above and below. Both signs
// are listed so that a comparison that forgot the absolute value would fail.
INSTANTIATE_TEST_SUITE_P(Thresholds, ReferenceGapVerdict,
                         ::testing::Values(GapCase{"Exact", 0, "correct"}, GapCase{"OneBelow", -1, "correct"},
                                           GapCase{"OneAbove", 1, "correct"}, GapCase{"TwoBelow", -2, "near"},
                                           GapCase{"TwoAbove", 2, "near"}, GapCase{"ThreeBelow", -3, "far"},
                                           GapCase{"ThreeAbove", 3, "far"}, GapCase{"FiveAbove", 5, "far"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ClassSummary, MedianYardstickVerdictsByHalfPoints)
{
    // Two students: the median of 4 and 7 is 5.5, so both are 1.5 off (near);
    // of 4 and 5 it is 4.5 (both correct); of 2 and 8 it is 5, both 3 off.
    const ClassSummary near = summaryOf(classWithFirstFieldGaps(4, {0, 3}));
    EXPECT_EQ(verdictKeys(near, 0)[0], "near");
    const ClassSummary correct = summaryOf(classWithFirstFieldGaps(4, {0, 1}));
    EXPECT_EQ(verdictKeys(correct, 1)[0], "correct");
    const ClassSummary far = summaryOf(classWithFirstFieldGaps(2, {0, 6}));
    EXPECT_EQ(verdictKeys(far, 0)[0], "far");
    // Exactly 3 off is already far: the score of 2 lies under the median of 2 and 8, which is 5.
    EXPECT_EQ(far.gap(0, 0), -3);
}

// The fifth student of the worked example, who left V3 and V9 empty.
const Values Elena{6, 7, 0, 3, 4, 8, 2, 6, 0};
const QList<Values> FiveStudents{Anna, Bruno, Carla, Dario, Elena};
// One list for each student, in the order of FiveStudents, with fields counted from 0: 2 and 8 are
// V3 and V9. Elena's card holds 0 there just to fill the places; this list is what says that they
// are not answers.
const QList<MissingFields> ElenaMissing{{}, {}, {}, {}, {2, 8}};

// Hands the missing fields to summarize(), which summaryOf() does not take; a refusal is treated
// in the same way as there.
ClassSummary summaryWithElena(const std::optional<Values> &reference)
{
    const Result<ClassSummary> summary = summarize(ProfileKind::Wine, FiveStudents, reference, ElenaMissing);
    if (!summary) {
        ADD_FAILURE() << summary.error().message.toStdString();
        return {};
    }
    return summary.value();
}

TEST(ClassSummary, WorkedExampleWithMissingFieldsLeavesThemOut)
{
    const ClassSummary summary = summaryWithElena(Reference);
    ASSERT_EQ(summary.students.size(), 5);
    EXPECT_EQ(summary.hasMissing(), true);
    const StudentSummary &elena = summary.students[4];
    EXPECT_EQ(verdictKeys(summary, 4),
              (QStringList{"correct", "correct", "missing", "correct", "correct", "correct", "correct", "correct",
                           "missing"}));
    // A missing field has no gap. Taken as a score of 0, V9 would be 9 below the reference and
    // count as far.
    EXPECT_EQ(gapsOf(summary, 4), (QList<double>{0, 0, NoGap, 0, 0, 0, 0, 0, NoGap}));
    // Missing fields earn nothing but still count in the total: 7 correct of 9 is 7.78, rounded to
    // 8.
    EXPECT_EQ(elena.mark, 8);
    // The bias is averaged over the seven fields given, all of them equal to the reference.
    EXPECT_EQ(biasOf(elena), 0);
    EXPECT_EQ(flagKeys(elena), QStringList{"incomplete"});
    EXPECT_EQ(elena.farFields, QList<int>{});
    const FieldSummary &v1 = summary.fields[0];
    const FieldSummary &v3 = summary.fields[2];
    const FieldSummary &v9 = summary.fields[8];
    // Elena did answer V1, so it is over five cards: 27 / 5 = 5.4, with her 6 the third score
    // within one point of the reference.
    EXPECT_EQ((QList<double>{double(v1.answers), v1.mean, double(v1.withinOne.value_or(-1))}),
              (QList<double>{5, 5.4, 3}));
    EXPECT_EQ((QList<double>{double(v3.answers), v3.mean}), (QList<double>{4, 4.0}));
    // Still 27 / 4 = 6.75, as without her; her 0 taken as an answer would have pulled it down to
    // 5.4.
    EXPECT_EQ((QList<double>{double(v9.answers), v9.mean}), (QList<double>{4, 6.75}));
}

TEST(ClassSummary, MissingFieldsAreNoAnswerAndTheirTextsSaySo)
{
    EXPECT_EQ(keyOf(FieldVerdict::Missing), "missing");
    // keyOf() gives the word that the JSON report writes, textOf() the Italian one for people to
    // read.
    EXPECT_EQ(textOf(FieldVerdict::Missing), "Mancante");
    EXPECT_EQ(keyOf(Flag::Incomplete), "incomplete");
    EXPECT_EQ(textOf(Flag::Incomplete), "Scheda incompleta");
    // Nothing missing, nothing changes: every field is over every card.
    const ClassSummary whole = summaryOf(FourStudents, Reference);
    EXPECT_EQ(whole.hasMissing(), false);
    EXPECT_EQ(whole.fields[0].answers, 4);
}

TEST(ClassSummary, AFieldNobodyGaveHasNoFiguresAndIsDrawnAtZero)
{
    // Both students left V1 without a number; the second left every field.
    QList<MissingFields> missing{{0}, {0, 1, 2, 3, 4, 5, 6, 7, 8}};
    const Result<ClassSummary> summary = summarize(ProfileKind::Wine, {Values(9, 8), Values(9, 0)}, Values(9, 6),
                                                   missing);
    ASSERT_EQ(summary ? QString() : summary.error().message, QString());
    const FieldSummary &v1 = summary->fields[0];
    EXPECT_EQ(v1.answers, 0);
    EXPECT_EQ(v1.sd, std::nullopt);
    EXPECT_EQ(v1.withinOne, std::nullopt);
    // The reference's score does not depend on the students, so it stays when no answer does.
    EXPECT_EQ(v1.reference, 6);
    EXPECT_EQ(summary->fields[1].answers, 1);
    // The second student's 0 is not averaged in, or the mean would be 4.
    EXPECT_EQ(summary->fields[1].mean, 8);
    const ClassOutlines outlines = outlinesOf(*summary);
    EXPECT_EQ((Values{outlines.mean[0], outlines.lower[0], outlines.upper[0]}), (Values{0, 0, 0}));
    // Its row says so: "–" for each figure, over 0 answers; JSON says null.
    const QString none = QString::fromUtf8("–");
    // In order: caption, mean, spread, median, least, greatest, answers, reference, count within
    // one and the remark on disagreement, which is empty here.
    EXPECT_EQ(fieldRow(*summary, 0),
              (QStringList{"Intens. olfattiva", none, none, none, none, none, "0", "6", none, ""}));
    const NamedClass named{*summary, {"a.vvv", "b.vvv"}, QString("r.vvv")};
    const QString json = reportJson(named);
    // One run of text is matched, so the order of the keys and the spacing are checked along with
    // the nulls.
    EXPECT_EQ(json.contains("\"answers\": 0, \"mean\": null, \"sd\": null, \"median\": null, \"min\": null, "
                            "\"max\": null, \"reference\": 6, \"within_one\": null"),
              true)
        << json.toStdString();
    // The places filled with 0 come out as null, which keeps them apart from a 0 that a student
    // typed.
    EXPECT_EQ(
        json.contains("\"values\": [null, null, null, null, null, null, null, null, null],\n      \"bias\": null"),
        true)
        << json.toStdString();
    const StudentSummary &empty = summary->students[1];
    // There is no gap to average, so the bias is absent. The mark is 0 and not absent, because
    // there is a reference to mark against and none of the nine fields earned anything.
    EXPECT_EQ(empty.bias, std::nullopt);
    EXPECT_EQ(empty.mark, 0);
    EXPECT_EQ(flagKeys(empty), QStringList{"incomplete"});
    // The first student is 2 above on the eight fields given: near, high.
    EXPECT_EQ(summary->students[0].mark, 4.5);
    EXPECT_EQ(flagKeys(summary->students[0]), (QStringList{"scores_high", "incomplete"}));
}

TEST(ClassSummary, MissingFieldsOutOfPlaceAreRefused)
{
    const QString refused = QStringLiteral("Le schede della classe non sono tutte dello stesso tipo");
    // Two lists for four students: when lists are given there must be one for each student, empty
    // ones included. Giving none at all, as summaryOf() does, means that nothing is missing.
    const Result<ClassSummary> tooFew = summarize(ProfileKind::Wine, FourStudents, Reference, {{}, {2}});
    // Field 9 is one past the last of a wine card, whose fields are 0 to 8.
    const Result<ClassSummary> outside = summarize(ProfileKind::Wine, FourStudents, Reference, {{}, {}, {}, {9}});
    EXPECT_EQ(tooFew ? QString() : tooFew.error().message, refused);
    EXPECT_EQ(outside ? QString() : outside.error().message, refused);
}

struct FlagCase {
    const char *name;
    Values values; // against a reference of all 5
    // The keys in the order the summary gives them; an empty list means no flag.
    QStringList flags;
};

class StudentFlags : public ::testing::TestWithParam<FlagCase>
{ };

// The table keeps the two sorts of flag apart. Gaps of 3, -3 and 3 are three far fields but a bias
// of just 3/9 = 0.33, so the student is an outlier and nothing else. The bias rows use gaps of 2
// at most, which are near, so they never make an outlier.
TEST_P(StudentFlags, AtAndJustBelowEachThreshold)
{
    const FlagCase &c = GetParam();
    const ClassSummary summary = summaryOf({c.values}, Values(9, 5));
    EXPECT_EQ(flagKeys(summary.students[0]), c.flags);
}

// Biases are sums of gaps over 9 fields: 14/9 = 1.56 and 13/9 = 1.44.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, StudentFlags,
    ::testing::Values(FlagCase{"TwoFarFieldsAreNoOutlier", {8, 2, 5, 5, 5, 5, 5, 5, 5}, {}},
                      FlagCase{"ThreeFarFieldsMakeAnOutlier", {8, 2, 8, 5, 5, 5, 5, 5, 5}, {"outlier"}},
                      FlagCase{"BiasOfFourteenNinthsScoresHigh", {7, 7, 7, 7, 7, 7, 7, 5, 5}, {"scores_high"}},
                      FlagCase{"BiasOfThirteenNinthsIsNoFlag", {7, 7, 7, 7, 7, 7, 6, 5, 5}, {}},
                      FlagCase{"BiasOfMinusFourteenNinthsScoresLow", {3, 3, 3, 3, 3, 3, 3, 5, 5}, {"scores_low"}},
                      FlagCase{"BiasOfMinusThirteenNinthsIsNoFlag", {3, 3, 3, 3, 3, 3, 4, 5, 5}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ClassSummary, BiasOfExactlyOneAndAHalfIsFlagged)
{
    // Against the median of 8 and 5, the first is 1.5 above on every field,
    // the second 1.5 below.
    const ClassSummary summary = summaryOf({Values(9, 8), Values(9, 5)});
    // Two cards and no reference are needed to reach the threshold itself: whole gaps over 9
    // fields would have to add up to 13.5. The median is 6.5, and 1.5 is exact in a double, so the
    // comparison is too.
    EXPECT_EQ(summary.students[0].bias, 1.5);
    EXPECT_EQ(flagKeys(summary.students[0]), QStringList{"scores_high"});
    EXPECT_EQ(summary.students[1].bias, -1.5);
    EXPECT_EQ(flagKeys(summary.students[1]), QStringList{"scores_low"});
}

TEST(ClassSummary, DisagreementStartsAtAStandardDeviationOfTwo)
{
    // 3 and 5 scatter by 1.41, 2 and 5 by 2.12; 1, 3, 5 by exactly 2.
    EXPECT_EQ(summaryOf({Values(9, 3), Values(9, 5)}).fields[0].disagreement, false);
    EXPECT_EQ(summaryOf({Values(9, 2), Values(9, 5)}).fields[0].disagreement, true);
    const ClassSummary exact = summaryOf({Values(9, 1), Values(9, 3), Values(9, 5)});
    // From the mean of 3 the squares are 4, 0 and 4; 8 over 2 is 4, whose root is exactly 2. A
    // spread of 2 already counts as disagreement.
    EXPECT_EQ(exact.fields[0].sd, 2.0);
    EXPECT_EQ(exact.fields[0].disagreement, true);
}

TEST(ClassSummary, MarkRoundsToTheNearestHalf)
{
    // The arguments are the correct fields, the near ones and all the fields; what is left over is
    // far or missing and earns nothing. The mark is ten times the correct plus half the near, over
    // all the fields: 7 and 1 of 9 give 75 / 9 = 8.33, and the nearest half is 8.5.
    EXPECT_EQ(markOf(9, 0, 9), 10);
    EXPECT_EQ(markOf(0, 0, 9), 0);
    EXPECT_EQ(markOf(2, 7, 9), 6);    // 6.11
    EXPECT_EQ(markOf(7, 1, 9), 8.5);  // 8.33
    EXPECT_EQ(markOf(8, 1, 11), 7.5); // 7.73
    EXPECT_EQ(markOf(1, 1, 4), 4);    // 3.75, a half of a half: away from zero
    EXPECT_EQ(markOf(10, 0, 11), 9);  // 9.09
}

TEST(ClassSummary, DishCardsHaveElevenFields)
{
    const ClassSummary summary = summaryOf({Values(11, 4), Values(11, 6)}, Values(11, 5), ProfileKind::Food);
    EXPECT_EQ(summary.fields.size(), 11);
    // Both students are one point off in every field, which is correct, so the mark is full over
    // eleven fields as it is over nine.
    EXPECT_EQ(summary.students[0].mark, 10);
    EXPECT_EQ(summary.fields[10].withinOne, 2);
}

struct RefusedCase {
    const char *name;
    QList<Values> students;
    std::optional<Values> reference;
};

class RefusedClass : public ::testing::TestWithParam<RefusedCase>
{ };

// Asks for a refusal with some words and leaves the words themselves open.
TEST_P(RefusedClass, GivesAReason)
{
    const RefusedCase &c = GetParam();
    const Result<ClassSummary> summary = summarize(ProfileKind::Wine, c.students, c.reference);
    // Stops the test here on a class that was accepted, since there would be no error to read on
    // the next line.
    ASSERT_EQ(summary.has_value(), false);
    EXPECT_EQ(summary.error().message.isEmpty(), false);
}

// Each row breaks one rule: no card even with a reference, one card without a reference, a card of
// eleven fields among wines, a reference of eleven, and a score of 11.
INSTANTIATE_TEST_SUITE_P(Inputs, RefusedClass,
                         ::testing::Values(RefusedCase{"NoCard", {}, Reference},
                                           RefusedCase{"OneCardWithoutReference", {Anna}, {}},
                                           RefusedCase{"DishValuesInAWineClass", {Anna, Values(11, 3)}, {}},
                                           RefusedCase{"DishReferenceForWines", {Anna, Bruno}, Values(11, 3)},
                                           RefusedCase{"ValueAboveTen", {Anna, Values(9, 11)}, {}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ClassReport, NumbersAsTheTextsWriteThem)
{
    // 1.05 reached by arithmetic is stored a hair below it (0.7 * 1.5 is
    // 1.0499999999999998, ten times that 10.499999999999998): it still
    // rounds up, as the decimal number does, on either side of zero.
    const QList<std::pair<double, QString>> cases{{5.25, "5,3"},          {7.0, "7"},       {0.7 * 1.5, "1,1"},
                                                  {-(0.7 * 1.5), "-1,1"}, {-0.111, "-0,1"}, {-1.55, "-1,6"},
                                                  {-0.04, "0"},           {2.944, "2,9"}};
    // The cases also fix that a whole number has no decimals, 7.0 being "7", and that -0.04, which
    // rounds to zero, loses its sign.
    for (const auto &[value, text] : cases)
        EXPECT_EQ(numberText(value), text) << value;
    EXPECT_EQ(markText(9.5), "9,5/10");
    // No mark is a dash without "/10", so it cannot be taken for a mark of zero.
    EXPECT_EQ(markText(std::nullopt), "–");
}

TEST(ClassReport, WorkedExampleAsText)
{
    // The names go with the students by position, so they must follow the order of FourStudents.
    // Some carry folders, to fix how the report writes a path.
    const NamedClass named{summaryOf(FourStudents, Reference),
                           {"classe/anna.vvv", "classe/bruno.vvv", "carla.vvv", "/tmp/dario.vvv"},
                           QString("rif/docente.vvv")};
    EXPECT_EQ(reportText(named).toStdString(), std::string(nettarin::testing::WorkedClassText));
}

TEST(ClassReport, WithoutReferenceNoMarksAndNoReferenceColumns)
{
    const NamedClass named{summaryOf(FourStudents), {"a.vvv", "b.vvv", "c.vvv", "d.vvv"}, std::nullopt};
    const QStringList lines = reportText(named).split('\n');
    EXPECT_EQ(lines[1], "Riferimento: nessuno");
    EXPECT_EQ(lines[3], "Caratteristica     Media  Dev. std.  Mediana  Min  Max");
    EXPECT_EQ(lines[4], "Intens. olfattiva    5,3        2,5      5,5    2    8  Disaccordo");
    EXPECT_EQ(lines[14].toStdString(),
              "Scheda  Scarto medio  Lontani                                                          Segnalazioni");
    EXPECT_EQ(reportText(named).contains("Voto"), false);
}

TEST(ClassReport, JsonKeepsNumbersUnrounded)
{
    const NamedClass named{summaryOf({Anna, Dario}, Reference), {"a/anna.vvv", "dario \"d\".vvv"}, QString("r.vvv")};
    const QString json = reportJson(named, {{"rotta.vvv", "Il file non esiste"}});
    EXPECT_EQ(json.startsWith("{\n  \"kind\": \"wine\",\n  \"reference\": \"r.vvv\",\n  \"cards\": 2,\n"), true)
        << json.toStdString();
    // The scores are 6 and 2, so the mean is 4 and the spread the root of 8, written with all its
    // digits where the text report would say 2,8.
    EXPECT_EQ(
        json.contains("{\"key\": \"V1\", \"caption\": \"Intens. olfattiva\", \"answers\": 2, \"mean\": 4, \"sd\": "
                      "2.8284271247461903, \"median\": 4, \"min\": 2, \"max\": 6, \"reference\": 6, "
                      "\"within_one\": 1, \"disagreement\": true}"),
        true)
        << json.toStdString();
    EXPECT_EQ(json.contains("\"card\": \"dario \\\"d\\\".vvv\""), true);
    // Against a reference of 9 the score of 3 is 6 below. The student's fields carry the same V1
    // to V9 keys as the class's.
    EXPECT_EQ(json.contains("{\"key\": \"V9\", \"value\": 3, \"gap\": -6, \"verdict\": \"far\"}"), true);
    EXPECT_EQ(json.contains("\"bias\": -1.5555555555555556"), true) << json.toStdString();
    // The far fields are written by key and not by index: 0, 2, 4, 5 and 8 become V1, V3, V5, V6
    // and V9.
    EXPECT_EQ(json.contains("\"far\": [\"V1\", \"V3\", \"V5\", \"V6\", \"V9\"],\n      \"flags\": [\"outlier\", "
                            "\"scores_low\"],\n      \"mark\": 4.5"),
              true);
    // The mean is of the marks already rounded: (10 + 4.5) / 2 = 7.25, while Dario's unrounded
    // 4.44 would give 7.22.
    EXPECT_EQ(json.contains("\"mean_mark\": 7.25"), true);
    EXPECT_EQ(
        json.contains("\"unreadable\": [\n    {\"card\": \"rotta.vvv\", \"message\": \"Il file non esiste\"}\n  ]"),
        true)
        << json.toStdString();
}

// A card's name in the JSON: quotes, backslashes and control characters,
// DEL among them, are escaped so that a reader gets the name back whole.
struct JsonNameCase {
    const char *name;
    // Read as UTF-8 into the name of the first student.
    const char *card;
    const char *line; // the student's "card" line, its indent left out
};

void PrintTo(const JsonNameCase &c, std::ostream *os)
{
    *os << c.name;
}

class JsonNames : public ::testing::TestWithParam<JsonNameCase>
{ };

TEST_P(JsonNames, AreEscaped)
{
    // The odd name goes to the first student and the search stops at the first match, so the line
    // found is that one's. If none is found the line stays empty and the comparison fails.
    const JsonNameCase &c = GetParam();
    const NamedClass named{summaryOf({Anna, Dario}, Reference), {QString::fromUtf8(c.card), "dario.vvv"}, QString()};
    QString line;
    for (const QString &l : reportJson(named).split('\n')) {
        // The closing quote, colon and space in the prefix keep the "cards" count, which comes
        // earlier in the report, from matching.
        if (l.trimmed().startsWith("\"card\": ")) {
            line = l.trimmed();
            break;
        }
    }
    EXPECT_EQ(line.toStdString(), c.line);
}

// In the source a \x escape takes every hexadecimal digit that follows, so the letter after \x01
// and \x7f must not be one: the n of "na" ends the escape, where an a would become part of it.
INSTANTIATE_TEST_SUITE_P(
    ClassReport, JsonNames,
    ::testing::Values(JsonNameCase{"AnOrdinaryNameAsItIs", "anna.vvv", "\"card\": \"anna.vvv\","},
                      JsonNameCase{"AQuoteAndABackslash", "a\"n\\a.vvv", "\"card\": \"a\\\"n\\\\a.vvv\","},
                      JsonNameCase{"ACarriageReturn", "an\rna.vvv", "\"card\": \"an\\rna.vvv\","},
                      JsonNameCase{"AControlCharacter", "an\x01na.vvv", "\"card\": \"an\\u0001na.vvv\","},
                      JsonNameCase{"ADelete", "an\x7fna.vvv", "\"card\": \"an\\u007fna.vvv\","}),
    [](const ::testing::TestParamInfo<JsonNameCase> &info) { return std::string(info.param.name); });

TEST(ClassReport, JsonWithoutReferenceSaysNull)
{
    const NamedClass named{summaryOf({Anna, Dario}), {"anna.vvv", "dario.vvv"}, std::nullopt};
    const QString json = reportJson(named);
    EXPECT_EQ(json.contains("\"reference\": null,"), true);
    EXPECT_EQ(json.contains("\"reference\": null, \"within_one\": null"), true);
    EXPECT_EQ(json.contains("\"mark\": null"), true);
    // An empty list of unreadable cards is still written, on one line, and a line break follows
    // the closing brace.
    EXPECT_EQ(json.contains("\"mean_mark\": null,\n  \"unreadable\": []\n}\n"), true) << json.toStdString();
}

TEST(ClassReport, CsvOneRowPerStudent)
{
    const NamedClass named{summaryOf({Anna, Dario}, Reference), {"anna.vvv", "classe, 2/dario \"d\".vvv"}, QString()};
    const QStringList lines = reportCsv(named).split("\r\n");
    // Three records and one empty piece: the last record ends in CR LF as well, so splitting
    // leaves an empty text after it.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0],
              QString::fromUtf8("Scheda,Intens. olfattiva,Acidità,Effervescenza,Sapidità,Tannicità,"
                                "Alcolicità,Dolcezza,Morbidezza,P.A.I.,Scarto medio,Campi lontani,"
                                "Segnalazioni,Voto"));
    // The two commas before the mark hold the empty cell for a student without flags. Numbers keep
    // the decimal point and all their digits, so a decimal comma cannot be taken for a separator.
    EXPECT_EQ(lines[1], "anna.vvv,6,7,4,3,5,8,2,6,8,-0.1111111111111111,0,,10");
    // The name holds a comma and quotes, so its cell is quoted and the quotes inside are doubled.
    // Two flags share one cell, parted by a semicolon, which needs no quoting.
    EXPECT_EQ(lines[2],
              "\"classe, 2/dario \"\"d\"\".vvv\",2,7,0,3,9,4,2,6,3,-1.5555555555555556,5,Fuori dal coro; Punteggi "
              "bassi,4.5");
    EXPECT_EQ(lines[3], "");
}

// A card's name that a spreadsheet would read as a formula is written as
// text after an apostrophe, then quoted as RFC 4180 needs; numbers, a
// negative bias among them, stay numbers.
struct CsvCellCase {
    const char *name;
    const char *card;
    const char *cell; // the card's cell as the line starts
};

void PrintTo(const CsvCellCase &c, std::ostream *os)
{
    *os << c.name;
}

class CsvCells : public ::testing::TestWithParam<CsvCellCase>
{ };

// The scores after the name are always Anna's, so each row changes the first cell alone. The
// second student's line is compared too, to see that an odd name does not spill into the next
// record.
TEST_P(CsvCells, WriteTheStudentsLine)
{
    const CsvCellCase &c = GetParam();
    const NamedClass named{summaryOf({Anna, Dario}, Reference), {QString::fromUtf8(c.card), "dario.vvv"}, QString()};
    // A lone carriage return in a name does not split a record: the break is CR LF, and a name
    // that ends in a carriage return has its closing quote after it.
    const QStringList lines = reportCsv(named).split("\r\n");
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1].toStdString(), std::string(c.cell) + ",6,7,4,3,5,8,2,6,8,-0.1111111111111111,0,,10");
    EXPECT_EQ(lines[2].toStdString(),
              "dario.vvv,2,7,0,3,9,4,2,6,3,-1.5555555555555556,5,Fuori dal coro; Punteggi bassi,4.5");
}

// The apostrophe depends on the first character alone: "+1.vvv" gets one and "anna=1.vvv" does
// not. It goes inside the quotes when both are needed, as with the name that starts with a
// carriage return. A tab at the start calls for the apostrophe but not for quotes.
INSTANTIATE_TEST_SUITE_P(
    ClassReport, CsvCells,
    ::testing::Values(CsvCellCase{"AnOrdinaryNameAsItIs", "anna.vvv", "anna.vvv"},
                      CsvCellCase{"AnEqualsSignAfterAnApostrophe", "=HYPERLINK(\"x\").vvv",
                                  "\"'=HYPERLINK(\"\"x\"\").vvv\""},
                      CsvCellCase{"APlusAfterAnApostrophe", "+1.vvv", "'+1.vvv"},
                      CsvCellCase{"AMinusAfterAnApostrophe", "-2+3.vvv", "'-2+3.vvv"},
                      CsvCellCase{"AnAtSignAfterAnApostrophe", "@SUM(A1).vvv", "'@SUM(A1).vvv"},
                      CsvCellCase{"ATabAfterAnApostrophe", "\tanna.vvv", "'\tanna.vvv"},
                      CsvCellCase{"ACarriageReturnAfterAnApostropheAndQuoted", "\ranna.vvv", "\"'\ranna.vvv\""},
                      CsvCellCase{"AFormulaSignInsideAsItIs", "anna=1.vvv", "anna=1.vvv"},
                      CsvCellCase{"ACommaQuoted", "anna, 2.vvv", "\"anna, 2.vvv\""},
                      CsvCellCase{"AQuoteDoubled", "anna \"a\".vvv", "\"anna \"\"a\"\".vvv\""},
                      CsvCellCase{"ACarriageReturnInsideQuoted", "an\rna.vvv", "\"an\rna.vvv\""},
                      CsvCellCase{"ACarriageReturnAtTheEndQuoted", "anna.vvv\r", "\"anna.vvv\r\""}),
    [](const ::testing::TestParamInfo<CsvCellCase> &info) { return std::string(info.param.name); });

// The reports written a piece at a time: the pieces make the same report,
// and no piece holds two students, so a long class is never held whole.
struct PiecesCase {
    const char *name;
    // Gives the whole report as one text, the yardstick for the pieces.
    std::function<QString(const NamedClass &)> report;
    // Hands the report to the sink piece by piece, in order.
    std::function<void(const NamedClass &, const ReportSink &)> write;
};

void PrintTo(const PiecesCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReportPieces : public ::testing::TestWithParam<PiecesCase>
{ };

// Runs with and without a reference, because the marks and the reference's figures change what is
// written.
TEST_P(ReportPieces, MakeTheWholeReportOneStudentAtATime)
{
    const PiecesCase &c = GetParam();
    for (const std::optional<Values> &reference : {std::optional<Values>(Reference), std::optional<Values>()}) {
        const NamedClass named{summaryOf(FourStudents, reference),
                               {"anna.vvv", "bruno.vvv", "carla.vvv", "dario.vvv"},
                               reference ? std::optional<QString>("docente.vvv") : std::nullopt};
        QStringList pieces;
        c.write(named, [&pieces](const QString &piece) { pieces.append(piece); });
        // Joined with nothing between them, so each piece must bring its own separators and line
        // breaks.
        EXPECT_EQ(pieces.join(QString()).toStdString(), c.report(named).toStdString());
        QList<int> studentsByPiece;
        for (const QString &piece : pieces) {
            int students = 0;
            // A piece is matched to students by their names, so no card's name may be part of
            // another's or of the reference's, or a piece would be counted for too many.
            for (const QString &card : named.cards)
                students += int(piece.contains(card));
            studentsByPiece.append(students);
        }
        EXPECT_EQ(studentsByPiece.count(1), 4);
        // With four pieces of one student each, the others must all hold none; a piece with two
        // would make the sum fall short.
        EXPECT_EQ(studentsByPiece.count(0) + 4, studentsByPiece.size());
    }
}

// The JSON functions are wrapped because they also take the unreadable cards, which the
// one-argument report and the two-argument write have no place for.
INSTANTIATE_TEST_SUITE_P(ClassReport, ReportPieces,
                         ::testing::Values(PiecesCase{"Text", reportText, writeText},
                                           PiecesCase{"Json", [](const NamedClass &named) { return reportJson(named); },
                                                      [](const NamedClass &named, const ReportSink &sink) {
                                                          // No unreadable cards, as in the reportJson() call
                                                          // above; the two must agree or the joined pieces
                                                          // would differ from the whole.
                                                          writeJson(named, {}, sink);
                                                      }},
                                           PiecesCase{"Csv", reportCsv, writeCsv}),
                         [](const ::testing::TestParamInfo<PiecesCase> &info) { return std::string(info.param.name); });
