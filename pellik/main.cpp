// The pellik program: the generator and the run of games without a hit for the whole run, and
// its one main window.
#include "common/game_over_rules.h"
#include "common/game_program.h"
#include "pellik/pellik.h"
#include "platform/core/random.h"

namespace {

struct PellikProgram {
    explicit PellikProgram(const platform::GameFolders& folders) {
        setup.scoreFolder = folders.writable;
        setup.random = &random;
        setup.failedRun = &failedRun;
    }

    void Load() { pellik::PELLIK::Load(setup); }

    platform::ClockMixedRandom random;
    // Counted by the game-over dialogs through every retry, until the program ends.
    scorekeep::FailedGameRun failedRun;
    pellik::PellikSetup setup;
};

}  // namespace

int main(int argc, char** argv) {
    return scorekeep::RunGameProgram<PellikProgram>(argc, argv, scorekeep::Game::Pellik,
                                                    VARN_DESKTOP_ID);
}
