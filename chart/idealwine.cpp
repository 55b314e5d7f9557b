#include "chart/idealwine.h"

#include "chart/chartcanvas.h"
#include "model/pairing.h"

#include <QList>
#include <QPoint>

namespace nettarin::chart {

VertexValues idealWineValues(const Profile &food, QChar decimalSeparator)
{
    const pairing::IdealWineValues ideal =
        pairing::evaluate(pairing::WineValues{}, pairing::foodValues(food, decimalSeparator)).idealWine;
    VertexValues values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = ideal[i];
    return values;
}

void plotIdealWine(ChartCanvas &canvas, const VertexValues &values)
{
    canvas.setPenWidth(IdealWinePenWidth);
    canvas.setPenColor(IdealWineColor);
    QList<QPoint> points;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] <= 0) {
            if (i == 0)
                return;
            continue;
        }
        points.append(vertexPixel(WineVertexBases[i], values[i]));
    }
    canvas.dashedOutline(points);
}

} // namespace nettarin::chart
