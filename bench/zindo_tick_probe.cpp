// How late Zindo's ticks come at level ∞, its fastest (100 ms): the real window and timer over a
// game kept in play, then a bare precise Qt timer of the same interval, each for the same time.
// Prints, for each, the ticks counted and the lateness against the 100 ms beat in milliseconds:
// median, 99th percentile and the worst.
// Usage: zindo_tick_probe [SECONDS]   (default 30)
#include "platform/forms/forms.h"
#include "zindo/model/zindo_game.h"
#include "zindo/zindo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kBeat = 100;

// Notes the moment each timer event reaches the timer, before any handler runs, counted from the
// moment the timer was started at the beat.
class TickClock : public QObject {
public:
    explicit TickClock(QTimer* timer) { timer->installEventFilter(this); }

    void Started() { clock_.start(); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer && clock_.isValid()) {
            times.push_back(clock_.nsecsElapsed());
        }
        return QObject::eventFilter(watched, event);
    }

    std::vector<qint64> times;  // ns since the start

private:
    QElapsedTimer clock_;
};

void Report(const char* name, const std::vector<qint64>& times) {
    std::vector<double> late;
    for (std::size_t k = 0; k < times.size(); ++k) {
        late.push_back(times[k] / 1e6 - double(k + 1) * kBeat);
    }
    if (late.empty()) {
        std::printf("%s 0 ticks\n", name);
        return;
    }
    std::sort(late.begin(), late.end());
    const auto at = [&](double share) {
        return late[std::min(late.size() - 1, std::size_t(share * double(late.size())))];
    };
    std::printf("%s ticks %zu median-ms %.3f p99-ms %.3f worst-ms %.3f\n", name, times.size(),
                at(0.5), at(0.99), late.back());
    std::fflush(stdout);
}

void RunFor(int seconds) {
    QTimer stop;
    stop.setSingleShot(true);
    stop.setTimerType(Qt::PreciseTimer);
    QObject::connect(&stop, &QTimer::timeout, qApp, [] { QCoreApplication::exit(0); });
    stop.start(seconds * 1000);
    QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::forms::InstallFontSubstitutes();
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;

    QTemporaryDir folder;
    zindo::FixedSeedRandom random;
    zindo::ZindoGame game(random);
    zindo::ZindoSetup setup;
    setup.scoreFolder = folder.path();
    setup.game = &game;
    zindo::ZindoWindow* window = zindo::ZindoWindow::Load(setup);
    window->Start();
    // The first tick takes the game to level ∞ and starts the timer at the 100 ms beat.
    TickClock windowClock(window->timer1());
    game.shots = 401;
    window->Timer1_Timer();
    windowClock.Started();
    // After every tick, a player who sends back each target that came low, at the same level.
    QObject::connect(window->timer1(), &QTimer::timeout, window, [&] {
        for (int lane = 0; lane < zindo::kLaneCount; ++lane) {
            if (game.targetTop[lane] > 3000) {
                window->sb_Click(lane);
            }
        }
        game.shots = 401;
    });
    RunFor(seconds);
    if (!window->isEnabled()) {
        std::printf("the game ended during the run\n");
        return 1;
    }
    window->close();
    Report("zindo", windowClock.times);

    QTimer bare;
    bare.setTimerType(Qt::PreciseTimer);
    TickClock bareClock(&bare);
    bare.start(kBeat);
    bareClock.Started();
    RunFor(seconds);
    Report("bare", bareClock.times);
    return 0;
}
