#pragma once

#include "model/cardcolor.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QTransform>

#include <memory>

class QPainter;
class QPaintDevice;

namespace nettarin::chart {

inline constexpr int ChartSize = 660;

// The chart's drawing surface: a 660 x 660 logical-pixel raster (or any
// other paint device) with a pen, a brush, a font and a current position
// that persist from one operation to the next. Coordinates are whole
// logical pixels, origin top-left, y downward; a point names the centre of
// its pixel, so lines and circles sit exactly on the pixels they name.
class ChartCanvas
{
public:
    enum class BrushStyle { Solid, Clear };

    // A raster surface of 660 x 660 logical pixels at the given density.
    explicit ChartCanvas(qreal devicePixelRatio = 1.0);
    // Draws on another device (an SVG or PDF generator, a printer); the
    // device must outlive the canvas. `placement` maps the chart's logical
    // pixels onto the device (none: the device is 660 x 660 logical units).
    explicit ChartCanvas(QPaintDevice *device, const QTransform &placement = QTransform());
    // Draws with a painter that is already drawing on its device, through
    // the painter's own transformation (which maps the chart's logical
    // pixels into their place); the painter must outlive the canvas. The
    // canvas leaves the painter active, its pen, brush and font changed.
    explicit ChartCanvas(QPainter &painter);
    ~ChartCanvas();
    ChartCanvas(const ChartCanvas &) = delete;
    ChartCanvas &operator=(const ChartCanvas &) = delete;

    // The raster image, with every operation so far applied. Empty for a
    // canvas on another device.
    const QImage &image();
    qreal devicePixelRatio() const { return m_devicePixelRatio; }
    bool isRaster() const { return m_device == nullptr; }
    // Starts drawing (the first operation does it too); false when the
    // device refuses a painter.
    bool begin();
    // Ends any drawing in progress (needed before an external device is
    // finished).
    void finish();

    // Operations.
    void fillRect(int left, int top, int right, int bottom);
    void ellipse(int left, int top, int right, int bottom);
    void polyline(QPoint from, QPoint to);
    void moveTo(int x, int y);
    void lineTo(int x, int y);
    void textOut(int x, int y, const QString &text);
    // The outline of the closed polygon through the points, in the pen's
    // color and width, dashed with the platform's dash pattern; nothing is
    // filled and the current position stays where it was.
    void dashedOutline(const QList<QPoint> &points);
    // The same dashes along the open line through the points, from the
    // first to the last.
    void dashedLine(const QList<QPoint> &points);
    // The same, dotted with the platform's dot pattern (one pen width on,
    // two off).
    void dottedOutline(const QList<QPoint> &points);
    void dottedLine(const QList<QPoint> &points);
    // Fills the area inside the closed polygon through `outer` and outside
    // the one through `inner` (none: the whole of `outer`) with the color at
    // the given opacity (0..255), over what is there; no outline, and the
    // pen, brush and position stay as they were.
    void shadeBetween(const QList<QPoint> &outer, const QList<QPoint> &inner, CardColor color, int alpha);
    // The same pixels as textOut() with a clear brush, copied from an image
    // of the text kept per font, color and text: for labels drawn on every
    // redraw.
    void stampText(int x, int y, const QString &text);

    void setPenWidth(int width);
    void setPenColor(CardColor color);
    void setBrushStyle(BrushStyle style);
    void setFontBold(bool bold);
    void setFontColor(CardColor color);
    // Any font; the chart's numerals use their own.
    void setFont(const QFont &font);

    int penWidth() const { return m_penWidth; }
    CardColor penColor() const { return m_penColor; }
    BrushStyle brushStyle() const { return m_brushStyle; }
    bool fontBold() const { return m_font.bold(); }
    CardColor fontColor() const { return m_fontColor; }
    const QFont &font() const { return m_font; }
    QPoint currentPosition() const { return m_position; }

    // Raster only: keeps a copy of the pixels as they stand, and puts them
    // back later. Used to repaint an unchanging background quickly. The copy
    // takes one byte a pixel when the pixels are all grey (the chart's frame
    // is), four otherwise, and gives back the very same pixels.
    // The key names what the pixels depend on; a restore with another key
    // does nothing and returns false.
    void saveSnapshot(const QString &key);
    bool restoreSnapshot(const QString &key);

    // The font the surface starts with: "MS Sans Serif", 11 pixels.
    static QFont initialFont();

private:
    QPainter &painter();
    void applyPen(QPainter &p) const;
    void drawEllipseDirect(QPainter &p, QPointF centre, qreal rx, qreal ry);
    enum class LinePattern { Dashed, Dotted };
    void patternedPath(const QList<QPoint> &points, bool closed, LinePattern pattern);
    // A kept picture and where its top-left goes from the point it is
    // drawn for, in logical pixels.
    struct Stamp {
        QImage image;
        QPoint offset;
    };
    static Stamp trimmedToInk(const QImage &image, QPoint offset, int scale);
    enum class SpriteKind { Ellipse, LineCap };
    const Stamp *sprite(SpriteKind kind, int width, int height);
    int spriteMargin() const { return m_penWidth + 2; }
    const Stamp *textStamp(const QString &text);

    QPaintDevice *m_device = nullptr;
    QTransform m_placement;
    qreal m_devicePixelRatio = 1.0;
    QImage m_image;
    QImage m_snapshot;
    QString m_snapshotKey;
    // Small ellipses (the vertex markers) drawn once per pen and size and
    // then copied: all of them sit on pixel centres, so they are alike.
    QHash<quint64, Stamp> m_sprites;
    QHash<QString, Stamp> m_textStamps;
    // The stamps' key for the font and color last stamped with: a font's
    // own key takes longer to build than a stamp takes to copy.
    QFont m_stampFont;
    CardColor m_stampColor = CardColor::none;
    QString m_stampKeyPrefix;
    std::unique_ptr<QPainter> m_painter;
    QPainter *m_borrowedPainter = nullptr;

    int m_penWidth = 1;
    CardColor m_penColor = CardColor::black;
    BrushStyle m_brushStyle = BrushStyle::Solid;
    QFont m_font;
    CardColor m_fontColor = CardColor::windowText;
    QPoint m_position;
};

} // namespace nettarin::chart
