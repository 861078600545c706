// What the Zindo model tests share: a game on a scripted random source, falls written as steps.
#pragma once

#include "zindo/model/zindo_game.h"

#include "testsupport/scripted_random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace zindo::testing {

using Tops = std::array<std::int32_t, kLaneCount>;
using Flags = std::array<bool, kLaneCount>;
// Fall units per lane for one tick, 1 to 10, lane 0 first.
using Steps = std::array<int, kLaneCount>;

// The draw that makes a lane fall by step units: the middle of that step's tenth of [0, 1).
inline double DrawFor(int step) {
    return (step - 1) / 10.0 + 0.05;
}

inline Tops AllAt(std::int32_t top) {
    Tops tops;
    tops.fill(top);
    return tops;
}

// The captions byte for byte, so that a plain space or a narrow digit in the source shows up:
// "LEVEL", the ideographic space U+3000, then a full-width digit, letter or the infinity sign.
inline std::string Level(const char* mark) {
    return std::string("LEVEL\xE3\x80\x80") + mark;
}
inline const std::string kLevel1 = Level("\xEF\xBC\x91");
inline const std::string kLevel2 = Level("\xEF\xBC\x92");
inline const std::string kLevel3 = Level("\xEF\xBC\x93");
inline const std::string kLevel4 = Level("\xEF\xBC\x94");
inline const std::string kLevel5 = Level("\xEF\xBC\x95");
inline const std::string kLevel6 = Level("\xEF\xBC\x96");
inline const std::string kLevel7 = Level("\xEF\xBC\x97");
inline const std::string kLevel8 = Level("\xEF\xBC\x98");
inline const std::string kLevel9 = Level("\xEF\xBC\x99");
inline const std::string kLevelE = Level("\xEF\xBC\xA5");
inline const std::string kLevelInfinity = Level("\xE2\x88\x9E");
// 打ち止め: the shots are used up.
inline const std::string kOutOfShotsCaption = "\xE6\x89\x93\xE3\x81\xA1\xE6\xAD\xA2\xE3\x82\x81";

class ZindoFixture : public ::testing::Test {
protected:
    testsupport::ScriptedRandom random;
    ZindoGame game{random};

    // Scripts the five draws of one tick that moves the targets.
    void ScriptFalls(const Steps& steps) {
        for (int step : steps) {
            random.Script({DrawFor(step)});
        }
    }

    TickOutcome TickFalling(const Steps& steps) {
        ScriptFalls(steps);
        return game.Tick();
    }

    void ShootTimes(int count, int lane) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(game.Shoot(lane));
        }
    }

    void TearDown() override { EXPECT_EQ(random.remaining(), 0u) << "scripted draws not taken"; }
};

}  // namespace zindo::testing
