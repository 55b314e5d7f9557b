#include "chartexport/sheetlayout.h"

#include "chart/chartcanvas.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace nettarin::chartexport::sheet {

namespace {

// The page's coordinates are points, which the painter scales onto its
// device; what is sized by the device's own dots per inch (a font's point
// size) is brought back to one point a unit by this factor, 1 on the PDF
// writer.
qreal deviceToPoints(const QPainter &painter)
{
    return qreal(PointsPerInch) / painter.device()->logicalDpiY();
}

} // namespace

void setFont(QPainter &painter, qreal points, bool bold, bool italic)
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

void drawLine(QPainter &painter, const QRectF &box, const QString &text, Qt::Alignment align)
{
    const QString shown =
        QFontMetricsF(painter.font(), painter.device()).elidedText(text, Qt::ElideMiddle, box.width());
    painter.drawText(box, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}

QStringList wrappedLines(QPainter &painter, const QString &text, qreal width)
{
    // A text that fits stays whole, by the measure the columns are made
    // with.
    if (QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(text) <= width)
        return {text};
    QTextLayout layout(text, painter.font(), painter.device());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The blank a line is broken at stays at its end: it is not drawn.
        QString part = text.mid(line.textStart(), line.textLength());
        while (part.endsWith(QLatin1Char(' ')))
            part.chop(1);
        lines.append(part);
    }
    layout.endLayout();
    if (lines.isEmpty())
        lines.append(QString());
    return lines;
}

void drawHeading(QPainter &painter, const QString &title, const QDate &date)
{
    drawHeading(painter, title, QStringLiteral("Data: ") + date.toString(QStringLiteral("dd/MM/yyyy")));
}

bool drawHeading(QPainter &painter, const QString &title, const QString &dateLine)
{
    constexpr qreal TitleGap = 12;
    painter.setPen(Qt::black);
    setFont(painter, 18, true);
    const QRectF titleBox(Margin, 38, ContentWidth, 28);
    const qreal titleWidth = QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(title);
    painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter, title);
    setFont(painter, 10);
    const bool fits = titleWidth + TitleGap
            + QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(dateLine)
        <= ContentWidth;
    if (fits)
        painter.drawText(titleBox, Qt::AlignRight | Qt::AlignVCenter, dateLine);
    painter.drawLine(QPointF(Margin, 70), QPointF(PageWidth - Margin, 70));
    return fits;
}

namespace {

constexpr qreal FooterLine = 12;

// How many lines the note at the foot of the page takes: one, or two when
// it is longer than the page is wide.
int footerLines(QPainter &painter, const QString &note)
{
    setFont(painter, 9, false, true);
    return QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(note) <= ContentWidth ? 1 : 2;
}

// The top of the note at the foot of the page, on so many lines.
qreal footerTopFor(int lines)
{
    return FooterTop - (lines - 1) * FooterLine;
}

} // namespace

qreal footerTop(QPainter &painter, const QString &note)
{
    return footerTopFor(footerLines(painter, note));
}

void drawFooter(QPainter &painter, const QString &note)
{
    painter.setPen(Qt::black);
    const int lines = footerLines(painter, note);
    const qreal top = footerTopFor(lines);
    painter.drawLine(QPointF(Margin, top - 4), QPointF(PageWidth - Margin, top - 4));
    if (lines == 1)
        drawLine(painter, QRectF(Margin, top, ContentWidth, 14), note);
    else
        painter.drawText(QRectF(Margin, top, ContentWidth, 14 + FooterLine), Qt::AlignLeft | Qt::TextWordWrap, note);
}

qreal drawChartAt(QPainter &painter, QPointF topLeft, qreal width, const ChartContent &content, bool legend)
{
    const qreal scale = width / chart::ChartSize;
    painter.save();
    painter.translate(topLeft);
    painter.scale(scale, scale);
    {
        chart::ChartCanvas canvas(painter);
        drawChart(canvas, content, legend);
    }
    painter.restore();
    return topLeft.y() + chartSizeFor(content, legend).height() * scale;
}

Result<QByteArray> pdfOfPages(const QString &title, const PageDrawer &draw)
{
    const Error notDrawn{QStringLiteral("the sheet could not be drawn")};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(PointsPerInch);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Nettarin"));
    QPainter painter;
    if (!painter.begin(&writer))
        return notDrawn;
    painter.setRenderHint(QPainter::Antialiasing, true);
    draw(painter, [&writer] { writer.newPage(); });
    painter.end();
    if (bytes.isEmpty())
        return notDrawn;
    return bytes;
}

bool drawOnPage(QPagedPaintDevice &device, const std::function<void(QPainter &painter)> &draw)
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
    // The painter starts at the printable area's corner, the page's
    // margins at the paper's edge.
    painter.translate(paper.topLeft() - printable.topLeft());
    painter.scale(scale, scale);
    draw(painter);
    return painter.end();
}

} // namespace nettarin::chartexport::sheet
