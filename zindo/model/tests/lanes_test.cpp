// Tests of Zindo's lanes: shots and their points, falls, the limit line, new games, overflow.
#include "zindo/model/tests/lanes_fixture.h"

#include "platform/core/checked.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>

namespace zindo::testing {
namespace {

using ZindoIdle = ZindoFixture;
using ZindoShot = ZindoFixture;
using ZindoFall = ZindoFixture;
using ZindoNewGame = ZindoFixture;

void ExpectFreshWindowState(const ZindoGame& game) {
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.targetTop, AllAt(480));
    EXPECT_EQ(game.tickInterval, 0);
    EXPECT_EQ(game.levelCaption, kLevel1);
    EXPECT_EQ(game.laneHit, Flags{});
}

TEST_F(ZindoIdle, BeforeTheFirstStartShotsAreRefusedAndATickDoesNothing) {
    ExpectFreshWindowState(game);
    EXPECT_EQ(game.shots, 0);

    for (int lane = 0; lane < kLaneCount; ++lane) {
        EXPECT_FALSE(game.Shoot(lane)) << "lane " << lane;
    }
    // Nothing is scripted: the stopped game must not draw.
    EXPECT_EQ(game.Tick(), TickOutcome::Running);

    ExpectFreshWindowState(game);
    EXPECT_EQ(game.shots, 0);
    EXPECT_EQ(game.ShotsLeft(), 500);
}

struct ShotCase {
    std::int32_t top;
    std::int32_t points;
};

void PrintTo(const ShotCase& c, std::ostream* os) {
    *os << "top " << c.top;
}

class ZindoShotValue : public ZindoFixture, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(ZindoShotValue, PaysFivePerFallUnitAndSendsTheTargetBackToTheTop) {
    game.StartGame();
    game.score = 100;
    game.targetTop = {1020, 1080, GetParam().top, 1140, 1200};

    EXPECT_TRUE(game.Shoot(2));

    EXPECT_EQ(game.score, 100 + GetParam().points);
    EXPECT_EQ(game.targetTop, (Tops{1020, 1080, 480, 1140, 1200}));
    EXPECT_EQ(game.shots, 1);
    EXPECT_EQ(game.ShotsLeft(), 499);
    EXPECT_EQ(game.laneHit, (Flags{false, false, true, false, false}));
    EXPECT_EQ(game.tickInterval, 500);
}

// A target still at the top is worth 40 and costs a shot like any other; on the limit, 460.
INSTANTIATE_TEST_SUITE_P(Tops, ZindoShotValue,
                         ::testing::Values(ShotCase{480, 40}, ShotCase{540, 45},
                                           ShotCase{3000, 250}, ShotCase{5520, 460}),
                         [](const ::testing::TestParamInfo<ShotCase>& info) {
                             return "Top" + std::to_string(info.param.top);
                         });

TEST_F(ZindoShot, ShotsAfterTheFiveHundredthStillScoreAndCountBelowZero) {
    game.StartGame();
    game.shots = 499;

    for (int left : {0, -1, -2}) {
        const std::int32_t score = game.score;
        game.targetTop[3] = 600;
        EXPECT_TRUE(game.Shoot(3));
        EXPECT_EQ(game.ShotsLeft(), left);
        EXPECT_EQ(game.score, score + 50);
        EXPECT_EQ(game.targetTop[3], 480);
    }
    EXPECT_EQ(game.shots, 502);
    EXPECT_EQ(game.Tick(), TickOutcome::OutOfShots);
}

TEST_F(ZindoShot, ALaneOutsideZeroToFourIsRefusedWithAnError) {
    game.StartGame();
    for (int lane : {-1, kLaneCount}) {
        EXPECT_THROW(game.Shoot(lane), std::out_of_range) << "lane " << lane;
    }
    EXPECT_EQ(game.shots, 0);
    EXPECT_EQ(game.score, 0);
}

TEST_F(ZindoFall, EachLaneFallsByItsOwnDrawInLaneOrderAfterTheBonus) {
    game.StartGame();
    ShootTimes(1, 1);
    ShootTimes(1, 3);
    ASSERT_EQ(game.score, 80);

    EXPECT_EQ(TickFalling({1, 2, 3, 4, 10}), TickOutcome::Running);

    EXPECT_EQ(game.targetTop, (Tops{540, 600, 660, 720, 1080}));
    EXPECT_EQ(game.score, 85);
    EXPECT_EQ(game.laneHit, Flags{});
    EXPECT_EQ(game.tickInterval, 500);
}

struct DrawCase {
    double draw;
    std::int32_t units;
};

void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << "draw " << c.draw;
}

class ZindoFallStep : public ZindoFixture, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(ZindoFallStep, ADrawInZeroToOneGivesOneToTenUnits) {
    game.StartGame();
    random.Script({GetParam().draw, 0.0, 0.0, 0.0, 0.0});

    EXPECT_EQ(game.Tick(), TickOutcome::Running);

    EXPECT_EQ(game.targetTop[0], 480 + GetParam().units * 60);
    EXPECT_EQ(game.targetTop[1], 540);
}

INSTANTIATE_TEST_SUITE_P(Draws, ZindoFallStep,
                         ::testing::Values(DrawCase{0.0, 1}, DrawCase{0.0999, 1}, DrawCase{0.1, 2},
                                           DrawCase{0.55, 6}, DrawCase{0.9, 10},
                                           DrawCase{std::nextafter(1.0, 0.0), 10}));

struct ThroughCase {
    const char* name;
    Tops before;
    Steps steps;
    Tops after;
};

void PrintTo(const ThroughCase& c, std::ostream* os) {
    *os << c.name;
}

class ZindoTargetThrough : public ZindoFixture,
                           public ::testing::WithParamInterface<ThroughCase> {};

TEST_P(ZindoTargetThrough, EndsTheGameOnceAfterTheBonusAndEveryLaneFalls) {
    game.StartGame();
    ShootTimes(1, 4);
    game.targetTop = GetParam().before;
    game.score = 1000;

    EXPECT_EQ(TickFalling(GetParam().steps), TickOutcome::TargetThrough);

    EXPECT_EQ(game.targetTop, GetParam().after);
    EXPECT_EQ(game.score, 1005);
    EXPECT_EQ(game.tickInterval, 0);
    EXPECT_EQ(game.laneHit, Flags{});
    EXPECT_FALSE(game.Shoot(0));
    EXPECT_EQ(game.shots, 1);
    EXPECT_EQ(game.Result().score, 1005);
    EXPECT_EQ(game.Result().shots, 1);
}

INSTANTIATE_TEST_SUITE_P(Lanes, ZindoTargetThrough,
                         ::testing::Values(
                             // Lanes 0 and 2 pass; lanes 1, 3 and 4 after the first still fall.
                             ThroughCase{"TwoLanesInOneTick",
                                         {5520, 480, 5460, 480, 480},
                                         {1, 2, 2, 3, 4},
                                         {5580, 600, 5580, 660, 720}},
                             ThroughCase{"LastLaneByTenUnits",
                                         {480, 480, 480, 480, 4980},
                                         {1, 1, 1, 1, 10},
                                         {540, 540, 540, 540, 5580}}),
                         [](const ::testing::TestParamInfo<ThroughCase>& info) {
                             return std::string(info.param.name);
                         });

struct MovedCase {
    const char* name;
    bool started;
    std::int16_t shots;
    std::int32_t lane0Top;
    bool draws;
    TickOutcome outcome;
    bool moved;
};

void PrintTo(const MovedCase& c, std::ostream* os) {
    *os << c.name;
}

class ZindoTickMoved : public ZindoFixture, public ::testing::WithParamInterface<MovedCase> {};

// The window redraws the score, the lines and the targets only after a tick that moved them, so
// the mark must follow every way a tick can end, and a tick that stops early must clear it.
TEST_P(ZindoTickMoved, MarksTheTicksThatPaidTheBonusAndMovedTheTargets) {
    game.StartGame();
    ASSERT_EQ(TickFalling({1, 1, 1, 1, 1}), TickOutcome::Running);
    ASSERT_TRUE(game.tickMoved);
    if (!GetParam().started) {
        game.Reset();
    }
    game.shots = GetParam().shots;
    game.targetTop[0] = GetParam().lane0Top;
    if (GetParam().draws) {
        ScriptFalls({1, 1, 1, 1, 1});
    }

    EXPECT_EQ(game.Tick(), GetParam().outcome);

    EXPECT_EQ(game.tickMoved, GetParam().moved);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ZindoTickMoved,
    ::testing::Values(
        MovedCase{"Running", true, 10, 480, true, TickOutcome::Running, true},
        MovedCase{"TimerStopped", false, 10, 480, false, TickOutcome::Running, false},
        MovedCase{"OutOfShots", true, 500, 480, false, TickOutcome::OutOfShots, false},
        MovedCase{"TargetThrough", true, 10, 5520, true, TickOutcome::TargetThrough, true}),
    [](const ::testing::TestParamInfo<MovedCase>& info) { return std::string(info.param.name); });

TEST_F(ZindoFall, ATargetOnTheLimitStaysInPlayAndTheNextFallEndsTheGame) {
    game.StartGame();
    game.targetTop[2] = 5460;

    EXPECT_EQ(TickFalling({1, 1, 1, 1, 1}), TickOutcome::Running);
    EXPECT_EQ(game.targetTop[2], 5520);
    EXPECT_EQ(game.tickInterval, 500);

    EXPECT_EQ(TickFalling({1, 1, 1, 1, 1}), TickOutcome::TargetThrough);
    EXPECT_EQ(game.targetTop[2], 5580);
}

TEST_F(ZindoNewGame, StartDuringAGameKeepsTheLevelCaptionAndTheLaneFlags) {
    game.StartGame();
    game.shots = 30;
    ASSERT_EQ(TickFalling({3, 3, 3, 3, 3}), TickOutcome::Running);
    ASSERT_EQ(game.levelCaption, kLevel2);
    ShootTimes(1, 1);
    ShootTimes(1, 3);

    game.StartGame();

    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.shots, 0);
    EXPECT_EQ(game.targetTop, AllAt(480));
    EXPECT_EQ(game.tickInterval, 500);
    EXPECT_EQ(game.levelCaption, kLevel2);
    EXPECT_EQ(game.laneHit, (Flags{false, true, false, true, false}));

    // No rule holds at 0 shots: the old caption stays, the tick clears the flags.
    EXPECT_EQ(TickFalling({1, 1, 1, 1, 1}), TickOutcome::Running);
    EXPECT_EQ(game.score, 5);
    EXPECT_EQ(game.tickInterval, 500);
    EXPECT_EQ(game.levelCaption, kLevel2);
    EXPECT_EQ(game.laneHit, Flags{});
}

TEST_F(ZindoNewGame, ClearShotsThenResetIsAFreshWindowWaitingForStart) {
    game.StartGame();
    game.shots = 30;
    ASSERT_EQ(TickFalling({1, 1, 1, 1, 1}), TickOutcome::Running);
    game.shots = 499;
    ShootTimes(1, 2);
    ASSERT_EQ(game.Tick(), TickOutcome::OutOfShots);
    ASSERT_TRUE(game.laneHit[2]);

    // The dialog reads the result while the window still shows the game over.
    EXPECT_EQ(game.Result().score, 5 + 45);
    EXPECT_EQ(game.Result().shots, 500);

    // Reset alone keeps the count; the dialog clears it before the fresh window loads.
    game.Reset();
    EXPECT_EQ(game.shots, 500);
    game.ClearShots();
    game.Reset();

    ExpectFreshWindowState(game);
    EXPECT_EQ(game.shots, 0);
    EXPECT_FALSE(game.Shoot(1));
    game.StartGame();
    EXPECT_TRUE(game.Shoot(1));
}

struct OverflowCase {
    const char* name;
    std::function<void(ZindoGame&)> arrange;
    std::function<void(ZindoGame&)> act;
    std::int32_t score;
    std::int16_t shots;
};

void PrintTo(const OverflowCase& c, std::ostream* os) {
    *os << c.name;
}

class ZindoOverflow : public ZindoFixture, public ::testing::WithParamInterface<OverflowCase> {};

TEST_P(ZindoOverflow, ACounterLeavingItsWidthStopsWithAnErrorInsteadOfWrapping) {
    game.StartGame();
    GetParam().arrange(game);

    EXPECT_THROW(GetParam().act(game), platform::OverflowError);

    EXPECT_EQ(game.shots, GetParam().shots);
    EXPECT_EQ(game.score, GetParam().score);
}

constexpr std::int32_t kMaxScore = std::numeric_limits<std::int32_t>::max();
constexpr std::int16_t kMaxShots = std::numeric_limits<std::int16_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Counters, ZindoOverflow,
    ::testing::Values(OverflowCase{"ShotCount", [](ZindoGame& g) { g.shots = kMaxShots; },
                                   [](ZindoGame& g) { g.Shoot(0); }, 40, kMaxShots},
                      OverflowCase{"ScoreByAShot", [](ZindoGame& g) { g.score = kMaxScore - 39; },
                                   [](ZindoGame& g) { g.Shoot(0); }, kMaxScore - 39, 0},
                      OverflowCase{"ScoreByTheTickBonus",
                                   [](ZindoGame& g) { g.score = kMaxScore - 4; },
                                   [](ZindoGame& g) { g.Tick(); }, kMaxScore - 4, 0}),
    [](const ::testing::TestParamInfo<OverflowCase>& info) {
        return std::string(info.param.name);
    });

}  // namespace
}  // namespace zindo::testing
