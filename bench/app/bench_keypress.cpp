// A key press in a score field to the repainted chart: the key event, the
// field's change, the full redraw and the chart image's paint.

#include "app/widgets/chartview.h"
#include "app/widgets/scorefield.h"
#include "app/dialogs/qtuserdialogs.h"
#include "app/windows/mainwindow.h"

#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

namespace {

void stepAndRepaint(benchmark::State &state, nettarin::app::MainWindow &form)
{
    bool up = true;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, up ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(form.wineField(1), &press);
        form.chartView()->repaint();
        up = !up;
    }
}

void BM_KeyPressToRepaintedChart(benchmark::State &state)
{
    nettarin::app::QtUserDialogs dialogs;
    nettarin::app::MainWindow form(dialogs);
    form.show();
    QApplication::processEvents();
    const int before = form.redrawCount();
    stepAndRepaint(state, form);
    state.counters["redraws"] = double(form.redrawCount() - before);
}
BENCHMARK(BM_KeyPressToRepaintedChart)->Unit(benchmark::kMicrosecond);

void BM_KeyPressToRepaintedChartWithBothProfiles(benchmark::State &state)
{
    nettarin::app::QtUserDialogs dialogs;
    nettarin::app::MainWindow form(dialogs);
    form.show();
    for (int i = 1; i <= 9; ++i)
        form.wineField(i)->setText(QString::number(i));
    for (int i = 1; i <= 11; ++i)
        form.foodField(i)->setText(QString::number(11 - i));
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
