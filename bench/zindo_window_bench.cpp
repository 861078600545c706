// Zindo's main window, shown: one tick (five targets moved, the lines recoloured, the score and
// the level set, the window painted) and one shot, beside the same visible change made to bare
// Qt widgets, the least Qt itself takes for it.
#include "bench/window_bench.h"
#include "zindo/model/zindo_game.h"
#include "zindo/zindo.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>

namespace {

// A window in the middle of a game at level ∞, whose targets never reach the line.
struct RunningWindow {
    RunningWindow() : game(random) {
        zindo::ZindoSetup setup;
        setup.scoreFolder = folder.path();
        setup.game = &game;
        window = zindo::ZindoWindow::Load(setup);
        // The benchmark gives the ticks itself.
        window->timer1()->blockSignals(true);
        QCoreApplication::processEvents();
        window->Start();
        game.shots = 401;
        window->Timer1_Timer();
        bench::PaintNow(window);
    }
    ~RunningWindow() {
        window->close();
        QCoreApplication::processEvents();
    }

    // Sends back every target that came low, as a player would, and keeps the level.
    void KeepInPlay() {
        for (int lane = 0; lane < zindo::kLaneCount; ++lane) {
            if (game.targetTop[lane] > 3000) {
                window->sb_Click(lane);
            }
        }
        game.shots = 401;
        bench::PaintNow(window);
    }

    QTemporaryDir folder;
    zindo::FixedSeedRandom random;
    zindo::ZindoGame game;
    zindo::ZindoWindow* window = nullptr;
};

void BM_TickInTheWindow(benchmark::State& state) {
    RunningWindow running;
    int lane = 0;
    for (auto _ : state) {
        state.PauseTiming();
        running.KeepInPlay();
        // One red line for the tick to turn black again.
        running.window->sb_Click(lane);
        lane = (lane + 1) % zindo::kLaneCount;
        bench::PaintNow(running.window);
        state.ResumeTiming();
        running.window->Timer1_Timer();
        bench::PaintNow(running.window);
    }
    if (!running.window->isEnabled()) {
        state.SkipWithError("the game ended during the benchmark");
    }
}
BENCHMARK(BM_TickInTheWindow)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(2000);

void BM_ShotInTheWindow(benchmark::State& state) {
    RunningWindow running;
    int lane = 0;
    for (auto _ : state) {
        state.PauseTiming();
        running.window->Timer1_Timer();
        running.KeepInPlay();
        state.ResumeTiming();
        running.window->sb_Click(lane);
        bench::PaintNow(running.window);
        lane = (lane + 1) % zindo::kLaneCount;
    }
}
BENCHMARK(BM_ShotInTheWindow)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(2000);

// The tick's visible change on plain widgets of the same sizes: five 32-pixel squares moved, five
// one-pixel columns recoloured, two labels and a caption set, painted.
void BM_BareWidgetsMoved(benchmark::State& state) {
    QWidget window;
    window.setFixedSize(256, 422);
    std::array<QWidget*, zindo::kLaneCount> squares{};
    std::array<QWidget*, zindo::kLaneCount> columns{};
    for (int i = 0; i < zindo::kLaneCount; ++i) {
        columns[i] = new QWidget(&window);
        columns[i]->setGeometry(32 + 48 * i, 40, 1, 344);
        columns[i]->setAutoFillBackground(true);
        squares[i] = new QWidget(&window);
        squares[i]->setGeometry(16 + 48 * i, 32, 32, 32);
        squares[i]->setAutoFillBackground(true);
    }
    std::array<QLabel*, 3> labels{new QLabel("0", &window), new QLabel("0", &window),
                                  new QLabel("LEVEL", &window)};
    window.show();
    QCoreApplication::processEvents();
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        for (int i = 0; i < zindo::kLaneCount; ++i) {
            squares[i]->move(squares[i]->x(), 32 + 4 * ((tick + i) % 80));
            QPalette palette = columns[i]->palette();
            palette.setColor(QPalette::Window, tick % 2 == 0 ? Qt::black : Qt::red);
            columns[i]->setPalette(palette);
        }
        labels[0]->setText(QString::number(tick));
        labels[1]->setText(QString::number(tick));
        labels[2]->setText(QStringLiteral("LEVEL"));
        bench::PaintNow(&window);
    }
}
BENCHMARK(BM_BareWidgetsMoved)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(2000);

}  // namespace
