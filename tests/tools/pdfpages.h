#pragma once

// Reading a PDF back with poppler's tools: its text, its report, a page's
// picture and the colors and ink drawn on it.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace tooltest {

// What a program printed on standard output; empty when it did not run.
QByteArray outputOf(const QString &program, const QStringList &arguments);

// The text of one page (0: every page), whitespace runs made one space. In
// reading order, or with `layout` line by line as laid out on the page, so
// that a table's row reads as one line, or in the order it was drawn
// (`Stream`), so that a table's cell of several lines reads as one text.
enum class TextOrder { Reading, Layout, Stream };
QString pdfText(const QString &pdf, int page = 0, TextOrder order = TextOrder::Reading);

// Expects each string `times` times in a page's text, which a failure
// shows.
void expectEachTimes(const QString &text, const QStringList &strings, qsizetype times);

// A word of a page as pdftotext -bbox reads it: its text and its box in
// points from the page's top-left corner.
struct PdfWord {
    QString text;
    QRectF box;
};
// The words of one page (from 1), in pdftotext's reading order.
QList<PdfWord> pdfWords(const QString &pdf, int page);

// A line of pdfinfo's report ("Pages", "Page size"), its value.
QString pdfInfo(const QString &pdf, const QString &key);

// The lines of a poppler tool's report (pdfimages -list, pdffonts) under
// its two header lines.
QStringList reportRows(const QString &tool, const QStringList &arguments);

// A page (from 1) drawn at `dpi` by pdftoppm, its picture made in `folder`.
QImage pageImage(const QString &pdf, const QString &folder, int dpi, int page = 1);

// Pixels near the color (each channel within 48), inside and outside
// the rectangle.
struct ColorCount {
    int inside = 0;
    int outside = 0;
};
ColorCount countColor(const QImage &image, QRgb color, const QRect &area);

// The smallest rectangle holding every pixel of the area that is not near
// white (each channel below 224): the ink drawn there.
QRect inkBox(const QImage &image, const QRect &area);

// A rectangle in points on the page, in the pixels of a page drawn at `dpi`.
QRect pagePixels(const QRectF &points, int dpi);

} // namespace tooltest
