// The morvel program: the game and its generator for the whole run, and the first main window.
#include "morvel/model/morvel_game.h"
#include "morvel/morvelmain.h"
#include "platform/core/random.h"
#include "platform/files/game_folders.h"
#include "platform/files/program_folder.h"
#include "platform/forms/application.h"
#include "platform/forms/forms.h"

#include <QApplication>

#include <optional>

int main(int argc, char** argv) {
    // Whatever escapes a handler is shown as the run-time error message, not a silent abort.
    platform::forms::Application app(argc, argv);
    QApplication::setApplicationName("morvel");
    // Ties the windows to the launcher, whose name and icon the desktop shows for them.
    QApplication::setDesktopFileName(QStringLiteral(VARN_DESKTOP_ID));
    // The game-over and hi-score dialogs keep the program running after the main window has gone.
    QApplication::setQuitOnLastWindowClosed(true);
    platform::forms::InstallFontSubstitutes();

    platform::ClockMixedRandom random;
    morvel::MorvelGame game(random);

    morvel::MorvelSetup setup;
    // Without a folder of its own the game runs, but keeps no hi-score file anywhere.
    const std::optional<platform::GameFolders> folders = platform::FindGameFolders("morvel");
    if (!folders) {
        platform::forms::MessageBoxOk(nullptr, platform::ProgramFolderUnknownText());
    } else {
        setup.programFolder = folders->writable;
    }
    setup.game = &game;
    setup.rankingUrl = QStringLiteral(MORVEL_RANKING_URL);
    if (!platform::forms::RunGuarded([&] { morvel::MORVELMAIN::Load(setup); })) {
        return 1;
    }
    return QApplication::exec();
}
