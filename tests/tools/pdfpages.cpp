#include "tests/tools/pdfpages.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tooltest {

QByteArray outputOf(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return QByteArray();
    return process.readAllStandardOutput();
}

QString pdfText(const QString &pdf, int page, TextOrder order)
{
    QStringList arguments;
    if (order == TextOrder::Layout)
        arguments << QStringLiteral("-layout");
    if (order == TextOrder::Stream)
        arguments << QStringLiteral("-raw");
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    arguments << pdf << QStringLiteral("-");
    return QString::fromUtf8(outputOf(QStringLiteral("pdftotext"), arguments)).simplified();
}

void expectEachTimes(const QString &text, const QStringList &strings, qsizetype times)
{
    for (const QString &string : strings)
        EXPECT_EQ(text.count(string), times) << string.toStdString() << "\nin: " << text.toStdString();
}

QList<PdfWord> pdfWords(const QString &pdf, int page)
{
    const QString html = QString::fromUtf8(
        outputOf(QStringLiteral("pdftotext"),
                 {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                  QString::number(page), pdf, QStringLiteral("-")}));
    static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" "
                                                        "xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    for (const QRegularExpressionMatch &match : word.globalMatch(html)) {
        QString text = match.captured(5);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.append({text,
                      QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                             QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()))});
    }
    return words;
}

QString pdfInfo(const QString &pdf, const QString &key)
{
    const QString report = QString::fromUtf8(outputOf(QStringLiteral("pdfinfo"), {pdf}));
    const QRegularExpression line(QStringLiteral("^") + key + QStringLiteral(":\\s*(.*)$"),
                                  QRegularExpression::MultilineOption);
    return line.match(report).captured(1).trimmed();
}

QStringList reportRows(const QString &tool, const QStringList &arguments)
{
    QStringList rows = QString::fromUtf8(outputOf(tool, arguments)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return rows.mid(2);
}

QImage pageImage(const QString &pdf, const QString &folder, int dpi, int page)
{
    const QString stem = QDir(folder).filePath(QStringLiteral("page"));
    outputOf(QStringLiteral("pdftoppm"),
             {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
              QStringLiteral("-l"), QString::number(page), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
              stem});
    return QImage(stem + QStringLiteral(".png"));
}

ColorCount countColor(const QImage &image, QRgb color, const QRect &area)
{
    ColorCount count;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAbs(qRed(p) - qRed(color)) <= 48 && qAbs(qGreen(p) - qGreen(color)) <= 48
                && qAbs(qBlue(p) - qBlue(color)) <= 48)
                ++(area.contains(x, y) ? count.inside : count.outside);
        }
    }
    return count;
}

QRect inkBox(const QImage &image, const QRect &area)
{
    QRect box;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) < 224 || qGreen(p) < 224 || qBlue(p) < 224)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

QRect pagePixels(const QRectF &points, int dpi)
{
    return QRect(QPointF(points.topLeft() * dpi / 72).toPoint(), QPointF(points.bottomRight() * dpi / 72).toPoint());
}

} // namespace tooltest
