// The morvel program: the game and its generator for the whole run, and the first main window.
#include "common/game_program.h"
#include "morvel/model/morvel_game.h"
#include "morvel/morvelmain.h"
#include "platform/core/random.h"
#include "platform/forms/application.h"

#include <QApplication>

#include <optional>

int main(int argc, char** argv) {
    // Whatever escapes a handler is shown as the run-time error message, not a silent abort.
    platform::forms::Application app(argc, argv);
    const std::optional<platform::GameFolders> folders =
        scorekeep::StartGameProgram("morvel", VARN_DESKTOP_ID);

    platform::ClockMixedRandom random;
    morvel::MorvelGame game(random);

    morvel::MorvelSetup setup;
    if (folders) {
        setup.scoreFolder = folders->writable;
    }
    setup.game = &game;
    setup.rankingUrl = QStringLiteral(MORVEL_RANKING_URL);
    if (!platform::forms::RunGuarded([&] { morvel::MORVELMAIN::Load(setup); })) {
        return 1;
    }
    return QApplication::exec();
}
