// What the game-over dialog decides when a game ends, without any widget: the result as shown
// and ranked, Kelvo's Wait and Easy rules, Morvel's shown time, Pellik's run of failed games,
// and whether a name is asked for.
#pragma once

#include "common/games.h"
#include "common/hiscore.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace scorekeep {

// The values a finished game hands to the game-over dialog.
struct GameResult {
    std::int32_t rankedValue = 0;     // Kelvo, Zindo: score; Morvel: elapsed seconds; Pellik: hits
    std::int32_t companionValue = 0;  // Kelvo, Morvel: moves; Zindo: shots; Pellik: unused
    bool waitTicked = false;          // Kelvo: the Wait menu item's tick
    bool easyTicked = false;          // Kelvo: the Easy menu item's tick
    // Kelvo: the dialog lowers the running game's score by 1 under Wait and writes it back here.
    std::function<void(std::int32_t)> writeBackScore;
};

// Pellik: the games in a row that ended without a hit. The program keeps one for its whole run,
// through every retry, and hands it to each game-over dialog.
struct FailedGameRun {
    std::int32_t games = 0;
};

// The steps one game's dialog takes beyond the table's own rules.
struct GameOverRules {
    bool waitLowersScore = false;    // Kelvo: the Wait tick costs a point
    bool easySkipsEntry = false;     // Kelvo: no name entry under Easy
    int shownTimeOffset = 0;         // Morvel: the clock shows one second more than it ranks
    bool countsFailedGames = false;  // Pellik: the run of games without a hit
};

// What the dialog shows and asks when it opens.
struct GameOverPlan {
    std::int32_t rankedValue = 0;     // ranked and stored: Kelvo's score less the Wait point
    bool lowersRunningScore = false;  // Kelvo under Wait: the running game's score is rankedValue
    std::int32_t shownValue = 0;      // Morvel's time one more than the one ranked
    bool showsFailedRun = false;      // Pellik without a hit: the run in place of the hits
    std::int32_t failedRun = 0;       // Pellik: the run after this game
    bool storesWorstRun = false;      // Pellik: the run beats the stored worst; saved at once
    HiScoreTable table;               // ranked against: Morvel's empty times filled
    bool asksForName = false;
    std::string offeredName;  // the name box's first text: rank 1's name, as its bytes stand
};

// The opening steps in their order, from the game's result, the table loaded from its file and,
// for Pellik, the run before this game. A counter that would leave its width throws
// platform::OverflowError.
GameOverPlan PlanGameOver(Game game, const GameResult& result, const HiScoreTable& loaded,
                          std::int32_t failedRunBefore = 0);

}  // namespace scorekeep
