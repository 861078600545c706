// What every game's program does between building its application object and loading its first
// window.
#pragma once

#include "platform/files/game_folders.h"

#include <optional>

namespace scorekeep {

// Names the program game and ties its windows to its launcher (desktopId), whose name and icon
// the desktop shows for them; keeps it running while any of its windows is open, so that an open
// game-over or hi-score dialog outlives the main window; installs the font substitutes; and finds
// the game's folders. Without them the player is told, and the game runs but keeps no hi-score
// file anywhere.
std::optional<platform::GameFolders> StartGameProgram(const char* game, const char* desktopId);

}  // namespace scorekeep
