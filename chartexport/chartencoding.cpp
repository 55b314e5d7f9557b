#include "chartexport/chartencoding.h"

#include "chart/chartcanvas.h"
#include "chart/pairingchart.h"
#include "chartexport/largeimage.h"
#include "chartexport/pngwriter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStringList>
#include <QSvgGenerator>

namespace nettarin::chartexport {

namespace {

// The chart's geometry is in screen pixels of 96 per inch; the vector
// formats and the PNG's print size keep that, so a chart prints at the same
// size in every format and at every scale (17.5 cm across).
constexpr int PixelsPerInch = 96;
constexpr qreal PointsPerPixel = 72.0 / PixelsPerInch;
constexpr qreal InchesPerMetre = 1 / 0.0254;

chart::IdealWineOutline idealWineOf(const ChartContent &content)
{
    return content.showIdealWine ? chart::IdealWineOutline::Shown : chart::IdealWineOutline::Hidden;
}

QByteArray encodePng(const ChartContent &content, int scale, bool legend)
{
    QImage image = largeImage(chartSizeFor(content, legend) * scale, QImage::Format_RGB32);
    if (image.isNull())
        return QByteArray();
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    {
        chart::ChartCanvas canvas(&image);
        drawChart(canvas, content, legend);
    }
    const int dotsPerMetre = qRound(PixelsPerInch * scale * InchesPerMetre);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);

    return encodePngRgb(image);
}

// The generator names the faces that the chart asks for ("MS Sans Serif",
// "Arial"); a viewer that lacks them falls back to a face of other widths and
// the captions run into each other. Each family becomes a list: the face the
// chart is drawn in here, then Arial, whose widths it shares, then any sans.
QByteArray withFallbackFonts(const QByteArray &svg)
{
    static const QRegularExpression family(QStringLiteral("font-family=\"([^\"]*)\""));
    const QString text = QString::fromUtf8(svg);
    QString result;
    result.reserve(text.size() * 2);
    qsizetype copied = 0;
    for (const QRegularExpressionMatch &match : family.globalMatch(text)) {
        const QString drawnIn = QFontInfo(QFont(match.captured(1))).family();
        QStringList faces{drawnIn, QStringLiteral("Arial"), QStringLiteral("sans-serif")};
        faces.removeDuplicates();
        for (QString &face : faces) {
            if (face != QLatin1String("sans-serif"))
                face = QLatin1Char('\'') + face + QLatin1Char('\'');
        }
        result += QStringView(text).mid(copied, match.capturedStart() - copied);
        result += QStringLiteral("font-family=\"") + faces.join(QStringLiteral(", ")) + QLatin1Char('"');
        copied = match.capturedEnd();
    }
    result += QStringView(text).mid(copied);
    return result.toUtf8();
}

// Whether XML 1.0 can hold the character: tab, line breaks, and the rest
// from U+0020 on, less U+FFFE and U+FFFF (a pair of surrogates is checked
// as the character it makes).
bool isXmlChar(char32_t c)
{
    return c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// The text with U+FFFD in place of each character (and lone surrogate) an
// XML file cannot hold: a card's name may hold any.
QString xmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else {
            out += isXmlChar(c.unicode()) ? c : QChar(QChar::ReplacementCharacter);
        }
    }
    return out;
}

QByteArray encodeSvg(const ChartContent &drawn, bool legend)
{
    ChartContent content = drawn;
    for (chart::LegendEntry &entry : content.legend)
        entry.name = xmlText(entry.name);
    const QSize size = chartSizeFor(content, legend);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setResolution(PixelsPerInch);
    generator.setTitle(QStringLiteral("Nettarin"));
    generator.setDescription(QStringLiteral("Wine and food pairing chart"));
    {
        chart::ChartCanvas canvas(&generator);
        drawChart(canvas, content, legend);
    }
    return withFallbackFonts(bytes);
}

QByteArray encodePdf(const ChartContent &content, bool legend)
{
    const QSize size = chartSizeFor(content, legend);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(PixelsPerInch);
    const QPageSize page(QSizeF(size) * PointsPerPixel, QPageSize::Point, QString(), QPageSize::ExactMatch);
    writer.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
    writer.setTitle(QStringLiteral("Nettarin"));
    writer.setCreator(QStringLiteral("nettarin-chart"));
    chart::ChartCanvas canvas(&writer);
    drawChart(canvas, content, legend);
    return bytes;
}

} // namespace

bool drawChart(chart::ChartCanvas &canvas, const ChartContent &content, bool legend)
{
    if (!canvas.begin())
        return false;
    // The window's surface comes out of its creation with the font color
    // black, which every redraw's captions rely on.
    canvas.setFontColor(CardColor::black);
    chart::drawPairingChart(canvas, content.wines, content.food, content.decimalSeparator, idealWineOf(content),
                            content.classDrawing);
    if (legend)
        chart::drawLegend(canvas, content.legend, chart::ChartSize, idealWineOf(content));
    canvas.finish();
    return true;
}

std::optional<OutputFormat> formatForFile(const QString &path)
{
    // The system would end the name at a NUL, before the extension read here.
    if (path.contains(QChar(0)))
        return std::nullopt;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return OutputFormat::Png;
    if (suffix == QLatin1String("svg"))
        return OutputFormat::Svg;
    if (suffix == QLatin1String("pdf"))
        return OutputFormat::Pdf;
    return std::nullopt;
}

QSize chartSizeFor(const ChartContent &content, bool legend)
{
    const int strip = legend ? chart::layoutLegend(content.legend, idealWineOf(content)).height : 0;
    return QSize(chart::ChartSize, chart::ChartSize + strip);
}

Result<QByteArray> encodeChart(const ChartContent &content, OutputFormat format, int scale, bool legend)
{
    QByteArray bytes;
    switch (format) {
    case OutputFormat::Png:
        bytes = encodePng(content, scale, legend);
        break;
    case OutputFormat::Svg:
        bytes = encodeSvg(content, legend);
        break;
    case OutputFormat::Pdf:
        bytes = encodePdf(content, legend);
        break;
    }
    // Each format makes some bytes for any chart: none means the memory
    // for the image or its encoding ran out.
    if (bytes.isEmpty())
        return Error{QStringLiteral("Out of memory")};
    return bytes;
}

} // namespace nettarin::chartexport
