// The main of the window benchmarks: the benchmarks run in a QApplication with the games' fonts
// substituted, as the programs draw them.
#include "platform/forms/forms.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::forms::InstallFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
