// Redraw cost of the pairing chart, beside a plain fill of the same surface.
#include "model/card.h"
#include "chart/chartcanvas.h"
#include "chart/pairingchart.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace nettarin;

namespace {

constexpr QChar Comma(u',');

const Profile Wine{ProfileKind::Wine, {"6", "7", "5", "3", "4", "8", "2", "6", "9"}, clMaroon};
const Profile Food{ProfileKind::Food, {"3", "6", "2", "0", "5", "1", "0", "4", "10", "7", "0"}, clNavy};

void PlainFill(benchmark::State &state)
{
    chart::ChartCanvas canvas;
    for (auto _ : state) {
        canvas.setBrushStyle(chart::ChartCanvas::BrushStyle::Solid);
        canvas.fillRect(0, 0, chart::ChartSize, chart::ChartSize);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
BENCHMARK(PlainFill)->Unit(benchmark::kMicrosecond);

// What the window does on every change: the whole chart, both polygons.
void FullRedraw(benchmark::State &state)
{
    chart::ChartCanvas canvas;
    chart::drawInitialFrame(canvas);
    for (auto _ : state) {
        chart::drawPairingChart(canvas, Wine, Food, Comma);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
BENCHMARK(FullRedraw)->Unit(benchmark::kMicrosecond);

// The parts of a redraw on their own.
void FrameFromKeptPixels(benchmark::State &state)
{
    chart::ChartCanvas canvas;
    chart::drawFrame(canvas);
    for (auto _ : state) {
        chart::drawFrame(canvas);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
BENCHMARK(FrameFromKeptPixels)->Unit(benchmark::kMicrosecond);

void BothPolygons(benchmark::State &state)
{
    chart::ChartCanvas canvas;
    const chart::VertexValues wine = chart::vertexValues(Wine, Comma);
    const chart::VertexValues food = chart::vertexValues(Food, Comma);
    for (auto _ : state) {
        chart::plotProfile(canvas, wine, chart::WineVertexBases, Wine.color);
        chart::plotProfile(canvas, food, chart::FoodVertexBases, Food.color);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
BENCHMARK(BothPolygons)->Unit(benchmark::kMicrosecond);

void ScaleNumerals(benchmark::State &state)
{
    chart::ChartCanvas canvas;
    for (auto _ : state) {
        chart::drawNumerals(canvas);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
BENCHMARK(ScaleNumerals)->Unit(benchmark::kMicrosecond);

// The same redraw with the frame drawn from scratch each time.
void FullRedrawWithoutFrameReuse(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        chart::ChartCanvas canvas;
        state.ResumeTiming();
        chart::drawPairingChart(canvas, Wine, Food, Comma);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
BENCHMARK(FullRedrawWithoutFrameReuse)->Unit(benchmark::kMicrosecond);

// A food card load as the window does it: read the card, then one redraw for
// each of the eleven fields and the colour.
void CardLoadWithTwelveRedraws(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("food.aaa"));
    card::save(path, Food);
    chart::ChartCanvas canvas;
    chart::drawInitialFrame(canvas);
    for (auto _ : state) {
        const Profile loaded = card::load(path, ProfileKind::Food);
        Profile shown = FoodProfile();
        for (int i = 0; i < loaded.texts.size(); ++i) {
            shown.texts[i] = loaded.texts[i];
            chart::drawPairingChart(canvas, Wine, shown, Comma);
        }
        shown.color = loaded.color;
        chart::drawPairingChart(canvas, Wine, shown, Comma);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
BENCHMARK(CardLoadWithTwelveRedraws)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
