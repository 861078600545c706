// The pellik program: the generator and the run of games without a hit for the whole run, and
// its one main window.
#include "common/game_over_rules.h"
#include "common/game_program.h"
#include "pellik/pellik_window.h"
#include "platform/core/random.h"
#include "platform/forms/application.h"

#include <QApplication>

#include <optional>

int main(int argc, char** argv) {
    // Whatever escapes a handler is shown as the run-time error message, not a silent abort.
    platform::forms::Application app(argc, argv);
    const std::optional<platform::GameFolders> folders =
        scorekeep::StartGameProgram("pellik", VARN_DESKTOP_ID);

    platform::ClockMixedRandom random;
    // Counted by the game-over dialogs through every retry, until the program ends.
    scorekeep::FailedGameRun failedRun;

    pellik::PellikSetup setup;
    if (folders) {
        setup.scoreFolder = folders->writable;
    }
    setup.random = &random;
    setup.failedRun = &failedRun;
    if (!platform::forms::RunGuarded([&] { pellik::PELLIK::Load(setup); })) {
        return 1;
    }
    return QApplication::exec();
}
