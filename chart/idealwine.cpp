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
    canvas.dashedOutline(profilePoints(values, WineVertexBases));
}

} // namespace nettarin::chart
