#include "tools/chartrender.h"

#include "chart/chartcanvas.h"
#include "chart/pairingchart.h"
#include "model/card.h"
#include "model/errors.h"
#include "model/localtext.h"
#include "model/safefile.h"
#include "model/scorerules.h"
#include "tools/batch.h"
#include "tools/cardreading.h"
#include "tools/largeimage.h"
#include "tools/pngwriter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>

namespace nettarin::tools {

namespace {

// The chart's geometry is in screen pixels of 96 per inch; the vector
// formats and the PNG's print size keep that, so a chart prints at the same
// size in every format and at every scale (17.5 cm across).
constexpr int PixelsPerInch = 96;
constexpr qreal PointsPerPixel = 72.0 / PixelsPerInch;
constexpr qreal InchesPerMetre = 1 / 0.0254;

} // namespace

std::optional<OutputFormat> formatForFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return OutputFormat::Png;
    if (suffix == QLatin1String("svg"))
        return OutputFormat::Svg;
    if (suffix == QLatin1String("pdf"))
        return OutputFormat::Pdf;
    return std::nullopt;
}

QString usageLine()
{
    return QStringLiteral("usage: nettarin-chart [--wine CARD.vvv]... [--food CARD.aaa] [--legend] "
                          "[--ideal] [--scale N] -o OUT.png|OUT.svg|OUT.pdf");
}

QString helpText()
{
    return usageLine() + QStringLiteral(
               "\n\n"
               "Draws the pairing chart of wine and food cards, as the Nettarin window shows it.\n\n"
               "  --wine CARD.vvv  a wine card; give it again for more wines, drawn in that order\n"
               "                   (at most %1 wines)\n"
               "  --food CARD.aaa  the food card, drawn last, over the wines\n"
               "  --legend         a strip under the chart naming each card in its colour\n"
               "  --ideal          the wine the dish calls for, as a dashed grey outline (needs --food)\n"
               "  --scale N        PNG only: N device pixels per chart pixel, 1 to 8 (default 1)\n"
               "  -o, --output F   the file to write; its extension picks PNG, SVG or PDF\n"
               "  --batch FILE     many charts in one run: each line of FILE (- for standard\n"
               "                   input) holds one chart's options, words in \"\" may hold\n"
               "                   blanks, blank lines and lines starting with # are skipped\n"
               "  -h, --help       this text\n").arg(MaxWines);
}

ParsedArguments parseArguments(const QStringList &arguments)
{
    ParsedArguments parsed;
    ChartRequest &request = parsed.request;
    const auto fail = [&](const QString &why) {
        parsed.usageError = why;
        return parsed;
    };
    bool scaleGiven = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            parsed.helpRequested = true;
            return parsed;
        }
        if (arg == QLatin1String("--legend")) {
            request.legend = true;
            continue;
        }
        if (arg == QLatin1String("--ideal")) {
            request.idealWine = true;
            continue;
        }
        const bool takesValue = arg == QLatin1String("--wine") || arg == QLatin1String("--food")
                                || arg == QLatin1String("-o") || arg == QLatin1String("--output")
                                || arg == QLatin1String("--scale");
        if (!takesValue)
            return fail(QStringLiteral("unknown argument '%1'").arg(arg));
        if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
            return fail(arg == QLatin1String("--scale") ? QStringLiteral("--scale needs a number")
                                                         : QStringLiteral("%1 needs a file name").arg(arg));
        const QString &value = arguments[++i];
        if (arg == QLatin1String("--wine")) {
            if (request.wineCards.size() >= MaxWines)
                return fail(QStringLiteral("at most %1 wines (--wine) in one chart").arg(MaxWines));
            request.wineCards.append(value);
        } else if (arg == QLatin1String("--scale")) {
            if (scaleGiven)
                return fail(QStringLiteral("--scale given twice"));
            scaleGiven = true;
            static const QRegularExpression digits(QStringLiteral("^[0-9]{1,2}$"));
            const int scale = digits.match(value).hasMatch() ? value.toInt() : 0;
            if (scale < MinScale || scale > MaxScale)
                return fail(QStringLiteral("--scale must be a whole number from %1 to %2, not '%3'")
                                .arg(MinScale)
                                .arg(MaxScale)
                                .arg(value));
            request.scale = scale;
        } else {
            QString &target = arg == QLatin1String("--food") ? request.foodCard : request.output;
            if (!target.isEmpty())
                return fail(QStringLiteral("%1 given twice").arg(arg == QLatin1String("--food") ? arg
                                                                                                 : QStringLiteral("-o")));
            target = value;
        }
    }
    if (request.idealWine && request.foodCard.isEmpty())
        return fail(QStringLiteral("--ideal needs a dish (--food CARD.aaa)"));
    if (request.output.isEmpty())
        return fail(QStringLiteral("no output file (-o OUT.png, OUT.svg or OUT.pdf)"));
    const std::optional<OutputFormat> format = formatForFile(request.output);
    if (!format)
        return fail(QStringLiteral("the output file must end in .png, .svg or .pdf"));
    request.format = *format;
    if (scaleGiven && request.format != OutputFormat::Png)
        return fail(QStringLiteral("--scale applies to PNG output only"));
    QStringList cards = request.wineCards;
    if (!request.foodCard.isEmpty())
        cards.append(request.foodCard);
    for (const QString &card : std::as_const(cards)) {
        if (safefile::isSameFile(card, request.output))
            return fail(QStringLiteral("'%1' is both a card and the output").arg(card));
    }
    return parsed;
}

namespace {

// The cards read, or the error line of the first one that failed.
struct LoadedContent {
    ChartContent content;
    QString error;
};

LoadedContent loadContent(const ChartRequest &request)
{
    LoadedContent loaded;
    ChartContent &content = loaded.content;
    content.decimalSeparator = score::systemDecimalSeparator();
    content.idealWine = request.idealWine;
    content.food = startupProfile(ProfileKind::Food);

    const auto read = [&](const QString &path, ProfileKind kind) -> std::optional<Profile> {
        std::optional<Profile> profile = readCard(path, kind, loaded.error);
        if (profile)
            content.legend.append({displayedName(QFileInfo(path).fileName()), profile->color});
        return profile;
    };

    for (const QString &path : request.wineCards) {
        std::optional<Profile> wine = read(path, ProfileKind::Wine);
        if (!wine)
            return loaded;
        content.wines.append(*wine);
    }
    if (content.wines.isEmpty())
        content.wines.append(startupProfile(ProfileKind::Wine));
    if (!request.foodCard.isEmpty()) {
        std::optional<Profile> food = read(request.foodCard, ProfileKind::Food);
        if (!food)
            return loaded;
        content.food = *food;
    }
    return loaded;
}

void drawChart(chart::ChartCanvas &canvas, const ChartContent &content, bool legend)
{
    // The window's surface comes out of its creation with the font colour
    // black, which every redraw's captions rely on.
    canvas.setFontColor(clBlack);
    chart::drawPairingChart(canvas, content.wines, content.food, content.decimalSeparator,
                            content.idealWine ? chart::IdealWine::Shown : chart::IdealWine::Hidden);
    if (legend)
        chart::drawLegend(canvas, content.legend, chart::ChartSize);
    canvas.finish();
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

QByteArray encodeSvg(const ChartContent &content, bool legend)
{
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

// Writes the chart by the same rules as a card: links in shared folders
// only as the kernel's protected_symlinks rule allows, nothing but a regular
// file or a new name, and the old file whole or replaced whole.
QString writeOutput(const QString &path, const QByteArray &bytes)
{
    try {
        safefile::writeFile(path, bytes);
    } catch (const NettarinError &error) {
        return path + QStringLiteral(": ") + messageForErrorBox(error.message());
    }
    return QString();
}

} // namespace

QSize chartSizeFor(const ChartContent &content, bool legend)
{
    const int strip = legend ? chart::layoutLegend(content.legend).height : 0;
    return QSize(chart::ChartSize, chart::ChartSize + strip);
}

QByteArray encodeChart(const ChartContent &content, OutputFormat format, int scale, bool legend)
{
    switch (format) {
    case OutputFormat::Png:
        return encodePng(content, scale, legend);
    case OutputFormat::Svg:
        return encodeSvg(content, legend);
    case OutputFormat::Pdf:
        return encodePdf(content, legend);
    }
    return QByteArray();
}

QString renderChart(const ChartRequest &request)
{
    const LoadedContent loaded = loadContent(request);
    if (!loaded.error.isEmpty())
        return loaded.error;
    const QByteArray bytes = encodeChart(loaded.content, request.format, request.scale, request.legend);
    if (bytes.isEmpty())
        return request.output + QStringLiteral(": the chart could not be encoded.");
    return writeOutput(request.output, bytes);
}

ToolResult runChartTool(const QStringList &arguments)
{
    if (isBatchCommand(arguments))
        return runBatchCommand(arguments);
    ToolResult result;
    const ParsedArguments parsed = parseArguments(arguments);
    if (parsed.helpRequested) {
        result.standardOutput = helpText();
        return result;
    }
    if (!parsed.usageError.isEmpty()) {
        result.exitStatus = 2;
        result.standardError = QStringLiteral("nettarin-chart: ") + parsed.usageError + QLatin1Char('\n') + usageLine()
                               + QLatin1Char('\n');
        return result;
    }
    const QString error = renderChart(parsed.request);
    if (!error.isEmpty()) {
        result.exitStatus = 1;
        result.standardError = QStringLiteral("nettarin-chart: ") + error + QLatin1Char('\n');
    }
    return result;
}

} // namespace nettarin::tools
