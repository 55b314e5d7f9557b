// Cost of the pairing verdict: what each redraw of the window would add,
// the reports, and nettarin-pair's whole run on 100 wine cards in process.
#include "bench/support/benchmain.h"
#include "chart/chartcanvas.h"
#include "chart/pairingchart.h"
#include "model/pairing.h"
#include "model/pairingreport.h"
#include "tools/pairtool.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace nettarin;

namespace {

constexpr QChar Comma(u',');

const Profile Wine{ProfileKind::Wine, {"6", "7", "5", "3", "4", "8", "2", "6", "9"}, CardColor::maroon};
const Profile Food{ProfileKind::Food, {"3", "6", "2", "0", "5", "1", "0", "4", "10", "7", "0"}, CardColor::navy};

// The verdict from the fields' texts, as the window would compute it on
// every redraw.
void VerdictFromProfiles(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(pairing::evaluate(Wine, Food, Comma));
}
BENCHMARK(VerdictFromProfiles)->Unit(benchmark::kMicrosecond);

// The rules alone, from the plotting integers.
void VerdictFromValues(benchmark::State &state)
{
    const pairing::WineValues wine = pairing::wineValues(Wine, Comma);
    const pairing::FoodValues food = pairing::foodValues(Food, Comma);
    for (auto _ : state)
        benchmark::DoNotOptimize(pairing::evaluate(wine, food));
}
BENCHMARK(VerdictFromValues)->Unit(benchmark::kMicrosecond);

void ReportText(benchmark::State &state)
{
    const pairing::Verdict verdict = pairing::evaluate(Wine, Food, Comma);
    for (auto _ : state)
        benchmark::DoNotOptimize(pairing::reportText(QStringLiteral("vino"), QStringLiteral("cibo"), verdict));
}
BENCHMARK(ReportText)->Unit(benchmark::kMicrosecond);

// The chart's redraw without and with the ideal wine, beside the verdict's
// cost above.
void RedrawIdealWine(benchmark::State &state)
{
    const chart::IdealWineOutline ideal = state.range(0) ? chart::IdealWineOutline::Shown
                                                         : chart::IdealWineOutline::Hidden;
    chart::ChartCanvas canvas;
    chart::drawInitialFrame(canvas);
    for (auto _ : state) {
        chart::drawPairingChart(canvas, Wine, Food, Comma, ideal);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
BENCHMARK(RedrawIdealWine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// nettarin-pair's work on 100 wine cards against one dish, cards read from
// disk, ranked and printed as text or JSON (no process start-up).
void PairTool100Wines(benchmark::State &state)
{
    QTemporaryDir dir;
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    };
    QStringList arguments{"nettarin-pair", "--food",
                          write("brasato.aaa", "3\r\n6\r\n2\r\n0\r\n5\r\n1\r\n0\r\n4\r\n10\r\n7\r\n0\r\nclNavy\r\n")};
    for (int i = 0; i < 100; ++i) {
        QByteArray card;
        for (int v = 0; v < 9; ++v)
            card += QByteArray::number((i * 7 + v * 3) % 11) + "\r\n";
        arguments.append(write(QStringLiteral("vino-%1.vvv").arg(i), card + "clMaroon\r\n"));
    }
    if (state.range(0))
        arguments.append("--json");
    for (auto _ : state) {
        const tools::ToolResult result = tools::runPairTool(arguments, Comma);
        if (result.exitStatus != 0)
            state.SkipWithError("nettarin-pair failed");
        benchmark::DoNotOptimize(tools::wholeOutput(result).constData());
    }
}
BENCHMARK(PairTool100Wines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
