#pragma once

#include "model/profile.h"
#include "tools/chartrender.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

namespace rendertest {

using nettarin::CardColor;
using nettarin::Profile;

// The worked example of the chart: its scores and the pixels they plot at.
extern const QStringList ExampleWineScores; // V1..V9
extern const QStringList ExampleFoodScores; // A1..A11
extern const QList<QPoint> ExampleWinePixels;
extern const QList<QPoint> ExampleFoodPixels;

// The bytes of a card: each line followed by CR LF.
QByteArray cardBytes(const QStringList &lines);
// Writes a wine or food card with the scores and color name (e.g. "clMaroon")
// and returns its path.
QString writeCard(const QString &path, const QStringList &scores, const QString &colorName);

// The chart content as the renderer builds it from cards.
nettarin::tools::ChartContent content(const QList<Profile> &wines, const Profile &food,
                                      const QStringList &wineNames = {}, const QString &foodName = {});
Profile wine(const QStringList &scores, CardColor color);
Profile food(const QStringList &scores, CardColor color);

// "#rrggbb" of a pixel, alpha ignored (transparent counts as white).
QString colorAt(const QImage &image, QPoint devicePixel);
QString colorName(CardColor color);

// The device pixel at the centre of chart pixel p when drawn at `scale`.
QPoint devicePixel(QPoint chartPixel, int scale, QPoint offset = QPoint(0, 0));

// A picture of an encoded chart: a PNG decoded, an SVG drawn by librsvg
// (rsvg-convert), a PDF drawn by poppler (pdftoppm), at 96 pixels per inch.
// Empty image and a message on failure.
QImage rasterize(const QByteArray &bytes, nettarin::tools::OutputFormat format, QString *error);

// A PDF's text in content order, as poppler reads it (pdftotext -raw).
QString pdfText(const QByteArray &pdf, QString *error);

// The size a document declares, in chart pixels: a PNG's pixels, an SVG's
// viewBox, a PDF page's MediaBox at 96 pixels per inch.
QSize declaredSize(const QByteArray &bytes, nettarin::tools::OutputFormat format);

// The point at which segments a-b and c-d cross.
QPointF crossing(QPointF a, QPointF b, QPointF c, QPointF d);

} // namespace rendertest
