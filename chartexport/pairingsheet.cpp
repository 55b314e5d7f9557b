#include "chartexport/pairingsheet.h"

#include "chartexport/chartencoding.h"
#include "chartexport/sheetlayout.h"
#include "model/characteristics.h"
#include "model/pairingreport.h"

#include <QPainter>

namespace nettarin::chartexport {

namespace {

using namespace sheet;

constexpr qreal TableLine = 12;
constexpr qreal VerdictLine = 14;
constexpr qreal AdviceLine = 12;

// A profile's scores as the card holds them, under a caption, one
// characteristic a line; returns the y under the table.
template<std::size_t N>
qreal drawScoreTable(QPainter &painter, qreal top, const QString &caption, const Profile &profile,
                     const std::array<Characteristic, N> &rows)
{
    setFont(painter, 9, true);
    drawLine(painter, QRectF(ColumnLeft, top, ColumnWidth, TableLine + 2), caption);
    qreal y = top + TableLine + 2;
    setFont(painter, 8.5);
    for (std::size_t i = 0; i < N; ++i) {
        const QString value = qsizetype(i) < profile.texts.size() ? profile.texts[qsizetype(i)] : QString();
        const QRectF line(ColumnLeft, y, ColumnWidth, TableLine);
        drawLine(painter, line.adjusted(0, 0, -36, 0), QString::fromUtf8(rows[i].caption));
        drawLine(painter, line, value, Qt::AlignRight);
        painter.setPen(QPen(Qt::lightGray, 0.5));
        painter.drawLine(QPointF(ColumnLeft, y + TableLine), QPointF(ColumnLeft + ColumnWidth, y + TableLine));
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
    setFont(painter, 11, true);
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
    setFont(painter, 9, true);
    columns(y, QStringLiteral("Riga"), QStringLiteral("Cibo"), QStringLiteral("Vino"), QStringLiteral("Verdetto"));
    y += VerdictLine;
    painter.drawLine(QPointF(Margin, y), QPointF(PageWidth - Margin, y));
    for (const pairing::Row &row : verdict.rows) {
        setFont(painter, 9);
        columns(y, row.caption(), QString::number(row.food), QString::number(row.wine), pairing::textOf(row.verdict));
        y += VerdictLine;
        const QString advice = row.advice();
        if (!advice.isEmpty()) {
            setFont(painter, 8.5, false, true);
            drawLine(painter, QRectF(Margin + 16, y - 2, ContentWidth - 16, AdviceLine), advice);
            y += AdviceLine;
        }
    }
    y += 8;
    setFont(painter, 9, true);
    drawLine(painter, QRectF(Margin, y, ContentWidth, VerdictLine),
             verdict.warnings.isEmpty() ? QStringLiteral("Avvertenze: nessuna") : QStringLiteral("Avvertenze:"));
    y += VerdictLine;
    setFont(painter, 9);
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
    drawHeading(painter, QStringLiteral("Scheda di abbinamento"), options.date);

    setFont(painter, 11);
    drawLine(painter, QRectF(Margin, 78, ContentWidth, 18),
             QStringLiteral("Studente: ________________________________________________"));
    setFont(painter, 10);
    drawLine(painter, QRectF(Margin, 100, ContentWidth, 14), QStringLiteral("Vino: ") + entry.wineName);
    drawLine(painter, QRectF(Margin, 116, ContentWidth, 14), QStringLiteral("Cibo: ") + entry.foodName);

    ChartContent content;
    content.wines = {entry.wine};
    content.food = entry.food;
    content.decimalSeparator = options.decimalSeparator;
    content.showIdealWine = options.showIdealWine;
    drawChartAt(painter, sheetChartRect().topLeft(), ChartSide, content, false);
    const qreal underWine = drawScoreTable(painter, ChartTop, QStringLiteral("Vino"), entry.wine, WineCharacteristics);
    drawScoreTable(painter, underWine + 10, QStringLiteral("Cibo"), entry.food, FoodCharacteristics);

    qreal y = drawVerdict(painter, ChartTop + ChartSide + 12, entry.verdict);
    if (options.showIdealWine) {
        setFont(painter, 9);
        painter.drawText(QRectF(Margin, y + 6, ContentWidth, 30), Qt::AlignLeft | Qt::TextWordWrap,
                         idealWineText(entry.verdict.idealWine));
    }
    drawFooter(painter, sheetTastingNote());
}

bool drawPairingSheetOnPage(QPagedPaintDevice &device, const SheetEntry &entry, const SheetOptions &options)
{
    return drawOnPage(device, [&](QPainter &painter) { drawPairingSheet(painter, entry, options); });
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
    return pdfOfPages(QStringLiteral("Scheda di abbinamento"),
                      [&](QPainter &painter, const std::function<void()> &nextPage) {
                          for (qsizetype i = 0; i < entries.size(); ++i) {
                              if (i > 0)
                                  nextPage();
                              drawPairingSheet(painter, entries[i], options);
                          }
                      });
}

} // namespace nettarin::chartexport
