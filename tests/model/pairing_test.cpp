// The pairing verdict: rows, level, score, warnings, ideal wine and ranking.

#include "model/pairing.h"
#include "model/pairingreport.h"
#include "model/profile.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

using namespace nettarin;
using namespace nettarin::pairing;

namespace {

// The decimal separator handed to evaluate and fieldValue when they read field texts. With this
// one "9.99" reads as 9; under a comma separator the text "7.9" counts as 0, so a test that reads
// fractions must choose the separator on purpose.
const QChar Dot(u'.');

// Builds a wine profile from field texts alone, in field order: texts[0] is V1 and texts[8] is V9.
// A list may be shorter than nine, since the fields left out count as 0.
Profile wineOf(const QStringList &texts)
{
    WineProfile wine;
    wine.texts = texts;
    return wine;
}

// The dish's counterpart of wineOf: texts[0] is A1 and texts[10] is A11. Position alone decides
// which field a text belongs to, so a value dropped from the middle of a list shifts the later
// ones into other rows.
Profile foodOf(const QStringList &texts)
{
    FoodProfile food;
    food.texts = texts;
    return food;
}

// Values by field name ("V2", "A11"); the other fields are 0.
struct Fields {
    // Wine and dish fields share this one map and are told apart by their first letter. In the
    // tables the braces nest three deep: the outer pair makes the Fields, the next one the map,
    // and the innermost one name and value. A single field therefore reads {{{"A3", 9}}}, and {}
    // is a wine and a dish with nothing above 0.
    std::map<std::string, int> values;
};

// Picks the V entries out of the map and puts each at its number less one, so "V2" lands at index
// 1. The A entries are passed over here and read by foodPart.
WineValues winePart(const Fields &fields)
{
    // The empty braces set every value to 0 before the named ones are filled in. Without them an
    // unnamed field would hold an indeterminate number and could score a row by chance.
    WineValues w{};
    // The number in a name is not checked against the size of the array, so the tables must stay
    // within V1 to V9. A name whose tail does not start with a number makes std::stoi throw, which
    // fails the test.
    for (const auto &[name, value] : fields.values)
        if (name[0] == 'V')
            w[std::size_t(std::stoi(name.substr(1)) - 1)] = value;
    return w;
}

// The same for the dish: "A11" gives stoi("11") - 1 = 10, the last of the eleven values. Names
// must stay within A1 to A11, as the index is not checked here either.
FoodValues foodPart(const Fields &fields)
{
    FoodValues f{};
    for (const auto &[name, value] : fields.values)
        if (name[0] == 'A')
            f[std::size_t(std::stoi(name.substr(1)) - 1)] = value;
    return f;
}

// Goes through the overload of evaluate that takes numbers, so the tests built on it say nothing
// about the reading of texts. That part is covered by FieldTexts and by the worked examples.
Verdict evaluateFields(const Fields &fields)
{
    return evaluate(winePart(fields), foodPart(fields));
}

// Joins the row keys in the order the verdict holds them. A space follows each key, the last one
// too, so an expected string must end in a space.
std::string rowKeys(const Verdict &v)
{
    std::string keys;
    for (const Row &row : v.rows)
        keys += keyOf(row.key).toStdString() + ' ';
    return keys;
}

// A score as text: "none" when there is none.
std::string shown(const std::optional<int> &score)
{
    return score ? std::to_string(*score) : std::string("none");
}

// ---------------------------------------------------------------- worked examples

struct ExpectedRow {
    // Rows are matched by position, and the key is then compared as well. A verdict whose rows
    // came in another order would fail here first, before its numbers are looked at.
    const char *key;
    const char *caption;
    Principle principle;
    // The largest of the row's dish fields, not the text of any single one. For the braise,
    // freshness takes 4 from A7 = 0 and A8 = 4.
    int food;
    int wine;
    RowVerdict verdict;
    // The distance between the two sides, without a sign; the verdict tells which side is ahead. A
    // dish of 10 against a wine of 8 and a dish of 4 against a wine of 7 give 2 and 3.
    int gap;
    // Empty when the row has nothing to say, as in the balanced rows of both examples.
    const char *advice;
};

struct Example {
    const char *name;
    // Nine texts, V1 to V9, and below them eleven for the dish, A1 to A11. They are given as texts
    // so that the examples run through the same reading of fields as a whole profile does.
    QStringList wine;
    QStringList food;
    // In the order of Verdict::rows, because the test walks both with one index.
    std::array<ExpectedRow, RowCount> rows;
    // Failing rows and warnings counted together. Neither example has a warning, so here it is the
    // number of rows whose verdict is not balanced.
    int failures;
    const char *level;
    // Compared with the output of shown, so an example without a score would say "none" here and
    // not a null pointer.
    const char *score;
    // Derived from the dish side of the rows. For the braise: the larger of aroma 6 and
    // persistence 0, then freshness 4 twice, structure 10 twice, and the larger of softness 5 and
    // sweetness 1, which makes 6, 4, 4, 10, 10, 5.
    IdealWineValues ideal;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// type it prints. Without it a failing case would be reported as a dump of the struct's bytes
// instead of its name.
void PrintTo(const Example &c, std::ostream *os)
{
    *os << c.name;
}

class WorkedExamples : public ::testing::TestWithParam<Example>
{ };

// Follows a pairing from field texts to the finished verdict and checks each part on the way: rows
// first, then what is derived from them. When a row is wrong, the failures, level, score and ideal
// wine below it may be wrong for that reason alone, so read the first failure first.
TEST_P(WorkedExamples, EveryRowLevelScoreAndAdvice)
{
    const Example &c = GetParam();
    const Verdict v = evaluate(wineOf(c.wine), foodOf(c.food), Dot);
    for (std::size_t i = 0; i < v.rows.size(); ++i) {
        const ExpectedRow &expected = c.rows[i];
        // Adds the row's key to each failure message in the loop, which would otherwise not tell
        // which of the six passes went wrong.
        SCOPED_TRACE(expected.key);
        const Row &row = v.rows[i];
        // Texts and enum values are compared as std::string throughout, so that a failure prints
        // readable words rather than the insides of a QString or the number of an enumerator.
        EXPECT_EQ(keyOf(row.key).toStdString(), expected.key);
        EXPECT_EQ(row.caption().toStdString(), expected.caption);
        EXPECT_EQ(textOf(row.principle()).toStdString(), textOf(expected.principle).toStdString());
        EXPECT_EQ(row.food, expected.food);
        EXPECT_EQ(row.wine, expected.wine);
        EXPECT_EQ(keyOf(row.verdict).toStdString(), keyOf(expected.verdict).toStdString());
        EXPECT_EQ(row.gap, expected.gap);
        EXPECT_EQ(row.advice().toStdString(), expected.advice);
    }
    // Holds for both examples because each row has at least one side above 0. The cake's structure
    // is 0 against a wine of 6 and is still scored.
    EXPECT_EQ(v.scoredRows, 6);
    EXPECT_EQ(v.failures, c.failures);
    EXPECT_EQ(textOf(v.level).toStdString(), c.level);
    EXPECT_EQ(shown(v.score), c.score);
    // Both dishes stay below the thresholds. The braise comes closest: V2 is 7, enough for the
    // acidity warning, but A5 is 5 where 7 is needed.
    EXPECT_EQ(v.warnings.size(), 0);
    EXPECT_EQ(v.idealWine, c.ideal);
}

// Short names for the tables. The principle sets how far the wine may go beyond the dish: a
// contrast row is balanced from -1 to +2, an agreement row from -1 to +1, with the sweetness row
// stricter below.
constexpr Principle Contrast = Principle::Contrast;
constexpr Principle Agreement = Principle::Agreement;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Pairing, WorkedExamples,
    ::testing::Values(
        // Gaps 3 + 2 + 1 + 1 + 0 + 9 = 16; 10 x 16 / 6 = 26.67 rounds to 27.
        Example{"RedOnABraise", {"6", "7", "5", "3", "4", "8", "2", "6", "9"},
                {"3", "6", "2", "0", "5", "1", "0", "4", "10", "7", "0"},
                {{{"freshness", "Freschezza", Contrast, 4, 7, RowVerdict::WineDominates, 3,
                   "Freschezza eccessiva per il piatto: meglio un vino meno acido o sapido."},
                  {"structure", "Struttura", Contrast, 10, 8, RowVerdict::FoodDominates, 2,
                   "Serve più struttura: più tannino o più alcol."},
                  {"softness", "Morbidezza", Contrast, 5, 6, RowVerdict::Balanced, 1, ""},
                  {"sweetness", "Dolcezza", Agreement, 1, 2, RowVerdict::Balanced, 1, ""},
                  {"aroma", "Aromaticità", Agreement, 6, 6, RowVerdict::Balanced, 0, ""},
                  {"persistence", "Persistenza", Agreement, 0, 9, RowVerdict::WineDominates, 9,
                   "Il vino è più persistente del piatto: ne copre il ricordo."}}},
                3, "Poco armonico", "73", {6, 4, 4, 10, 10, 5}},
        // Two failures, but the wine is less sweet than the cake: 73 capped at 50.
        Example{"DryWhiteOnACake", {"7", "8", "0", "5", "0", "6", "1", "3", "6"},
                {"6", "0", "0", "0", "2", "9", "3", "8", "0", "0", "6"},
                {{{"freshness", "Freschezza", Contrast, 8, 8, RowVerdict::Balanced, 0, ""},
                  {"structure", "Struttura", Contrast, 0, 6, RowVerdict::WineDominates, 6,
                   "Il vino è troppo strutturato per il piatto: meno tannino o alcol."},
                  {"softness", "Morbidezza", Contrast, 2, 3, RowVerdict::Balanced, 1, ""},
                  {"sweetness", "Dolcezza", Agreement, 9, 1, RowVerdict::WineLessSweet, 8,
                   "Il vino deve essere dolce almeno quanto il piatto."},
                  {"aroma", "Aromaticità", Agreement, 6, 7, RowVerdict::Balanced, 1, ""},
                  {"persistence", "Persistenza", Agreement, 6, 6, RowVerdict::Balanced, 0, ""}}},
                2, "Poco armonico", "50", {6, 8, 8, 0, 0, 9}}),
    [](const ::testing::TestParamInfo<Example> &info) { return std::string(info.param.name); });
// clang-format on

// Every verdict that needs advice has its own sentence; the others none.
TEST(PairingVerdict, AdviceForEachFailingVerdict)
{
    // Keyed by row and verdict with a space between, in the spelling of keyOf. Two sentences for
    // each of the six rows make twelve entries.
    const std::map<std::string, std::string> expected{
        {"freshness food_dominates", "Serve più freschezza: un vino più acido, sapido o effervescente."},
        {"freshness wine_dominates", "Freschezza eccessiva per il piatto: meglio un vino meno acido o sapido."},
        {"structure food_dominates", "Serve più struttura: più tannino o più alcol."},
        {"structure wine_dominates", "Il vino è troppo strutturato per il piatto: meno tannino o alcol."},
        {"softness food_dominates", "Serve più morbidezza: un vino più rotondo."},
        {"softness wine_dominates", "Il vino è troppo morbido per il piatto."},
        {"sweetness wine_less_sweet", "Il vino deve essere dolce almeno quanto il piatto."},
        {"sweetness wine_dominates", "Il vino è troppo dolce per il piatto."},
        {"aroma food_dominates", "Serve un vino dai profumi più intensi."},
        {"aroma wine_dominates", "I profumi del vino coprono il piatto."},
        {"persistence food_dominates", "Serve un vino più persistente."},
        {"persistence wine_dominates", "Il vino è più persistente del piatto: ne copre il ricordo."},
    };
    std::map<std::string, std::string> actual;
    // Turns the numbers 0 to RowCount - 1 into row keys, so the enumerators of RowKey must stay
    // consecutive from 0. A new row is then tried here without a change to the loop, and fails
    // until its sentences are added to the expected map.
    for (int key = 0; key < RowCount; ++key) {
        for (RowVerdict verdict : {RowVerdict::NotScored, RowVerdict::WineLessSweet, RowVerdict::Balanced,
                                   RowVerdict::FoodDominates, RowVerdict::WineDominates}) {
            // Only the sweetness row can find a wine less sweet; only it
            // never finds the dish dominating.
            const bool sweetness = RowKey(key) == RowKey::Sweetness;
            // The skipped pairs leave open what adviceOf returns for them. Should the rules one
            // day produce such a verdict, drop its condition here, or its sentence goes unchecked.
            if ((verdict == RowVerdict::WineLessSweet && !sweetness)
                || (verdict == RowVerdict::FoodDominates && sweetness))
                continue;
            // Asks by row and verdict alone, without any values. The note for salty and bitter
            // dishes cannot come out of this call: a balanced sweetness row gives no advice here,
            // while Row::advice may give that note.
            const QString advice = adviceOf(RowKey(key), verdict);
            if (!advice.isEmpty())
                actual[QString(keyOf(RowKey(key)) + u' ' + keyOf(verdict)).toStdString()] = advice.toStdString();
        }
    }
    // Comparing whole maps catches both kinds of mistake: a missing sentence leaves an entry out
    // of actual, and advice for a balanced or unscored row adds one that is not expected.
    EXPECT_EQ(actual, expected);
}

// ---------------------------------------------------------------- which field feeds which row

struct FieldCase {
    // One case for each of the nine wine and eleven dish fields, twenty in all. The name also
    // becomes the name of the test case, so it may hold only letters and digits and must not occur
    // twice.
    const char *field;
    const char *row;
    // True when the field belongs to the dish and so must show in Row::food, false when it must
    // show in Row::wine. It repeats what the first letter of the field says, but the test does not
    // read that letter.
    bool dishSide;
};

void PrintTo(const FieldCase &c, std::ostream *os)
{
    *os << c.field << " feeds " << c.row;
}

class FieldFeedsRow : public ::testing::TestWithParam<FieldCase>
{ };

// Each field alone at 5 moves exactly its row's side, and nothing else.
TEST_P(FieldFeedsRow, OnlyItsRowAndSide)
{
    const FieldCase &c = GetParam();
    // A single value of 5 on an otherwise empty pairing, so any 5 seen in the rows can have come
    // from this field alone.
    const Verdict v = evaluateFields({{{c.field, 5}}});
    for (const Row &row : v.rows) {
        SCOPED_TRACE(keyOf(row.key).toStdString());
        const bool mine = keyOf(row.key) == QLatin1String(c.row);
        // The condition covers the whole of mine && dishSide, as && binds tighter than ?:. For
        // "A8" the freshness row must show 5 against 0 and the five others 0 against 0; a field
        // wired to two rows, or to the wrong side, fails in the row where it turns up.
        EXPECT_EQ(row.food, mine && c.dishSide ? 5 : 0);
        EXPECT_EQ(row.wine, mine && !c.dishSide ? 5 : 0);
    }
    // One side above 0 is enough to score a row, and a row with 0 on both sides is left out. A
    // count of 2 would mean that the field had reached a second row.
    EXPECT_EQ(v.scoredRows, 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Pairing, FieldFeedsRow,
    ::testing::Values(FieldCase{"A8", "freshness", true}, FieldCase{"A7", "freshness", true},
                      FieldCase{"V2", "freshness", false}, FieldCase{"V3", "freshness", false},
                      FieldCase{"V4", "freshness", false}, FieldCase{"A9", "structure", true},
                      FieldCase{"A10", "structure", true}, FieldCase{"V5", "structure", false},
                      FieldCase{"V6", "structure", false}, FieldCase{"A3", "softness", true},
                      FieldCase{"A4", "softness", true}, FieldCase{"A5", "softness", true},
                      FieldCase{"V8", "softness", false}, FieldCase{"A6", "sweetness", true},
                      FieldCase{"V7", "sweetness", false}, FieldCase{"A1", "aroma", true},
                      FieldCase{"A2", "aroma", true}, FieldCase{"V1", "aroma", false},
                      FieldCase{"A11", "persistence", true}, FieldCase{"V9", "persistence", false}),
    [](const ::testing::TestParamInfo<FieldCase> &info) { return std::string(info.param.field); });
// clang-format on

// The fields named for each row, wine first, as the window's labels spell
// them, in the order of the rules, and the row's principle.
TEST(PairingVerdict, FieldsTextNamesEachRowsFieldsAndPrinciple)
{
    // The texts are compared character by character, accents and abbreviations included. A label
    // changed in the window has to be changed here too.
    const std::map<std::string, std::string> expected{
        {"freshness",
         "Acidità, Effervescenza, Sapidità del vino contro Tendenza dolce, Grassezza del cibo: "
         "contrapposizione"},
        {"structure", "Tannicità, Alcolicità del vino contro Succulenza, Untuosità del cibo: contrapposizione"},
        {"softness",
         "Morbidezza del vino contro Sapidita, Tend. amarognola, Tendenza acida del cibo: "
         "contrapposizione"},
        {"sweetness", "Dolcezza del vino contro Dolcezza del cibo: concordanza"},
        {"aroma", "Intens. olfattiva del vino contro Aromaticità, Speziatura del cibo: concordanza"},
        {"persistence", "P.A.I. del vino contro Pers. gusto/olfattiva del cibo: concordanza"},
    };
    std::map<std::string, std::string> actual;
    for (int key = 0; key < RowCount; ++key)
        actual[keyOf(RowKey(key)).toStdString()] = fieldsText(RowKey(key)).toStdString();
    EXPECT_EQ(actual, expected);
}

// The ideal wine in words, each vertex under its wine fields: the worked
// example's 6, 4, 4, 10, 10, 5.
TEST(PairingVerdict, IdealWineTextNamesEachVertexByItsFields)
{
    // Six vertices for nine wine fields: three vertices carry two fields each, joined by a slash,
    // and the other three carry one. The numbers are passed in directly, so this checks the
    // wording and not how the ideal wine is worked out.
    EXPECT_EQ(idealWineText({6, 4, 4, 10, 10, 5}).toStdString(),
              "Vino ideale: Intens. olfattiva/P.A.I. 6, Acidità 4, Effervescenza/Sapidità 4, Tannicità 10, "
              "Alcolicità 10, Dolcezza/Morbidezza 5");
}

TEST(PairingVerdict, RowTakesTheLargestOfItsFields)
{
    // Each side has its largest value away from the first field named: 8 of 3 and 8 for the dish,
    // 9 of 2, 9 and 4 for the wine. Taking the first field would give 3 and 2, and adding them up
    // 11 and 15, so neither could pass for the largest.
    const Verdict v = evaluateFields({{{"A7", 3}, {"A8", 8}, {"V2", 2}, {"V3", 9}, {"V4", 4}}});
    EXPECT_EQ(v.rows[0].food, 8);
    EXPECT_EQ(v.rows[0].wine, 9);
    // Pins the order of the rows. The tests that index rows with the constants Freshness to
    // Persistence, or with a bare 0 or 4, depend on it.
    EXPECT_EQ(rowKeys(v), "freshness structure softness sweetness aroma persistence ");
}

// ---------------------------------------------------------------- row boundaries

struct RowCase {
    const char *name;
    Fields fields;
    // An index into Verdict::rows, written in the tables with the constants below. The other rows
    // of the case are not looked at, so a field may be set purely for its effect on this one, as
    // A3 is for sweetness.
    std::size_t row;
    RowVerdict verdict;
    // Usually the distance between the sides. The exception is a sweeter wine balanced by a salty
    // or bitter dish: with A6 = 2 and V7 = 4 the gap is 2 when A3 is 5, and 0 when A3 is 6.
    int gap;
};

void PrintTo(const RowCase &c, std::ostream *os)
{
    *os << c.name;
}

class RowBoundaries : public ::testing::TestWithParam<RowCase>
{ };

// Checks one row on each side of its limits. In the structure row, a dish of 7 against a wine of 5
// is 2 short and fails, and against 6 it is 1 short and balanced; a dish of 3 against a wine of 5
// is still balanced, and against 6 it is not.
TEST_P(RowBoundaries, VerdictAndGap)
{
    const RowCase &c = GetParam();
    const Verdict v = evaluateFields(c.fields);
    const Row &row = v.rows[c.row];
    EXPECT_EQ(keyOf(row.verdict).toStdString(), keyOf(c.verdict).toStdString());
    EXPECT_EQ(row.gap, c.gap);
}

// Positions in Verdict::rows, not values of RowKey, so they index without a cast. They must follow
// the order of the rows, which RowTakesTheLargestOfItsFields checks.
constexpr std::size_t Freshness = 0, Structure = 1, Softness = 2, Sweetness = 3, Aroma = 4, Persistence = 5;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Pairing, RowBoundaries,
    ::testing::Values(
        RowCase{"BothZeroNotScored", {}, Freshness, RowVerdict::NotScored, 0},
        RowCase{"SweetnessBothZeroNotScored", {{{"A3", 9}}}, Sweetness, RowVerdict::NotScored, 0},
        RowCase{"DishOnlyIsScored", {{{"A11", 1}}}, Persistence, RowVerdict::Balanced, 1},
        RowCase{"WineOnlyIsScored", {{{"V1", 2}}}, Aroma, RowVerdict::WineDominates, 2},
        RowCase{"FullRangeWine", {{{"V9", 10}}}, Persistence, RowVerdict::WineDominates, 10},
        RowCase{"FullRangeDish", {{{"A2", 10}}}, Aroma, RowVerdict::FoodDominates, 10},
        // Contrapposizione: balanced from one point below the dish to two above.
        RowCase{"StructureMinusTwoFoodDominates", {{{"A9", 7}, {"V5", 5}}}, Structure, RowVerdict::FoodDominates, 2},
        RowCase{"StructureMinusOneBalanced", {{{"A9", 7}, {"V6", 6}}}, Structure, RowVerdict::Balanced, 1},
        RowCase{"SoftnessEqualBalanced", {{{"A3", 4}, {"V8", 4}}}, Softness, RowVerdict::Balanced, 0},
        RowCase{"FreshnessPlusTwoBalanced", {{{"A7", 4}, {"V4", 6}}}, Freshness, RowVerdict::Balanced, 2},
        RowCase{"FreshnessPlusThreeWineDominates", {{{"A7", 4}, {"V4", 7}}}, Freshness, RowVerdict::WineDominates, 3},
        RowCase{"StructurePlusTwoBalanced", {{{"A10", 3}, {"V6", 5}}}, Structure, RowVerdict::Balanced, 2},
        RowCase{"StructurePlusThreeWineDominates", {{{"A10", 3}, {"V6", 6}}}, Structure, RowVerdict::WineDominates, 3},
        RowCase{"SoftnessPlusTwoBalanced", {{{"A5", 4}, {"V8", 6}}}, Softness, RowVerdict::Balanced, 2},
        RowCase{"SoftnessPlusThreeWineDominates", {{{"A5", 4}, {"V8", 7}}}, Softness, RowVerdict::WineDominates, 3},
        // Concordanza: within one point either way.
        RowCase{"AromaMinusTwoFoodDominates", {{{"A2", 6}, {"V1", 4}}}, Aroma, RowVerdict::FoodDominates, 2},
        RowCase{"AromaMinusOneBalanced", {{{"A2", 6}, {"V1", 5}}}, Aroma, RowVerdict::Balanced, 1},
        RowCase{"AromaPlusOneBalanced", {{{"A2", 4}, {"V1", 5}}}, Aroma, RowVerdict::Balanced, 1},
        RowCase{"AromaPlusTwoWineDominates", {{{"A2", 4}, {"V1", 6}}}, Aroma, RowVerdict::WineDominates, 2},
        RowCase{"PersistencePlusOneBalanced", {{{"A11", 3}, {"V9", 4}}}, Persistence, RowVerdict::Balanced, 1},
        RowCase{"PersistencePlusTwoWineDominates", {{{"A11", 3}, {"V9", 5}}}, Persistence, RowVerdict::WineDominates, 2},
        // Sweetness: a less sweet wine fails by any amount; a sweeter one
        // balances up to one point.
        RowCase{"SweetnessMinusOneLessSweet", {{{"A6", 5}, {"V7", 4}}}, Sweetness, RowVerdict::WineLessSweet, 1},
        RowCase{"SweetnessMinusEightLessSweet", {{{"A6", 9}, {"V7", 1}}}, Sweetness, RowVerdict::WineLessSweet, 8},
        RowCase{"SweetnessEqualBalanced", {{{"A6", 5}, {"V7", 5}}}, Sweetness, RowVerdict::Balanced, 0},
        RowCase{"SweetnessPlusOneBalanced", {{{"A6", 2}, {"V7", 3}}}, Sweetness, RowVerdict::Balanced, 1},
        RowCase{"SweetnessPlusTwoWineDominates", {{{"A6", 2}, {"V7", 4}}}, Sweetness, RowVerdict::WineDominates, 2},
        RowCase{"SweetWineOnADryDishDominates", {{{"V7", 3}}}, Sweetness, RowVerdict::WineDominates, 3},
        // A salty or bitter-tending dish (6 or more) takes a sweeter wine.
        RowCase{"SapiditaFiveSweeterWineDominates", {{{"A3", 5}, {"A6", 2}, {"V7", 4}}}, Sweetness,
                RowVerdict::WineDominates, 2},
        RowCase{"SapiditaSixSweeterWineBalanced", {{{"A3", 6}, {"A6", 2}, {"V7", 4}}}, Sweetness,
                RowVerdict::Balanced, 0},
        RowCase{"AmarognolaFiveSweeterWineDominates", {{{"A4", 5}, {"A6", 2}, {"V7", 4}}}, Sweetness,
                RowVerdict::WineDominates, 2},
        RowCase{"AmarognolaSixSweeterWineBalanced", {{{"A4", 6}, {"A6", 2}, {"V7", 4}}}, Sweetness,
                RowVerdict::Balanced, 0},
        RowCase{"PassitoOnABlueCheese", {{{"A3", 9}, {"A4", 7}, {"V7", 9}}}, Sweetness, RowVerdict::Balanced, 0},
        // Only salt and bitterness answer sweetness, not acidity.
        RowCase{"TendenzaAcidaSixSweeterWineDominates", {{{"A5", 6}, {"A6", 2}, {"V7", 4}}}, Sweetness,
                RowVerdict::WineDominates, 2},
        // Within the band the gap stays; salt never saves a less sweet wine.
        RowCase{"SaltyDishPlusOneKeepsItsGap", {{{"A3", 6}, {"A6", 2}, {"V7", 3}}}, Sweetness,
                RowVerdict::Balanced, 1},
        RowCase{"SaltyDishLessSweetWine", {{{"A3", 8}, {"A6", 5}, {"V7", 3}}}, Sweetness,
                RowVerdict::WineLessSweet, 2}),
    [](const ::testing::TestParamInfo<RowCase> &info) { return std::string(info.param.name); });
// clang-format on

// ---------------------------------------------------------------- the sweetness row

const char *const SaltOrBitternessNote =
    "La dolcezza del vino bilancia la sapidità o la tendenza amarognola del piatto.";
// Kept under a name because two cases expect it: the dish with 5 and 5, and the acid dish. Both
// look close to the exception for salt and bitterness and must still get the plain advice.
const char *const TooSweet = "Il vino è troppo dolce per il piatto.";

struct SweetnessCase {
    const char *name;
    Fields fields;
    // The text shown to the user, compared through textOf, unlike the key that RowBoundaries
    // compares.
    const char *verdict;
    // Enters the score, so 0 and 2 are not the same even when the verdict is balanced. One point
    // sweeter on a salty dish keeps its gap of 1, while two points sweeter drops to 0.
    int gap;
    const char *advice; // the line under the row, advice or note
};

void PrintTo(const SweetnessCase &c, std::ostream *os)
{
    *os << c.name;
}

class SweetnessRows : public ::testing::TestWithParam<SweetnessCase>
{ };

// A wine two or more points sweeter than a salty or bitter-tending dish
// (6 or more) stays in balance with a gap of 0, and says why in the
// advice's place; within a point of the dish there is nothing to say.
TEST_P(SweetnessRows, VerdictGapAndTheLineUnderIt)
{
    const SweetnessCase &c = GetParam();
    const Verdict v = evaluateFields(c.fields);
    // A3 and A4 also feed the softness row, which fails in several of these cases for want of V8.
    // That does not matter here, as only the sweetness row is read.
    const Row &row = v.rows[Sweetness];
    EXPECT_EQ(textOf(row.verdict).toStdString(), c.verdict);
    EXPECT_EQ(row.gap, c.gap);
    EXPECT_EQ(row.advice().toStdString(), c.advice);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Pairing, SweetnessRows,
    ::testing::Values(
        SweetnessCase{"OnePointSweeterOnASaltyDishHasNoNote", {{{"A3", 6}, {"A6", 2}, {"V7", 3}}}, "Equilibrio", 1, ""},
        SweetnessCase{"AsSweetAsASaltyDishHasNoNote", {{{"A3", 8}, {"A6", 4}, {"V7", 4}}}, "Equilibrio", 0, ""},
        SweetnessCase{"TwoPointsSweeterOnASaltyDishHasTheNote", {{{"A3", 6}, {"A6", 2}, {"V7", 4}}}, "Equilibrio", 0,
                      SaltOrBitternessNote},
        SweetnessCase{"TwoPointsSweeterOnABitterDishHasTheNote", {{{"A4", 7}, {"A6", 2}, {"V7", 4}}}, "Equilibrio", 0,
                      SaltOrBitternessNote},
        SweetnessCase{"PassitoOnABlueCheeseHasTheNote", {{{"A3", 9}, {"A4", 7}, {"V7", 9}}}, "Equilibrio", 0,
                      SaltOrBitternessNote},
        // Salt and bitterness at 5 each do not reach 6 together.
        SweetnessCase{"TwoPointsSweeterOnADishOfFiveAndFiveDominates", {{{"A3", 5}, {"A4", 5}, {"A6", 2}, {"V7", 4}}},
                      "Prevale il vino", 2, TooSweet},
        SweetnessCase{"AcidDishDoesNotAnswerSweetness", {{{"A5", 9}, {"A6", 2}, {"V7", 4}}}, "Prevale il vino", 2,
                      TooSweet},
        SweetnessCase{"LessSweetWineOnASaltyDish", {{{"A3", 8}, {"A6", 5}, {"V7", 3}}}, "Vino meno dolce del cibo", 2,
                      "Il vino deve essere dolce almeno quanto il piatto."},
        SweetnessCase{"UnscoredOnASaltyDish", {{{"A3", 9}}}, "Non valutato", 0, ""}),
    [](const ::testing::TestParamInfo<SweetnessCase> &info) { return std::string(info.param.name); });
// clang-format on

// The note is no failure: every scored row balanced is harmonious, 100.
TEST(PairingVerdict, SweetnessNoteIsNoFailure)
{
    // Four scored rows with equal sides except sweetness, where the wine has 4 against 2. A3 = 6
    // does two jobs: it meets V8 = 6 in the softness row and reaches the threshold that excuses
    // the sweeter wine.
    const Verdict v = evaluateFields(
        {{{"A8", 5}, {"V2", 5}, {"A9", 4}, {"V5", 4}, {"A3", 6}, {"V8", 6}, {"A6", 2}, {"V7", 4}}});
    EXPECT_EQ(v.rows[Sweetness].advice().toStdString(), SaltOrBitternessNote);
    EXPECT_EQ(v.failures, 0);
    EXPECT_EQ(textOf(v.level).toStdString(), "Armonico");
    // Shows that the gap counts as 0 in the sum too. Had the difference of 2 been kept, 10 x 2 / 4
    // = 5 points would be lost and the score would be 95.
    EXPECT_EQ(shown(v.score), "100");
}

// ---------------------------------------------------------------- level and score

struct OverallCase {
    const char *name;
    Fields fields;
    // Rows with a value above 0 on at least one side. The score divides the sum of the gaps by
    // this number, not by six, so unscored rows neither help nor harm.
    int scoredRows;
    // Failing rows plus warnings. It is counted on incomplete profiles as well: V5 = 6 and A4 = 6
    // alone give two failing rows and one warning, so 3, although there is no score.
    int failures;
    // Incomplete when fewer than three rows are scored or either side has fewer than three fields
    // above 0. Otherwise no failure is harmonious, one or two are fairly harmonious and three or
    // more are not harmonious; a wine less sweet than the dish is not harmonious however few the
    // failures.
    Level level;
    const char *score;
};

void PrintTo(const OverallCase &c, std::ostream *os)
{
    *os << c.name;
}

class Overall : public ::testing::TestWithParam<OverallCase>
{ };

// The score is 100, less ten times the mean gap rounded to a whole number, less 10 for each
// warning, not below 0, and at most 50 when the wine is less sweet. TwoFailures has gaps 3 + 2 + 0
// = 5 over three rows: 50 / 3 = 16.67 rounds to 17, which leaves 83. TwoWarningsAndAFailingRow
// loses 10 for its gap of 3 and 20 for the warnings, which leaves 70.
TEST_P(Overall, LevelAndScore)
{
    const OverallCase &c = GetParam();
    const Verdict v = evaluateFields(c.fields);
    EXPECT_EQ(v.scoredRows, c.scoredRows);
    EXPECT_EQ(v.failures, c.failures);
    EXPECT_EQ(keyOf(v.level).toStdString(), keyOf(c.level).toStdString());
    EXPECT_EQ(shown(v.score), c.score);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Pairing, Overall,
    ::testing::Values(
        OverallCase{"NothingScored", {}, 0, 0, Level::Incomplete, "none"},
        // Two rows, both balanced, with three fields on each side.
        OverallCase{"TwoScoredRowsIncomplete", {{{"V2", 5}, {"V3", 5}, {"V4", 5}, {"V5", 4}, {"A7", 5}, {"A8", 5},
                    {"A9", 4}}}, 2, 0, Level::Incomplete, "none"},
        OverallCase{"ThreeScoredRowsHarmonious", {{{"A8", 5}, {"V2", 5}, {"A9", 4}, {"V5", 4}, {"A3", 6}, {"V8", 6}}}, 3, 0, Level::Harmonious, "100"},
        // Three rows, but two fields above 0 on one side.
        OverallCase{"WineWithTwoFieldsIncomplete", {{{"A8", 5}, {"V2", 5}, {"A9", 4}, {"V5", 4}, {"A3", 6}}}, 3, 1,
                    Level::Incomplete, "none"},
        OverallCase{"DishWithTwoFieldsIncomplete", {{{"A8", 5}, {"V2", 5}, {"A9", 4}, {"V5", 4}, {"V8", 2}}}, 3, 0,
                    Level::Incomplete, "none"},
        OverallCase{"DishWithThreeFieldsScored", {{{"A8", 5}, {"V2", 5}, {"A9", 4}, {"V5", 4}, {"V8", 2}, {"A3", 1}}},
                    3, 0, Level::Harmonious, "97"},
        // Fields count, not rows: three in the freshness row are enough.
        OverallCase{"ThreeWineFieldsInOneRow", {{{"V2", 5}, {"V3", 5}, {"V4", 5}, {"A8", 5}, {"A9", 4}, {"A3", 6}}},
                    3, 2, Level::FairlyHarmonious, "67"},
        OverallCase{"OneFailure", {{{"A8", 5}, {"V2", 8}, {"A9", 4}, {"V5", 4}, {"A3", 6}, {"V8", 6}}}, 3, 1,
                    Level::FairlyHarmonious, "90"},
        OverallCase{"TwoFailures", {{{"A8", 5}, {"V2", 8}, {"A9", 4}, {"V5", 2}, {"A3", 6}, {"V8", 6}}}, 3, 2,
                    Level::FairlyHarmonious, "83"},
        OverallCase{"ThreeFailures", {{{"A8", 5}, {"V2", 8}, {"A9", 4}, {"V5", 2}, {"A3", 6}, {"V8", 10}}}, 3, 3,
                    Level::NotHarmonious, "70"},
        // One point less sweet: the only failure, yet not harmonious, and
        // 97 capped at 50.
        OverallCase{"LessSweetWineCappedAt50", {{{"A8", 5}, {"V2", 5}, {"A9", 4}, {"V5", 4}, {"A6", 8}, {"V7", 7}}},
                    3, 1, Level::NotHarmonious, "50"},
        OverallCase{"LessSweetWineBelowTheCap", {{{"A8", 9}, {"V2", 1}, {"A9", 9}, {"V5", 1}, {"A6", 8}, {"V7", 1}}},
                    3, 3, Level::NotHarmonious, "23"},
        // Each warning is a failure and takes 10 points.
        OverallCase{"OneWarning", {{{"A8", 5}, {"V2", 5}, {"A9", 6}, {"V5", 6}, {"A4", 6}, {"V8", 6}}}, 3, 1,
                    Level::FairlyHarmonious, "90"},
        OverallCase{"TwoWarnings", {{{"A8", 7}, {"V2", 7}, {"A9", 6}, {"V5", 6}, {"A4", 6}, {"A5", 7}, {"V8", 7}}},
                    3, 2, Level::FairlyHarmonious, "80"},
        OverallCase{"TwoWarningsAndAFailingRow", {{{"A8", 7}, {"V2", 7}, {"A9", 6}, {"V5", 6}, {"A4", 6}, {"A5", 7},
                    {"V8", 10}}}, 3, 3, Level::NotHarmonious, "70"},
        OverallCase{"WarningOnIncompleteProfiles", {{{"V5", 6}, {"A4", 6}}}, 2, 3, Level::Incomplete, "none"},
        // 0, less 20 for the warnings, is still 0.
        OverallCase{"NeverBelowZero", {{{"V5", 10}, {"A4", 10}, {"V2", 10}, {"A5", 10}, {"V1", 10}, {"A11", 10}}},
                    5, 7, Level::NotHarmonious, "0"},
        // Every row as far apart as it can be.
        OverallCase{"WorstScore", {{{"V2", 10}, {"V5", 10}, {"V8", 10}, {"A6", 10}, {"A1", 10}, {"A11", 10}}}, 6, 6,
                    Level::NotHarmonious, "0"},
        // Gaps 1 over 4 scored rows: 10 x 1 / 4 = 2.5 rounds to 3.
        OverallCase{"HalfRoundsAwayFromZero",
                    {{{"A8", 5}, {"V2", 6}, {"A9", 4}, {"V5", 4}, {"A3", 6}, {"V8", 6}, {"A1", 3}, {"V1", 3}}}, 4, 0,
                    Level::Harmonious, "97"},
        // Gaps 5 over 4 rows: 12.5 rounds to 13.
        OverallCase{"HalfRoundsAwayFromZeroLarger",
                    {{{"A8", 5}, {"V2", 8}, {"A9", 4}, {"V5", 4}, {"A3", 6}, {"V8", 8}, {"A1", 3}, {"V1", 3}}}, 4, 1,
                    Level::FairlyHarmonious, "87"}),
    [](const ::testing::TestParamInfo<OverallCase> &info) { return std::string(info.param.name); });
// clang-format on

// ---------------------------------------------------------------- warnings

struct WarningCase {
    const char *name;
    Fields fields;
    // The expected warnings in the order the verdict lists them, bitterness before acidity. An
    // empty list means that none may appear.
    QStringList keys;
};

void PrintTo(const WarningCase &c, std::ostream *os)
{
    *os << c.name;
}

class Warnings : public ::testing::TestWithParam<WarningCase>
{ };

// Each warning needs both of its fields at the threshold: V5 and A4 at 6 or more, V2 and A5 at 7
// or more. A 10 on one side does not make up for a value one short on the other, as the cases with
// 10 against 5 or 6 show.
TEST_P(Warnings, ShownAtTheirThresholds)
{
    const WarningCase &c = GetParam();
    QStringList keys;
    // The loop reads a member of the temporary verdict directly, which keeps the whole temporary
    // alive until the loop ends. Going through a function that returns a reference to the list
    // would not extend its life before C++23.
    for (Warning w : evaluateFields(c.fields).warnings)
        keys.append(keyOf(w));
    // Joined into one string, so order and number are checked together and a failure shows both
    // lists in full.
    EXPECT_EQ(keys.join(' ').toStdString(), c.keys.join(' ').toStdString());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Pairing, Warnings,
    ::testing::Values(WarningCase{"TanninAtBitterAt", {{{"V5", 6}, {"A4", 6}}}, {"tannin_bitter"}},
                      WarningCase{"TanninBelow", {{{"V5", 5}, {"A4", 10}}}, {}},
                      WarningCase{"BitterBelow", {{{"V5", 10}, {"A4", 5}}}, {}},
                      WarningCase{"AcidAtAcidAt", {{{"V2", 7}, {"A5", 7}}}, {"acid_on_acid"}},
                      WarningCase{"WineAcidBelow", {{{"V2", 6}, {"A5", 10}}}, {}},
                      WarningCase{"DishAcidBelow", {{{"V2", 10}, {"A5", 6}}}, {}},
                      WarningCase{"BothInOrder", {{{"V2", 9}, {"A5", 8}, {"V5", 7}, {"A4", 9}}},
                                  {"tannin_bitter", "acid_on_acid"}},
                      // Other fields of the same rows do not count.
                      WarningCase{"OnlyTheirOwnFields", {{{"V6", 10}, {"A3", 10}, {"V3", 10}, {"A9", 10}}}, {}}),
    [](const ::testing::TestParamInfo<WarningCase> &info) { return std::string(info.param.name); });
// clang-format on

// ---------------------------------------------------------------- ideal wine

TEST(PairingVerdict, IdealWineTakesTheRowsTheDishAsksFor)
{
    // Aroma 2 and persistence 7 meet at vertex 1; softness 3 and sweetness 8
    // at vertex 6.
    const Verdict v = evaluateFields(
        {{{"A1", 2}, {"A11", 7}, {"A7", 5}, {"A10", 9}, {"A4", 3}, {"A6", 8}, {"V1", 10}}});
    // V1 = 10 must leave no trace, since the ideal wine depends on the dish alone. Freshness 5
    // fills the second and third vertex and structure 9 the fourth and fifth; where two rows meet,
    // the larger wins, 7 over 2 and 8 over 3. The parentheses keep the preprocessor from splitting
    // the braced list at its commas into extra macro arguments.
    EXPECT_EQ(v.idealWine, (IdealWineValues{7, 5, 5, 9, 9, 8}));
    EXPECT_EQ(evaluateFields({}).idealWine, (IdealWineValues{0, 0, 0, 0, 0, 0}));
}

// ---------------------------------------------------------------- field texts

struct TextCase {
    const char *name;
    QString text;
    // Part of each case because the same text reads differently under another separator: "7,9"
    // gives 7 with a comma, while "7.9" is no number there and gives 0.
    QChar separator;
    // The text is read as a number, its fraction cut off and not rounded, and the result held
    // within 0 to 10: "9.99" gives 9, "12" gives 10 and "-3" gives 0. A text that does not read as
    // a number gives 0. That includes "1e99999", which is out of range, whereas "99999999999999"
    // can be read and is brought down to 10.
    int value;
};

void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.name;
}

class FieldTexts : public ::testing::TestWithParam<TextCase>
{ };

// A field counts with the number the chart plots, brought into 0..10.
TEST_P(FieldTexts, ReadAsTheChartPlotsThem)
{
    const TextCase &c = GetParam();
    // Checks the reading on its own first. If this passes and the check through the profile fails,
    // the fault lies in how the profile is read and not in how the number is parsed.
    EXPECT_EQ(fieldValue(c.text, c.separator), c.value);
    // The same through a whole profile: V2 feeds the freshness row.
    QStringList wine(9, QStringLiteral("0"));
    // Index 1 is V2. The other two wine fields of the freshness row, V3 and V4, stay "0", so the
    // largest of the three is the value under test, even when that value is 0.
    wine[1] = c.text;
    EXPECT_EQ(evaluate(wineOf(wine), foodOf(QStringList(11, QStringLiteral("0"))), c.separator).rows[0].wine, c.value);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Pairing, FieldTexts,
    ::testing::Values(TextCase{"Whole", "7", Dot, 7}, TextCase{"AboveTen", "12", Dot, 10},
                      TextCase{"Huge", "99999999999999", Dot, 10}, TextCase{"Negative", "-3", Dot, 0},
                      TextCase{"NegativeFraction", "-0.5", Dot, 0}, TextCase{"FractionTruncated", "9.99", Dot, 9},
                      TextCase{"TenAndABit", "10.9", Dot, 10}, TextCase{"CommaSeparator", "7,9", u',', 7},
                      TextCase{"DotWhereCommaIsTheSeparator", "7.9", u',', 0},
                      TextCase{"Exponent", "1e1", Dot, 10}, TextCase{"ExponentSmall", "5E-1", Dot, 0},
                      TextCase{"OutOfRangeExponent", "1e99999", Dot, 0}, TextCase{"Spaces", " 6 ", Dot, 6},
                      TextCase{"Empty", "", Dot, 0}, TextCase{"Word", "sette", Dot, 0},
                      TextCase{"SignOnly", "-", Dot, 0}, TextCase{"TrailingLetter", "5x", Dot, 0}),
    [](const ::testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(PairingVerdict, MissingFieldsCountAsZero)
{
    // Two wine texts out of nine and no dish texts at all. The two given still go to their own
    // fields, V1 = 6 to aroma and V2 = 7 to freshness, and the seven that are absent must not be
    // read past the end of the list.
    const Verdict v = evaluate(wineOf({"6", "7"}), foodOf({}), Dot);
    EXPECT_EQ(v.rows[0].wine, 7);
    EXPECT_EQ(v.rows[4].wine, 6);
    // Freshness and aroma, each scored on the wine's side alone; the other four rows are 0 against
    // 0.
    EXPECT_EQ(v.scoredRows, 2);
}

// ---------------------------------------------------------------- ranking

Verdict withLevelAndScore(Level level, std::optional<int> score, std::optional<int> scoreBeforeCap)
{
    // Sets the three fields the ranking tests vary and leaves the rest as a new Verdict has them.
    // The level is not derived from the score, which allows combinations evaluate does not give,
    // such as an incomplete verdict with a score of 100.
    Verdict v;
    v.level = level;
    v.score = score;
    v.scoreBeforeCap = scoreBeforeCap;
    return v;
}

// A verdict without a cap: its score before the cap is its score.
Verdict withLevelAndScore(Level level, std::optional<int> score)
{
    return withLevelAndScore(level, score, score);
}

TEST(PairingRanking, LevelThenScoreThenGivenOrder)
{
    // The number beside each entry is its position in this list, which is what rankOrder returns.
    // The levels and scores are mixed so that the given order is never the right answer by
    // accident.
    const QList<Verdict> verdicts{
        withLevelAndScore(Level::Incomplete, 100),      // 0
        withLevelAndScore(Level::NotHarmonious, 90),    // 1
        withLevelAndScore(Level::FairlyHarmonious, 80), // 2
        withLevelAndScore(Level::Harmonious, 70),       // 3
        withLevelAndScore(Level::FairlyHarmonious, 95), // 4
        withLevelAndScore(Level::FairlyHarmonious, 80), // 5: tie with 2
        withLevelAndScore(Level::Harmonious, 70),       // 6: tie with 3
        withLevelAndScore(Level::Incomplete, 100),      // 7: tie with 0
        withLevelAndScore(Level::FairlyHarmonious, 80), // 8: tie with 2 and 5
        withLevelAndScore(Level::Incomplete, {}),       // 9: no score, after any score
        withLevelAndScore(Level::Incomplete, 0),        // 10
        withLevelAndScore(Level::Incomplete, {}),       // 11: tie with 9
    };
    // Read as groups: harmonious 3 and 6, fairly harmonious 4 with 95 and then 2, 5 and 8 with 80,
    // not harmonious 1, and incomplete last. An incomplete 100 comes after a not harmonious 90, so
    // level outweighs score. Among the incomplete ones a score of 0 still goes ahead of no score
    // at all.
    EXPECT_EQ(rankOrder(verdicts), (QList<qsizetype>{3, 6, 4, 2, 5, 8, 1, 0, 7, 10, 9, 11}));
    // No wines give an empty order rather than an error.
    EXPECT_EQ(rankOrder({}), QList<qsizetype>{});
}

// Score before the cap only between equal scores: a wine capped at 50 from
// 96 stays below one of 51, and above one capped at 50 from 73.
TEST(PairingRanking, ScoreBeforeTheCapBreaksTiesOfEqualScores)
{
    const QList<Verdict> verdicts{
        withLevelAndScore(Level::NotHarmonious, 50, 73), // 0
        withLevelAndScore(Level::NotHarmonious, 50, 96), // 1
        withLevelAndScore(Level::NotHarmonious, 51),     // 2
        withLevelAndScore(Level::NotHarmonious, 50),     // 3: not capped, 50 both
        withLevelAndScore(Level::NotHarmonious, 50, 96), // 4: tie with 1
        withLevelAndScore(Level::FairlyHarmonious, 40),  // 5: a better level first
    };
    // The better level leads with 40, then 51 leads the equal scores of 50. Those follow by their
    // score before the cap, 96, 96, 73 and 50, and the two with 96 keep the order 1, 4.
    EXPECT_EQ(rankOrder(verdicts), (QList<qsizetype>{5, 2, 1, 4, 0, 3}));
}

// Ties keep the order given however many there are (an unstable sort
// reorders twenty equal items).
TEST(PairingRanking, TwentyTiedWinesKeepTheOrderGiven)
{
    // The numbers of the first worked example, given as values. They yield a full verdict with
    // rows and advice, so the tie is between real results and not between hand-made ones.
    const Verdict same = evaluate(WineValues{6, 7, 5, 3, 4, 8, 2, 6, 9}, FoodValues{3, 6, 2, 0, 5, 1, 0, 4, 10, 7, 0});
    QList<Verdict> verdicts(20, same);
    // Starts as twenty zeros and is then filled with 0 to 19, the order a stable ranking must
    // return for equal verdicts.
    QList<qsizetype> given(20);
    for (qsizetype i = 0; i < given.size(); ++i)
        given[i] = i;
    EXPECT_EQ(rankOrder(verdicts), given);
    // Among them one better wine leads, and the rest keep their order.
    verdicts[13] = withLevelAndScore(Level::Harmonious, 100);
    // The removal has to come before the prepend: afterwards the numbers have moved up by one, and
    // position 13 would hold 12. The result is 13, then 0 to 12, then 14 to 19.
    given.removeAt(13);
    given.prepend(13);
    EXPECT_EQ(rankOrder(verdicts), given);
}

// The second worked example's dry white (73, capped at 50) and a passito
// on the same cake: freshness 8/8, softness 2/3, sweetness 9/8 (less sweet
// by 1), aroma 6/6, persistence 6/6, structure not scored; gaps 0 + 1 + 1 +
// 0 + 0 = 2 over five rows, 96, capped at 50. The sweeter comes first,
// whichever is given first.
TEST(PairingRanking, OfTwoWinesCappedOnADessertTheSweeterFirst)
{
    // The same dish as in DryWhiteOnACake, and the dry wine below has the values of that example's
    // wine. If one changes, the other has to follow, or the 73 in the comment above no longer has
    // its derivation.
    const FoodValues cake{6, 0, 0, 0, 2, 9, 3, 8, 0, 0, 6};
    const Verdict dry = evaluate(WineValues{7, 8, 0, 5, 0, 6, 1, 3, 6}, cake);
    const Verdict passito = evaluate(WineValues{6, 8, 0, 0, 0, 0, 8, 3, 6}, cake);
    // Equal scores of 50 and different scores before the cap are what makes this pair a test of
    // the tie-break. Were either wine not capped, the score alone would decide.
    EXPECT_EQ(shown(dry.score) + ' ' + shown(dry.scoreBeforeCap), "50 73");
    EXPECT_EQ(shown(passito.score) + ' ' + shown(passito.scoreBeforeCap), "50 96");
    // One failing row would make a fairly harmonious pairing, but that row is a wine less sweet
    // than the dish. The passito therefore has the same level as the dry wine, and the level
    // cannot separate them.
    EXPECT_EQ(textOf(passito.level).toStdString(), "Poco armonico");

    // Ranks the wines and joins their names with spaces, so that an order can be compared as one
    // readable string.
    const auto names = [](const QList<NamedVerdict> &wines) {
        QStringList order;
        for (const NamedVerdict &wine : ranked(wines))
            order.append(wine.wineName);
        return order.join(' ').toStdString();
    };
    // Tried in both orders because a tie keeps the order given: with the passito listed first, a
    // ranking that ignored the score before the cap would pass as well.
    EXPECT_EQ(names({{"secco", dry}, {"passito", passito}}), "passito secco");
    EXPECT_EQ(names({{"passito", passito}, {"secco", dry}}), "passito secco");
}

// Without a cap the score before it is the score; with none, neither.
TEST(PairingVerdict, ScoreBeforeTheCapIsTheScoreOfAnUncappedWine)
{
    const Verdict red = evaluate(WineValues{6, 7, 5, 3, 4, 8, 2, 6, 9}, FoodValues{3, 6, 2, 0, 5, 1, 0, 4, 10, 7, 0});
    EXPECT_EQ(shown(red.score) + ' ' + shown(red.scoreBeforeCap), "73 73");
    // One dish field and no wine. The row finds the wine less sweet, 0 against 3, but an
    // incomplete pairing has no score to cap, so both numbers stay empty instead of becoming 50.
    const Verdict incomplete = evaluateFields({{{"A6", 3}}});
    EXPECT_EQ(shown(incomplete.score) + ' ' + shown(incomplete.scoreBeforeCap), "none none");
    // Warnings take their points before the cap, and the floor is 0.
    const Verdict floor = evaluateFields({{{"V5", 10}, {"A4", 10}, {"V2", 10}, {"A5", 10}, {"V1", 10}, {"A11", 10}}});
    // Five scored rows with a gap of 10 each take all 100 points, and the two warnings would take
    // 20 more. The floor applies to the score before the cap as well, which is 0 and not -20.
    EXPECT_EQ(shown(floor.score) + ' ' + shown(floor.scoreBeforeCap), "0 0");
}

TEST(PairingRanking, NamedWinesKeepTheirNamesInRankOrder)
{
    // The two wines with 60 have different names, so a lost or swapped name shows, and their order
    // shows that ranked keeps ties as given just as rankOrder does.
    const QList<NamedVerdict> wines{
        {"primo", withLevelAndScore(Level::NotHarmonious, 60)},
        {"secondo", withLevelAndScore(Level::Harmonious, 90)},
        {"terzo", withLevelAndScore(Level::NotHarmonious, 60)},
    };
    QStringList names;
    for (const NamedVerdict &wine : ranked(wines))
        names.append(wine.wineName);
    EXPECT_EQ(names.join(' ').toStdString(), "secondo primo terzo");
}

// ---------------------------------------------------------------- reports

// The worked examples' text and JSON are checked through nettarin-pair.

// Five scored rows, three fields on each side and both warnings: gaps
// 7 + 6 + 7 + 3 + 2 = 25 over five rows, 50, less 20.
const Fields BitterFields{{{"V5", 6}, {"A4", 6}, {"V2", 7}, {"A5", 7}, {"V1", 3}, {"A11", 2}}};

TEST(PairingReport, RankedWinesWithAdviceAndWarnings)
{
    // The first wine is complete but not harmonious, the second has nothing scored. They are
    // listed best first, which is also their rank.
    const Verdict bitter = evaluateFields(BitterFields);
    const Verdict empty = evaluateFields({});
    // The dish is named once in the call and repeated under each wine in the text, so each wine's
    // part can be read on its own.
    const QString text = reportText(QStringLiteral("cibo"), {{"amaro", bitter}, {"vuoto", empty}});
    // The whole text is compared, so column widths, blank lines and the final line break are all
    // fixed. Advice stands indented under its row, and a row without advice has no line there. A
    // score that does not exist is a dash without "/100", and an empty list of warnings becomes a
    // single line.
    EXPECT_EQ(text.toStdString(),
              "Vino: amaro\n"
              "Cibo: cibo\n"
              "Posizione: 1 di 2\n"
              "Livello: Poco armonico\n"
              "Punteggio: 30/100\n"
              "\n"
              "Sensazione     Cibo  Vino  Giudizio\n"
              "Freschezza        0     7  Prevale il vino\n"
              "  Freschezza eccessiva per il piatto: meglio un vino meno acido o sapido.\n"
              "Struttura         0     6  Prevale il vino\n"
              "  Il vino è troppo strutturato per il piatto: meno tannino o alcol.\n"
              "Morbidezza        7     0  Prevale il cibo\n"
              "  Serve più morbidezza: un vino più rotondo.\n"
              "Dolcezza          0     0  Non valutato\n"
              "Aromaticità       0     3  Prevale il vino\n"
              "  I profumi del vino coprono il piatto.\n"
              "Persistenza       2     0  Prevale il cibo\n"
              "  Serve un vino più persistente.\n"
              "\n"
              "Avvertenze:\n"
              "- Tannino e tendenza amarognola: il finale può risultare amaro.\n"
              "- Acidità del vino e tendenza acida del cibo si sommano.\n"
              "\n"
              "Vino: vuoto\n"
              "Cibo: cibo\n"
              "Posizione: 2 di 2\n"
              "Livello: Profili incompleti\n"
              "Punteggio: –\n"
              "\n"
              "Sensazione     Cibo  Vino  Giudizio\n"
              "Freschezza        0     0  Non valutato\n"
              "Struttura         0     0  Non valutato\n"
              "Morbidezza        0     0  Non valutato\n"
              "Dolcezza          0     0  Non valutato\n"
              "Aromaticità       0     0  Non valutato\n"
              "Persistenza       0     0  Non valutato\n"
              "\n"
              "Avvertenze: nessuna\n");
}

// Warnings, unscored rows, advice and an incomplete verdict with no score.
TEST(PairingReport, WarningsAndUnscoredRowsAsJson)
{
    const Verdict bitter = evaluateFields(BitterFields);
    // Chosen for a row that fails inside an incomplete pairing: the sweetness row keeps its
    // verdict and advice although level and score say that the pairing cannot be judged.
    const Verdict empty = evaluateFields({{{"A6", 3}}});
    // An exact comparison, spaces, key order and closing line break included, so any change of
    // layout shows up here. What does not exist is written as null, both a score and the advice of
    // an unscored row, while the absence of warnings is an empty array. The first wine's "ideal"
    // starts with 2 from persistence and ends with 7 from softness.
    EXPECT_EQ(
        reportJson(QStringLiteral("cibi/brasato.aaa"), {{"amaro.vvv", bitter}, {"vuoto.vvv", empty}}).toStdString(),
        R"({
  "food": "cibi/brasato.aaa",
  "wines": [
    {
      "card": "amaro.vvv",
      "rank": 1,
      "level": "not_harmonious",
      "score": 30,
      "score_before_cap": 30,
      "rows": [
        {"key": "freshness", "principle": "contrapposizione", "food": 0, "wine": 7, "verdict": "wine_dominates", "advice": "Freschezza eccessiva per il piatto: meglio un vino meno acido o sapido."},
        {"key": "structure", "principle": "contrapposizione", "food": 0, "wine": 6, "verdict": "wine_dominates", "advice": "Il vino è troppo strutturato per il piatto: meno tannino o alcol."},
        {"key": "softness", "principle": "contrapposizione", "food": 7, "wine": 0, "verdict": "food_dominates", "advice": "Serve più morbidezza: un vino più rotondo."},
        {"key": "sweetness", "principle": "concordanza", "food": 0, "wine": 0, "verdict": "not_scored", "advice": null},
        {"key": "aroma", "principle": "concordanza", "food": 0, "wine": 3, "verdict": "wine_dominates", "advice": "I profumi del vino coprono il piatto."},
        {"key": "persistence", "principle": "concordanza", "food": 2, "wine": 0, "verdict": "food_dominates", "advice": "Serve un vino più persistente."}
      ],
      "warnings": ["tannin_bitter", "acid_on_acid"],
      "ideal": [2, 0, 0, 0, 0, 7]
    },
    {
      "card": "vuoto.vvv",
      "rank": 2,
      "level": "incomplete",
      "score": null,
      "score_before_cap": null,
      "rows": [
        {"key": "freshness", "principle": "contrapposizione", "food": 0, "wine": 0, "verdict": "not_scored", "advice": null},
        {"key": "structure", "principle": "contrapposizione", "food": 0, "wine": 0, "verdict": "not_scored", "advice": null},
        {"key": "softness", "principle": "contrapposizione", "food": 0, "wine": 0, "verdict": "not_scored", "advice": null},
        {"key": "sweetness", "principle": "concordanza", "food": 3, "wine": 0, "verdict": "wine_less_sweet", "advice": "Il vino deve essere dolce almeno quanto il piatto."},
        {"key": "aroma", "principle": "concordanza", "food": 0, "wine": 0, "verdict": "not_scored", "advice": null},
        {"key": "persistence", "principle": "concordanza", "food": 0, "wine": 0, "verdict": "not_scored", "advice": null}
      ],
      "warnings": [],
      "ideal": [0, 0, 0, 0, 0, 3]
    }
  ]
}
)");
}

// Names are the user's: quotes, backslashes, control characters and "%1"
// come out as JSON strings that read back as the same name.
// Names are the user's: in the HTML they stay text, never markup.
TEST(PairingReport, HtmlEscapesTheNames)
{
    const Verdict v = evaluate(WineValues{6, 7, 5, 3, 4, 8, 2, 6, 9}, FoodValues{3, 6, 2, 0, 5, 1, 0, 4, 10, 7, 0});
    // Both names hold markup on purpose. The wine's has tags, an ampersand and quotes, and the
    // dish's would close the table early if it were copied as it is.
    const QString html = reportHtml(QStringLiteral("<b>Rosso & \"Bianco\"</b>"), QStringLiteral("</table>"), v);
    // Exactly one match also rules out escaping twice, which would turn &lt; into &amp;lt; and
    // leave nothing to find.
    EXPECT_EQ(html.count(QStringLiteral("Vino: &lt;b&gt;Rosso &amp; &quot;Bianco&quot;&lt;/b&gt;<br>")), 1)
        << html.toStdString();
    EXPECT_EQ(html.count(QStringLiteral("Cibo: &lt;/table&gt;<br>")), 1) << html.toStdString();
    EXPECT_EQ(html.count(QStringLiteral("<table")), 1);
    // One closing tag is the table's own. A dish name put in unescaped would make it two.
    EXPECT_EQ(html.count(QStringLiteral("</table>")), 1);
    // The six rows of the verdict and one more. This verdict has three lines of advice, and they
    // must not add table rows of their own.
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 7);
}

TEST(PairingReport, JsonNamesEscaped)
{
    // One name with a quote, a backslash, a tab, a control character, two Qt place markers and an
    // accented letter. The percent sign also ends the escape \x01: a hexadecimal digit in that
    // place would be read as part of the character's code.
    const QString name = QStringLiteral("a\"b\\c\td\x01%1%2 vino à.vvv");
    // The same name serves as dish and as wine, because the two are written in different places
    // and both must be escaped.
    const QString json = reportJson(name, {{name, evaluateFields({})}});
    EXPECT_NE(json.indexOf(QStringLiteral("\"food\": \"a\\\"b\\\\c\\td\\u0001%1%2 vino à.vvv\"")), -1)
        << json.toStdString();
    // The next line is part of the pattern, so the match has to be the wine's own entry, with its
    // name followed at once by its rank.
    EXPECT_NE(json.indexOf(QStringLiteral("\"card\": \"a\\\"b\\\\c\\td\\u0001%1%2 vino à.vvv\",\n      \"rank\": 1")),
              -1)
        << json.toStdString();
}

} // namespace
