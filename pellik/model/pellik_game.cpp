// The Pellik game model: drawing the prize, judging a guess and the messages of a run.
#include "pellik/model/pellik_game.h"

#include "platform/core/checked.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace pellik {
namespace {

// A run of exactly that many hits earns its own message; longer runs share kLongRunMessage.
struct RunMessage {
    std::int64_t hits;
    const char* text;
};

constexpr std::array<RunMessage, 7> kRunMessages{{
    {1, "まずは"},
    {2, "なかなか"},
    {3, "おお？"},
    {4, "やるねえ"},
    {5, "すごい"},
    {6, "勝負士！"},
    {7, "エスパー！"},
}};

constexpr std::int64_t kLongRun = 7;
constexpr const char* kLongRunMessage = "すごすぎ！";

}  // namespace

PellikGame::PellikGame(platform::RandomSource& random) : random_(random) {}

void PellikGame::StartGame() {
    DrawWinner();
    hits = 0;
}

void PellikGame::DrawWinner() {
    // The re-seed mixes the clock into the generator's state, so two hits within one clock
    // reading still draw independently.
    random_.SeedFromClock();
    const double u = random_.Next();
    winner = platform::Checked<std::uint8_t>(static_cast<long long>(std::floor(kButtons * u)));
}

Guess PellikGame::Choose(int i) {
    // The history names where the prize was for this guess, whatever the player picked.
    history += static_cast<char>('1' + winner);
    if (i != winner) {
        message = kMissMessage;
        return Guess::Miss;
    }
    hits = platform::CheckedAdd(hits, 1);
    DrawWinner();
    message = HitMessage(hits);
    return Guess::Hit;
}

void PellikGame::Restart() {
    DrawWinner();
    message.clear();
    history.clear();
    hits = 0;
}

std::string PellikGame::HitMessage(std::int64_t n) {
    for (const RunMessage& m : kRunMessages) {
        if (n == m.hits) {
            return m.text;
        }
    }
    if (n > kLongRun) {
        return kLongRunMessage;
    }
    return {};
}

PellikResult PellikGame::Result() const {
    return {static_cast<std::int32_t>(std::clamp<std::int64_t>(
        hits, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()))};
}

}  // namespace pellik
