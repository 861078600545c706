// The Morvel game model: the 5 × 5 board of 1 to 25, its twenty rotations, the moves and the clock.
#pragma once

#include "platform/core/random.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace morvel {

inline constexpr int kCellCount = 25;
inline constexpr int kLineLength = 5;
inline constexpr int kButtonCount = 20;

// The numbers of a band and its colour, 0xRRGGBB. In the solved order band r is row r.
struct Band {
    std::uint8_t first;
    std::uint8_t last;
    std::uint32_t colour;
};

inline constexpr std::array<Band, 5> kBands{{
    {1, 5, 0xFF8080},
    {6, 10, 0xFF80FF},
    {11, 15, 0xFFFF80},
    {16, 20, 0x80FFFF},
    {21, 25, 0x80FF80},
}};

// What one press tells the window.
struct PressOutcome {
    bool clockStarted = false;  // this press set the clock going: start the one-second timer
    bool solved = false;        // the board now reads 1 to 25: end the game
};

// What the game-over dialog ranks (lower time is better) and stores beside it.
struct MorvelResult {
    std::int32_t elapsedSeconds = 0;
    std::int32_t moveCount = 0;
};

// The board, the counters and the operations the window calls. A counter step that would
// leave 32 bits throws platform::OverflowError.
class MorvelGame {
public:
    explicit MorvelGame(platform::RandomSource& random);

    // Reading order, cell k = 5 × row + column; 0 is an empty cell, seen only before a deal.
    std::array<std::uint8_t, kCellCount> cells{};
    std::int32_t moveCount = 0;
    std::int32_t elapsedSeconds = 0;
    // The window's one-second timer runs exactly while this is set.
    bool clockRunning = false;

    // Counters to 0 and a fresh deal; the clock is left as it is (stopped at every new game).
    void StartGame();
    // New Game: stops the clock and empties every cell.
    void ClearBoard();
    // Deals every number 1 to 25 once, always as a board the rotations can solve.
    void Shuffle();
    // One move for arrow button b; b outside 0 to 19 rotates nothing but still counts.
    PressOutcome PressArrow(int b);
    // One second of clock; the text for the clock display.
    std::string TickClock();
    bool IsSolved() const;
    // The band 0 to 4 of the number n; a number outside 1 to 25 has none.
    static std::optional<int> TileBand(int n);
    MorvelResult Result() const;
    // Retry from the game-over dialog: both counters to 0 and the board emptied, so that the
    // fresh window's deal starts from an empty board.
    void ResetForRetry();

private:
    void Rotate(int b);
    bool IsOddArrangement() const;

    platform::RandomSource& random_;
};

}  // namespace morvel
