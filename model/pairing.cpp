/*
 * Judges a wine against a dish from two arrays of small integers. evaluate() takes the largest
 * value among each row's fields on either side, judges the six rows, adds warnings for two clashes
 * of single fields, and derives the level, the score and the ideal wine from these. Rows, fields
 * and vertices are addressed by number, so the order of the enumerators is part of the logic. The
 * ranking functions compare finished verdicts and return indexes, leaving their input as it was.
 * The rest turns enum values into JSON keys and Italian texts.
 */
#include "model/pairing.h"

#include "model/characteristics.h"
#include "model/scorerules.h"

#include <algorithm>
#include <initializer_list>
#include <numeric>

namespace nettarin::pairing {

namespace {

// Field numbers as the window names them (V1 is wine[0], A1 is food[0]).
enum WineField { V1, V2, V3, V4, V5, V6, V7, V8, V9 };
// Both enums are unscoped so that their names convert to int and serve directly as array indexes
// and as entries of the field lists.
enum FoodField { A1, A2, A3, A4, A5, A6, A7, A8, A9, A10, A11 };

// The warnings' thresholds.
constexpr int TanninBitterWine = 6; // V5 Tannicità
constexpr int TanninBitterFood = 6; // A4 Tend. amarognola
constexpr int AcidOnAcidWine = 7;   // V2 Acidità
constexpr int AcidOnAcidFood = 7;   // A5 Tendenza acida
// A dish this salty or bitter-tending (A3, A4) takes a sweeter wine.
constexpr int SaltyOrBitterFood = 6;
// How far the wine may go beyond the dish and still balance it: a little
// more in contrapposizione, where it must at least answer the dish, than in
// concordanza, where the two should match.
constexpr int ContrastExcess = 2;
constexpr int AgreementExcess = 1;
// Applies to both principles: for a dish at 5, a contrast row is balanced with the wine at 4 to 7,
// an agreement row at 4 to 6. Sweetness is stricter and allows no shortfall.
constexpr int Shortfall = 1;       // how far below the dish the wine may stay
constexpr int MinScoredRows = 3;   // fewer: the profiles are incomplete
constexpr int MinFieldsAbove0 = 3; // fewer on either side: incomplete too
// Warnings count here as well as failing rows.
constexpr int FewFailures = 2;     // up to this many: fairly harmonious
constexpr int WarningPoints = 10;  // taken from the score for each warning
constexpr int LessSweetCap = 50;   // the most a wine less sweet than the dish scores

// The list must hold at least one value, as std::max() has no result for an empty one.
int largest(std::initializer_list<int> values)
{
    return std::max(values);
}

// The largest of the values at `fields`.
template<std::size_t N>
int largestOf(const std::array<int, N> &values, const QList<int> &fields)
{
    // Starting from 0 gives an empty field list the value 0. The fields are not checked against N,
    // so they must come from the enums above.
    int most = 0;
    for (int field : fields)
        most = std::max(most, values[std::size_t(field)]);
    return most;
}

template<std::size_t N>
QString captionsOf(const std::array<Characteristic, N> &characteristics, const QList<int> &fields,
                   const QString &separator = QStringLiteral(", "))
{
    QStringList captions;
    for (int field : fields)
        captions.append(QString::fromUtf8(characteristics[std::size_t(field)].caption));
    return captions.join(separator);
}

template<std::size_t N>
std::array<int, N> valuesOf(const Profile &profile, QChar decimalSeparator)
{
    // A profile with fewer than N texts leaves the remaining fields at 0, and texts beyond N are
    // ignored.
    std::array<int, N> values{};
    for (std::size_t i = 0; i < N; ++i)
        values[i] = i < std::size_t(profile.texts.size()) ? fieldValue(profile.texts[qsizetype(i)], decimalSeparator)
                                                          : 0;
    return values;
}

Principle principleOf(RowKey key)
{
    // Without a default case, a compiler that checks enum switches can point here when a row is
    // added; the return below serves only a value outside the enum.
    switch (key) {
    case RowKey::Freshness:
    case RowKey::Structure:
    case RowKey::Softness:
        return Principle::Contrast;
    case RowKey::Sweetness:
    case RowKey::Aroma:
    case RowKey::Persistence:
        return Principle::Agreement;
    }
    return Principle::Agreement;
}

Row judge(RowKey key, int food, int wine)
{
    const int d = wine - food;
    // The gap is the full distance, not the part beyond the tolerance, so a balanced row can still
    // cost points: dish 5 and wine 6 balance with a gap of 1.
    Row row{key, food, wine, RowVerdict::Balanced, d < 0 ? -d : d};
    const int excess = principleOf(key) == Principle::Contrast ? ContrastExcess : AgreementExcess;
    // Only a row with 0 on both sides is left out. With 0 on one side it is judged as usual: dish
    // 0 and wine 3 in a contrast row is a wine that dominates, with a gap of 3.
    if (food == 0 && wine == 0)
        row.verdict = RowVerdict::NotScored;
    else if (d < -Shortfall)
        row.verdict = RowVerdict::FoodDominates;
    else if (d > excess)
        row.verdict = RowVerdict::WineDominates;
    return row;
}

// Sweetness matches sweetness: a wine less sweet than the dish fails, one
// much sweeter overpowers it, unless the dish is salty or bitter-tending,
// which the wine's sweetness then answers.
Row judgeSweetness(int food, int wine, bool saltyOrBitterDish)
{
    const int d = wine - food;
    Row row = judge(RowKey::Sweetness, food, wine);
    if (row.verdict == RowVerdict::NotScored)
        return row;
    // Overrides judge(), which lets a wine one below the dish pass as balanced. The gap it
    // computed stays, so the shortfall also lowers the score.
    if (d < 0) {
        row.verdict = RowVerdict::WineLessSweet;
    } else if (d > AgreementExcess && saltyOrBitterDish) {
        row.verdict = RowVerdict::Balanced;
        // The excess is wanted here, so it must not cost points. A wine at 8 with a salty dish at
        // 0 gets a gap of 0; with any other dish the same row fails with a gap of 8.
        row.gap = 0;
        row.sweetnessAnswersSaltOrBitterness = true;
    }
    return row;
}

template<std::size_t N>
int fieldsAbove0(const std::array<int, N> &values)
{
    return int(std::count_if(values.begin(), values.end(), [](int value) { return value > 0; }));
}

// round(10 * sum / count) with halves away from zero, for sum >= 0.
int roundedTenfoldMean(int sum, int count)
{
    // Adds one half before an integer division: a sum of 7 over 6 rows is 146 / 12 = 12, for
    // 11.67. The count must be above 0, which evaluate() ensures by asking only when the profiles
    // are complete.
    return (20 * sum + count) / (2 * count);
}

int levelRank(Level level)
{
    // Lower is better. The enum's own numbers can't be used for ranking, since Incomplete comes
    // first there and must come last here.
    switch (level) {
    case Level::Harmonious:
        return 0;
    case Level::FairlyHarmonious:
        return 1;
    case Level::NotHarmonious:
        return 2;
    case Level::Incomplete:
        return 3;
    }
    return 3;
}

} // namespace

QString Row::caption() const
{
    return captionOf(key);
}

Principle Row::principle() const
{
    return principleOf(key);
}

QString Row::advice() const
{
    // The flag is looked at first because such a row is balanced, and adviceOf() has nothing to
    // say for a balanced verdict.
    return sweetnessAnswersSaltOrBitterness ? saltOrBitternessNote() : adviceOf(key, verdict);
}

int fieldValue(QStringView text, QChar decimalSeparator)
{
    // Values outside the range are pulled to its nearer end, so the judging code can count on its
    // bounds.
    return std::clamp<int>(score::integerValue(text, decimalSeparator), score::MinValue, score::MaxValue);
}

WineValues wineValues(const Profile &wine, QChar decimalSeparator)
{
    return valuesOf<9>(wine, decimalSeparator);
}

FoodValues foodValues(const Profile &food, QChar decimalSeparator)
{
    return valuesOf<11>(food, decimalSeparator);
}

Verdict evaluate(const WineValues &w, const FoodValues &f)
{
    Verdict verdict;
    for (int i = 0; i < RowCount; ++i) {
        // A row's place in `rows` is its key's number. The ideal wine below looks rows up the same
        // way, so RowCount must match the enumerators of RowKey.
        const auto key = RowKey(i);
        const RowFields fields = fieldsOf(key);
        const int food = largestOf(f, fields.food);
        const int wine = largestOf(w, fields.wine);
        // Either field is enough: a dish with A3 at 6 and A4 at 0 already counts as salty or
        // bitter-tending.
        verdict.rows[std::size_t(i)] = key == RowKey::Sweetness
            ? judgeSweetness(food, wine, largest({f[A3], f[A4]}) >= SaltyOrBitterFood)
            : judge(key, food, wine);
    }

    // The warnings read single fields, not the row maxima, so a high V6 in the same row as V5
    // can't set off this one. Both sides must reach their threshold.
    if (w[V5] >= TanninBitterWine && f[A4] >= TanninBitterFood)
        verdict.warnings.append(Warning::TanninBitter);
    if (w[V2] >= AcidOnAcidWine && f[A5] >= AcidOnAcidFood)
        verdict.warnings.append(Warning::AcidOnAcid);

    int gaps = 0;
    bool lessSweet = false;
    for (const Row &row : verdict.rows) {
        // An unscored row must stay out of the count as well as the sum, or its gap of 0 would
        // raise the score.
        if (!row.isScored())
            continue;
        ++verdict.scoredRows;
        gaps += row.gap;
        if (row.verdict != RowVerdict::Balanced)
            ++verdict.failures;
        lessSweet = lessSweet || row.verdict == RowVerdict::WineLessSweet;
    }
    // Added before the level is chosen, so six balanced rows with one warning are fairly
    // harmonious, not harmonious.
    verdict.failures += int(verdict.warnings.size());

    // This test comes first, so thin profiles get no other level, however good their rows look.
    // The fields are counted on each side because a full wine against an empty dish would still
    // score all six rows. It also guarantees at least three scored rows for the mean below.
    if (verdict.scoredRows < MinScoredRows || fieldsAbove0(w) < MinFieldsAbove0 || fieldsAbove0(f) < MinFieldsAbove0)
        verdict.level = Level::Incomplete;
    else if (verdict.failures > FewFailures || lessSweet)
        verdict.level = Level::NotHarmonious;
    else if (verdict.failures == 0)
        verdict.level = Level::Harmonious;
    else
        verdict.level = Level::FairlyHarmonious;

    if (verdict.level != Level::Incomplete) {
        // Each point of mean gap costs ten. Six scored rows with gaps adding up to 9 and one
        // warning give 100 - 15 - 10 = 75.
        int points = 100 - roundedTenfoldMean(gaps, verdict.scoredRows);
        points -= WarningPoints * int(verdict.warnings.size());
        // Taken after the warnings and before the cap. Gaps of 10 in every row leave 0 points, and
        // warnings would push that below 0, hence the lower bound. A wine that is less sweet and
        // has 75 here ends with a score of 50.
        verdict.scoreBeforeCap = std::max(points, 0);
        if (lessSweet)
            points = std::min(points, LessSweetCap);
        verdict.score = std::max(points, 0);
    }

    // Reads what the dish asks for, whatever the row's verdict. The ideal wine is therefore filled
    // in even for incomplete profiles, which have no score.
    const auto asked = [&](RowKey key) { return verdict.rows[std::size_t(key)].food; };
    const int freshness = asked(RowKey::Freshness);
    const int structure = asked(RowKey::Structure);
    // The order must match the vertices in vertexFieldsOf(). A vertex shared by two rows takes the
    // larger demand: aroma 4 and persistence 6 give 6. Freshness and structure each fill two
    // vertices, as their wine fields are spread over two.
    verdict.idealWine = {
        std::max(asked(RowKey::Aroma), asked(RowKey::Persistence)),  freshness, freshness, structure, structure,
        std::max(asked(RowKey::Softness), asked(RowKey::Sweetness)),
    };
    return verdict;
}

Verdict evaluate(const Profile &wine, const Profile &food, QChar decimalSeparator)
{
    return evaluate(wineValues(wine, decimalSeparator), foodValues(food, decimalSeparator));
}

RowFields fieldsOf(RowKey key)
{
    // Each wine field and each food field stands in exactly one row, so no value enters two row
    // maxima. The order inside a list doesn't affect the judgement, which takes the largest, but
    // it is the order fieldsText() prints.
    switch (key) {
    case RowKey::Freshness:
        return {{V2, V3, V4}, {A8, A7}};
    case RowKey::Structure:
        return {{V5, V6}, {A9, A10}};
    case RowKey::Softness:
        return {{V8}, {A3, A4, A5}};
    case RowKey::Sweetness:
        return {{V7}, {A6}};
    case RowKey::Aroma:
        return {{V1}, {A1, A2}};
    case RowKey::Persistence:
        return {{V9}, {A11}};
    }
    return {};
}

QString fieldsText(RowKey key)
{
    const RowFields fields = fieldsOf(key);
    return QStringLiteral("%1 del vino contro %2 del cibo: %3")
        .arg(captionsOf(WineCharacteristics, fields.wine), captionsOf(FoodCharacteristics, fields.food),
             textOf(principleOf(key)));
}

QList<int> vertexFieldsOf(int vertex)
{
    // Built once, on the first call. Its length is tied to IdealWineValues, while the order of its
    // entries has to be kept in step with evaluate() by hand.
    static const std::array<QList<int>, IdealWineValues().size()> Vertices{{
        {V1, V9},
        {V2},
        {V3, V4},
        {V5},
        {V6},
        {V7, V8},
    }};
    // A vertex outside the range gives an empty list instead of a read beyond the array.
    return vertex >= 0 && vertex < int(Vertices.size()) ? Vertices[std::size_t(vertex)] : QList<int>();
}

QString idealWineText(const IdealWineValues &values)
{
    QStringList vertices;
    for (std::size_t vertex = 0; vertex < values.size(); ++vertex)
        vertices.append(captionsOf(WineCharacteristics, vertexFieldsOf(int(vertex)), QStringLiteral("/")) + u' '
                        + QString::number(values[vertex]));
    return QStringLiteral("Vino ideale: ") + vertices.join(QStringLiteral(", "));
}

Standing standingOf(const Verdict &verdict)
{
    return {verdict.level, verdict.score, verdict.scoreBeforeCap};
}

QList<qsizetype> rankOrder(const QList<Verdict> &verdicts)
{
    // Reduced to standings so that both ways of ranking share one comparison.
    QList<Standing> standings;
    standings.reserve(verdicts.size());
    for (const Verdict &verdict : verdicts)
        standings.append(standingOf(verdict));
    return standingOrder(standings);
}

QList<qsizetype> standingOrder(const QList<Standing> &standings)
{
    QList<qsizetype> order(standings.size());
    // Sorts positions rather than standings: the result's first entry is the index of the best
    // wine in the list given.
    std::iota(order.begin(), order.end(), qsizetype(0));
    // Stable: wines that tie at every step keep the order given.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const Standing &x = standings[a];
        const Standing &y = standings[b];
        const int rankX = levelRank(x.level);
        const int rankY = levelRank(y.level);
        // The level outweighs the score, so a fairly harmonious wine at 67 comes before one at 88
        // that is not harmonious.
        if (rankX != rankY)
            return rankX < rankY;
        // No score counts as the lowest.
        const int scoreX = x.score.value_or(-1);
        const int scoreY = y.score.value_or(-1);
        if (scoreX != scoreY)
            return scoreX > scoreY;
        // Decides only between equal scores: of two wines capped at 50, one with 80 before the cap
        // goes ahead of one with 65. The comparison is strict, as the sort requires, so full ties
        // count as equal.
        return x.scoreBeforeCap.value_or(-1) > y.scoreBeforeCap.value_or(-1);
    });
    return order;
}

QString keyOf(RowKey key)
{
    // These words go into the JSON as they stand, so changing one changes the output format. The
    // Italian texts further down are separate and leave the keys alone.
    switch (key) {
    case RowKey::Freshness:
        return QStringLiteral("freshness");
    case RowKey::Structure:
        return QStringLiteral("structure");
    case RowKey::Softness:
        return QStringLiteral("softness");
    case RowKey::Sweetness:
        return QStringLiteral("sweetness");
    case RowKey::Aroma:
        return QStringLiteral("aroma");
    case RowKey::Persistence:
        return QStringLiteral("persistence");
    }
    // Reached only by a value outside the enum.
    return QString();
}

QString keyOf(RowVerdict verdict)
{
    switch (verdict) {
    case RowVerdict::NotScored:
        return QStringLiteral("not_scored");
    case RowVerdict::WineLessSweet:
        return QStringLiteral("wine_less_sweet");
    case RowVerdict::Balanced:
        return QStringLiteral("balanced");
    case RowVerdict::FoodDominates:
        return QStringLiteral("food_dominates");
    case RowVerdict::WineDominates:
        return QStringLiteral("wine_dominates");
    }
    return QString();
}

QString keyOf(Level level)
{
    switch (level) {
    case Level::Incomplete:
        return QStringLiteral("incomplete");
    case Level::Harmonious:
        return QStringLiteral("harmonious");
    case Level::FairlyHarmonious:
        return QStringLiteral("fairly_harmonious");
    case Level::NotHarmonious:
        return QStringLiteral("not_harmonious");
    }
    return QString();
}

QString keyOf(Warning warning)
{
    switch (warning) {
    case Warning::TanninBitter:
        return QStringLiteral("tannin_bitter");
    case Warning::AcidOnAcid:
        return QStringLiteral("acid_on_acid");
    }
    return QString();
}

QString captionOf(RowKey key)
{
    switch (key) {
    case RowKey::Freshness:
        return QStringLiteral("Freschezza");
    case RowKey::Structure:
        return QStringLiteral("Struttura");
    case RowKey::Softness:
        return QStringLiteral("Morbidezza");
    case RowKey::Sweetness:
        return QStringLiteral("Dolcezza");
    case RowKey::Aroma:
        return QStringLiteral("Aromaticità");
    case RowKey::Persistence:
        return QStringLiteral("Persistenza");
    }
    return QString();
}

QString textOf(Principle principle)
{
    return principle == Principle::Contrast ? QStringLiteral("contrapposizione") : QStringLiteral("concordanza");
}

QString textOf(RowVerdict verdict)
{
    switch (verdict) {
    case RowVerdict::NotScored:
        return QStringLiteral("Non valutato");
    case RowVerdict::WineLessSweet:
        return QStringLiteral("Vino meno dolce del cibo");
    case RowVerdict::Balanced:
        return QStringLiteral("Equilibrio");
    case RowVerdict::FoodDominates:
        return QStringLiteral("Prevale il cibo");
    case RowVerdict::WineDominates:
        return QStringLiteral("Prevale il vino");
    }
    return QString();
}

QString textOf(Level level)
{
    switch (level) {
    case Level::Incomplete:
        return QStringLiteral("Profili incompleti");
    case Level::Harmonious:
        return QStringLiteral("Armonico");
    case Level::FairlyHarmonious:
        return QStringLiteral("Abbastanza armonico");
    case Level::NotHarmonious:
        return QStringLiteral("Poco armonico");
    }
    return QString();
}

QString textOf(Warning warning)
{
    switch (warning) {
    case Warning::TanninBitter:
        return QStringLiteral("Tannino e tendenza amarognola: il finale può risultare amaro.");
    case Warning::AcidOnAcid:
        return QStringLiteral("Acidità del vino e tendenza acida del cibo si sommano.");
    }
    return QString();
}

QString adviceOf(RowKey key, RowVerdict verdict)
{
    const bool foodDominates = verdict == RowVerdict::FoodDominates;
    // Balanced and unscored rows leave here, so in the switch below a verdict other than
    // FoodDominates means that the wine has to step back, except for sweetness.
    if (!foodDominates && verdict != RowVerdict::WineDominates && verdict != RowVerdict::WineLessSweet)
        return QString();
    switch (key) {
    case RowKey::Freshness:
        return foodDominates
            ? QStringLiteral("Serve più freschezza: un vino più acido, sapido o effervescente.")
            : QStringLiteral("Freschezza eccessiva per il piatto: meglio un vino meno acido o sapido.");
    case RowKey::Structure:
        return foodDominates ? QStringLiteral("Serve più struttura: più tannino o più alcol.")
                             : QStringLiteral("Il vino è troppo strutturato per il piatto: meno tannino o alcol.");
    case RowKey::Softness:
        return foodDominates ? QStringLiteral("Serve più morbidezza: un vino più rotondo.")
                             : QStringLiteral("Il vino è troppo morbido per il piatto.");
    case RowKey::Sweetness:
        // evaluate() reports any lack of sweetness as WineLessSweet, even by one point, so this
        // row tests for that verdict and not for FoodDominates.
        return verdict == RowVerdict::WineLessSweet
            ? QStringLiteral("Il vino deve essere dolce almeno quanto il piatto.")
            : QStringLiteral("Il vino è troppo dolce per il piatto.");
    case RowKey::Aroma:
        return foodDominates ? QStringLiteral("Serve un vino dai profumi più intensi.")
                             : QStringLiteral("I profumi del vino coprono il piatto.");
    case RowKey::Persistence:
        return foodDominates ? QStringLiteral("Serve un vino più persistente.")
                             : QStringLiteral("Il vino è più persistente del piatto: ne copre il ricordo.");
    }
    return QString();
}

QString saltOrBitternessNote()
{
    return QStringLiteral("La dolcezza del vino bilancia la sapidità o la tendenza amarognola del piatto.");
}

} // namespace nettarin::pairing
