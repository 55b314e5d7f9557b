// make-icons: writes the icons a desktop shows for Nettarin into a hicolor
// theme folder, at build time, from the program's own drawings:
//
//   <out>/hicolor/<N>x<N>/apps/nettarin.png           N = 16 ... 256
//   <out>/hicolor/scalable/apps/nettarin.svg
//   <out>/hicolor/<N>x<N>/mimetypes/application-x-nettarin-{wine,food}.png
//   <out>/hicolor/scalable/mimetypes/application-x-nettarin-{wine,food}.svg
//
// The program's icon is a 32 x 32 pixel picture. Its larger sizes keep the
// hard pixel edges (each source pixel becomes a block); sizes that are not a
// multiple of 32 average the blocks that share a device pixel. The SVG holds
// the same pixels as rectangles, so it stays sharp at any size.
// The card icons (the file types) are a sheet of paper carrying a small chart
// in the color the window gives a new wine or a new dish.

#include "app/look/programicon.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <numeric>

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The drawings' own side, in their units.
constexpr int kSide = 32;

struct CardKind {
    const char *mimeIconName;
    QColor color;
};

// The colors a new wine and a new dish get in the window (purple, olive).
// clang-format off
const CardKind kCardKinds[] = {
    {"application-x-nettarin-wine", QColor(128, 0, 128)},
    {"application-x-nettarin-food", QColor(128, 128, 0)},
};
// clang-format on

bool fail(const QString &message)
{
    std::fprintf(stderr, "make-icons: %s\n", qPrintable(message));
    return false;
}

bool makeFolder(const QString &path)
{
    return QDir().mkpath(path) || fail(QStringLiteral("cannot create %1").arg(path));
}

bool savePng(const QImage &image, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        return fail(QStringLiteral("cannot write %1").arg(path));
    return true;
}

bool saveText(const QByteArray &text, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return fail(QStringLiteral("cannot write %1").arg(path));
    return true;
}

QImage programPicture()
{
    return nettarin::app::programIconPixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The pixel picture at `size`: blown up by whole blocks to a common multiple
// of both sides, then averaged down, so every device pixel gets the exact
// share of each source pixel it covers.
QImage pixelPictureAt(const QImage &picture, int size)
{
    if (size == picture.width())
        return picture;
    const int common = std::lcm(picture.width(), size);
    const QImage blocks = picture.scaled(common, common, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (common == size)
        return blocks;
    return blocks.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The pixel picture as SVG: one rectangle for each run of equal pixels on a row.
QByteArray pixelPictureSvg(const QImage &premultiplied)
{
    const QImage picture = premultiplied.convertToFormat(QImage::Format_ARGB32);
    QByteArray svg;
    QTextStream out(&svg);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << picture.width() << "\" height=\"" << picture.height()
        << "\" viewBox=\"0 0 " << picture.width() << ' ' << picture.height() << "\" shape-rendering=\"crispEdges\">\n"
        << "<title>Nettarin</title>\n";
    for (int y = 0; y < picture.height(); ++y) {
        int x = 0;
        while (x < picture.width()) {
            const QRgb pixel = picture.pixel(x, y);
            int end = x + 1;
            while (end < picture.width() && picture.pixel(end, y) == pixel)
                ++end;
            if (qAlpha(pixel) != 0) {
                out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x << "\" height=\"1\" fill=\""
                    << QColor(pixel).name(QColor::HexRgb) << '"';
                if (qAlpha(pixel) != 255)
                    out << " fill-opacity=\"" << QString::number(qAlpha(pixel) / 255.0, 'g', 3) << '"';
                out << "/>\n";
            }
            x = end;
        }
    }
    out << "</svg>\n";
    out.flush();
    return svg;
}

// A card: a sheet with its top right corner folded, carrying a twelve-axis
// chart with a profile filled in the card's color. Drawn on a 32-unit square.
void drawCard(QPainter &painter, const QColor &color)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor ink(64, 64, 64);

    QPainterPath sheet;
    sheet.moveTo(5.5, 1.5);
    sheet.lineTo(20.5, 1.5);
    sheet.lineTo(27.5, 8.5);
    sheet.lineTo(27.5, 30.5);
    sheet.lineTo(5.5, 30.5);
    sheet.closeSubpath();
    painter.setPen(QPen(ink, 1.0));
    painter.setBrush(Qt::white);
    painter.drawPath(sheet);

    QPainterPath fold;
    fold.moveTo(20.5, 1.5);
    fold.lineTo(20.5, 8.5);
    fold.lineTo(27.5, 8.5);
    painter.setBrush(QColor(192, 192, 192));
    painter.drawPath(fold);

    // The chart: a ring and twelve spokes, then the profile over them.
    const QPointF centre(16.5, 19.0);
    const double radius = 9.0;
    painter.setPen(QPen(QColor(160, 160, 160), 0.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
    constexpr double kPi = 3.14159265358979323846;
    const double reach[12] = {0.9, 0.6, 0.8, 0.5, 0.95, 0.7, 0.55, 0.85, 0.6, 0.75, 0.5, 0.8};
    QPolygonF profile;
    for (int axis = 0; axis < 12; ++axis) {
        const double angle = -kPi / 2 + axis * kPi / 6;
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter.drawLine(centre, centre + direction * radius);
        profile << centre + direction * (radius * reach[axis]);
    }
    QColor fill = color;
    fill.setAlpha(200);
    painter.setPen(QPen(color, 1.0));
    painter.setBrush(fill);
    painter.drawPolygon(profile);
}

QImage cardAt(const QColor &color, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(double(size) / kSide, double(size) / kSide);
    drawCard(painter, color);
    painter.end();
    return image;
}

QByteArray cardSvg(const QColor &color, const QString &title)
{
    QByteArray svg;
    QBuffer buffer(&svg);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(kSide, kSide));
    generator.setViewBox(QRect(0, 0, kSide, kSide));
    generator.setTitle(title);
    QPainter painter(&generator);
    drawCard(painter, color);
    painter.end();
    return svg;
}

bool writeIcons(const QString &themeFolder)
{
    const QImage picture = programPicture();
    for (const int size : kSizes) {
        const QString folder = QStringLiteral("%1/%2x%2").arg(themeFolder).arg(size);
        if (!makeFolder(folder + QStringLiteral("/apps")) || !makeFolder(folder + QStringLiteral("/mimetypes")))
            return false;
        if (!savePng(pixelPictureAt(picture, size), folder + QStringLiteral("/apps/nettarin.png")))
            return false;
        for (const CardKind &kind : kCardKinds) {
            const QString path = QStringLiteral("%1/mimetypes/%2.png").arg(folder, QLatin1String(kind.mimeIconName));
            if (!savePng(cardAt(kind.color, size), path))
                return false;
        }
    }

    const QString scalable = themeFolder + QStringLiteral("/scalable");
    if (!makeFolder(scalable + QStringLiteral("/apps")) || !makeFolder(scalable + QStringLiteral("/mimetypes")))
        return false;
    if (!saveText(pixelPictureSvg(picture), scalable + QStringLiteral("/apps/nettarin.svg")))
        return false;
    for (const CardKind &kind : kCardKinds) {
        const QString name = QLatin1String(kind.mimeIconName);
        if (!saveText(cardSvg(kind.color, name), QStringLiteral("%1/mimetypes/%2.svg").arg(scalable, name)))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: make-icons OUTPUT-FOLDER\n");
        return 2;
    }
    return writeIcons(arguments.at(1) + QStringLiteral("/hicolor")) ? 0 : 1;
}
