#include "tests/tools/rendertestsupport.h"

#include "chart/colorresolve.h"
#include "model/scorerules.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace rendertest {

using nettarin::tools::OutputFormat;

const QStringList ExampleWineScores{"6", "7", "5", "3", "4", "8", "2", "6", "9"};
const QStringList ExampleFoodScores{"3", "6", "2", "0", "5", "1", "0", "4", "10", "7", "0"};
const QList<QPoint> ExampleWinePixels{{351, 62}, {518, 419}, {443, 427}, {243, 410}, {115, 435}, {308, 152}};
const QList<QPoint> ExampleFoodPixels{{358, 506}, {306, 475}, {244, 246}, {541, 119}, {527, 259}};

QByteArray cardBytes(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

QString writeCard(const QString &path, const QStringList &scores, const QString &colorName)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(cardBytes(scores + QStringList{colorName}));
    return path;
}

Profile wine(const QStringList &scores, CardColor color)
{
    return Profile{nettarin::ProfileKind::Wine, scores, color};
}

Profile food(const QStringList &scores, CardColor color)
{
    return Profile{nettarin::ProfileKind::Food, scores, color};
}

nettarin::tools::ChartContent content(const QList<Profile> &wines, const Profile &food, const QStringList &wineNames,
                                      const QString &foodName)
{
    nettarin::tools::ChartContent c;
    c.wines = wines;
    c.food = food;
    c.decimalSeparator = QLatin1Char('.');
    for (qsizetype i = 0; i < wineNames.size() && i < wines.size(); ++i)
        c.legend.append({wineNames[i], wines[i].color});
    if (!foodName.isEmpty())
        c.legend.append({foodName, food.color});
    return c;
}

QString colorAt(const QImage &image, QPoint p)
{
    if (!image.valid(p))
        return QStringLiteral("outside");
    const QColor c = QColor::fromRgba(image.pixel(p));
    if (c.alpha() == 0)
        return QStringLiteral("#ffffff");
    return c.name();
}

QString colorName(CardColor color)
{
    return nettarin::chart::resolveColor(color).name();
}

QPoint devicePixel(QPoint chartPixel, int scale, QPoint offset)
{
    // A chart pixel's centre is at (x + 0.5, y + 0.5).
    const QPointF centre = (QPointF(chartPixel) + QPointF(0.5, 0.5) + QPointF(offset)) * scale;
    return QPoint(int(centre.x()), int(centre.y()));
}

namespace {

// Runs a converter on the input in a fresh folder; returns the output file's
// content, or nothing with *error set.
QByteArray runConverter(const QString &program, const QStringList &arguments, const QByteArray &input,
                        const QString &inputName, const QString &outputName, QString *error)
{
    const QString executable = QStandardPaths::findExecutable(program);
    if (executable.isEmpty()) {
        *error = program + QStringLiteral(" not found (scripts/install-deps.sh installs it)");
        return QByteArray();
    }
    QTemporaryDir dir;
    QFile in(dir.filePath(inputName));
    if (!in.open(QIODevice::WriteOnly) || in.write(input) != input.size()) {
        *error = QStringLiteral("cannot write ") + in.fileName();
        return QByteArray();
    }
    in.close();
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(executable, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
        return QByteArray();
    }
    QFile out(dir.filePath(outputName));
    if (!out.open(QIODevice::ReadOnly)) {
        *error = program + QStringLiteral(" wrote nothing");
        return QByteArray();
    }
    return out.readAll();
}

QImage runRasterizer(const QString &program, const QStringList &arguments, const QByteArray &input,
                     const QString &inputName, QString *error)
{
    const QByteArray png = runConverter(program, arguments, input, inputName, QStringLiteral("out.png"), error);
    if (png.isEmpty())
        return QImage();
    const QImage image = QImage::fromData(png, "PNG");
    if (image.isNull())
        *error = program + QStringLiteral(" wrote no readable picture");
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QImage rasterize(const QByteArray &bytes, OutputFormat format, QString *error)
{
    switch (format) {
    case OutputFormat::Png: {
        QImage image = QImage::fromData(bytes, "PNG");
        if (image.isNull())
            *error = QStringLiteral("not a PNG");
        return image.convertToFormat(QImage::Format_ARGB32);
    }
    case OutputFormat::Svg:
        return runRasterizer(QStringLiteral("rsvg-convert"),
                             {QStringLiteral("--dpi-x=96"), QStringLiteral("--dpi-y=96"), QStringLiteral("-o"),
                              QStringLiteral("out.png"), QStringLiteral("chart.svg")},
                             bytes, QStringLiteral("chart.svg"), error);
    case OutputFormat::Pdf:
        return runRasterizer(QStringLiteral("pdftoppm"),
                             {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                              QStringLiteral("-singlefile"), QStringLiteral("chart.pdf"), QStringLiteral("out")},
                             bytes, QStringLiteral("chart.pdf"), error);
    }
    return QImage();
}

QString pdfText(const QByteArray &pdf, QString *error)
{
    return QString::fromUtf8(runConverter(QStringLiteral("pdftotext"),
                                          {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                           QStringLiteral("chart.pdf"), QStringLiteral("out.txt")},
                                          pdf, QStringLiteral("chart.pdf"), QStringLiteral("out.txt"), error));
}

QSize declaredSize(const QByteArray &bytes, OutputFormat format)
{
    switch (format) {
    case OutputFormat::Png:
        return QImage::fromData(bytes, "PNG").size();
    case OutputFormat::Svg: {
        QXmlStreamReader xml(bytes);
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("svg")) {
                const QStringList box =
                    xml.attributes().value(QLatin1String("viewBox")).toString().split(QLatin1Char(' '));
                if (box.size() == 4)
                    return QSize(box[2].toInt(), box[3].toInt());
            }
            break;
        }
        return QSize();
    }
    case OutputFormat::Pdf: {
        static const QRegularExpression mediaBox(
            QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"));
        const QRegularExpressionMatch m = mediaBox.match(QString::fromLatin1(bytes));
        if (!m.hasMatch())
            return QSize();
        // Points to pixels at 96 per inch.
        return QSize(qRound(m.captured(1).toDouble() * 96 / 72), qRound(m.captured(2).toDouble() * 96 / 72));
    }
    }
    return QSize();
}

QPointF crossing(QPointF a, QPointF b, QPointF c, QPointF d)
{
    const QPointF r = b - a;
    const QPointF s = d - c;
    const qreal denominator = r.x() * s.y() - r.y() * s.x();
    const qreal t = ((c.x() - a.x()) * s.y() - (c.y() - a.y()) * s.x()) / denominator;
    return a + t * r;
}

} // namespace rendertest
