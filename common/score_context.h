// What a game hands the score dialogs: which game, where its files live, its result and actions.
#pragma once

#include "common/game_over_rules.h"
#include "common/games.h"

#include <QString>

#include <functional>

namespace scorekeep {

// Which game's dialogs these are and where that game's hi-score file lies.
struct ScoreContext {
    Game game{};
    // The folder the game writes its hi-score file in: its program folder, or the player's data
    // folder for a game installed where the player may not write (platform::FindGameFolders).
    QString scoreFolder;
    // The ranking page of Kelvo's and Morvel's hi-score dialogs; empty: no page configured.
    QString rankingUrl;
    // Pellik: the program's run of games without a hit. Without one, each game-over dialog
    // counts from no earlier failed game.
    FailedGameRun* failedRun = nullptr;
};

// The game's two ways on from the game-over dialog.
struct GameActions {
    std::function<void()> retry;
    std::function<void()> quit;
};

}  // namespace scorekeep
