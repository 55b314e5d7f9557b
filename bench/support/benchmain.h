#pragma once

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <functional>

namespace nettarin::bench {

// The main() of every benchmark program: an application of the given kind
// (QApplication where widgets are timed) on the offscreen platform unless
// another one is asked for, then the benchmarks the command line picks, then
// `afterwards` (figures worked out from the runs).
template<typename Application = QGuiApplication>
int runBenchmarks(int argc, char **argv, const std::function<void()> &afterwards = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (afterwards)
        afterwards();
    return 0;
}

} // namespace nettarin::bench
