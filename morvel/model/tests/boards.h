// Boards and draws the Morvel model tests share: the solved board, a scrambled one, the draw
// that deals a given number, and the parity of a board counted by inversions.
#pragma once

#include "morvel/model/morvel_game.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

namespace morvel::testing {

// The 25 cells in reading order, compared and printed as numbers.
struct Board {
    std::array<std::uint8_t, kCellCount> n{};

    bool operator==(const Board&) const = default;
};

inline void PrintTo(const Board& board, std::ostream* os) {
    for (int k = 0; k < kCellCount; ++k) {
        *os << (k == 0 ? "" : k % kLineLength == 0 ? " | " : " ") << int(board.n[k]);
    }
}

inline Board CellsOf(const MorvelGame& game) {
    return {game.cells};
}

inline Board SolvedBoard() {
    Board board;
    for (int k = 0; k < kCellCount; ++k) {
        board.n[k] = static_cast<std::uint8_t>(k + 1);
    }
    return board;
}

// 25 distinct numbers in no pattern of rows or columns, so every misplaced cell shows.
inline Board DistinctBoard() {
    return {{17, 4, 23, 9,  12, 1,  20, 15, 6,  25, 11, 3, 18,
             22, 8, 14, 24, 2,  10, 19, 5,  13, 21, 7,  16}};
}

// The solved board after button 15: button 0 solves it.
inline Board OnePressFromSolved() {
    return {{5,  1,  2,  3,  4,  6,  7,  8,  9,  10, 11, 12, 13,
             14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}};
}

// The middle of the stretch of draws that deal n, so rounding cannot move it to a neighbour.
inline double DrawFor(int n) {
    return (n - 0.5) / kCellCount;
}

// One draw per cell, no redraws: the draws that deal exactly this board.
inline std::vector<double> DrawsFor(const Board& board) {
    std::vector<double> draws;
    for (std::uint8_t n : board.n) {
        draws.push_back(DrawFor(n));
    }
    return draws;
}

inline bool IsOdd(const Board& board) {
    int inversions = 0;
    for (int i = 0; i < kCellCount; ++i) {
        for (int j = i + 1; j < kCellCount; ++j) {
            inversions += board.n[i] > board.n[j] ? 1 : 0;
        }
    }
    return inversions % 2 != 0;
}

inline Board WithExchanged(Board board, int a, int b) {
    std::swap(board.n[a], board.n[b]);
    return board;
}

// The press that undoes button b: "←" and "→" on one row, "↑" and "↓" on one column.
inline int InverseButton(int b) {
    if (b < 5) {
        return b + 15;
    }
    if (b < 10) {
        return b + 5;
    }
    if (b < 15) {
        return b - 5;
    }
    return b - 15;
}

}  // namespace morvel::testing
