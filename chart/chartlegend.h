#pragma once

#include "chart/pairingchart.h"
#include "model/cardcolor.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <optional>

namespace nettarin::chart {

class ChartCanvas;

// How an entry's sample is drawn: a polygon's line with its vertex ring (a
// card, a class's mean profile), or a dotted line (a class's reference).
enum class LegendSample { Profile, Dotted };

// One line of the legend strip: a card's name in its polygon's color.
struct LegendEntry {
    QString name;
    CardColor color;
    LegendSample sample = LegendSample::Profile;
};

// The names of a class's entries: "Classe (N schede)".
QString classLegendName(int cardCount);

// A class's entries, before the cards': "Classe (N schede)" in the class
// color, then the reference card's file name with a dotted sample when
// there is one.
QList<LegendEntry> classLegendEntries(int cardCount, CardColor color, const std::optional<QString> &referencePath);

// The entry of a student's card shown over its class, in place of its
// side's: "Studente: " and the card's name without its extension
// ("Studente: anna"), in studentColor() of the class color.
LegendEntry studentLegendEntry(const QString &cardPath, CardColor classColor);

// Where the strip's entries go: a sample of the polygon's line (with its
// vertex ring) followed by the name, laid out left to right and wrapped onto
// further rows. Positions are relative to the strip's top-left corner.
struct LegendLayout {
    struct Item {
        QPoint sampleStart; // left end of the sample line, on the row's middle
        QPoint textOrigin;  // top-left corner of the name
        QString text;       // the name, shortened in the middle if too long
    };
    QList<Item> items;
    int height = 0; // 0 when there is nothing to name
};

inline constexpr int LegendSampleLength = 20;

// The name of the ideal wine's entry.
inline constexpr auto IdealWineLegendName = "Vino ideale";

// The strip spans the chart's width; the names are in the captions' bold font.
// When the chart shows the ideal wine, one more item after the cards' names
// it: a sample of its dashed grey outline and "Vino ideale", in grey. With no
// card there is no strip.
LegendLayout layoutLegend(const QList<LegendEntry> &entries, IdealWineOutline idealWine = IdealWineOutline::Hidden);

// Draws the strip with its top edge at `top` (the chart's bottom edge when it
// sits under the chart). The canvas's device must reach top + height.
void drawLegend(ChartCanvas &canvas, const QList<LegendEntry> &entries, int top,
                IdealWineOutline idealWine = IdealWineOutline::Hidden);

} // namespace nettarin::chart
