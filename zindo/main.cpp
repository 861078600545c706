// The zindo program: the game with its fixed generator for the whole run, and the first window.
#include "common/game_program.h"
#include "zindo/model/zindo_game.h"
#include "zindo/zindo.h"

namespace {

struct ZindoProgram {
    explicit ZindoProgram(const platform::GameFolders& folders) {
        setup.scoreFolder = folders.writable;
        setup.game = &game;
    }

    void Load() { zindo::ZindoWindow::Load(setup); }

    // Never seeded: every run sees the same falls, and a new game goes on where the last stopped.
    zindo::FixedSeedRandom random;
    zindo::ZindoGame game{random};
    zindo::ZindoSetup setup;
};

}  // namespace

int main(int argc, char** argv) {
    return scorekeep::RunGameProgram<ZindoProgram>(argc, argv, scorekeep::Game::Zindo,
                                                   VARN_DESKTOP_ID);
}
