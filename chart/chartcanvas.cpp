#include "chartcanvas.h"

#include "colorresolve.h"

#include <QFontMetrics>
#include <QPainter>

namespace nettarin::chart {

namespace {

// Lines and circles are drawn through pixel centres: the point (x, y) names
// the pixel whose top-left corner is (x, y).
constexpr qreal PixelCentre = 0.5;

QPointF centreOf(QPoint p)
{
    return QPointF(p.x() + PixelCentre, p.y() + PixelCentre);
}

void registerFontSubstitutes()
{
    static const bool registered = [] {
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace

QFont ChartCanvas::initialFont()
{
    registerFontSubstitutes();
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    font.setBold(false);
    return font;
}

ChartCanvas::ChartCanvas(qreal devicePixelRatio)
    : m_devicePixelRatio(devicePixelRatio)
    , m_image(qRound(ChartSize * devicePixelRatio), qRound(ChartSize * devicePixelRatio), QImage::Format_RGB32)
    , m_font(initialFont())
{
    m_image.setDevicePixelRatio(devicePixelRatio);
    m_image.fill(Qt::white);
}

ChartCanvas::ChartCanvas(QPaintDevice *device)
    : m_device(device)
    , m_font(initialFont())
{
}

ChartCanvas::~ChartCanvas()
{
    finish();
}

const QImage &ChartCanvas::image()
{
    finish();
    return m_image;
}

void ChartCanvas::finish()
{
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
}

QPainter &ChartCanvas::painter()
{
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(m_device ? m_device : static_cast<QPaintDevice *>(&m_image));
        m_painter->setRenderHint(QPainter::Antialiasing, true);
        m_painter->setRenderHint(QPainter::TextAntialiasing, true);
    }
    return *m_painter;
}

void ChartCanvas::applyPen(QPainter &p) const
{
    p.setPen(QPen(resolveColor(m_penColor), m_penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void ChartCanvas::fillRect(int left, int top, int right, int bottom)
{
    if (m_brushStyle != BrushStyle::Solid || right <= left || bottom <= top)
        return;
    painter().fillRect(QRect(left, top, right - left, bottom - top), Qt::white);
}

void ChartCanvas::ellipse(int left, int top, int right, int bottom)
{
    QPainter &p = painter();
    applyPen(p);
    p.setBrush(m_brushStyle == BrushStyle::Solid ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
    const QPointF centre((left + right) / 2.0 + PixelCentre, (top + bottom) / 2.0 + PixelCentre);
    p.drawEllipse(centre, (right - left) / 2.0, (bottom - top) / 2.0);
}

void ChartCanvas::polyline(QPoint from, QPoint to)
{
    QPainter &p = painter();
    applyPen(p);
    p.drawLine(centreOf(from), centreOf(to));
}

void ChartCanvas::moveTo(int x, int y)
{
    m_position = QPoint(x, y);
}

void ChartCanvas::lineTo(int x, int y)
{
    const QPoint to(x, y);
    polyline(m_position, to);
    m_position = to;
}

void ChartCanvas::textOut(int x, int y, const QString &text)
{
    QPainter &p = painter();
    p.setFont(m_font);
    const QFontMetrics metrics(m_font, m_device ? m_device : static_cast<QPaintDevice *>(&m_image));
    if (m_brushStyle == BrushStyle::Solid)
        p.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), Qt::white);
    p.setPen(resolveColor(m_fontColor));
    p.drawText(QPoint(x, y + metrics.ascent()), text);
}

void ChartCanvas::setPenWidth(int width)
{
    m_penWidth = width;
}

void ChartCanvas::setPenColor(TColor color)
{
    m_penColor = color;
}

void ChartCanvas::setBrushStyle(BrushStyle style)
{
    m_brushStyle = style;
}

void ChartCanvas::setFontBold(bool bold)
{
    m_font.setBold(bold);
}

void ChartCanvas::setFontColor(TColor color)
{
    m_fontColor = color;
}

void ChartCanvas::setFont(const QFont &font)
{
    m_font = font;
}

void ChartCanvas::saveSnapshot(const QString &key)
{
    if (!isRaster())
        return;
    finish();
    m_snapshot = m_image;
    m_snapshotKey = key;
}

bool ChartCanvas::restoreSnapshot(const QString &key)
{
    if (!isRaster() || m_snapshot.isNull() || key != m_snapshotKey)
        return false;
    finish();
    m_image = m_snapshot;
    return true;
}

} // namespace nettarin::chart
