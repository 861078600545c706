// The zindo program: the game with its fixed generator for the whole run, and the first window.
#include "common/game_program.h"
#include "platform/forms/application.h"
#include "zindo/model/zindo_game.h"
#include "zindo/zindo_window.h"

#include <QApplication>

#include <optional>

int main(int argc, char** argv) {
    // Whatever escapes a handler is shown as the run-time error message, not a silent abort.
    platform::forms::Application app(argc, argv);
    const std::optional<platform::GameFolders> folders =
        scorekeep::StartGameProgram("zindo", VARN_DESKTOP_ID);

    // Never seeded: every run sees the same falls, and a new game goes on where the last stopped.
    zindo::FixedSeedRandom random;
    zindo::ZindoGame game(random);

    zindo::ZindoSetup setup;
    if (folders) {
        setup.scoreFolder = folders->writable;
    }
    setup.game = &game;
    if (!platform::forms::RunGuarded([&] { zindo::ZindoWindow::Load(setup); })) {
        return 1;
    }
    return QApplication::exec();
}
