// The Morvel game model: the deal, the rotations, the solved test, the bands and the clock.
#include "morvel/model/morvel_game.h"

#include "platform/core/checked.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace morvel {
namespace {

using platform::CheckedAdd;

// Per button, the five cells of its line from the end the arrow points to (H0 first): a
// press moves every number one cell towards H0, and the number leaving H0 re-enters at H4.
constexpr std::array<std::array<std::uint8_t, kLineLength>, kButtonCount> kRotations{{
    // 0 to 4, "←" on rows 0 to 4
    {0, 1, 2, 3, 4},
    {5, 6, 7, 8, 9},
    {10, 11, 12, 13, 14},
    {15, 16, 17, 18, 19},
    {20, 21, 22, 23, 24},
    // 5 to 9, "↓" on columns 0 to 4
    {20, 15, 10, 5, 0},
    {21, 16, 11, 6, 1},
    {22, 17, 12, 7, 2},
    {23, 18, 13, 8, 3},
    {24, 19, 14, 9, 4},
    // 10 to 14, "↑" on columns 0 to 4
    {0, 5, 10, 15, 20},
    {1, 6, 11, 16, 21},
    {2, 7, 12, 17, 22},
    {3, 8, 13, 18, 23},
    {4, 9, 14, 19, 24},
    // 15 to 19, "→" on rows 0 to 4
    {4, 3, 2, 1, 0},
    {9, 8, 7, 6, 5},
    {14, 13, 12, 11, 10},
    {19, 18, 17, 16, 15},
    {24, 23, 22, 21, 20},
}};

// The two cells exchanged when a deal comes out as an arrangement no rotation can solve.
constexpr int kParityCellA = 23;
constexpr int kParityCellB = 24;

// n = floor(25 × u + 1), 1 to 25 for every u in [0, 1).
std::uint8_t DrawNumber(platform::RandomSource& random) {
    const double n = std::floor(25.0 * random.Next() + 1.0);
    if (!(n >= 1.0 && n <= kCellCount)) {
        throw std::out_of_range("random draw outside [0, 1)");
    }
    return static_cast<std::uint8_t>(n);
}

}  // namespace

MorvelGame::MorvelGame(platform::RandomSource& random) : random_(random) {}

void MorvelGame::StartGame() {
    moveCount = 0;
    elapsedSeconds = 0;
    Shuffle();
}

void MorvelGame::ClearBoard() {
    clockRunning = false;
    cells.fill(0);
}

void MorvelGame::Shuffle() {
    // Every draw is compared with all 25 cells, those still to be dealt included, so a number
    // left from an earlier board would be refused for ever: a deal starts from an empty board.
    cells.fill(0);
    for (int k = 0; k < kCellCount; ++k) {
        random_.SeedFromClock();
        std::uint8_t n = DrawNumber(random_);
        while (std::find(cells.begin(), cells.end(), n) != cells.end()) {
            n = DrawNumber(random_);
        }
        cells[k] = n;
    }
    // Each rotation is a five-cycle, an even permutation, so an odd deal could never be solved.
    // One exchange makes it even; every solvable board stays equally likely.
    if (IsOddArrangement()) {
        std::swap(cells[kParityCellA], cells[kParityCellB]);
    }
}

PressOutcome MorvelGame::PressArrow(int b) {
    PressOutcome outcome;
    if (!clockRunning) {
        clockRunning = true;
        outcome.clockStarted = true;
    }
    moveCount = CheckedAdd(moveCount, 1);
    if (b >= 0 && b < kButtonCount) {
        Rotate(b);
    }
    if (IsSolved()) {
        clockRunning = false;
        outcome.solved = true;
    }
    return outcome;
}

std::string MorvelGame::TickClock() {
    elapsedSeconds = CheckedAdd(elapsedSeconds, 1);
    // Only the display waits for the first move; the counter itself goes on.
    if (moveCount == 0) {
        return "0";
    }
    return std::to_string(elapsedSeconds);
}

bool MorvelGame::IsSolved() const {
    for (int k = 0; k < kCellCount; ++k) {
        if (cells[k] != k + 1) {
            return false;
        }
    }
    return true;
}

std::optional<int> MorvelGame::TileBand(int n) {
    for (int band = 0; band < static_cast<int>(kBands.size()); ++band) {
        if (n >= kBands[band].first && n <= kBands[band].last) {
            return band;
        }
    }
    return std::nullopt;
}

MorvelResult MorvelGame::Result() const {
    return {elapsedSeconds, moveCount};
}

void MorvelGame::ResetForRetry() {
    moveCount = 0;
    elapsedSeconds = 0;
    ClearBoard();
}

void MorvelGame::Rotate(int b) {
    const auto& h = kRotations[b];
    const std::uint8_t carried = cells[h[0]];
    for (int i = 0; i + 1 < kLineLength; ++i) {
        cells[h[i]] = cells[h[i + 1]];
    }
    cells[h[kLineLength - 1]] = carried;
}

// The parity of the board as a permutation of the solved order: a permutation is odd when
// its cell count less its cycle count is odd.
bool MorvelGame::IsOddArrangement() const {
    std::array<bool, kCellCount> seen{};
    int cycles = 0;
    for (int start = 0; start < kCellCount; ++start) {
        if (seen[start]) {
            continue;
        }
        ++cycles;
        for (int k = start; !seen[k]; k = cells[k] - 1) {
            seen[k] = true;
        }
    }
    return (kCellCount - cycles) % 2 != 0;
}

}  // namespace morvel
