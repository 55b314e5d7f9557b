#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

namespace nettarin::testing {

// The smallest rectangle holding every pixel of `area` that `matches`;
// empty when none does.
QRect boundingBoxOf(const QImage &image, const QRect &area, const std::function<bool(QColor)> &matches);

// How many pixels of the image `matches`.
int countOf(const QImage &image, const std::function<bool(QColor)> &matches);

// `text` drawn in `pen` with `font` and `flags` into `area` of a
// `face`-colored image of `size`.
QImage drawnText(const QSize &size, const QRect &area, const QFont &font, int flags, const QString &text, QColor pen,
                 QColor face);

// Where the ink of `text` lands when drawn in `pen` with `font` and `flags`
// into `area` of a `face`-colored image of `size`: what a label or a button
// showing that text at that place must look like.
QRect expectedInk(const QSize &size, const QRect &area, const QFont &font, int flags, const QString &text,
                  const std::function<bool(QColor)> &matches, QColor pen = QColor(0, 0, 0),
                  QColor face = QColor(212, 208, 200));

} // namespace nettarin::testing
