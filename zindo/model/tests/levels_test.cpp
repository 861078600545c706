// Tests of Zindo's levels: the rule table on the shot count, its order, and the end of the shots.
#include "zindo/model/tests/lanes_fixture.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace zindo::testing {
namespace {

struct LevelCase {
    std::int16_t shots;
    std::int32_t tickInterval;
    std::string levelCaption;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.shots << " shots";
}

class ZindoLevelTable : public ZindoFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(ZindoLevelTable, ATickFromLevelOneTakesTheLastRuleThatHolds) {
    game.StartGame();
    game.shots = GetParam().shots;

    EXPECT_EQ(TickFalling({1, 1, 1, 1, 1}), TickOutcome::Running);

    EXPECT_EQ(game.tickInterval, GetParam().tickInterval);
    EXPECT_EQ(game.levelCaption, GetParam().levelCaption);
    // The level changes in the same tick that pays its bonus and moves the targets.
    EXPECT_EQ(game.score, 5);
    EXPECT_EQ(game.targetTop, AllAt(540));
}

// Rule 1 wants exactly 30; the others want more than their count, so a count on a threshold
// stays at the level below. 125 shots pass rules 2, 3 and 4, and rule 4 is left standing.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, ZindoLevelTable,
    ::testing::Values(
        LevelCase{0, 500, kLevel1}, LevelCase{29, 500, kLevel1}, LevelCase{30, 450, kLevel2},
        LevelCase{31, 500, kLevel1}, LevelCase{60, 500, kLevel1}, LevelCase{61, 420, kLevel3},
        LevelCase{90, 420, kLevel3}, LevelCase{91, 400, kLevel4}, LevelCase{120, 400, kLevel4},
        LevelCase{121, 350, kLevel5}, LevelCase{125, 350, kLevel5}, LevelCase{150, 350, kLevel5},
        LevelCase{151, 320, kLevel6}, LevelCase{181, 280, kLevel7}, LevelCase{211, 230, kLevel8},
        LevelCase{240, 230, kLevel8}, LevelCase{241, 180, kLevel9}, LevelCase{300, 180, kLevel9},
        LevelCase{301, 150, kLevelE}, LevelCase{400, 150, kLevelE},
        LevelCase{401, 100, kLevelInfinity}, LevelCase{499, 100, kLevelInfinity}),
    [](const ::testing::TestParamInfo<LevelCase>& info) {
        return "Shots" + std::to_string(info.param.shots);
    });

struct TickSeen {
    std::int16_t shots;  // the count when the tick comes, reached by shooting
    std::int32_t tickInterval;
    std::string levelCaption;
};

struct LevelRun {
    const char* name;
    std::vector<TickSeen> ticks;
};

void PrintTo(const LevelRun& run, std::ostream* os) {
    *os << run.name;
}

class ZindoLevelRun : public ZindoFixture, public ::testing::WithParamInterface<LevelRun> {};

TEST_P(ZindoLevelRun, ALevelStaysUntilARuleHoldsAgain) {
    game.StartGame();
    for (const TickSeen& tick : GetParam().ticks) {
        ShootTimes(tick.shots - game.shots, 0);
        ASSERT_EQ(game.shots, tick.shots);

        EXPECT_EQ(TickFalling({1, 1, 1, 1, 1}), TickOutcome::Running);

        EXPECT_EQ(game.tickInterval, tick.tickInterval) << "at " << tick.shots << " shots";
        EXPECT_EQ(game.levelCaption, tick.levelCaption) << "at " << tick.shots << " shots";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ZindoLevelRun,
    ::testing::Values(
        // Two shots between the ticks at 29 and 31: no tick sees 30, level 2 never comes.
        LevelRun{"TwoShotsPastThirtySkipLevelTwo",
                 {{29, 500, kLevel1}, {31, 500, kLevel1}, {60, 500, kLevel1}, {61, 420, kLevel3}}},
        LevelRun{"LevelTwoHoldsThroughSixty",
                 {{30, 450, kLevel2}, {31, 450, kLevel2}, {60, 450, kLevel2}, {61, 420, kLevel3}}},
        LevelRun{"EachLevelHoldsOnItsThreshold",
                 {{91, 400, kLevel4}, {120, 400, kLevel4}, {121, 350, kLevel5}}}),
    [](const ::testing::TestParamInfo<LevelRun>& info) { return std::string(info.param.name); });

class ZindoOutOfShots : public ZindoFixture, public ::testing::WithParamInterface<std::int16_t> {};

TEST_P(ZindoOutOfShots, TheTickPastFourHundredNinetyNineShotsEndsTheGameAndMovesNothing) {
    game.StartGame();
    ASSERT_EQ(TickFalling({2, 4, 6, 8, 10}), TickOutcome::Running);
    ShootTimes(1, 1);
    game.shots = GetParam();
    const std::int32_t score = game.score;
    const Tops tops = game.targetTop;

    // Nothing is scripted: a draw here fails the test.
    EXPECT_EQ(game.Tick(), TickOutcome::OutOfShots);

    EXPECT_EQ(game.tickInterval, 0);
    EXPECT_EQ(game.levelCaption, kOutOfShotsCaption);
    EXPECT_EQ(game.score, score);
    EXPECT_EQ(game.targetTop, tops);
    // The tick stopped before the lanes, so the lane shot last keeps its red line.
    EXPECT_EQ(game.laneHit, (Flags{false, true, false, false, false}));
    EXPECT_FALSE(game.Shoot(2));
    EXPECT_EQ(game.shots, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Counts, ZindoOutOfShots, ::testing::Values(500, 501, 32767));

}  // namespace
}  // namespace zindo::testing
