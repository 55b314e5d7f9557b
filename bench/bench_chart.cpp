// Redraw cost of the pairing chart, beside two floors: a plain fill of the
// same surface and a memcpy of its 660 x 660 x 4 bytes. After the benchmarks
// the redraw's ratio to each floor is printed, timed side by side.
#include "bench/support/benchmain.h"
#include "chart/chartcanvas.h"
#include "chart/classdrawing.h"
#include "chart/pairingchart.h"
#include "model/card.h"
#include "model/classsummary.h"

#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

using namespace nettarin;

namespace {

constexpr QChar Comma(u',');

const Profile Wine{ProfileKind::Wine, {"6", "7", "5", "3", "4", "8", "2", "6", "9"}, CardColor::maroon};
const Profile Food{ProfileKind::Food, {"3", "6", "2", "0", "5", "1", "0", "4", "10", "7", "0"}, CardColor::navy};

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

// The floor: copying the surface's bytes from one buffer to another.
struct SurfaceCopy {
    QImage from{chart::ChartSize, chart::ChartSize, QImage::Format_RGB32};
    QImage to{chart::ChartSize, chart::ChartSize, QImage::Format_RGB32};
    SurfaceCopy()
    {
        from.fill(Qt::white);
        to.fill(Qt::black);
    }
    void operator()()
    {
        std::memcpy(to.bits(), from.constBits(), std::size_t(from.sizeInBytes()));
        benchmark::DoNotOptimize(to.constBits());
        benchmark::ClobberMemory();
    }
};

void SurfaceMemcpy(benchmark::State &state)
{
    SurfaceCopy copy;
    for (auto _ : state)
        copy();
}
BENCHMARK(SurfaceMemcpy)->Unit(benchmark::kMicrosecond);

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

// The same redraw on the presentation's full-screen chart, drawn at the
// screen's size: 1080 pixels square on a 1920 x 1080 projector (the names'
// line left aside), 2160 on a 4K one.
void FullScreenRedraw(benchmark::State &state)
{
    chart::ChartCanvas canvas(qreal(state.range(0)) / chart::ChartSize);
    chart::drawInitialFrame(canvas);
    for (auto _ : state) {
        chart::drawPairingChart(canvas, Wine, Food, Comma);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
BENCHMARK(FullScreenRedraw)->Arg(1080)->Arg(2160)->Unit(benchmark::kMillisecond);

// A class of 1,000 cards of one wine, scattered round it: summarised, then
// drawn (band, reference, mean profile) under the window's two profiles.
// Both together are what a class chart costs once its cards are read, to
// compare with one frame (16 ms).
const QList<classroom::Values> &thousandCards()
{
    static const QList<classroom::Values> cards = [] {
        const classroom::Values centre{6, 7, 5, 3, 4, 8, 2, 6, 9};
        QList<classroom::Values> all;
        all.reserve(1000);
        quint32 seed = 12345;
        for (int c = 0; c < 1000; ++c) {
            classroom::Values card;
            for (int value : centre) {
                seed = seed * 1664525u + 1013904223u;
                card.append(std::clamp(value + int(seed >> 29) - 3, 0, 10));
            }
            all.append(card);
        }
        return all;
    }();
    return cards;
}
const classroom::Values Reference{6, 7, 5, 3, 4, 8, 2, 6, 9};

void ClassSummaryOfAThousandCards(benchmark::State &state)
{
    for (auto _ : state) {
        const Result<classroom::ClassSummary> summary = classroom::summarize(ProfileKind::Wine, thousandCards(),
                                                                             Reference);
        benchmark::DoNotOptimize(summary->fields.constData());
    }
}
BENCHMARK(ClassSummaryOfAThousandCards)->Unit(benchmark::kMicrosecond);

void RedrawWithAClass(benchmark::State &state)
{
    const std::optional<chart::ClassDrawing> drawing = chart::classDrawingOf(
        *classroom::summarize(ProfileKind::Wine, thousandCards(), Reference), CardColor::teal);
    chart::ChartCanvas canvas;
    chart::drawInitialFrame(canvas);
    for (auto _ : state) {
        chart::drawPairingChart(canvas, {Wine}, Food, Comma, chart::IdealWineOutline::Hidden, drawing);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
BENCHMARK(RedrawWithAClass)->Unit(benchmark::kMicrosecond);

void ClassOfAThousandCardsSummarisedAndDrawn(benchmark::State &state)
{
    chart::ChartCanvas canvas;
    chart::drawInitialFrame(canvas);
    for (auto _ : state) {
        const std::optional<chart::ClassDrawing> drawing = chart::classDrawingOf(
            *classroom::summarize(ProfileKind::Wine, thousandCards(), Reference), CardColor::teal);
        chart::drawPairingChart(canvas, {Wine}, Food, Comma, chart::IdealWineOutline::Hidden, drawing);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
BENCHMARK(ClassOfAThousandCardsSummarisedAndDrawn)->Unit(benchmark::kMicrosecond);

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

// The same redraw with the frame drawn from scratch each time: a new canvas
// for each, made and destroyed outside the timing.
void FullRedrawWithoutFrameReuse(benchmark::State &state)
{
    std::optional<chart::ChartCanvas> canvas;
    for (auto _ : state) {
        state.PauseTiming();
        canvas.reset();
        canvas.emplace();
        state.ResumeTiming();
        chart::drawPairingChart(*canvas, Wine, Food, Comma);
        benchmark::DoNotOptimize(canvas->image().constBits());
    }
}
BENCHMARK(FullRedrawWithoutFrameReuse)->Unit(benchmark::kMicrosecond);

// A food card load as the window does it: read the card, then one redraw for
// each of the eleven fields and the color.
void CardLoadWithTwelveRedraws(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("food.aaa"));
    if (const Result<void> saved = card::save(path, Food); !saved) {
        state.SkipWithError(saved.error().message.toLocal8Bit().constData());
        return;
    }
    chart::ChartCanvas canvas;
    chart::drawInitialFrame(canvas);
    for (auto _ : state) {
        const Profile loaded = card::load(path, ProfileKind::Food).value();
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

// Median time of one call, in microseconds, for each job: rounds of `calls`
// calls of each job in turn, so that the machine's load falls on all alike.
std::vector<double> alternatingMedians(const std::vector<std::function<void()>> &jobs, int rounds, int calls,
                                       std::vector<double> *slowest = nullptr)
{
    using Clock = std::chrono::steady_clock;
    std::vector<std::vector<double>> samples(jobs.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t j = 0; j < jobs.size(); ++j) {
            const auto start = Clock::now();
            for (int i = 0; i < calls; ++i)
                jobs[j]();
            samples[j].push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / calls);
        }
    }
    std::vector<double> medians;
    if (slowest)
        slowest->clear();
    for (std::vector<double> &s : samples) {
        std::sort(s.begin(), s.end());
        medians.push_back(s[s.size() / 2]);
        if (slowest)
            slowest->push_back(s.back());
    }
    return medians;
}

void printFloorRatios()
{
    constexpr int Rounds = 31;
    SurfaceCopy copy;
    chart::ChartCanvas fillCanvas;
    chart::ChartCanvas redrawCanvas;
    chart::drawInitialFrame(redrawCanvas);
    const std::vector<std::function<void()>> jobs{
        std::ref(copy),
        [&] {
            fillCanvas.setBrushStyle(chart::ChartCanvas::BrushStyle::Solid);
            fillCanvas.fillRect(0, 0, chart::ChartSize, chart::ChartSize);
            benchmark::DoNotOptimize(fillCanvas.image().constBits());
        },
        [&] {
            chart::drawPairingChart(redrawCanvas, Wine, Food, Comma);
            benchmark::DoNotOptimize(redrawCanvas.image().constBits());
        },
    };
    const std::vector<double> t = alternatingMedians(jobs, Rounds, 100);
    std::printf("\nSide by side, medians of %d alternating rounds:\n"
                "  memcpy of the surface %8.1f us\n"
                "  plain fill            %8.1f us\n"
                "  full redraw           %8.1f us = %.2fx the memcpy, %.2fx the fill\n",
                Rounds, t[0], t[1], t[2], t[2] / t[0], t[2] / t[1]);

    // A redraw on a new canvas each time: the frame is drawn, not reused.
    // The canvas is made outside the timing (it takes its memory then) and
    // the making is timed on its own.
    using Clock = std::chrono::steady_clock;
    std::vector<double> making;
    std::vector<double> drawing;
    for (int round = 0; round < Rounds; ++round) {
        const auto start = Clock::now();
        chart::ChartCanvas canvas;
        const auto made = Clock::now();
        chart::drawPairingChart(canvas, Wine, Food, Comma);
        benchmark::DoNotOptimize(canvas.image().constBits());
        const auto drawn = Clock::now();
        making.push_back(std::chrono::duration<double, std::micro>(made - start).count());
        drawing.push_back(std::chrono::duration<double, std::micro>(drawn - made).count());
    }
    std::sort(making.begin(), making.end());
    std::sort(drawing.begin(), drawing.end());
    std::printf("  first redraw on a new canvas (frame drawn) %8.1f us median, %8.1f us slowest of %d\n"
                "  making the canvas                          %8.1f us median, %8.1f us slowest\n",
                drawing[drawing.size() / 2], drawing.back(), Rounds, making[making.size() / 2], making.back());
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv, printFloorRatios);
}
