// The morvel program: the game and its generator for the whole run, and the first main window.
#include "common/game_program.h"
#include "morvel/model/morvel_game.h"
#include "morvel/morvelmain.h"
#include "platform/core/random.h"

namespace {

struct MorvelProgram {
    explicit MorvelProgram(const platform::GameFolders& folders) {
        setup.scoreFolder = folders.writable;
        setup.game = &game;
        setup.rankingUrl = QStringLiteral(VARN_RANKING_URL);
    }

    void Load() { morvel::MORVELMAIN::Load(setup); }

    platform::ClockMixedRandom random;
    morvel::MorvelGame game{random};
    morvel::MorvelSetup setup;
};

}  // namespace

int main(int argc, char** argv) {
    return scorekeep::RunGameProgram<MorvelProgram>(argc, argv, scorekeep::Game::Morvel,
                                                    VARN_DESKTOP_ID);
}
