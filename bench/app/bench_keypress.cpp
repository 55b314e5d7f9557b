// A key press in a score field to the repainted chart: the key event, the
// field's change, the full redraw and the chart image's paint.

#include "chartimage.h"
#include "scorefieldwidget.h"
#include "tform1.h"

#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

namespace {

void stepAndRepaint(benchmark::State &state, nettarin::app::TForm1 &form)
{
    bool up = true;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, up ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(form.V(1), &press);
        form.Grafico->repaint();
        up = !up;
    }
}

void BM_KeyPressToRepaintedChart(benchmark::State &state)
{
    nettarin::app::TForm1 form;
    form.show();
    QApplication::processEvents();
    const int before = form.redrawCount();
    stepAndRepaint(state, form);
    state.counters["redraws"] = double(form.redrawCount() - before);
}
BENCHMARK(BM_KeyPressToRepaintedChart)->Unit(benchmark::kMicrosecond);

void BM_KeyPressToRepaintedChartWithBothProfiles(benchmark::State &state)
{
    nettarin::app::TForm1 form;
    form.show();
    for (int i = 1; i <= 9; ++i)
        form.V(i)->setText(QString::number(i));
    for (int i = 1; i <= 11; ++i)
        form.A(i)->setText(QString::number(11 - i));
    QApplication::processEvents();
    stepAndRepaint(state, form);
}
BENCHMARK(BM_KeyPressToRepaintedChartWithBothProfiles)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
