// Tests of Zindo's falls over its own generator: the same every run, continued by a new game.
#include "zindo/model/tests/lanes_fixture.h"

#include <array>
#include <cstddef>
#include <vector>

namespace zindo::testing {
namespace {

// The units each lane fell on each of a number of ticks, every target sent back to the top
// first so that none passes the line.
std::vector<Steps> Falls(ZindoGame& game, int ticks) {
    std::vector<Steps> falls;
    for (int t = 0; t < ticks; ++t) {
        game.targetTop = AllAt(kStartTop);
        EXPECT_EQ(game.Tick(), TickOutcome::Running);
        Steps steps;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            steps[i] = (game.targetTop[i] - kStartTop) / kFallUnit;
        }
        falls.push_back(steps);
    }
    return falls;
}

TEST(ZindoFixedSeedRandom, DrawsStayInZeroToOneAndEveryStepComesAboutEquallyOften) {
    FixedSeedRandom random;
    std::array<int, 11> counts{};
    constexpr int kDraws = 100000;
    for (int i = 0; i < kDraws; ++i) {
        const double r = random.Next();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        ++counts[static_cast<std::size_t>(r * 10 + 1)];
    }
    EXPECT_EQ(counts[0], 0);
    for (int step = 1; step <= 10; ++step) {
        EXPECT_NEAR(counts[static_cast<std::size_t>(step)], kDraws / 10, kDraws / 200)
            << "step " << step;
    }
}

TEST(ZindoFixedSeedRandom, TwoProgramStartsSeeTheSameFallsWhateverTheClock) {
    FixedSeedRandom first;
    FixedSeedRandom second;
    second.SeedFromClock();
    ZindoGame a(first);
    ZindoGame b(second);
    a.StartGame();
    b.StartGame();

    const std::vector<Steps> falls = Falls(a, 40);
    EXPECT_EQ(Falls(b, 40), falls);
}

// The falls every run opens with; a change of seed or generator would change every game.
TEST(ZindoFixedSeedRandom, EveryRunOpensWithTheSameFalls) {
    FixedSeedRandom random;
    ZindoGame game(random);
    game.StartGame();

    EXPECT_EQ(Falls(game, 3),
              (std::vector<Steps>{{2, 5, 3, 5, 4}, {1, 9, 10, 4, 9}, {1, 6, 8, 3, 2}}));
}

TEST(ZindoFixedSeedRandom, ANewGameContinuesTheSequenceWhereTheLastStopped) {
    FixedSeedRandom straight;
    ZindoGame one(straight);
    one.StartGame();
    const std::vector<Steps> sixTicks = Falls(one, 6);

    // The program keeps its generator while the window, and the game with it, start again.
    FixedSeedRandom kept;
    ZindoGame first(kept);
    first.StartGame();
    const std::vector<Steps> firstGame = Falls(first, 3);
    ZindoGame second(kept);
    second.StartGame();
    const std::vector<Steps> secondGame = Falls(second, 3);
    first.StartGame();
    const std::vector<Steps> thirdGame = Falls(first, 1);

    EXPECT_EQ(firstGame, std::vector<Steps>(sixTicks.begin(), sixTicks.begin() + 3));
    EXPECT_EQ(secondGame, std::vector<Steps>(sixTicks.begin() + 3, sixTicks.end()));
    EXPECT_NE(thirdGame[0], firstGame[0]);
}

using ZindoDraws = ZindoFixture;

TEST_F(ZindoDraws, OnlyATickThatMovesTheTargetsDrawsAndThenExactlyOncePerLane) {
    game.Tick();
    game.Shoot(0);
    game.StartGame();
    ShootTimes(3, 4);
    ASSERT_EQ(random.draws(), 0);

    ScriptFalls({1, 1, 1, 1, 1});
    game.Tick();
    EXPECT_EQ(random.draws(), 5);

    game.shots = 500;
    game.Tick();
    game.Reset();
    game.ClearShots();
    EXPECT_EQ(random.draws(), 5);
    EXPECT_EQ(random.seeds(), 0);
}

}  // namespace
}  // namespace zindo::testing
