// A key press in a score field to the repainted chart: the key event, the
// field's change, the full redraw and the chart image's paint.

#include "app/dialogs/qtuserdialogs.h"
#include "app/widgets/chartview.h"
#include "app/widgets/scorefield.h"
#include "app/windows/evaluationwindow.h"
#include "app/windows/mainwindow.h"
#include "bench/support/benchmain.h"

#include <QApplication>
#include <QCheckBox>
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

// Both profiles scored; the evaluation window closed (0), open (1), or open
// with the ideal wine on the chart (2). With it open each key press also
// fills the window and repaints what changed there.
void BM_KeyPressToRepaintedChartWithBothProfiles(benchmark::State &state)
{
    nettarin::app::QtUserDialogs dialogs;
    nettarin::app::MainWindow form(dialogs);
    form.show();
    for (int i = 1; i <= 9; ++i)
        form.wineField(i)->setText(QString::number(i));
    for (int i = 1; i <= 11; ++i)
        form.foodField(i)->setText(QString::number(11 - i));
    if (state.range(0) >= 1)
        form.showEvaluation();
    if (state.range(0) == 2)
        form.evaluationWindow()->idealWineBox()->setChecked(true);
    QApplication::processEvents();
    nettarin::app::EvaluationWindow *window = form.evaluationWindow();
    bool up = true;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, up ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(form.wineField(1), &press);
        form.chartView()->repaint();
        if (window)
            window->repaint();
        up = !up;
    }
}
BENCHMARK(BM_KeyPressToRepaintedChartWithBothProfiles)
    ->ArgName("evaluation")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return nettarin::bench::runBenchmarks<QApplication>(argc, argv);
}
