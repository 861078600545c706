// The Zindo game model: five falling targets, the shots, the level table and the fixed generator.
#pragma once

#include "platform/core/random.h"

#include <array>
#include <cstdint>
#include <string>

namespace zindo {

inline constexpr int kLaneCount = 5;

// Target tops are in twips from the top of the main window's client area.
inline constexpr std::int32_t kStartTop = 480;
inline constexpr std::int32_t kFallUnit = 60;
// A target whose top passes this line ends the game; a top exactly on it is still in play.
inline constexpr std::int32_t kLimitTop = 5520;

inline constexpr std::int16_t kShotsPerGame = 500;
// Milliseconds between ticks at level 1; 0 anywhere means the timer is stopped.
inline constexpr std::int32_t kStartInterval = 500;

// The level label of a freshly loaded window; no level rule sets it.
inline constexpr const char* kFirstLevelCaption = "LEVEL　１";

enum class TickOutcome {
    Running,
    OutOfShots,     // the tick found more than 499 shots fired: nothing moved
    TargetThrough,  // a target fell past the limit line; every lane still moved
};

// What the game-over dialog ranks and stores for a finished game.
struct ZindoResult {
    std::int32_t score;
    std::int16_t shots;
};

// The generator behind the falls. It starts from the same state every time the program starts
// and is never seeded, so each run sees the same falls; the program keeps one for its whole run,
// and a new game continues the sequence where the last one stopped.
class FixedSeedRandom : public platform::RandomSource {
public:
    double Next() override;
    // Zindo's falls never depend on the clock: a re-seed leaves the sequence where it is.
    void SeedFromClock() override {}

private:
    std::uint64_t state_ = 0x3D5A1C7E92B4F061ULL;
};

// The lanes, the counters and the operations the window calls; the window reads the fields
// after each call. A step that would take a field out of its width throws
// platform::OverflowError.
class ZindoGame {
public:
    explicit ZindoGame(platform::RandomSource& random);

    std::int32_t score = 0;
    // Shots of the current game; may pass 500 before the tick that ends the game.
    std::int16_t shots = 0;
    // Top of each lane's target: the start top plus a whole number of fall units.
    std::array<std::int32_t, kLaneCount> targetTop{kStartTop, kStartTop, kStartTop, kStartTop,
                                                   kStartTop};
    std::int32_t tickInterval = 0;
    std::string levelCaption = kFirstLevelCaption;
    // Lanes shot since the last tick that moved the targets; their lines are drawn red.
    std::array<bool, kLaneCount> laneHit{};
    // Whether the last tick paid its bonus and moved the targets: the window shows the score,
    // the lines and the targets again only after such a tick.
    bool tickMoved = false;

    // The state of a freshly loaded window; the shot count stays for the game-over dialog.
    void Reset();
    void ClearShots();
    // A new game at once, also during one; the level caption and the lane flags stay.
    void StartGame();
    // Ignored while the timer is stopped; returns whether the shot was taken. The lane is 0..4,
    // any other throws std::out_of_range.
    bool Shoot(int lane);
    // One timer tick. Points are added and the targets fall on every tick except one that
    // returns OutOfShots or finds the timer stopped with no level rule starting it.
    TickOutcome Tick();

    // The count the window shows: 500 minus the shots, below zero after the 500th.
    std::int32_t ShotsLeft() const;
    ZindoResult Result() const { return {score, shots}; }

private:
    platform::RandomSource& random_;
};

}  // namespace zindo
