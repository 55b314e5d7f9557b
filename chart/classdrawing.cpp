#include "chart/classdrawing.h"

#include "chart/chartcanvas.h"
#include "chart/colorresolve.h"
#include "chart/pairingchart.h"

namespace nettarin::chart {

CardColor studentColor(CardColor classColor)
{
    const QColor drawn = resolveColor(classColor);
    const QColor student = resolveColor(StudentColor);
    const int red = drawn.red() - student.red();
    const int green = drawn.green() - student.green();
    const int blue = drawn.blue() - student.blue();
    if (red * red + green * green + blue * blue >= StudentColorDistance * StudentColorDistance)
        return StudentColor;
    return StudentAlternateColor;
}

ClassDrawing classDrawingOf(const classroom::ClassSummary &summary, CardColor color)
{
    ClassDrawing drawing{summary.kind, classroom::outlinesOf(summary), color, std::nullopt};
    if (summary.hasReference()) {
        classroom::Values reference;
        reference.reserve(summary.fields.size());
        for (const classroom::FieldSummary &field : summary.fields)
            reference.append(field.reference.value_or(0));
        drawing.reference = reference;
    }
    return drawing;
}

void drawClass(ChartCanvas &canvas, const ClassDrawing &drawing)
{
    const std::array<int, 6> &bases = drawing.kind == ProfileKind::Wine ? WineVertexBases : FoodVertexBases;
    const auto pointsOf = [&](const classroom::Values &fieldValues) {
        return profilePoints(vertexValues(drawing.kind, fieldValues), bases);
    };

    canvas.shadeBetween(pointsOf(drawing.outlines.upper), pointsOf(drawing.outlines.lower), drawing.color,
                        ClassBandAlpha);
    if (drawing.reference) {
        canvas.setPenWidth(ClassReferencePenWidth);
        canvas.setPenColor(ClassReferenceColor);
        canvas.dottedOutline(pointsOf(*drawing.reference));
    }
    plotProfile(canvas, vertexValues(drawing.kind, drawing.outlines.mean), bases, drawing.color);
}

} // namespace nettarin::chart
