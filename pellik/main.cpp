// The pellik program: the generator and the run of games without a hit for the whole run, and
// its one main window.
#include "common/game_over_rules.h"
#include "pellik/pellik_window.h"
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
    QApplication::setApplicationName("pellik");
    // Ties the windows to the launcher, whose name and icon the desktop shows for them.
    QApplication::setDesktopFileName(QStringLiteral(VARN_DESKTOP_ID));
    // The game-over and hi-score dialogs are windows of their own: an open hi-score dialog keeps
    // the program running after the main window has been closed.
    QApplication::setQuitOnLastWindowClosed(true);
    platform::forms::InstallFontSubstitutes();

    platform::ClockMixedRandom random;
    // Counted by the game-over dialogs through every retry, until the program ends.
    scorekeep::FailedGameRun failedRun;

    pellik::PellikSetup setup;
    // Without a folder of its own the game runs, but keeps no hi-score file anywhere.
    const std::optional<platform::GameFolders> folders = platform::FindGameFolders("pellik");
    if (!folders) {
        platform::forms::MessageBoxOk(nullptr, platform::ProgramFolderUnknownText());
    } else {
        setup.programFolder = folders->writable;
    }
    setup.random = &random;
    setup.failedRun = &failedRun;
    if (!platform::forms::RunGuarded([&] { pellik::PELLIK::Load(setup); })) {
        return 1;
    }
    return QApplication::exec();
}
