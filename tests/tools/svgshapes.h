#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>

namespace rendertest {

// One of an SVG's drawing elements.
struct SvgShape {
    QString element; // "polyline", "path", "circle", "rect", "text"
    QString stroke;  // of the shape or the group it is in
    QString fill;
    QList<QPointF> points; // polyline points, a circle's centre, a text's origin
    QString text;
};

// The SVG's drawing elements in document (that is, drawing) order. *error
// gets the parser's complaint if the SVG is not well-formed XML.
QList<SvgShape> svgShapes(const QByteArray &svg, QString *error);

} // namespace rendertest
