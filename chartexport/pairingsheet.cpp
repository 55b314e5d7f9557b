#include "chartexport/pairingsheet.h"

#include "chart/chartcanvas.h"
#include "chartexport/chartencoding.h"
#include "model/characteristics.h"
#include "model/pairingreport.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace nettarin::chartexport {

namespace {

// The page is laid out in points (1/72 inch): the writer's resolution makes
// one device unit a point.
constexpr int PointsPerInch = 72;
constexpr qreal PageWidth = 595;
constexpr qreal PageHeight = 842;
constexpr qreal Margin = 42.5; // 15 mm
constexpr qreal ContentWidth = PageWidth - 2 * Margin;
constexpr qreal ChartTop = 136;
constexpr qreal ChartSide = 12 / 2.54 * PointsPerInch; // 12 cm
constexpr qreal TableGap = 12;
constexpr qreal TableLeft = Margin + ChartSide + TableGap;
constexpr qreal TableWidth = PageWidth - Margin - TableLeft;
constexpr qreal TableLine = 12;
constexpr qreal VerdictLine = 14;
constexpr qreal AdviceLine = 12;

// The sheet's coordinates are points, which the painter scales onto its
// device; what is sized by the device's own dots per inch (a font's point
// size) is brought back to one point a unit by this factor, 1 on the PDF
// writer.
qreal deviceToPoints(const QPainter &painter)
{
    return qreal(PointsPerInch) / painter.device()->logicalDpiY();
}

// Sets the painter's font to the sheet's face at `points`.
void setSheetFont(QPainter &painter, qreal points, bool bold = false, bool italic = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points * deviceToPoints(painter));
    font.setBold(bold);
    font.setItalic(italic);
    // Ligatures would turn "ff" into one glyph, which a reader of the PDF
    // cannot search for.
    font.setStyleStrategy(QFont::PreferNoShaping);
    painter.setFont(font);
}

// One line of text in the box, cut with an ellipsis when it is wider.
void drawLine(QPainter &painter, const QRectF &box, const QString &text, Qt::Alignment align = Qt::AlignLeft)
{
    const QString shown = QFontMetricsF(painter.font()).elidedText(text, Qt::ElideMiddle, box.width());
    painter.drawText(box, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}

// The chart of the wine against the dish, drawn by the chart code with the
// sheet's painter straight into its place, so it stays vector.
void drawSheetChart(QPainter &painter, const SheetEntry &entry, const SheetOptions &options)
{
    const QRectF place = sheetChartRect();
    painter.save();
    painter.translate(place.topLeft());
    painter.scale(place.width() / chart::ChartSize, place.height() / chart::ChartSize);
    {
        chart::ChartCanvas canvas(painter);
        ChartContent content;
        content.wines = {entry.wine};
        content.food = entry.food;
        content.decimalSeparator = options.decimalSeparator;
        content.showIdealWine = options.showIdealWine;
        drawChart(canvas, content, false);
    }
    painter.restore();
}

// A profile's scores as the card holds them, under a caption, one
// characteristic a line; returns the y under the table.
template<std::size_t N>
qreal drawScoreTable(QPainter &painter, qreal top, const QString &caption, const Profile &profile,
                     const std::array<Characteristic, N> &rows)
{
    setSheetFont(painter, 9, true);
    drawLine(painter, QRectF(TableLeft, top, TableWidth, TableLine + 2), caption);
    qreal y = top + TableLine + 2;
    setSheetFont(painter, 8.5);
    for (std::size_t i = 0; i < N; ++i) {
        const QString value = qsizetype(i) < profile.texts.size() ? profile.texts[qsizetype(i)] : QString();
        const QRectF line(TableLeft, y, TableWidth, TableLine);
        drawLine(painter, line.adjusted(0, 0, -36, 0), QString::fromUtf8(rows[i].caption));
        drawLine(painter, line, value, Qt::AlignRight);
        painter.setPen(QPen(Qt::lightGray, 0.5));
        painter.drawLine(QPointF(TableLeft, y + TableLine), QPointF(TableLeft + TableWidth, y + TableLine));
        painter.setPen(Qt::black);
        y += TableLine;
    }
    return y;
}

// The columns of the verdict's table: row, dish, wine, verdict.
constexpr qreal RowColumn = 120;
constexpr qreal ValueColumn = 44;

// The verdict: level and score, the six rows each with its advice under it,
// then the warnings; returns the y under it.
qreal drawVerdict(QPainter &painter, qreal top, const pairing::Verdict &verdict)
{
    setSheetFont(painter, 11, true);
    drawLine(painter, QRectF(Margin, top, ContentWidth, 18),
             QStringLiteral("Esito: %1    %2").arg(pairing::textOf(verdict.level), pairing::scoreText(verdict)));
    qreal y = top + 24;
    const auto columns = [&](qreal at, const QString &row, const QString &food, const QString &wine,
                             const QString &judgement) {
        drawLine(painter, QRectF(Margin, at, RowColumn, VerdictLine), row);
        drawLine(painter, QRectF(Margin + RowColumn, at, ValueColumn, VerdictLine), food, Qt::AlignHCenter);
        drawLine(painter, QRectF(Margin + RowColumn + ValueColumn, at, ValueColumn, VerdictLine), wine,
                 Qt::AlignHCenter);
        const qreal verdictLeft = Margin + RowColumn + 2 * ValueColumn + 8;
        drawLine(painter, QRectF(verdictLeft, at, PageWidth - Margin - verdictLeft, VerdictLine), judgement);
    };
    setSheetFont(painter, 9, true);
    columns(y, QStringLiteral("Riga"), QStringLiteral("Cibo"), QStringLiteral("Vino"), QStringLiteral("Verdetto"));
    y += VerdictLine;
    painter.drawLine(QPointF(Margin, y), QPointF(PageWidth - Margin, y));
    for (const pairing::Row &row : verdict.rows) {
        setSheetFont(painter, 9);
        columns(y, row.caption(), QString::number(row.food), QString::number(row.wine), pairing::textOf(row.verdict));
        y += VerdictLine;
        const QString advice = row.advice();
        if (!advice.isEmpty()) {
            setSheetFont(painter, 8.5, false, true);
            drawLine(painter, QRectF(Margin + 16, y - 2, ContentWidth - 16, AdviceLine), advice);
            y += AdviceLine;
        }
    }
    y += 8;
    setSheetFont(painter, 9, true);
    drawLine(painter, QRectF(Margin, y, ContentWidth, VerdictLine),
             verdict.warnings.isEmpty() ? QStringLiteral("Avvertenze: nessuna") : QStringLiteral("Avvertenze:"));
    y += VerdictLine;
    setSheetFont(painter, 9);
    for (const pairing::Warning warning : verdict.warnings) {
        drawLine(painter, QRectF(Margin + 16, y, ContentWidth - 16, AdviceLine), pairing::textOf(warning));
        y += AdviceLine;
    }
    return y;
}

// The ideal wine's value at each of the chart's six wine vertices, named by
// the wine's characteristics that vertex gathers.
QString idealWineText(const pairing::IdealWineValues &ideal)
{
    static constexpr std::array<std::array<int, 2>, 6> vertexFields{
        {{0, 8}, {1, -1}, {2, 3}, {4, -1}, {5, -1}, {6, 7}}};
    QStringList parts;
    for (std::size_t v = 0; v < vertexFields.size(); ++v) {
        QString name = QString::fromUtf8(WineCharacteristics[std::size_t(vertexFields[v][0])].caption);
        if (vertexFields[v][1] >= 0)
            name += QStringLiteral(" e ")
                + QString::fromUtf8(WineCharacteristics[std::size_t(vertexFields[v][1])].caption);
        parts.append(QStringLiteral("%1 %2").arg(name).arg(ideal[v]));
    }
    return QStringLiteral("Vino ideale per il piatto: ") + parts.join(QStringLiteral(", ")) + QLatin1Char('.');
}

} // namespace

void drawPairingSheet(QPainter &painter, const SheetEntry &entry, const SheetOptions &options)
{
    painter.setPen(Qt::black);
    setSheetFont(painter, 18, true);
    const QRectF titleBox(Margin, 38, ContentWidth, 28);
    painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Scheda di abbinamento"));
    setSheetFont(painter, 10);
    painter.drawText(titleBox, Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Data: ") + options.date.toString(QStringLiteral("dd/MM/yyyy")));
    painter.drawLine(QPointF(Margin, 70), QPointF(PageWidth - Margin, 70));

    setSheetFont(painter, 11);
    drawLine(painter, QRectF(Margin, 78, ContentWidth, 18),
             QStringLiteral("Studente: ________________________________________________"));
    setSheetFont(painter, 10);
    drawLine(painter, QRectF(Margin, 100, ContentWidth, 14), QStringLiteral("Vino: ") + entry.wineName);
    drawLine(painter, QRectF(Margin, 116, ContentWidth, 14), QStringLiteral("Cibo: ") + entry.foodName);

    drawSheetChart(painter, entry, options);
    const qreal underWine = drawScoreTable(painter, ChartTop, QStringLiteral("Vino"), entry.wine, WineCharacteristics);
    drawScoreTable(painter, underWine + 10, QStringLiteral("Cibo"), entry.food, FoodCharacteristics);

    qreal y = drawVerdict(painter, ChartTop + ChartSide + 12, entry.verdict);
    if (options.showIdealWine) {
        setSheetFont(painter, 9);
        painter.drawText(QRectF(Margin, y + 6, ContentWidth, 30), Qt::AlignLeft | Qt::TextWordWrap,
                         idealWineText(entry.verdict.idealWine));
    }
    setSheetFont(painter, 9, false, true);
    const qreal footer = PageHeight - Margin - 14;
    painter.drawLine(QPointF(Margin, footer - 4), QPointF(PageWidth - Margin, footer - 4));
    drawLine(painter, QRectF(Margin, footer, ContentWidth, 14), sheetTastingNote());
}

bool drawPairingSheetOnPage(QPagedPaintDevice &device, const SheetEntry &entry, const SheetOptions &options)
{
    const int dotsPerInch = device.logicalDpiX();
    const QPageLayout layout = device.pageLayout();
    const QRectF paper = layout.fullRectPixels(dotsPerInch);
    const QRectF printable = layout.paintRectPixels(dotsPerInch);
    const qreal scale = std::min(
        {qreal(dotsPerInch) / PointsPerInch, paper.width() / PageWidth, paper.height() / PageHeight});
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The painter starts at the printable area's corner, the sheet's
    // margins at the paper's edge.
    painter.translate(paper.topLeft() - printable.topLeft());
    painter.scale(scale, scale);
    drawPairingSheet(painter, entry, options);
    return painter.end();
}

QRectF sheetChartRect()
{
    return QRectF(Margin, ChartTop, ChartSide, ChartSide);
}

QString sheetTastingNote()
{
    return QStringLiteral("Il grafico è un aiuto allo studio: l'ultima parola spetta alla degustazione.");
}

Result<QByteArray> pairingSheetsPdf(const QList<SheetEntry> &entries, const SheetOptions &options)
{
    if (entries.isEmpty())
        return Error{QStringLiteral("no sheet to write")};
    const Error notDrawn{QStringLiteral("the sheet could not be drawn")};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(PointsPerInch);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setTitle(QStringLiteral("Scheda di abbinamento"));
    writer.setCreator(QStringLiteral("Nettarin"));
    QPainter painter;
    if (!painter.begin(&writer))
        return notDrawn;
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i > 0)
            writer.newPage();
        drawPairingSheet(painter, entries[i], options);
    }
    painter.end();
    if (bytes.isEmpty())
        return notDrawn;
    return bytes;
}

} // namespace nettarin::chartexport
