#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdlib>
#include <iostream>

#include "platform/qt/font_setup.h"

// The view benchmarks draw text with the real font, which needs a Qt application;
// no display is needed.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (const kesto5::Status fonts = kesto5::usePrivateFontConfiguration(); !fonts) {
        std::cerr << "kesto5_bench: " << fonts.error() << '\n';
        return 1;
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
