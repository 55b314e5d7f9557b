// A class of 100 cards in the class window: from a change of reference to
// the class window and the chart repainted (the cards read again, the class
// summarised, both tables filled, the chart redrawn with the class).

#include "app/dialogs/qtuserdialogs.h"
#include "app/widgets/chartview.h"
#include "app/windows/classwindow.h"
#include "app/windows/mainwindow.h"
#include "bench/support/benchmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include <benchmark/benchmark.h>

namespace {

constexpr int ClassSize = 100;

// Writes a wine card of scores scattered round a centre.
bool writeCard(const QString &path, quint32 &seed)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    static constexpr int Centre[] = {6, 7, 5, 3, 4, 8, 2, 6, 9};
    QByteArray bytes;
    for (int value : Centre) {
        seed = seed * 1664525u + 1013904223u;
        bytes += QByteArray::number(std::clamp(value + int(seed >> 29) - 3, 0, 10)) + "\r\n";
    }
    bytes += "clTeal\r\n";
    return file.write(bytes) == bytes.size();
}

void BM_ReferenceChangeToRepaintedWindows(benchmark::State &state)
{
    QTemporaryDir folder;
    QStringList cards;
    quint32 seed = 4321;
    for (int i = 0; i < ClassSize; ++i) {
        cards.append(folder.filePath(QStringLiteral("studente%1.vvv").arg(i)));
        if (!writeCard(cards.back(), seed)) {
            state.SkipWithError("the cards could not be written");
            return;
        }
    }
    const QStringList references{folder.filePath(QStringLiteral("docente.vvv")),
                                 folder.filePath(QStringLiteral("altro.vvv"))};
    for (const QString &reference : references) {
        if (!writeCard(reference, seed)) {
            state.SkipWithError("the references could not be written");
            return;
        }
    }
    nettarin::app::QtUserDialogs dialogs;
    nettarin::app::MainWindow form(dialogs);
    form.show();
    form.openCards(cards, references.front());
    QApplication::processEvents();
    nettarin::app::ClassWindow *window = form.classWindow();
    int next = 1;
    for (auto _ : state) {
        window->setReference(references[next]);
        window->repaint();
        form.chartView()->repaint();
        next = 1 - next;
    }
}
BENCHMARK(BM_ReferenceChangeToRepaintedWindows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    return nettarin::bench::runBenchmarks<QApplication>(argc, argv);
}
