// The Zindo game model: shots, the tick with its level table and falls, and the fixed generator.
#include "zindo/model/zindo_game.h"

#include "platform/core/checked.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace zindo {
namespace {

using platform::CheckedAdd;
using platform::CheckedMul;

constexpr std::int32_t kTickBonus = 5;
// A shot pays this much per fall unit its target had come down from the window's top.
constexpr std::int32_t kShotPointsPerUnit = 5;
constexpr std::int32_t kMaxStepUnits = 10;

enum class ShotTest { EqualTo, GreaterThan };

struct LevelRule {
    ShotTest test;
    std::int16_t shots;
    std::int32_t tickInterval;
    const char* levelCaption;
    bool outOfShots;
};

// Tested in this order on every tick, and every rule that holds is applied, so the last one
// wins. The first rule asks for exactly 30: a tick that never sees 30 skips level 2.
constexpr std::array<LevelRule, 11> kLevelRules{{
    {ShotTest::EqualTo, 30, 450, "LEVEL　２", false},
    {ShotTest::GreaterThan, 60, 420, "LEVEL　３", false},
    {ShotTest::GreaterThan, 90, 400, "LEVEL　４", false},
    {ShotTest::GreaterThan, 120, 350, "LEVEL　５", false},
    {ShotTest::GreaterThan, 150, 320, "LEVEL　６", false},
    {ShotTest::GreaterThan, 180, 280, "LEVEL　７", false},
    {ShotTest::GreaterThan, 210, 230, "LEVEL　８", false},
    {ShotTest::GreaterThan, 240, 180, "LEVEL　９", false},
    {ShotTest::GreaterThan, 300, 150, "LEVEL　Ｅ", false},
    {ShotTest::GreaterThan, 400, 100, "LEVEL　∞", false},
    {ShotTest::GreaterThan, 499, 0, "打ち止め", true},
}};

bool Holds(const LevelRule& rule, std::int16_t shots) {
    switch (rule.test) {
        case ShotTest::EqualTo:
            return shots == rule.shots;
        case ShotTest::GreaterThan:
            return shots > rule.shots;
    }
    return false;
}

std::size_t LaneIndex(int lane) {
    if (lane < 0 || lane >= kLaneCount) {
        throw std::out_of_range("no such lane");
    }
    return static_cast<std::size_t>(lane);
}

}  // namespace

double FixedSeedRandom::Next() {
    // xorshift64*: its top 53 bits spread evenly over [0, 1), which 1.0 never reaches.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<double>((state_ * 0x2545F4914F6CDD1DULL) >> 11) * 0x1.0p-53;
}

ZindoGame::ZindoGame(platform::RandomSource& random) : random_(random) {}

void ZindoGame::Reset() {
    score = 0;
    targetTop.fill(kStartTop);
    tickInterval = 0;
    levelCaption = kFirstLevelCaption;
    laneHit.fill(false);
}

void ZindoGame::ClearShots() {
    shots = 0;
}

void ZindoGame::StartGame() {
    score = 0;
    shots = 0;
    targetTop.fill(kStartTop);
    tickInterval = kStartInterval;
}

bool ZindoGame::Shoot(int lane) {
    const std::size_t i = LaneIndex(lane);
    if (tickInterval <= 0) {
        return false;
    }
    score = CheckedAdd(score, CheckedMul(targetTop[i] / kFallUnit, kShotPointsPerUnit));
    targetTop[i] = kStartTop;
    shots = CheckedAdd(shots, 1);
    laneHit[i] = true;
    return true;
}

TickOutcome ZindoGame::Tick() {
    tickMoved = false;
    TickOutcome outcome = TickOutcome::Running;
    bool outOfShots = false;
    for (const LevelRule& rule : kLevelRules) {
        if (Holds(rule, shots)) {
            tickInterval = rule.tickInterval;
            levelCaption = rule.levelCaption;
            outOfShots = outOfShots || rule.outOfShots;
        }
    }
    if (outOfShots) {
        outcome = TickOutcome::OutOfShots;
    }
    if (tickInterval == 0) {
        return outcome;
    }
    score = CheckedAdd(score, kTickBonus);
    tickMoved = true;
    for (std::size_t i = 0; i < targetTop.size(); ++i) {
        laneHit[i] = false;
        const double r = random_.Next();
        const auto step = static_cast<std::int32_t>(std::floor(r * kMaxStepUnits + 1));
        targetTop[i] = CheckedAdd(targetTop[i], CheckedMul(step, kFallUnit));
        // The later lanes still fall, and may pass the line too; one game over covers them all.
        if (targetTop[i] > kLimitTop) {
            tickInterval = 0;
            outcome = TickOutcome::TargetThrough;
        }
    }
    return outcome;
}

std::int32_t ZindoGame::ShotsLeft() const {
    return std::int32_t{kShotsPerGame} - shots;
}

}  // namespace zindo
