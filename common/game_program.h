// What every game's program does: its application object, its names and folders, its first
// window's load and the event loop.
#pragma once

#include "common/games.h"
#include "platform/files/game_folders.h"
#include "platform/forms/application.h"

#include <QApplication>

#include <optional>

namespace scorekeep {

// Names the program after its game and ties its windows to its launcher (desktopId), whose name
// and icon the desktop shows for them; keeps it running while any of its windows is open, so
// that an open game-over or hi-score dialog outlives the main window; installs the font
// substitutes; and finds the game's folders. Without them, or without a folder to write to, the
// player is told, and the game runs but keeps no hi-score file anywhere.
std::optional<platform::GameFolders> StartGameProgram(Game game, const char* desktopId);

// The whole of a game's program. Program holds what the game keeps for the whole run (its
// model, its generator, its music), made from the game's folders (empty ones when there are
// none) once the application object stands; its Load() opens the first window. Whatever
// escapes that load or any later event is shown as the run-time error message. Gives the
// program's exit code.
template <class Program>
int RunGameProgram(int argc, char** argv, Game game, const char* desktopId) {
    platform::forms::Application app(argc, argv);
    const std::optional<platform::GameFolders> folders = StartGameProgram(game, desktopId);
    Program program(folders.value_or(platform::GameFolders{}));
    if (!platform::forms::RunGuarded([&] { program.Load(); })) {
        return 1;
    }
    return QApplication::exec();
}

}  // namespace scorekeep
