// The Pellik game model: the hidden prize, the run of hits, its message and the history line.
#pragma once

#include "platform/core/random.h"

#include <cstdint>
#include <string>

namespace pellik {

inline constexpr int kButtons = 3;

// The message after a wrong guess, the one that ends the game.
inline constexpr const char* kMissMessage = "ハズレ！";

enum class Guess { Hit, Miss };

// What the game-over dialog takes from a finished game.
struct PellikResult {
    // The hits, saturated at the largest 32-bit value instead of wrapping.
    std::int32_t hits = 0;
};

// The guessing game the window calls from its buttons and keys. The window and the game-over
// dialog share one instance for the whole run of the program.
class PellikGame {
public:
    explicit PellikGame(platform::RandomSource& random);

    // The button hiding the prize: 0 for "１", 1 for "２", 2 for "３".
    std::uint8_t winner = 0;
    // Right guesses in this game. Held in 64 bits, so no run a player can reach overflows.
    std::int64_t hits = 0;
    // The digit of the prize's button at every guess so far, oldest first.
    std::string history;
    // What the window shows after the latest guess.
    std::string message;

    // The window's load step. Leaves history and message as they stand.
    void StartGame();
    // Moves the prize to a fresh random button, possibly the same one.
    void DrawWinner();
    // One guess for button i (0 to 2).
    Guess Choose(int i);
    // A new game in the same window: the game-over dialog's retry.
    void Restart();

    // The message for a run of n hits; empty for a run of none.
    static std::string HitMessage(std::int64_t n);

    PellikResult Result() const;

private:
    platform::RandomSource& random_;
};

}  // namespace pellik
