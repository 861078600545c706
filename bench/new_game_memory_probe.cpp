// The memory a long run of games costs: one game's main window played to its end again and again,
// each new game through its game-over dialog's retry button as the player has it, and beside it
// in the same process a bare Qt window made afresh as often. After every game it prints the
// private memory (anonymous pages, from the kernel) and the heap in use (from the allocator).
// Usage: new_game_memory_probe GAME GAMES   (GAME: kelvo, zindo, morvel, pellik or bare)
// Prints one line a game: "game N anon-kb A heap-kb H".
#include "common/game_over_rules.h"
#include "common/game_rows.h"
#include "common/gmend.h"
#include "common/hiscore_file.h"
#include "kelvo/form1.h"
#include "kelvo/music.h"
#include "morvel/model/morvel_game.h"
#include "morvel/morvelmain.h"
#include "pellik/pellik.h"
#include "platform/core/random.h"
#include "platform/forms/forms.h"
#include "platform/mci/mci.h"
#include "zindo/model/zindo_game.h"
#include "zindo/zindo.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

// As the system's layer answers on a machine with no sound: nothing opens, so nothing plays.
class NoSoundMci : public platform::Mci {
public:
    std::uint32_t SendString(std::string_view command, std::string*, std::size_t) override {
        return command.substr(0, 5) == "open " ? platform::kMciCannotOpen
                                               : platform::kMciAliasNotOpen;
    }
};

long AnonymousKb() {
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (!rollup.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        if (line.startsWith("Anonymous:")) {
            return line.mid(10).trimmed().split(' ').front().toLong();
        }
    }
    return -1;
}

long HeapKb() {
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

// Runs the events due now, and the deletions they leave for later, as the event loop would
// between the player's clicks.
void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QWidget* Window(const char* name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String(name) && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

// The game-over dialog's retry button, pressed.
bool Retry(scorekeep::GMEND* dialog) {
    auto* retry =
        dialog != nullptr ? dialog->findChild<QPushButton*>(QStringLiteral("Command2")) : nullptr;
    if (retry == nullptr) {
        return false;
    }
    retry->click();
    return true;
}

// A window of a few widgets, in place of a game's.
void ShowBareWindow() {
    auto* window = new QWidget;
    window->setObjectName(QStringLiteral("bare"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(new QLabel(QStringLiteral("0"), window));
    layout->addWidget(new QPushButton(QStringLiteral("NEW GAME"), window));
    window->show();
}

// One game's window as its program has it, and the player's shortest way to a game's end.
struct Game {
    const char* window;
    std::function<void()> load;
    // Plays the game in the window to its end and presses retry; false when that did not work.
    std::function<bool(QWidget*)> playOnce;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::forms::InstallFontSubstitutes();
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s kelvo|zindo|morvel|pellik|bare GAMES\n", argv[0]);
        return 2;
    }
    const std::string which = argv[1];
    const int games = std::max(1, std::atoi(argv[2]));
    QTemporaryDir folder;
    const QString scores = folder.path();

    NoSoundMci mci;
    kelvo::KelvoMusic music(mci);
    platform::ClockMixedRandom random;
    kelvo::Form1Setup kelvoSetup;
    kelvoSetup.dataFolder = QStringLiteral(VARN_PROGRAM_DIR);
    kelvoSetup.scoreFolder = scores;
    kelvoSetup.settings = platform::SettingsStore(scores);
    kelvoSetup.music = &music;
    kelvoSetup.random = &random;
    zindo::FixedSeedRandom zindoRandom;
    zindo::ZindoGame zindoGame{zindoRandom};
    morvel::MorvelGame morvelGame{random};
    scorekeep::FailedGameRun failedRun;

    Game game;
    if (which == "kelvo") {
        game = {"Form1", [&] { kelvo::Form1::Load(kelvoSetup); },
                [](QWidget* window) {
                    auto* form = static_cast<kelvo::Form1*>(window);
                    form->Start();
                    for (int tick = 0; tick < 1000 && form->gameOverDialog() == nullptr; ++tick) {
                        form->KIZAMI_Timer();
                    }
                    return Retry(form->gameOverDialog());
                }};
    } else if (which == "zindo") {
        game = {"zindo",
                [&] {
                    zindo::ZindoWindow::Load({scores, &zindoGame});
                },
                [](QWidget* window) {
                    auto* zindo = static_cast<zindo::ZindoWindow*>(window);
                    zindo->Start();
                    for (int tick = 0; tick < 100000 && zindo->gameOverDialog() == nullptr;
                         ++tick) {
                        zindo->Timer1_Timer();
                    }
                    return Retry(zindo->gameOverDialog());
                }};
    } else if (which == "morvel") {
        // Three ranks of no time at all, so that a game solved at once asks for no name.
        scorekeep::HiScoreTable fastest;
        for (scorekeep::ScoreEntry& rank : fastest.ranks) {
            rank = {0, "fast", 1};
        }
        scorekeep::HiScoreFile(scorekeep::RulesFor(scorekeep::Game::Morvel), scores)
            .SaveTable(fastest, nullptr);
        game = {"MORVELMAIN",
                [&] {
                    morvel::MORVELMAIN::Load({scores, &morvelGame, QString()});
                },
                [](QWidget* window) {
                    auto* morvel = static_cast<morvel::MORVELMAIN*>(window);
                    // Five turns of one row bring a solved board back to solved.
                    for (int k = 0; k < morvel::kCellCount; ++k) {
                        morvel->game().cells[k] = static_cast<std::uint8_t>(k + 1);
                    }
                    for (int turn = 0; turn < morvel::kLineLength; ++turn) {
                        morvel->Command1_Click(0);
                    }
                    return Retry(morvel->gameOverDialog());
                }};
    } else if (which == "pellik") {
        game = {"PELLIK",
                [&] {
                    pellik::PELLIK::Load({scores, &random, &failedRun});
                },
                [](QWidget* window) {
                    auto* pellik = static_cast<pellik::PELLIK*>(window);
                    for (int guess = 0; guess < 1000 && pellik->gameOverDialog() == nullptr;
                         ++guess) {
                        pellik->Command1_Click(guess % pellik::kButtons);
                    }
                    return Retry(pellik->gameOverDialog());
                }};
    } else if (which == "bare") {
        // Made afresh for every game, as a game's main window is.
        game = {"bare", ShowBareWindow, [](QWidget* window) {
                    window->close();
                    ShowBareWindow();
                    return true;
                }};
    } else {
        std::fprintf(stderr, "no game called %s\n", argv[1]);
        return 2;
    }

    game.load();
    Settle();
    for (int played = 1; played <= games; ++played) {
        QWidget* window = Window(game.window);
        if (window == nullptr || !game.playOnce(window)) {
            std::fprintf(stderr, "game %d did not come to its end and a retry\n", played);
            return 1;
        }
        Settle();
        std::printf("game %d anon-kb %ld heap-kb %ld\n", played, AnonymousKb(), HeapKb());
        std::fflush(stdout);
    }
    return 0;
}
