// How cards form a class: which side of wine and dish cards given together
// is the class, what is wrong with cards given as one class, the students'
// cards read with the ones that fail kept with their reasons, and when
// there are too few cards.

#include "model/classformation.h"

#include <gtest/gtest.h>

#include <QMap>

#include <ostream>

using namespace nettarin;
using namespace nettarin::classroom;

namespace {

// Turns the optional kind into the word the tables use, so that a mismatch prints as text and one
// string column can also say that no kind was settled. Whatever is not Wine comes out as "dish".
QString kindName(const std::optional<ProfileKind> &kind)
{
    if (!kind)
        return QStringLiteral("none");
    return *kind == ProfileKind::Wine ? QStringLiteral("wine") : QStringLiteral("dish");
}

// Cards given together to the window or to nettarin-chart --class.
struct SideCase {
    // Becomes the last part of the test's name through the generator at the end of the table, so
    // it must be unique there and hold just letters and digits, as googletest asks.
    const char *name;
    QStringList paths;
    // Empty means that no reference was given, which is no problem in itself; a name of neither
    // kind, such as "rif.txt", is one.
    std::optional<QString> reference;
    QString kind; // "wine", "dish" or "none"
    QStringList cards;
    QStringList otherCards;
    // What sortByKind() sets apart from the paths. A reference that is no card is reported among
    // the problems and does not appear here.
    QStringList notCards;
    // "both repeated", "reference not a card", "reference of the other kind", joined by ", ".
    QString problems;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// SideCase; without it a failing case would be printed as raw bytes.
void PrintTo(const SideCase &c, std::ostream *os)
{
    *os << c.name;
}

// An empty fixture that carries the parameter. Its name ties TEST_P to the table below and has to
// be the same in both.
class ClassSideOf : public ::testing::TestWithParam<SideCase>
{ };

// Runs the two steps in order: the paths are sorted by kind, then the side is chosen from the two
// lists and the reference. With x.aaa, a.vvv and y.aaa there is one wine and two dishes, so the
// dishes are the class and the wine goes to the other cards. With one card of each side nothing
// decides, unless a reference does: rif.aaa makes x.aaa a class of one.
TEST_P(ClassSideOf, CardsGivenTogether)
{
    const SideCase &c = GetParam();
    const CardsByKind sorted = sortByKind(c.paths);
    // The names of neither kind stay behind in sorted.notCards, so they have no say in the choice
    // of the side.
    const ClassSide side = classSide(sorted.wines, sorted.dishes, c.reference);
    QStringList problems;
    // The order of these three checks is the order in which the table must write its problems when
    // a case has more than one.
    if (side.bothRepeated)
        problems.append(QStringLiteral("both repeated"));
    if (side.referenceNotACard)
        problems.append(QStringLiteral("reference not a card"));
    if (side.referenceOfOtherKind)
        problems.append(QStringLiteral("reference of the other kind"));
    EXPECT_EQ(kindName(side.kind), c.kind);
    // When no kind is settled both lists are expected empty, even though cards were given: a.vvv
    // with x.aaa and no reference gives "none", no cards and no other cards.
    EXPECT_EQ(side.cards, c.cards);
    EXPECT_EQ(side.otherCards, c.otherCards);
    EXPECT_EQ(sorted.notCards, c.notCards);
    EXPECT_EQ(problems.join(QStringLiteral(", ")), c.problems);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cards, ClassSideOf,
    ::testing::Values(
        SideCase{"TwoWines", {"a.vvv", "b.vvv"}, {}, "wine", {"a.vvv", "b.vvv"}, {}, {}, ""},
        SideCase{"TwoDishesAndAWine", {"x.aaa", "a.vvv", "y.aaa"}, {}, "dish", {"x.aaa", "y.aaa"}, {"a.vvv"}, {}, ""},
        SideCase{"OneOfEachSide", {"a.vvv", "x.aaa"}, {}, "none", {}, {}, {}, ""},
        SideCase{"OneWineAlone", {"a.vvv"}, {}, "none", {}, {}, {}, ""},
        SideCase{"ReferenceDecidesBetweenSingleCards", {"a.vvv", "x.aaa"}, "rif.aaa", "dish", {"x.aaa"}, {"a.vvv"},
                 {}, ""},
        SideCase{"ReferenceWithoutACardOfItsSide", {"x.aaa"}, "rif.vvv", "wine", {}, {"x.aaa"}, {}, ""},
        SideCase{"BothSidesRepeated", {"a.vvv", "x.aaa", "b.vvv", "y.aaa"}, {}, "wine", {"a.vvv", "b.vvv"},
                 {"x.aaa", "y.aaa"}, {}, "both repeated"},
        SideCase{"BothSidesRepeatedWithADishReference", {"a.vvv", "x.aaa", "b.vvv", "y.aaa"}, "rif.aaa", "dish",
                 {"x.aaa", "y.aaa"}, {"a.vvv", "b.vvv"}, {}, "both repeated"},
        SideCase{"ReferenceOfTheOtherKind", {"a.vvv", "b.vvv"}, "rif.aaa", "wine", {"a.vvv", "b.vvv"}, {},
                 {}, "reference of the other kind"},
        SideCase{"ReferenceNotACard", {"a.vvv", "b.vvv"}, "rif.txt", "wine", {"a.vvv", "b.vvv"}, {}, {},
                 "reference not a card"},
        SideCase{"ReferenceNotACardBesideOneCard", {"a.vvv"}, "rif", "none", {}, {}, {}, "reference not a card"},
        SideCase{"NamesOfNeitherKindAreSetApart", {"a.vvv", "note.txt", "b.vvv", "scheda"}, {}, "wine",
                 {"a.vvv", "b.vvv"}, {}, {"note.txt", "scheda"}, ""},
        SideCase{"LetterCaseAside", {"A.VVV", "b.Vvv", "X.AAA"}, "RIF.VVV", "wine", {"A.VVV", "b.Vvv"}, {"X.AAA"},
                 {}, ""},
        SideCase{"NoCard", {}, {}, "none", {}, {}, {}, ""}),
    [](const ::testing::TestParamInfo<SideCase> &info) { return std::string(info.param.name); });
// clang-format on

// Cards given as one class, as nettarin-class and "Apri classe…" take them.
struct OneKindCase {
    const char *name;
    QStringList cards;
    // Its kind is checked against the class's, and it settles the kind itself when there are no
    // cards and none is given: no cards with rif.aaa make a dish class.
    std::optional<QString> reference;
    // When set it wins over what the cards say: a.vvv and b.vvv given as dishes stay a dish class,
    // and a.vvv is then the card at fault. When empty the first card says the kind.
    std::optional<ProfileKind> given;
    QString kind;
    QString fault; // "", "not a card", "card of the other kind", "reference of the other kind"
    // The name at fault, written as it was given; empty when there is no fault.
    QString culprit;
};

void PrintTo(const OneKindCase &c, std::ostream *os)
{
    *os << c.name;
}

QString faultName(KindFault fault)
{
    // There is no default label, so a compiler that checks switches can point out an enumerator
    // added later. The last case breaks to the return below, which leaves no path without a value.
    switch (fault) {
    case KindFault::NotACard:
        return QStringLiteral("not a card");
    case KindFault::CardOfOtherKind:
        return QStringLiteral("card of the other kind");
    case KindFault::ReferenceOfOtherKind:
        break;
    }
    return QStringLiteral("reference of the other kind");
}

class OneKind : public ::testing::TestWithParam<OneKindCase>
{ };

// One fault is reported even where several are present, and the kind is still filled in. Names
// that are no card come before any clash of kinds: with a.vvv, x.aaa and note.txt the culprit is
// note.txt, although x.aaa stands before it. Within one sort of fault the students come before the
// reference, so "b" is named and not "rif".
TEST_P(OneKind, KindAndFirstFault)
{
    const OneKindCase &c = GetParam();
    const OneKindClass formed = oneKindClass(c.cards, c.reference, c.given);
    EXPECT_EQ(kindName(formed.kind), c.kind);
    // No problem gives a null QString, which Qt compares equal to the empty text written in the
    // table.
    EXPECT_EQ(formed.problem ? faultName(formed.problem->fault) : QString(), c.fault);
    EXPECT_EQ(formed.problem ? formed.problem->card : QString(), c.culprit);
}

constexpr std::optional<ProfileKind> Wine = ProfileKind::Wine;
// The enumerator for the dishes is Food; kindName() writes it as "dish".
constexpr std::optional<ProfileKind> Dish = ProfileKind::Food;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cards, OneKind,
    ::testing::Values(
        OneKindCase{"Wines", {"a.vvv", "b.vvv"}, "rif.vvv", {}, "wine", "", ""},
        OneKindCase{"Dishes", {"x.aaa", "y.aaa"}, {}, {}, "dish", "", ""},
        OneKindCase{"LetterCaseAside", {"x.AAA", "y.aAa"}, "RIF.AAA", {}, "dish", "", ""},
        OneKindCase{"TheFirstCardSaysTheKind", {"x.aaa", "a.vvv", "b.vvv"}, {}, {}, "dish", "card of the other kind",
                    "a.vvv"},
        OneKindCase{"ADishAmongWines", {"a.vvv", "x.aaa", "b.vvv", "y.aaa"}, {}, {}, "wine",
                    "card of the other kind", "x.aaa"},
        OneKindCase{"ReferenceOfTheOtherKind", {"a.vvv"}, "rif.aaa", {}, "wine", "reference of the other kind",
                    "rif.aaa"},
        OneKindCase{"NotACardBeforeAnyKind", {"a.vvv", "x.aaa", "note.txt"}, {}, {}, "wine", "not a card",
                    "note.txt"},
        OneKindCase{"ReferenceNotACard", {"a.vvv", "b.vvv"}, "rif.vvx", {}, "wine", "not a card", "rif.vvx"},
        OneKindCase{"StudentsBeforeTheReference", {"a.vvv", "b"}, "rif", {}, "wine", "not a card", "b"},
        OneKindCase{"NoCardTakesTheReferencesKind", {}, "rif.aaa", {}, "dish", "", ""},
        OneKindCase{"AKindGiven", {"x.aaa"}, {}, Dish, "dish", "", ""},
        OneKindCase{"CardsAgainstTheKindGiven", {"a.vvv", "b.vvv"}, {}, Dish, "dish", "card of the other kind",
                    "a.vvv"},
        OneKindCase{"ReferenceAgainstTheKindGiven", {}, "rif.aaa", Wine, "wine", "reference of the other kind",
                    "rif.aaa"}),
    [](const ::testing::TestParamInfo<OneKindCase> &info) { return std::string(info.param.name); });
// clang-format on

struct TooFewCase {
    const char *name;
    // The number of cards that could be read. It is a qsizetype because it also sizes the list
    // handed to summarize().
    qsizetype cards;
    // Whether there is a reference is enough here: it makes one card a class, but it does not
    // stand in for a card when there are none.
    bool reference;
    QString text; // empty: enough
};

void PrintTo(const TooFewCase &c, std::ostream *os)
{
    *os << c.name;
}

class TooFewCards : public ::testing::TestWithParam<TooFewCase>
{ };

// Holds two ways to the same answer together: tooFewCards() judges from the counts alone,
// summarize() from real values. If one changed its limit or its words without the other, a row
// would fail.
TEST_P(TooFewCards, SaysWhy)
{
    const TooFewCase &c = GetParam();
    const std::optional<TooFew> tooFew = tooFewCards(c.cards, c.reference);
    EXPECT_EQ(tooFew ? tooFewText(*tooFew) : QString(), c.text);
    // A summary refuses the same cards with the same words.
    const Values anna{6, 7, 4, 3, 5, 8, 2, 6, 8};
    // The list holds c.cards copies of one valid card, and the reference is that card too, so the
    // count is the one thing that can make the summary refuse.
    const Result<ClassSummary> summary = summarize(ProfileKind::Wine, QList<Values>(c.cards, anna),
                                                   c.reference ? std::optional<Values>(anna) : std::nullopt);
    EXPECT_EQ(summary ? QString() : summary.error().message, c.text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cards, TooFewCards,
    ::testing::Values(
        TooFewCase{"NoCard", 0, false, "Nessuna scheda leggibile nella classe."},
        TooFewCase{"OnlyTheReference", 0, true, "Nessuna scheda leggibile nella classe."},
        TooFewCase{"OneCard", 1, false, "Una sola scheda: serve un riferimento per correggerla."},
        TooFewCase{"OneCardCorrected", 1, true, ""},
        TooFewCase{"TwoCards", 2, false, ""}),
    [](const ::testing::TestParamInfo<TooFewCase> &info) { return std::string(info.param.name); });
// clang-format on

// A reader over cards held in memory: a name it does not hold is "File not
// found."
class CardsInMemory
{
public:
    // The texts are held as typed and not as numbers, so that readStudentCards() has to do the
    // conversion the tests look at. Adding a path again replaces its card.
    void add(const QString &path, const QStringList &texts, CardColor color)
    {
        m_cards.insert(path, Profile{ProfileKind::Wine, texts, color});
    }
    CardReader reader() const
    {
        // The reader captures this object by pointer, so the object must outlive it and stay where
        // it is. Cards added after the reader was made are found as well.
        return [this](const QString &path) -> Result<Profile> {
            // QMap::value() gives a default Profile for an unknown key, so without this check a
            // card that is not held would read as a blank one and not as an error.
            if (!m_cards.contains(path))
                return Error(path + QStringLiteral(": File not found."));
            return m_cards.value(path);
        };
    }

private:
    // Sorted by path, so the order of the cards read must come from the list of names given and
    // not from here.
    QMap<QString, Profile> m_cards;
};

const QStringList Nines{"9", "9", "9", "9", "9", "9", "9", "9", "9"};

// An unreadable name stands first and another between the two good ones, so the test sees that
// reading goes on after a failure, that both lists keep the order given, and that the color is
// teal, from anna.vvv, the second name.
TEST(StudentCards, UnreadableCardsAreKeptInOrderWithTheirReasons)
{
    CardsInMemory held;
    held.add("anna.vvv", {"6", "7", "4", "3", "5", "8", "2", "6", "8"}, CardColor::teal);
    held.add("bruno.vvv", Nines, CardColor::red);
    const StudentCards read = readStudentCards({"x.vvv", "anna.vvv", "y.vvv", "bruno.vvv"}, ',', held.reader());
    EXPECT_EQ(read.cards, (QStringList{"anna.vvv", "bruno.vvv"}));
    // The parentheses matter: Values(9, 9) is nine fields of 9, while braces would make a list of
    // two.
    EXPECT_EQ(read.values, (QList<Values>{{6, 7, 4, 3, 5, 8, 2, 6, 8}, Values(9, 9)}));
    QStringList unreadable;
    for (const UnreadableCard &card : read.unreadable)
        unreadable.append(card.card + QStringLiteral(" | ") + card.message);
    // The name appears twice because the card's name is kept beside the message, and this reader
    // already puts the path in its message.
    EXPECT_EQ(unreadable, (QStringList{"x.vvv | x.vvv: File not found.", "y.vvv | y.vvv: File not found."}));
    // The class goes in the color of the first card read, not of the first named.
    EXPECT_EQ(read.color, CardColor::teal);
}

TEST(StudentCards, ScoresAreReadWithTheDecimalSeparatorGiven)
{
    // 7,5 plots 7 where the comma is the separator; where it is not, the
    // text is no number and plots 0.
    CardsInMemory held;
    held.add("anna.vvv", {"7,5", "7.5", "4", "3", "5", "8", "2", "6", "8"}, CardColor::navy);
    const StudentCards comma = readStudentCards({"anna.vvv"}, ',', held.reader());
    const StudentCards point = readStudentCards({"anna.vvv"}, '.', held.reader());
    // front() on an empty list is undefined, so the sizes are asserted before the values are
    // looked at.
    ASSERT_EQ(comma.values.size(), 1);
    ASSERT_EQ(point.values.size(), 1);
    // Just the first two fields tell the separators apart: "7,5" and "7.5" give 7 and 0 with the
    // comma, 0 and 7 with the point.
    EXPECT_EQ(comma.values.front().mid(0, 2), (Values{7, 0}));
    EXPECT_EQ(point.values.front().mid(0, 2), (Values{0, 7}));
}

TEST(StudentCards, FieldsThatGiveNoNumberAreMissingAndPlotZero)
{
    // Empty, letters and a decimal mark the separator is not leave a field
    // missing; a 0 typed is an answer.
    CardsInMemory held;
    held.add("elena.vvv", {"", "abc", "7.5", "0", "7,5", "10", "x1", "3", " "}, CardColor::navy);
    const StudentCards read = readStudentCards({"elena.vvv"}, ',', held.reader());
    ASSERT_EQ(read.values.size(), 1);
    EXPECT_EQ(read.values.front(), (Values{0, 0, 0, 0, 7, 10, 0, 3, 0}));
    // Fields count from 0, with one list for each card read. Field 3, a typed "0", is not listed
    // although it plots 0 like the missing ones: the values alone cannot tell the two apart.
    EXPECT_EQ(read.missing, (QList<MissingFields>{{0, 1, 2, 6, 8}}));
    // The class leaves the missing fields out.
    const Result<NamedClass> named = namedClass(ProfileKind::Wine, read, QStringLiteral("docente.vvv"), Values(9, 5));
    ASSERT_EQ(named ? QString() : named.error().message, QString());
    // The class has this one card, so a missing field leaves no answer at all, while the typed 0
    // in field 3 counts as one.
    EXPECT_EQ(named->summary.fields[0].answers, 0);
    EXPECT_EQ(named->summary.fields[3].answers, 1);
}

// With nothing read the students' cards stay as they were made, purple included, and namedClass()
// refuses them with the same words as for a class with no card.
TEST(StudentCards, NoCardReadKeepsTheDefaultColorAndMakesNoClass)
{
    CardsInMemory held;
    const StudentCards read = readStudentCards({"x.vvv"}, ',', held.reader());
    EXPECT_EQ(read.cards, QStringList{});
    EXPECT_EQ(read.color, CardColor::purple);
    const Result<NamedClass> named = namedClass(ProfileKind::Wine, read);
    EXPECT_EQ(named ? QString() : named.error().message, QStringLiteral("Nessuna scheda leggibile nella classe."));
}

TEST(StudentCards, CardsHeldInMemoryMakeANamedClass)
{
    StudentCards students;
    // The first card added sets the class's color; the teal of the second leaves it maroon, as
    // with cards read through a reader.
    students.add(QStringLiteral("Marco.vvv"), {6, 7, 4, 3, 5, 8, 2, 6, 8}, CardColor::maroon);
    students.add(QStringLiteral("anna.vvv"), Values(9, 9), CardColor::teal);
    EXPECT_EQ(students.color, CardColor::maroon);
    const Result<NamedClass> named = namedClass(ProfileKind::Wine, students, QStringLiteral("docente.vvv"),
                                                Values{6, 7, 5, 3, 4, 8, 2, 6, 9});
    ASSERT_EQ(named ? QString() : named.error().message, QString());
    EXPECT_EQ(named->cards, (QStringList{"Marco.vvv", "anna.vvv"}));
    // The name is kept because the reference's values came with it.
    EXPECT_EQ(named->reference, std::optional<QString>("docente.vvv"));
    EXPECT_EQ(named->summary.cardCount(), 2);
    // Without the reference's values the class has no reference, whatever its name.
    const Result<NamedClass> unmarked = namedClass(ProfileKind::Wine, students, QStringLiteral("docente.vvv"));
    ASSERT_EQ(unmarked ? QString() : unmarked.error().message, QString());
    EXPECT_EQ(unmarked->reference, std::nullopt);
}

} // namespace
