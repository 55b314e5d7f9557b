#include "chart/chartlegend.h"

#include "chart/chartcanvas.h"
#include "chart/classdrawing.h"
#include "chart/idealwine.h"
#include "chart/pairingchart.h"
#include "model/classreport.h"

#include <QFontMetrics>

namespace nettarin::chart {

namespace {

constexpr int Margin = 10; // left and right edges of the strip
constexpr int Padding = 8; // above the first row and below the last
// With these the strip is a whole number of PDF points high (4 pixels = 3
// points), so a PDF page holds the chart pixel for pixel.
constexpr int RowHeight = 20;
constexpr int SampleToText = 8;  // from the sample's right end to the name
constexpr int EntrySpacing = 20; // from one name to the next sample
constexpr int MarkerRadius = 4;  // as the polygons' vertex rings

QFont legendFont()
{
    QFont font = ChartCanvas::initialFont();
    font.setBold(true);
    return font;
}

} // namespace

QString classLegendName(int cardCount)
{
    return QStringLiteral("Classe (%1 schede)").arg(cardCount);
}

QList<LegendEntry> classLegendEntries(int cardCount, CardColor color, const std::optional<QString> &referencePath)
{
    QList<LegendEntry> entries{{classLegendName(cardCount), color}};
    if (referencePath)
        entries.append({classroom::cardName(*referencePath), ClassReferenceColor, LegendSample::Dotted});
    return entries;
}

LegendEntry studentLegendEntry(const QString &cardPath, CardColor classColor)
{
    QString name = classroom::cardName(cardPath);
    // "anna.vvv" is anna; a name that is all extension stays whole.
    if (const qsizetype dot = name.lastIndexOf(QLatin1Char('.')); dot > 0)
        name.truncate(dot);
    return {QStringLiteral("Studente: ") + name, studentColor(classColor)};
}

LegendLayout layoutLegend(const QList<LegendEntry> &entries, IdealWineOutline idealWine)
{
    LegendLayout layout;
    if (entries.isEmpty())
        return layout;
    QStringList names;
    names.reserve(entries.size() + 1);
    for (const LegendEntry &entry : entries)
        names.append(entry.name);
    if (idealWine == IdealWineOutline::Shown)
        names.append(QString::fromUtf8(IdealWineLegendName));

    const QFontMetrics metrics(legendFont());
    const int lineWidth = ChartSize - 2 * Margin;
    const int maxTextWidth = lineWidth - LegendSampleLength - SampleToText;
    const int textTopInRow = (RowHeight - metrics.height()) / 2;

    int row = 0;
    int x = Margin;
    for (const QString &name : std::as_const(names)) {
        const QString text = metrics.elidedText(name, Qt::ElideMiddle, maxTextWidth);
        const int width = LegendSampleLength + SampleToText + metrics.horizontalAdvance(text);
        if (x > Margin && x + width > Margin + lineWidth) {
            ++row;
            x = Margin;
        }
        const int rowTop = Padding + row * RowHeight;
        layout.items.append({QPoint(x, rowTop + RowHeight / 2),
                             QPoint(x + LegendSampleLength + SampleToText, rowTop + textTopInRow), text});
        x += width + EntrySpacing;
    }
    layout.height = Padding + (row + 1) * RowHeight + Padding;
    return layout;
}

void drawLegend(ChartCanvas &canvas, const QList<LegendEntry> &entries, int top, IdealWineOutline idealWine)
{
    const LegendLayout layout = layoutLegend(entries, idealWine);
    if (layout.height == 0)
        return;

    canvas.setBrushStyle(ChartCanvas::BrushStyle::Solid);
    canvas.fillRect(0, top, ChartSize, top + layout.height);
    canvas.setBrushStyle(ChartCanvas::BrushStyle::Clear);
    canvas.setFont(legendFont());
    for (qsizetype i = 0; i < layout.items.size(); ++i) {
        const LegendLayout::Item &item = layout.items[i];
        const QPoint start = item.sampleStart + QPoint(0, top);
        const QPoint end = start + QPoint(LegendSampleLength, 0);
        // The cards' polygons (and a class's outlines), then the ideal
        // wine's outline.
        const bool card = i < entries.size();
        const CardColor color = card ? entries[i].color : IdealWineColor;
        canvas.setPenColor(color);
        if (!card) {
            canvas.setPenWidth(IdealWinePenWidth);
            canvas.dashedLine({start, end});
        } else if (entries[i].sample == LegendSample::Dotted) {
            canvas.setPenWidth(ClassReferencePenWidth);
            canvas.dottedLine({start, end});
        } else {
            canvas.setPenWidth(4);
            canvas.polyline(start, end);
            drawCircle(canvas, QPoint(start.x() + LegendSampleLength / 2, start.y()), MarkerRadius);
        }
        canvas.setFontColor(color);
        canvas.textOut(item.textOrigin.x(), item.textOrigin.y() + top, item.text);
    }
}

} // namespace nettarin::chart
