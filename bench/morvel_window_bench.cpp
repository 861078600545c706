// One press and one clock tick in a shown Morvel window, each until its paint is on screen,
// beside a bare Qt window that sets and paints as many labels.
#include "bench/window_bench.h"
#include "morvel/model/morvel_game.h"
#include "morvel/morvelmain.h"
#include "platform/core/random.h"
#include "platform/forms/forms.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

// Delivers what the step posted, then paints what it changed and hands it to the screen.
void FlushPaint(QWidget* window) {
    QCoreApplication::sendPostedEvents();
    bench::PaintNow(window);
}

// Runs events until the window is on screen, so that the first timed paint is a real one.
void WaitUntilExposed(QWidget* window) {
    QElapsedTimer waited;
    waited.start();
    while ((window->windowHandle() == nullptr || !window->windowHandle()->isExposed()) &&
           waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    QCoreApplication::processEvents();
}

// A deal of the program's own generator in a shown window whose clock is held still, so that
// no tick falls into the timed presses.
struct ShownWindow {
    ShownWindow() : game(random) {
        morvel::MorvelSetup setup;
        setup.scoreFolder = folder.path();
        setup.game = &game;
        window = morvel::MORVELMAIN::Load(setup);
        WaitUntilExposed(window);
        window->Command1_Click(0);
        window->Command1_Click(15);
        window->timer1()->setTickInterval(0);
        FlushPaint(window);
    }
    ~ShownWindow() {
        window->close();
        QCoreApplication::processEvents();
    }

    QPushButton* Arrow(int b) const {
        return window->findChild<QPushButton*>(platform::forms::ControlName("Command1", b));
    }

    QTemporaryDir folder;
    platform::ClockMixedRandom random;
    morvel::MorvelGame game;
    morvel::MORVELMAIN* window = nullptr;
};

// Each arrow and then its opposite, so that the board keeps coming back to the deal and no
// press solves it: every press rotates five tiles and recolours the board.
constexpr std::array<int, 8> kPresses = {0, 15, 7, 12, 19, 4, 13, 8};

void BM_PressInTheWindow(benchmark::State& state) {
    ShownWindow shown;
    std::array<QPushButton*, kPresses.size()> arrows{};
    for (std::size_t i = 0; i < kPresses.size(); ++i) {
        arrows[i] = shown.Arrow(kPresses[i]);
    }
    std::size_t next = 0;
    for (auto _ : state) {
        arrows[next]->click();
        FlushPaint(shown.window);
        next = (next + 1) % arrows.size();
    }
    if (!shown.window->isEnabled()) {
        state.SkipWithError("a press solved the board");
    }
}
BENCHMARK(BM_PressInTheWindow)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_TickInTheWindow(benchmark::State& state) {
    ShownWindow shown;
    for (auto _ : state) {
        shown.window->Timer1_Timer();
        FlushPaint(shown.window);
    }
}
BENCHMARK(BM_TickInTheWindow)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The baseline: a window of the same size with 25 labels on a frame, where a button's click
// moves five numbers one label along and gives those five a new colour.
struct BareWindow {
    BareWindow() {
        window.setFixedSize(184, 245);
        auto* frame = new QWidget(&window);
        frame->setGeometry(8, 67, 169, 169);
        for (int k = 0; k < 25; ++k) {
            labels[k] = new QLabel(QString::number(k + 1), frame);
            labels[k]->setGeometry(24 + 24 * (k % 5), 24 + 24 * (k / 5), 25, 25);
            labels[k]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            labels[k]->setAutoFillBackground(true);
        }
        button = new QPushButton(QStringLiteral("←"), frame);
        button->setGeometry(0, 24, 25, 25);
        QObject::connect(button, &QPushButton::clicked, [this] { Rotate(); });
        clock = new QLabel(QStringLiteral("0"), &window);
        clock->setGeometry(88, 8, 73, 17);
        window.show();
        WaitUntilExposed(&window);
    }

    void Rotate() {
        const QString first = labels[0]->text();
        for (int k = 0; k < 4; ++k) {
            labels[k]->setText(labels[k + 1]->text());
        }
        labels[4]->setText(first);
        shade = !shade;
        for (int k = 0; k < 5; ++k) {
            QPalette palette = labels[k]->palette();
            palette.setColor(QPalette::Window, shade ? QColor(0xFF, 0x80, 0x80) : Qt::white);
            labels[k]->setPalette(palette);
        }
    }

    QWidget window;
    std::array<QLabel*, 25> labels{};
    QPushButton* button = nullptr;
    QLabel* clock = nullptr;
    bool shade = false;
};

void BM_BarePress(benchmark::State& state) {
    BareWindow bare;
    for (auto _ : state) {
        bare.button->click();
        FlushPaint(&bare.window);
    }
}
BENCHMARK(BM_BarePress)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BareTick(benchmark::State& state) {
    BareWindow bare;
    int seconds = 0;
    for (auto _ : state) {
        bare.clock->setText(QString::number(++seconds));
        FlushPaint(&bare.window);
    }
}
BENCHMARK(BM_BareTick)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
