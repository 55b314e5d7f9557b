#pragma once

#include "model/profile.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace nettarin::pairing {

// The verdict of a wine against a dish: six rows, each comparing what the
// dish asks for with what the wine brings, then an overall level, a score,
// warnings and the ideal wine the dish calls for. The thresholds are the
// program's reading of the Italian sommeliers' method.

enum class RowKey { Freshness, Structure, Softness, Sweetness, Aroma, Persistence };
inline constexpr int RowCount = 6;

// Contrapposizione: the wine counters the dish. Concordanza: it matches it.
enum class Principle { Contrast, Agreement };

enum class RowVerdict { NotScored, WineLessSweet, Balanced, FoodDominates, WineDominates };

enum class Level { Incomplete, Harmonious, FairlyHarmonious, NotHarmonious };

enum class Warning { TanninBitter, AcidOnAcid };

struct Row {
    RowKey key;
    int food; // what the dish asks for, 0..10
    int wine; // what the wine brings, 0..10
    RowVerdict verdict;
    int gap; // how far the row is from balance
    // A sweetness row balanced only because the dish is salty or
    // bitter-tending enough for a much sweeter wine (a passito on a blue
    // cheese): no failure, but it says why.
    bool sweetnessAnswersSaltOrBitterness = false;

    QString caption() const;
    Principle principle() const;
    // The line under the row: which way the wine should move for a failing
    // row, or for a sweetness row balanced by the dish's salt or bitterness
    // the note that says so; empty for any other balanced or unscored row.
    QString advice() const;
    bool isScored() const { return verdict != RowVerdict::NotScored; }
};

// The fields a row compares, as indexes into WineCharacteristics and
// FoodCharacteristics (V1 and A1 are 0), in the order the rules name them.
struct RowFields {
    QList<int> wine;
    QList<int> food;
};
RowFields fieldsOf(RowKey key);
// The fields of a row and its principle in words, the window's captions:
// "Acidità, Effervescenza, Sapidità del vino contro Tendenza dolce,
// Grassezza del cibo: contrapposizione".
QString fieldsText(RowKey key);

// The plotting integers of the fields, each brought into 0..10, in the
// window's row order.
using WineValues = std::array<int, 9>;  // V1..V9
using FoodValues = std::array<int, 11>; // A1..A11
// The ideal wine's values at the six wine vertices of the chart.
using IdealWineValues = std::array<int, 6>;

// The wine fields at each of the chart's six wine vertices (0..5), as
// indexes into WineCharacteristics.
QList<int> vertexFieldsOf(int vertex);
// The ideal wine's values by vertex, in words: "Vino ideale: Intens.
// olfattiva/P.A.I. 6, Acidità 4, Effervescenza/Sapidità 4, ...".
QString idealWineText(const IdealWineValues &values);

struct Verdict {
    std::array<Row, RowCount> rows;
    int scoredRows = 0;
    int failures = 0; // failing rows and warnings
    Level level = Level::Incomplete;
    std::optional<int> score; // 0..100; none when the profiles are incomplete
    // The score a wine less sweet than the dish would have without the cap
    // of 50 that keeps it down (never below 0); for any other wine the score
    // itself. Of two wines capped alike, the higher ranks first.
    std::optional<int> scoreBeforeCap;
    QList<Warning> warnings;
    IdealWineValues idealWine{};
};

// A field's plotting integer (the number the chart plots) brought into 0..10.
int fieldValue(QStringView text, QChar decimalSeparator);
WineValues wineValues(const Profile &wine, QChar decimalSeparator);
FoodValues foodValues(const Profile &food, QChar decimalSeparator);

Verdict evaluate(const WineValues &wine, const FoodValues &food);
// The profiles as the window holds them, read with its decimal separator.
Verdict evaluate(const Profile &wine, const Profile &food, QChar decimalSeparator);

// What the ranking compares of a verdict, all a long ranking needs to keep
// of each wine until it is ordered.
struct Standing {
    Level level = Level::Incomplete;
    std::optional<int> score;
    std::optional<int> scoreBeforeCap;
};
Standing standingOf(const Verdict &verdict);

// Indexes into `verdicts`, best first: by level (harmonious, fairly
// harmonious, not harmonious, incomplete), then by score, higher first (no
// score last), then by the score before the cap of a wine less sweet than
// the dish (of two wines capped at 50 on a dessert, the sweeter first), then
// in the order given.
QList<qsizetype> rankOrder(const QList<Verdict> &verdicts);
// The same order from the verdicts' standings.
QList<qsizetype> standingOrder(const QList<Standing> &standings);

// Keys, as the JSON output names them ("freshness", "wine_dominates", ...).
QString keyOf(RowKey key);
QString keyOf(RowVerdict verdict);
QString keyOf(Level level);
QString keyOf(Warning warning);

// The program's Italian texts.
QString captionOf(RowKey key);
QString textOf(Principle principle);
QString textOf(RowVerdict verdict);
QString textOf(Level level);
QString textOf(Warning warning);
// The advice of a row's verdict; empty for a verdict that needs none.
QString adviceOf(RowKey key, RowVerdict verdict);
// The note of a sweetness row balanced by the dish's salt or bitterness.
QString saltOrBitternessNote();

} // namespace nettarin::pairing
