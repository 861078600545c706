// Pellik's window at a guess: a hit by click and by digit key, drawn, and a miss up to its shown
// game-over dialog, each beside a bare Qt window doing the same number of updates.
#include "bench/window_bench.h"
#include "common/game_over_rules.h"
#include "common/game_rows.h"
#include "common/gmend.h"
#include "common/hiscore.h"
#include "common/hiscore_file.h"
#include "pellik/pellik.h"
#include "platform/core/random.h"
#include "platform/forms/forms.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>

namespace {

// The prize always on button "１", so a guess of it is always a hit and any other a miss.
class PrizeOnOne : public platform::RandomSource {
public:
    double Next() override { return 0.1; }
    void SeedFromClock() override {}
};

// Puts on screen what the last event changed, as the event loop does before it waits again.
void Flush(QWidget* window) {
    bench::PaintNow(window);
    QCoreApplication::processEvents();
}

struct ShownPellik {
    ShownPellik() {
        setup.scoreFolder = folder.path();
        setup.random = &random;
        setup.failedRun = &run;
        window = pellik::PELLIK::Load(setup);
        QCoreApplication::processEvents();
    }
    ~ShownPellik() {
        window->close();
        QCoreApplication::processEvents();
    }

    QPushButton* Button(int i) const {
        return window->controls().button(platform::forms::ControlName("Command1", i));
    }

    QTemporaryDir folder;
    PrizeOnOne random;
    scorekeep::FailedGameRun run;
    pellik::PellikSetup setup;
    pellik::PELLIK* window = nullptr;
};

// A run as long as a player ever makes; then a fresh game, untimed, so that the history line
// stays as long as it is in play.
constexpr std::int64_t kLongRun = 20;

void RestartAfterALongRun(benchmark::State& state, pellik::PellikGame& game) {
    if (game.hits < kLongRun) {
        return;
    }
    state.PauseTiming();
    game.Restart();
    state.ResumeTiming();
}

void BM_HitByClick(benchmark::State& state) {
    ShownPellik shown;
    QPushButton* one = shown.Button(0);
    for (auto _ : state) {
        one->click();
        Flush(shown.window);
        RestartAfterALongRun(state, shown.window->game());
    }
}
BENCHMARK(BM_HitByClick)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The key 1 while "３" has the focus: the key-press hook, then the same hit.
void BM_HitByDigitKey(benchmark::State& state) {
    ShownPellik shown;
    QPushButton* three = shown.Button(2);
    three->setFocus();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
        QCoreApplication::sendEvent(three, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
        QCoreApplication::sendEvent(three, &release);
        Flush(shown.window);
        RestartAfterALongRun(state, shown.window->game());
    }
}
BENCHMARK(BM_HitByDigitKey)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The baseline of a hit: a plain button whose click sets four labels of a plain window.
void BM_BareClickSettingFourLabels(benchmark::State& state) {
    QMainWindow window;
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    auto* button = new QPushButton(QStringLiteral("1"));
    layout->addWidget(button);
    QLabel* labels[4];
    for (QLabel*& label : labels) {
        label = new QLabel;
        layout->addWidget(label);
    }
    window.setCentralWidget(client);
    window.resize(228, 204);
    long long n = 0;
    QObject::connect(button, &QPushButton::clicked, [&] {
        ++n;
        for (QLabel* label : labels) {
            label->setText(QString::number(n));
        }
    });
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        button->click();
        Flush(&window);
    }
}
BENCHMARK(BM_BareClickSettingFourLabels)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A miss: the window locks and the game-over dialog opens, reads the hi-score file and is drawn;
// the retry that follows is not timed. With no hit in the game, each miss makes the run of
// misses longer: with argument 1 every one is a new worst and saved at once, with 0 the file
// already holds a longer run and is only read.
void BM_MissToShownGameOverDialog(benchmark::State& state) {
    ShownPellik shown;
    if (state.range(0) == 0) {
        scorekeep::HiScoreTable table;
        table.worstFailedRun = std::numeric_limits<std::int32_t>::max();
        scorekeep::FileError error;
        if (!scorekeep::HiScoreFile(scorekeep::RulesFor(scorekeep::Game::Pellik),
                                    shown.folder.path())
                 .SaveTable(table, &error)) {
            state.SkipWithError(error.message.c_str());
            return;
        }
    }
    QPushButton* two = shown.Button(1);
    for (auto _ : state) {
        two->click();
        scorekeep::GMEND* dialog = shown.window->gameOverDialog();
        if (dialog == nullptr) {
            state.SkipWithError("no game-over dialog after a miss");
            break;
        }
        Flush(dialog);
        state.PauseTiming();
        dialog->controls().button("Command2")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Flush(shown.window);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MissToShownGameOverDialog)
    ->ArgName("saved")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The baseline of a miss: a plain window of the dialog's size with two buttons and three labels,
// made, shown and drawn; its closing is not timed.
void BM_BareDialogShown(benchmark::State& state) {
    for (auto _ : state) {
        auto* dialog = new QWidget;
        auto* layout = new QVBoxLayout(dialog);
        for (const char* text : {"GAME OVER", "0", "run"}) {
            layout->addWidget(new QLabel(QString::fromUtf8(text)));
        }
        layout->addWidget(new QPushButton(QStringLiteral("retry")));
        layout->addWidget(new QPushButton(QStringLiteral("end")));
        dialog->resize(234, 103);
        dialog->show();
        Flush(dialog);
        state.PauseTiming();
        delete dialog;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareDialogShown)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
