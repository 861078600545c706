// The game-over dialog's rules without a widget: what is shown and ranked, whether a name is
// asked for, and Pellik's run of failed games.
#include "common/game_over_rules.h"

#include "platform/core/checked.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

namespace {

using scorekeep::Game;
using scorekeep::GameOverPlan;
using scorekeep::GameResult;
using scorekeep::HiScoreTable;
using scorekeep::PlanGameOver;

GameResult Result(std::int32_t value, bool wait = false, bool easy = false) {
    GameResult result;
    result.rankedValue = value;
    result.waitTicked = wait;
    result.easyTicked = easy;
    return result;
}

// Three ranks ending at third, in the game's direction.
HiScoreTable Ranks(Game game, std::int32_t third) {
    const std::int32_t step = game == Game::Morvel ? -10 : 10;
    HiScoreTable table;
    table.ranks = {{{third + 2 * step, "one", 1}, {third + step, "two", 2}, {third, "three", 3}}};
    return table;
}

struct OpeningCase {
    const char* name;
    Game game;
    std::int32_t value;
    bool wait;
    bool easy;
    bool freshTable;     // an empty file; otherwise ranks ending at rank3
    std::int32_t rank3;  // unused with a fresh table
    std::int32_t ranked;
    std::int32_t shown;
    bool lowers;
    bool asks;
};

std::ostream& operator<<(std::ostream& out, const OpeningCase& c) {
    return out << c.name;
}

class Opening : public testing::TestWithParam<OpeningCase> {};

TEST_P(Opening, ShowsRanksAndAsksAsTheGameSays) {
    const OpeningCase& c = GetParam();
    const HiScoreTable loaded = c.freshTable ? HiScoreTable{} : Ranks(c.game, c.rank3);
    const GameOverPlan plan = PlanGameOver(c.game, Result(c.value, c.wait, c.easy), loaded);
    EXPECT_EQ(plan.rankedValue, c.ranked);
    EXPECT_EQ(plan.shownValue, c.shown);
    EXPECT_EQ(plan.lowersRunningScore, c.lowers);
    EXPECT_EQ(plan.asksForName, c.asks);
    EXPECT_FALSE(plan.showsFailedRun);
    EXPECT_FALSE(plan.storesWorstRun);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Games, Opening, testing::Values(
    OpeningCase{"KelvoWaitCostsAPointShownAndRanked", Game::Kelvo, 120, true, false, false, 118, 119, 119, true, true},
    OpeningCase{"KelvoWaitAtZeroShowsMinusOne", Game::Kelvo, 0, true, false, true, 0, -1, -1, true, false},
    OpeningCase{"KelvoWaitCostsTheRank", Game::Kelvo, 120, true, false, false, 119, 119, 119, true, false},
    OpeningCase{"KelvoWithoutWait", Game::Kelvo, 120, false, false, false, 119, 120, 120, false, true},
    OpeningCase{"KelvoEasyNeverAsks", Game::Kelvo, 9999, false, true, true, 0, 9999, 9999, false, false},
    OpeningCase{"KelvoEqualToRank3", Game::Kelvo, 500, false, false, false, 500, 500, 500, false, false},
    OpeningCase{"KelvoOneBetter", Game::Kelvo, 501, false, false, false, 500, 501, 501, false, true},
    OpeningCase{"ZindoHasNoWait", Game::Zindo, 120, true, true, false, 119, 120, 120, false, true},
    OpeningCase{"ZindoEqualToRank3", Game::Zindo, 500, false, false, false, 500, 500, 500, false, false},
    OpeningCase{"ZindoAgainstAFreshFile", Game::Zindo, 1, false, false, true, 0, 1, 1, false, true},
    OpeningCase{"MorvelShowsOneSecondMore", Game::Morvel, 89, false, false, false, 90, 89, 90, false, true},
    OpeningCase{"MorvelEqualToRank3", Game::Morvel, 90, false, false, false, 90, 90, 91, false, false},
    OpeningCase{"MorvelFreshFileIsTenHours", Game::Morvel, 35999, false, false, true, 0, 35999, 36000, false, true},
    OpeningCase{"MorvelTenHoursDoNotEnter", Game::Morvel, 36000, false, false, true, 0, 36000, 36001, false, false},
    OpeningCase{"MorvelFirstSecondShowsOne", Game::Morvel, 0, false, false, true, 0, 0, 1, false, true},
    OpeningCase{"PellikEqualToRank3", Game::Pellik, 4, false, false, false, 4, 4, 4, false, false},
    OpeningCase{"PellikOneBetter", Game::Pellik, 5, false, false, false, 4, 5, 5, false, true}),
    [](const testing::TestParamInfo<OpeningCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(Opening, RanksAgainstMorvelsFilledTimesAndOffersRankOnesName) {
    const GameOverPlan morvel = PlanGameOver(Game::Morvel, GameResult{}, HiScoreTable{});
    for (const auto& entry : morvel.table.ranks) {
        EXPECT_EQ(entry.rankedValue, 36000);
    }
    const GameOverPlan zindo = PlanGameOver(Game::Zindo, Result(100), Ranks(Game::Zindo, 50));
    EXPECT_EQ(zindo.offeredName, "one");
    EXPECT_EQ(zindo.table, Ranks(Game::Zindo, 50));
}

struct RunCase {
    const char* name;
    std::int32_t hits;
    std::int32_t runBefore;
    std::int32_t storedWorst;
    bool showsRun;
    std::int32_t runAfter;
    bool stores;
};

std::ostream& operator<<(std::ostream& out, const RunCase& c) {
    return out << c.name;
}

class PellikRun : public testing::TestWithParam<RunCase> {};

TEST_P(PellikRun, GrowsWithEachMissAndIsStoredOnlyWhenItBeatsTheWorst) {
    const RunCase& c = GetParam();
    HiScoreTable loaded = Ranks(Game::Pellik, 3);
    loaded.worstFailedRun = c.storedWorst;
    const GameOverPlan plan = PlanGameOver(Game::Pellik, Result(c.hits), loaded, c.runBefore);
    EXPECT_EQ(plan.showsFailedRun, c.showsRun);
    EXPECT_EQ(plan.failedRun, c.runAfter);
    EXPECT_EQ(plan.storesWorstRun, c.stores);
    EXPECT_EQ(plan.table.worstFailedRun, c.stores ? c.runAfter : c.storedWorst);
    EXPECT_EQ(plan.shownValue, c.hits);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Runs, PellikRun, testing::Values(
    RunCase{"FirstMissAgainstAFreshFile", 0, 0, 0, true, 1, true},
    RunCase{"ThirdMissBeatsTwo", 0, 2, 2, true, 3, true},
    RunCase{"EqualToTheWorstIsNotStored", 0, 1, 2, true, 2, false},
    RunCase{"BelowTheWorst", 0, 0, 5, true, 1, false},
    RunCase{"AHitStartsAgain", 2, 7, 3, false, 0, false}),
    [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(PellikRun, OnlyPellikCountsFailedGames) {
    for (const Game game : {Game::Kelvo, Game::Zindo, Game::Morvel}) {
        const GameOverPlan plan = PlanGameOver(game, GameResult{}, HiScoreTable{}, 4);
        EXPECT_FALSE(plan.showsFailedRun);
        EXPECT_EQ(plan.failedRun, 0);
        EXPECT_FALSE(plan.storesWorstRun);
    }
}

struct OverflowCase {
    const char* name;
    Game game;
    std::int32_t value;
    bool wait;
    std::int32_t runBefore;
};

std::ostream& operator<<(std::ostream& out, const OverflowCase& c) {
    return out << c.name;
}

class Overflow : public testing::TestWithParam<OverflowCase> {};

TEST_P(Overflow, ACounterLeavingItsWidthIsReported) {
    const OverflowCase& c = GetParam();
    EXPECT_THROW(PlanGameOver(c.game, Result(c.value, c.wait), HiScoreTable{}, c.runBefore),
                 platform::OverflowError);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Widths, Overflow, testing::Values(
    OverflowCase{"KelvoWaitBelowTheSmallestScore", Game::Kelvo, INT_MIN, true, 0},
    OverflowCase{"MorvelShownTimePastTheLargest", Game::Morvel, INT_MAX, false, 0},
    OverflowCase{"PellikRunPastTheLargest", Game::Pellik, 0, false, INT_MAX}),
    [](const testing::TestParamInfo<OverflowCase>& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
