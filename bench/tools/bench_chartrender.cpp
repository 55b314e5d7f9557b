// nettarin-chart's work for one wine card and one food card: drawing and
// encoding each format in memory, and the whole run from the cards on disk
// to the written file.
#include "bench/support/benchmain.h"
#include "tools/chartrender.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace nettarin;
using namespace nettarin::tools;

namespace {

const Profile Wine{ProfileKind::Wine, {"6", "7", "5", "3", "4", "8", "2", "6", "9"}, CardColor::maroon};
const Profile Food{ProfileKind::Food, {"3", "6", "2", "0", "5", "1", "0", "4", "10", "7", "0"}, CardColor::navy};

ChartContent twoCards()
{
    ChartContent content;
    content.wines = {Wine};
    content.food = Food;
    content.legend = {{QStringLiteral("rosso.vvv"), Wine.color}, {QStringLiteral("brasato.aaa"), Food.color}};
    content.decimalSeparator = QLatin1Char('.');
    return content;
}

// Arguments: format (0 PNG, 1 SVG, 2 PDF), scale.
void Encode(benchmark::State &state)
{
    const auto format = static_cast<OutputFormat>(state.range(0));
    const int scale = int(state.range(1));
    const ChartContent content = twoCards();
    qint64 bytes = 0;
    for (auto _ : state) {
        const Result<QByteArray> encoded = encodeChart(content, format, scale, false);
        bytes = encoded->size();
        benchmark::DoNotOptimize(encoded->constData());
    }
    state.counters["file_bytes"] = double(bytes);
}
BENCHMARK(Encode)
    ->ArgNames({"format", "scale"})
    ->Args({0, 1})
    ->Args({0, 4})
    ->Args({0, 8})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond);

// The whole run, as the command does it after start-up: read both cards,
// draw, encode and write the file.
void WholeRun(benchmark::State &state)
{
    QTemporaryDir dir;
    const auto write = [&](const char *name, const QByteArray &bytes) {
        QFile file(dir.filePath(QLatin1String(name)));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    };
    ChartRequest request;
    request.wineCards = {write("rosso.vvv", "6\r\n7\r\n5\r\n3\r\n4\r\n8\r\n2\r\n6\r\n9\r\nclMaroon\r\n")};
    request.foodCard = write("brasato.aaa", "3\r\n6\r\n2\r\n0\r\n5\r\n1\r\n0\r\n4\r\n10\r\n7\r\n0\r\nclNavy\r\n");
    request.format = static_cast<OutputFormat>(state.range(0));
    const char *names[] = {"chart.png", "chart.svg", "chart.pdf"};
    request.output = dir.filePath(QLatin1String(names[state.range(0)]));
    for (auto _ : state) {
        if (const Result<void> rendered = renderChart(request); !rendered)
            state.SkipWithError(rendered.error().message.toLocal8Bit().constData());
    }
}
BENCHMARK(WholeRun)->ArgName("format")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
