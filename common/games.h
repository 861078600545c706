// The four games that keep scores, and the check that a table holds one row for each, in order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace scorekeep {

enum class Game : std::uint8_t { Kelvo, Zindo, Morvel, Pellik };

inline constexpr std::size_t kGameCount = static_cast<std::size_t>(Game::Pellik) + 1;

constexpr std::size_t GameIndex(Game game) {
    return static_cast<std::size_t>(game);
}

// True when rows has one row per game and row i is the row of game i, so that a game's row is
// found by its index. Every per-game table states it in a static_assert.
template <typename Row, std::size_t N>
constexpr bool OneRowPerGame(const std::array<Row, N>& rows) {
    if (N != kGameCount) {
        return false;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (GameIndex(rows[i].game) != i) {
            return false;
        }
    }
    return true;
}

}  // namespace scorekeep
