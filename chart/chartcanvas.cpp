#include "chart/chartcanvas.h"

#include "chart/colorresolve.h"
#include "chart/hugepageimage.h"

#include <QFontMetrics>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstring>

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

// A surface-sized image. Fresh memory can be slow to touch a small page at a
// time, and a chart's surface is touched whole at once.
QImage surfaceImage(QSize size, QImage::Format format, qreal devicePixelRatio)
{
    QImage image = hugePageImage(size, format);
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

// Whether every pixel of a 32-bit image is a grey: red, green and blue
// alike.
bool isAllGrey(const QImage &image)
{
    const int width = image.width();
    const int height = image.height();
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        QRgb differences = 0;
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            differences |= (pixel ^ (pixel >> 8)) & 0xffffU;
        }
        if (differences != 0)
            return false;
    }
    return true;
}

// Keeps the pixels of a 32-bit surface in `kept`, in the buffer it already
// has when it fits: as one byte a pixel when they are all grey (the chart's
// frame: black lines and captions, smoothed, on white), else as they are.
// The bytes are the same ones either way once put back.
void keepPixels(const QImage &from, QImage &kept)
{
    const QImage::Format format = isAllGrey(from) ? QImage::Format_Grayscale8 : from.format();
    if (kept.size() != from.size() || kept.format() != format)
        kept = QImage(from.size(), format);
    if (kept.isNull())
        return;
    const int width = from.width();
    const int height = from.height();
    const auto rowBytes = std::size_t(from.bytesPerLine());
    for (int y = 0; y < height; ++y) {
        const uchar *source = from.constScanLine(y);
        uchar *target = kept.scanLine(y);
        if (format != QImage::Format_Grayscale8) {
            std::memcpy(target, source, rowBytes);
            continue;
        }
        const auto *pixels = reinterpret_cast<const QRgb *>(source);
        for (int x = 0; x < width; ++x)
            target[x] = uchar(pixels[x]);
    }
}

// Puts kept pixels back on a 32-bit surface of their size.
void restorePixels(const QImage &kept, QImage &to)
{
    const bool grey = kept.format() == QImage::Format_Grayscale8;
    const int width = to.width();
    const int height = to.height();
    const auto rowBytes = std::size_t(to.bytesPerLine());
    uchar *const bits = to.bits();
    for (int y = 0; y < height; ++y) {
        const uchar *source = kept.constScanLine(y);
        uchar *target = bits + std::size_t(y) * rowBytes;
        if (!grey) {
            std::memcpy(target, source, rowBytes);
            continue;
        }
        auto *pixels = reinterpret_cast<QRgb *>(target);
        for (int x = 0; x < width; ++x)
            pixels[x] = 0xff000000U | (QRgb(source[x]) * 0x010101U);
    }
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
    , m_image(surfaceImage(QSize(qRound(ChartSize * devicePixelRatio), qRound(ChartSize * devicePixelRatio)),
                           QImage::Format_RGB32, devicePixelRatio))
    , m_font(initialFont())
{
    m_image.fill(Qt::white);
}

ChartCanvas::ChartCanvas(QPaintDevice *device, const QTransform &placement)
    : m_device(device)
    , m_placement(placement)
    , m_font(initialFont())
{
}

ChartCanvas::ChartCanvas(QPainter &painter)
    : m_device(painter.device())
    , m_borrowedPainter(&painter)
    , m_font(initialFont())
{
    if (painter.isActive()) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
    }
}

ChartCanvas::~ChartCanvas()
{
    finish();
}

bool ChartCanvas::begin()
{
    return painter().isActive();
}

const QImage &ChartCanvas::image()
{
    finish();
    return m_image;
}

void ChartCanvas::finish()
{
    if (m_painter) {
        if (m_painter->isActive())
            m_painter->end();
        m_painter.reset();
    }
}

QPainter &ChartCanvas::painter()
{
    if (m_borrowedPainter)
        return *m_borrowedPainter;
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(m_device ? m_device : static_cast<QPaintDevice *>(&m_image));
        if (m_painter->isActive()) {
            m_painter->setRenderHint(QPainter::Antialiasing, true);
            m_painter->setRenderHint(QPainter::TextAntialiasing, true);
            if (m_device)
                m_painter->setTransform(m_placement);
            else if (m_devicePixelRatio < 1.0)
                // A painter scales a raster by its density only from 1 up;
                // a chart shown smaller than 660 pixels is scaled here.
                m_painter->scale(m_devicePixelRatio, m_devicePixelRatio);
        }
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

void ChartCanvas::drawEllipseDirect(QPainter &p, QPointF centre, qreal rx, qreal ry)
{
    applyPen(p);
    p.setBrush(m_brushStyle == BrushStyle::Solid ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
    p.drawEllipse(centre, rx, ry);
}

ChartCanvas::Stamp ChartCanvas::trimmedToInk(const QImage &image, QPoint offset, int scale)
{
    // Fully transparent pixels leave the surface as it is, so only the
    // rows and columns with ink are kept (on whole logical pixels): most of
    // a marker's square is empty, and every pixel copied costs time.
    int top = image.height();
    int bottom = -1;
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            top = std::min(top, y);
            bottom = y;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    if (bottom < 0)
        return Stamp{QImage(), offset};
    const QRect ink(QPoint(left / scale * scale, top / scale * scale),
                    QPoint((right / scale + 1) * scale - 1, (bottom / scale + 1) * scale - 1));
    Stamp stamp{image.copy(ink), offset + ink.topLeft() / scale};
    stamp.image.setDevicePixelRatio(scale);
    return stamp;
}

const ChartCanvas::Stamp *ChartCanvas::sprite(SpriteKind kind, int width, int height)
{
    constexpr int Largest = 32;
    const qreal scale = m_devicePixelRatio;
    if (!isRaster() || width > Largest || height > Largest || width < 0 || height < 0 || scale != std::floor(scale))
        return nullptr;
    const quint64 key = (quint64(static_cast<quint32>(m_penColor.value())) << 32) | (quint64(m_penWidth & 0xFF) << 24)
        | (quint64(width) << 16) | (quint64(height) << 8) | (m_brushStyle == BrushStyle::Solid ? 2u : 0u)
        | (kind == SpriteKind::LineCap ? 1u : 0u);
    auto found = m_sprites.constFind(key);
    if (found != m_sprites.constEnd())
        return &found.value();
    // The sprite's origin is the pixel of the box's top-left corner less a
    // margin for the pen; the shape sits in it as it would on the chart.
    const int margin = spriteMargin();
    const int side = Largest + 2 * margin;
    QImage image(qRound(side * scale), qRound(side * scale), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        const QPointF centre(margin + width / 2.0 + PixelCentre, margin + height / 2.0 + PixelCentre);
        if (kind == SpriteKind::Ellipse) {
            drawEllipseDirect(p, centre, width / 2.0, height / 2.0);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(resolveColor(m_penColor));
            p.drawEllipse(centre, m_penWidth / 2.0, m_penWidth / 2.0);
        }
    }
    return &m_sprites.insert(key, trimmedToInk(image, QPoint(0, 0), int(scale))).value();
}

void ChartCanvas::ellipse(int left, int top, int right, int bottom)
{
    QPainter &p = painter();
    if (const Stamp *stamp = sprite(SpriteKind::Ellipse, right - left, bottom - top)) {
        p.drawImage(QPoint(left - spriteMargin(), top - spriteMargin()) + stamp->offset, stamp->image);
        return;
    }
    drawEllipseDirect(p, QPointF((left + right) / 2.0 + PixelCentre, (top + bottom) / 2.0 + PixelCentre),
                      (right - left) / 2.0, (bottom - top) / 2.0);
}

void ChartCanvas::polyline(QPoint from, QPoint to)
{
    QPainter &p = painter();
    const Stamp *cap = m_penWidth > 1 ? sprite(SpriteKind::LineCap, 0, 0) : nullptr;
    if (!cap) {
        applyPen(p);
        p.drawLine(centreOf(from), centreOf(to));
        return;
    }
    // A line of no length leaves no ink when drawn with a pen (as on a PNG),
    // so it leaves none here either: a lone vertex keeps its open ring.
    if (from == to)
        return;
    // A wide line with round caps, drawn as a flat-capped line and a round
    // cap at each end: the same shape, several times faster on a raster.
    p.setPen(QPen(resolveColor(m_penColor), m_penWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawLine(centreOf(from), centreOf(to));
    const QPoint capOffset = cap->offset - QPoint(spriteMargin(), spriteMargin());
    p.drawImage(from + capOffset, cap->image);
    p.drawImage(to + capOffset, cap->image);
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

void ChartCanvas::dashedOutline(const QList<QPoint> &points)
{
    patternedPath(points, true, LinePattern::Dashed);
}

void ChartCanvas::dashedLine(const QList<QPoint> &points)
{
    patternedPath(points, false, LinePattern::Dashed);
}

void ChartCanvas::dottedOutline(const QList<QPoint> &points)
{
    patternedPath(points, true, LinePattern::Dotted);
}

void ChartCanvas::dottedLine(const QList<QPoint> &points)
{
    patternedPath(points, false, LinePattern::Dotted);
}

void ChartCanvas::shadeBetween(const QList<QPoint> &outer, const QList<QPoint> &inner, CardColor color, int alpha)
{
    if (outer.size() < 3)
        return;
    const auto polygonOf = [](const QList<QPoint> &points) {
        QPolygonF polygon;
        polygon.reserve(points.size() + 1);
        for (const QPoint &point : points)
            polygon.append(centreOf(point));
        polygon.append(centreOf(points.front()));
        return polygon;
    };
    QPainterPath area;
    area.addPolygon(polygonOf(outer));
    if (inner.size() >= 3) {
        QPainterPath hole;
        hole.addPolygon(polygonOf(inner));
        area = area.subtracted(hole);
    }
    QColor shade = resolveColor(color);
    shade.setAlpha(std::clamp(alpha, 0, 255));
    QPainter &p = painter();
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPath(area);
}

void ChartCanvas::patternedPath(const QList<QPoint> &points, bool closed, LinePattern pattern)
{
    if (points.isEmpty())
        return;
    QPainter &p = painter();
    p.setBrush(Qt::NoBrush);
    if (points.size() == 1) {
        p.setPen(QPen(resolveColor(m_penColor), m_penWidth, Qt::SolidLine, Qt::RoundCap));
        p.drawPoint(centreOf(points.front()));
        return;
    }
    if (!isRaster()) {
        // A vector file keeps one dashed outline.
        QPolygonF polygon;
        polygon.reserve(points.size());
        for (const QPoint &point : points)
            polygon.append(centreOf(point));
        p.setPen(QPen(resolveColor(m_penColor), m_penWidth, pattern == LinePattern::Dashed ? Qt::DashLine : Qt::DotLine,
                      Qt::FlatCap, Qt::RoundJoin));
        if (closed)
            p.drawPolygon(polygon);
        else
            p.drawPolyline(polygon);
        return;
    }
    // On a raster, the platform's pattern (Qt::DashLine: four pen widths on,
    // two off; Qt::DotLine: one on, two off) is laid out along the whole
    // path, running on round the corners, and the dashes drawn as plain
    // lines: the same dashes, several times faster than a patterned stroke.
    const qreal on = (pattern == LinePattern::Dashed ? 4.0 : 1.0) * m_penWidth;
    const qreal off = 2.0 * m_penWidth;
    QList<QLineF> dashes;
    bool drawing = true;
    qreal left = on; // what is left of the current dash or gap
    const qsizetype edges = closed ? points.size() : points.size() - 1;
    for (qsizetype i = 0; i < edges; ++i) {
        const QPointF from = centreOf(points[i]);
        const QPointF to = centreOf(points[(i + 1) % points.size()]);
        const QLineF edge(from, to);
        const qreal length = edge.length();
        qreal at = 0;
        while (at < length) {
            const qreal step = std::min(left, length - at);
            if (drawing)
                dashes.append(QLineF(edge.pointAt(at / length), edge.pointAt((at + step) / length)));
            at += step;
            left -= step;
            if (left <= 0) {
                drawing = !drawing;
                left = drawing ? on : off;
            }
        }
    }
    p.setPen(QPen(resolveColor(m_penColor), m_penWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawLines(dashes);
}

const ChartCanvas::Stamp *ChartCanvas::textStamp(const QString &text)
{
    const qreal scale = m_devicePixelRatio;
    if (!isRaster() || scale != std::floor(scale))
        return nullptr;
    if (m_stampKeyPrefix.isEmpty() || m_fontColor != m_stampColor || m_font != m_stampFont) {
        m_stampFont = m_font;
        m_stampColor = m_fontColor;
        m_stampKeyPrefix = m_font.key() + QLatin1Char('/') + QString::number(m_fontColor.value()) + QLatin1Char('/');
    }
    const QString key = m_stampKeyPrefix + text;
    auto found = m_textStamps.constFind(key);
    if (found != m_textStamps.constEnd())
        return &found.value();
    // The image holds the text's ink and a margin; the text sits in it at
    // whole pixels, as textOut() places it on the surface, so the same
    // glyphs blend the same way.
    const QFontMetrics metrics(m_font, &m_image);
    constexpr int Margin = 2;
    const QRect box = metrics.boundingRect(text)
                          .united(QRect(0, -metrics.ascent(), metrics.horizontalAdvance(text), metrics.height()))
                          .adjusted(-Margin, -Margin, Margin, Margin);
    Stamp stamp;
    stamp.offset = QPoint(box.left(), box.top() + metrics.ascent());
    stamp.image = QImage(qRound(box.width() * scale), qRound(box.height() * scale),
                         QImage::Format_ARGB32_Premultiplied);
    stamp.image.setDevicePixelRatio(scale);
    stamp.image.fill(Qt::transparent);
    {
        QPainter p(&stamp.image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(m_font);
        p.setPen(resolveColor(m_fontColor));
        p.drawText(QPoint(-box.left(), -box.top()), text);
    }
    return &m_textStamps.insert(key, trimmedToInk(stamp.image, stamp.offset, int(scale))).value();
}

void ChartCanvas::stampText(int x, int y, const QString &text)
{
    if (const Stamp *stamp = textStamp(text)) {
        painter().drawImage(QPoint(x, y) + stamp->offset, stamp->image);
        return;
    }
    const BrushStyle brush = m_brushStyle;
    m_brushStyle = BrushStyle::Clear;
    textOut(x, y, text);
    m_brushStyle = brush;
}

void ChartCanvas::setPenWidth(int width)
{
    m_penWidth = width;
}

void ChartCanvas::setPenColor(CardColor color)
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

void ChartCanvas::setFontColor(CardColor color)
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
    keepPixels(m_image, m_snapshot);
    if (m_snapshot.isNull()) {
        m_snapshotKey.clear();
        return;
    }
    m_snapshotKey = key;
}

bool ChartCanvas::restoreSnapshot(const QString &key)
{
    if (!isRaster() || m_snapshotKey.isNull() || key != m_snapshotKey)
        return false;
    finish();
    restorePixels(m_snapshot, m_image);
    return true;
}

} // namespace nettarin::chart
