// The longest cascade of rounds, fourteen of them, run end to end in a shown main window with
// Wait off: 14 pauses of 10 ms plus the drawing of every round.
#include "kelvo/form1.h"
#include "kelvo/music.h"
#include "platform/core/random.h"
#include "platform/mci/mci.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

namespace {

// No music device: every command fails quietly, as on a machine without sound.
class SilentMci : public platform::Mci {
public:
    std::uint32_t SendString(std::string_view, std::string*, std::size_t) override {
        return platform::kMciCannotOpen;
    }
};

// Pressing 5 on this grid gives 0 0 9 / 6 4 6 / 0 3 3 (cells 1 to 9), the longest chain.
constexpr std::array<int, 9> kBeforePress5 = {0, 9, 9, 5, 2, 5, 0, 2, 3};
constexpr int kRounds = 14;
constexpr double kPausesMs = kRounds * kelvo::kRoundPause;

void BM_LongestCascadeInTheWindow(benchmark::State& state) {
    QTemporaryDir folder;
    SilentMci mci;
    kelvo::KelvoMusic music(mci);
    platform::ClockMixedRandom random;
    kelvo::Form1Setup setup;
    setup.dataFolder = folder.path();
    setup.scoreFolder = folder.path();
    setup.settings = platform::SettingsStore(folder.path());
    setup.music = &music;
    setup.random = &random;
    kelvo::Form1* form = kelvo::Form1::Load(setup);
    QCoreApplication::processEvents();

    int pauses = 0;
    form->setPauseObserver([&pauses](int) { ++pauses; });
    double drawingMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        form->Start();
        for (int k = 1; k <= 9; ++k) {
            form->game().cells[k] = static_cast<std::int16_t>(kBeforePress5[k - 1]);
        }
        QCoreApplication::processEvents();
        pauses = 0;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        form->Command1_Click(5);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (pauses != kRounds) {
            state.SkipWithError("the grid did not set off the longest chain");
            break;
        }
        // Whatever the chain takes beyond its pauses: the drawing, and the timers' lateness.
        drawingMs += ms - kPausesMs;
    }
    state.counters["rounds"] = kRounds;
    state.counters["drawing_ms"] =
        benchmark::Counter(drawingMs, benchmark::Counter::kAvgIterations);
    form->close();
    QCoreApplication::processEvents();
}
BENCHMARK(BM_LongestCascadeInTheWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

// The same fourteen pauses with nothing drawn: what the timers alone take, so that the
// difference to the benchmark above is the drawing.
void BM_FourteenBarePauses(benchmark::State& state) {
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            QEventLoop hold;
            QTimer::singleShot(kelvo::kRoundPause, Qt::PreciseTimer, &hold, &QEventLoop::quit);
            hold.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }
}
BENCHMARK(BM_FourteenBarePauses)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
