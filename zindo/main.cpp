// The zindo program: the game with its fixed generator for the whole run, and the first window.
#include "platform/files/game_folders.h"
#include "platform/files/program_folder.h"
#include "platform/forms/application.h"
#include "platform/forms/forms.h"
#include "zindo/model/zindo_game.h"
#include "zindo/zindo_window.h"

#include <QApplication>

#include <optional>

int main(int argc, char** argv) {
    // Whatever escapes a handler is shown as the run-time error message, not a silent abort.
    platform::forms::Application app(argc, argv);
    QApplication::setApplicationName("zindo");
    // Ties the windows to the launcher, whose name and icon the desktop shows for them.
    QApplication::setDesktopFileName(QStringLiteral(VARN_DESKTOP_ID));
    // The hi-score dialog keeps the program running after the main window has been closed.
    QApplication::setQuitOnLastWindowClosed(true);
    platform::forms::InstallFontSubstitutes();

    // Never seeded: every run sees the same falls, and a new game goes on where the last stopped.
    zindo::FixedSeedRandom random;
    zindo::ZindoGame game(random);

    zindo::ZindoSetup setup;
    // Without a folder of its own the game runs, but keeps no hi-score file anywhere.
    const std::optional<platform::GameFolders> folders = platform::FindGameFolders("zindo");
    if (!folders) {
        platform::forms::MessageBoxOk(nullptr, platform::ProgramFolderUnknownText());
    } else {
        setup.programFolder = folders->writable;
    }
    setup.game = &game;
    if (!platform::forms::RunGuarded([&] { zindo::ZindoWindow::Load(setup); })) {
        return 1;
    }
    return QApplication::exec();
}
