// Cost of a class's summary: summarize() over 1,000 wine cards' values, with
// and without a reference, and the three reports of it.
#include "bench/support/benchmain.h"
#include "model/classreport.h"
#include "model/classsummary.h"

#include <QStringList>

#include <benchmark/benchmark.h>

using namespace nettarin;

namespace {

constexpr int Cards = 1000;

// Values that differ from card to card, as write_wine_cards makes them.
QList<classroom::Values> classValues()
{
    QList<classroom::Values> students;
    students.reserve(Cards);
    for (int i = 0; i < Cards; ++i) {
        classroom::Values values;
        for (int v = 0; v < 9; ++v)
            values.append((i * 7 + v * 3) % 11);
        students.append(values);
    }
    return students;
}

const classroom::Values Reference{6, 7, 5, 3, 4, 8, 2, 6, 9};

std::optional<classroom::Values> referenceOf(const benchmark::State &state)
{
    return state.range(0) ? std::optional(Reference) : std::nullopt;
}

// Arg 1: against a reference; 0: against the class's median.
void Summarize1000Cards(benchmark::State &state)
{
    const QList<classroom::Values> students = classValues();
    const std::optional<classroom::Values> reference = referenceOf(state);
    for (auto _ : state) {
        const Result<classroom::ClassSummary> summary = classroom::summarize(ProfileKind::Wine, students, reference);
        if (!summary)
            state.SkipWithError("no summary");
        benchmark::DoNotOptimize(summary.has_value());
    }
}
BENCHMARK(Summarize1000Cards)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Arg: 0 text, 1 JSON, 2 CSV, of 1,000 cards against a reference.
void Report1000Cards(benchmark::State &state)
{
    const Result<classroom::ClassSummary> summary = classroom::summarize(ProfileKind::Wine, classValues(), Reference);
    if (!summary) {
        state.SkipWithError("no summary");
        return;
    }
    QStringList cards;
    for (int i = 0; i < Cards; ++i)
        cards.append(QStringLiteral("classe/vino-%1.vvv").arg(i));
    const classroom::NamedClass named{*summary, cards, QStringLiteral("docente.vvv")};
    for (auto _ : state) {
        const QString report = state.range(0) == 0 ? classroom::reportText(named)
            : state.range(0) == 1                  ? classroom::reportJson(named)
                                                   : classroom::reportCsv(named);
        benchmark::DoNotOptimize(report.constData());
    }
}
BENCHMARK(Report1000Cards)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
