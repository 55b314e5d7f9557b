#include "tests/tools/svgshapes.h"

#include <QStringList>
#include <QXmlStreamReader>

namespace rendertest {

namespace {

QList<QPointF> parsePoints(const QString &points)
{
    QList<QPointF> result;
    for (const QString &pair : points.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList xy = pair.split(QLatin1Char(','));
        if (xy.size() == 2)
            result.append(QPointF(xy[0].toDouble(), xy[1].toDouble()));
    }
    return result;
}

} // namespace

QList<SvgShape> svgShapes(const QByteArray &svg, QString *error)
{
    QList<SvgShape> shapes;
    QXmlStreamReader xml(svg);
    QList<QString> strokes{QString()};
    QList<QString> fills{QString()};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QXmlStreamAttributes a = xml.attributes();
            const QString stroke = a.hasAttribute(QLatin1String("stroke")) ? a.value(QLatin1String("stroke")).toString()
                                                                           : strokes.last();
            const QString fill = a.hasAttribute(QLatin1String("fill")) ? a.value(QLatin1String("fill")).toString()
                                                                       : fills.last();
            strokes.append(stroke);
            fills.append(fill);
            const QString name = xml.name().toString();
            SvgShape shape{name, stroke, fill, {}, {}};
            if (name == QLatin1String("polyline")) {
                shape.points = parsePoints(a.value(QLatin1String("points")).toString());
            } else if (name == QLatin1String("circle")) {
                shape.points = {
                    QPointF(a.value(QLatin1String("cx")).toDouble(), a.value(QLatin1String("cy")).toDouble())};
            } else if (name == QLatin1String("text")) {
                shape.points = {
                    QPointF(a.value(QLatin1String("x")).toDouble(), a.value(QLatin1String("y")).toDouble())};
                shape.text = xml.readElementText();
                strokes.removeLast();
                fills.removeLast();
            } else if (name != QLatin1String("path") && name != QLatin1String("rect")) {
                continue;
            }
            shapes.append(shape);
        } else if (xml.isEndElement()) {
            strokes.removeLast();
            fills.removeLast();
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return shapes;
}

} // namespace rendertest
