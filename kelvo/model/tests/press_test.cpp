// Tests of the Kelvo grid: the start of a game, the press pattern, the wrap and the countdown.
#include "kelvo/model/kelvo_game.h"
#include "kelvo/model/tests/recording_view.h"

#include "platform/core/checked.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace kelvo::testing {
namespace {

// Drives KelvoGame through the fixture's recording view and scripted random source, and checks the
// grid, the counters and the exact calls the view receives. Presses go through PressCell, which
// changes the digits and then runs the line check; starts go through StartGame or ResetOnLoad, and
// the clock through TickCountdown. Tests write the model's public fields directly to reach a
// state, so what they expect rests on those fields and on the defaults of a new game, such as a
// zero grid and three presses left.
struct PressCase {
    std::int16_t k;
    Grid after;  // from an all-zero grid; no rule holds on any of these
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of PressCase; a failing case is then named by its cell.
void PrintTo(const PressCase& c, std::ostream* os) {
    *os << "cell " << c.k;
}

// KelvoFixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class KelvoPressPattern : public KelvoFixture, public ::testing::WithParamInterface<PressCase> {};

TEST_P(KelvoPressPattern, AddsTwoToTheCellAndOneToEachNeighbour) {
    game.PressCell(GetParam().k);

    EXPECT_EQ(GetGrid(), GetParam().after);
    // A new game holds three presses, so one press leaves 2 although StartGame has not run.
    EXPECT_EQ(game.pressesLeft, 2);
    EXPECT_EQ(game.moves, 1);
    // A scoring round pauses and each pause records a frame, so no frames means that no rule
    // fired.
    EXPECT_TRUE(view.frames.empty());
}

// Rows of each grid are bottom, middle, top: cells 1 2 3, 4 5 6, 7 8 9.
INSTANTIATE_TEST_SUITE_P(EveryCell, KelvoPressPattern,
                         ::testing::Values(PressCase{1, {2, 1, 0, 1, 0, 0, 0, 0, 0}},
                                           PressCase{2, {1, 2, 1, 0, 1, 0, 0, 0, 0}},
                                           PressCase{3, {0, 1, 2, 0, 0, 1, 0, 0, 0}},
                                           PressCase{4, {1, 0, 0, 2, 1, 0, 1, 0, 0}},
                                           PressCase{5, {0, 1, 0, 1, 2, 1, 0, 1, 0}},
                                           PressCase{6, {0, 0, 1, 0, 1, 2, 0, 0, 1}},
                                           PressCase{7, {0, 0, 0, 1, 0, 0, 2, 1, 0}},
                                           PressCase{8, {0, 0, 0, 0, 1, 0, 1, 2, 1}},
                                           PressCase{9, {0, 0, 0, 0, 0, 1, 0, 1, 2}}));

using KelvoStart = KelvoFixture;
using KelvoCountdown = KelvoFixture;
using KelvoOverflow = KelvoFixture;

class KelvoPress : public KelvoFixture {
protected:
    void SetUp() override {
        // An easy start deals zeros without drawing numbers, so the random source needs no script.
        game.easyOn = true;
        game.StartGame();
        // Dropping the start's own calls lets the tests compare view.calls with what the press
        // alone causes.
        view.calls.clear();
    }
};

TEST_F(KelvoPress, DigitsPastNineWrapBeforeTheRulesSeeThem) {
    // Unwrapped, the bottom row would read 11, 10, 8; wrapped it reads 1, 0, 8 and sums to 9.
    SetGrid({9, 9, 8, 0, 0, 1, 1, 0, 1});
    game.PressCell(1);

    ASSERT_GE(view.calls.size(), 14u);
    // Skips the two label calls; the twelve after them are nine digits and three colours.
    EXPECT_EQ(std::vector<std::string>(view.calls.begin() + 2, view.calls.begin() + 14),
              Seq({ShowCells({1, 0, 8, 1, 0, 1, 1, 0, 1}), Colour(kSumColour, {1, 2, 3})}));
    ASSERT_FALSE(view.frames.empty());
    EXPECT_EQ(view.frames[0].digits, (Digits{1, 0, 8, 1, 0, 1, 1, 0, 1}));
    // The snapshot is indexed by cell number and holds the matched digits already wrapped: 11
    // became 1 and 10 became 0. The cells themselves have since gone up to 2 and 1.
    EXPECT_EQ(game.snapshot[1], 1);
    EXPECT_EQ(game.snapshot[2], 0);
}

TEST_F(KelvoPress, CountsEveryMoveAlsoThoseThatScore) {
    SetGrid({2, 1, 2, 1, 0, 1, 1, 1, 2});  // a press on 2 makes the bottom row 3, 3, 3
    game.PressCell(2);
    EXPECT_EQ(game.moves, 1);
    game.PressCell(3);
    EXPECT_EQ(game.moves, 2);
    // The first press takes one and its sum puts the presses back to 3; the second makes the
    // bottom row 4, 5, 6, matches nothing and leaves 2.
    EXPECT_EQ(game.pressesLeft, 2);
}

TEST_F(KelvoPress, CellNumbersOffTheGridOnlyRunTheCheck) {
    for (std::int16_t k : {std::int16_t{0}, std::int16_t{10}, std::int16_t{-1}}) {
        view.calls.clear();
        SetGrid({1, 2, 3, 4, 5, 6, 7, 8, 9});
        game.PressCell(k);

        // No rule holds on the digits 1 to 9, so the check ends after its display of two labels
        // and nine cells.
        EXPECT_EQ(view.calls, Seq({{"ShowPressesLeft(3)", "ShowScore(0)"},
                                   ShowCells({1, 2, 3, 4, 5, 6, 7, 8, 9})}))
            << "k = " << k;
        EXPECT_EQ(game.pressesLeft, 3);
        EXPECT_EQ(game.moves, 0);
    }
}

TEST_F(KelvoPress, WithNoPressesLeftAPressDoesNothing) {
    SetGrid({1, 2, 3, 4, 5, 6, 7, 8, 9});
    game.pressesLeft = 0;
    // With presses left, cell 0 would still run the check; here even the display is skipped, so
    // having no presses takes precedence over a number off the grid.
    for (std::int16_t k : {std::int16_t{5}, std::int16_t{0}}) {
        game.PressCell(k);
    }
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(GetGrid(), (Grid{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(game.pressesLeft, 0);
    EXPECT_EQ(game.moves, 0);
}

TEST_F(KelvoPress, TheLastPressWithoutASumEndsTheGame) {
    SetGrid({1, 2, 3, 4, 5, 6, 7, 8, 9});
    game.pressesLeft = 1;
    // The grid becomes 1, 3, 3, 5, 7, 7, 7, 9, 9, where no rule holds, so nothing refills the
    // presses and the check ends the game.
    game.PressCell(5);

    EXPECT_EQ(game.pressesLeft, 0);
    EXPECT_EQ(view.gameOvers, 1);
    EXPECT_EQ(view.calls.back(), "GameOver()");
}

TEST_F(KelvoStart, EasyStartShowsZerosAndLabelsOnly) {
    game.easyOn = true;
    game.StartGame();

    EXPECT_EQ(GetGrid(), Grid{});
    // An all-zero grid has five equal digits on the X and would score if the rules ran; the bare
    // display shows that an easy start leaves them out.
    EXPECT_EQ(view.calls, Seq({{"ShowPressesLeft(3)", "ShowScore(0)"}, ShowCells({})}));
    EXPECT_TRUE(random.log().empty());
}

TEST_F(KelvoStart, NormalStartSeedsThenDealsOneToNineInCellOrder) {
    // The expected digits fit 1 + floor(9x): 0.15 gives 1 + floor(1.35) = 2 and 0.9999 gives 1 +
    // floor(8.9991) = 9.
    random.Script({0.0, 0.15, 0.25, 0.35, 0.5, 0.6, 0.7, 0.85, 0.9999});
    game.StartGame();

    EXPECT_EQ(random.log(),
              (std::vector<std::string>{"SeedFromClock", "Next", "Next", "Next", "Next", "Next",
                                        "Next", "Next", "Next", "Next"}));
    EXPECT_EQ(GetGrid(), (Grid{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(view.calls, Seq({{"ShowPressesLeft(3)", "ShowScore(0)"},
                               ShowCells({1, 2, 3, 4, 5, 6, 7, 8, 9})}));
    EXPECT_EQ(game.timeLimit, 11);
    EXPECT_EQ(game.countdown, 11);
}

TEST_F(KelvoStart, NormalStartAppliesTheRulesToTheDeal) {
    // Deals 4, 3, 2, 1, 1, 1, 1, 1, 2: the bottom row sums to 9 before any press.
    random.Script({0.4, 0.3, 0.2, 0.0, 0.0, 0.0, 0.0, 0.0, 0.15});
    game.StartGame();

    EXPECT_EQ(GetGrid(), (Grid{5, 4, 3, 1, 1, 1, 1, 1, 2}));
    // A sum earns just the round's bonus, 5 x (10 - 11 + 11) = 50.
    EXPECT_EQ(game.score, 50);
    EXPECT_EQ(view.frames.size(), 1u);
}

TEST_F(KelvoStart, StartAbandonsAGameButKeepsTheSnapshot) {
    game.easyOn = true;
    SetGrid({1, 2, 3, 4, 5, 6, 7, 8, 9});
    // The fields get values that a fresh game does not have, so one that the start fails to reset
    // shows up below.
    game.snapshot[4] = 7;
    game.pressesLeft = 1;
    game.score = 1234;
    game.moves = 17;
    game.timeLimit = 6;
    game.countdown = 2;
    game.StartGame();

    EXPECT_EQ(GetGrid(), Grid{});
    EXPECT_EQ(game.snapshot[4], 7);
    EXPECT_EQ(game.pressesLeft, 3);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.moves, 0);
    EXPECT_EQ(game.timeLimit, 11);
    EXPECT_EQ(game.countdown, 11);
}

TEST_F(KelvoStart, ResetOnLoadShowsNothing) {
    SetGrid({1, 2, 3, 4, 5, 6, 7, 8, 9});
    game.score = 99;
    game.pressesLeft = 0;
    game.ResetOnLoad();

    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(GetGrid(), Grid{});
    EXPECT_EQ(game.pressesLeft, 3);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.timeLimit, 11);
    EXPECT_EQ(game.countdown, 11);
}

TEST_F(KelvoCountdown, CountdownReachingZeroShowsZeroTwiceAndEndsTheGame) {
    game.countdown = 2;
    game.TickCountdown();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"ShowCountdown(1)"}));
    // The tick from 1 shows the new value, then shows 0 once more as it ends the game.
    game.TickCountdown();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"ShowCountdown(1)", "ShowCountdown(0)",
                                                    "ShowCountdown(0)", "GameOver()"}));
    EXPECT_EQ(game.countdown, 0);
}

TEST_F(KelvoOverflow, CountersThatWouldLeaveTheirWidthStop) {
    SetGrid({1, 2, 3, 4, 5, 6, 7, 8, 9});
    game.moves = std::numeric_limits<std::int32_t>::max();
    EXPECT_THROW(game.PressCell(5), platform::OverflowError);

    game.moves = 0;
    game.countdown = std::numeric_limits<std::int32_t>::min();
    EXPECT_THROW(game.TickCountdown(), platform::OverflowError);

    // The X holds; its +500 no longer fits.
    SetGrid({4, 0, 4, 0, 4, 0, 4, 0, 4});
    game.score = std::numeric_limits<std::int32_t>::max() - 499;
    EXPECT_THROW(game.CheckLines(true), platform::OverflowError);

    // The +500 fits, the bonus does not.
    SetGrid({4, 0, 4, 0, 4, 0, 4, 0, 4});
    game.score = std::numeric_limits<std::int32_t>::max() - 500;
    // The award brings the score to the maximum, which sets the limit to 4, so the bonus would be
    // 5 x (10 - 4 + 11) = 85. The countdown is set again because it was put at the 32-bit minimum
    // above.
    game.timeLimit = 11;
    game.countdown = 11;
    EXPECT_THROW(game.CheckLines(true), platform::OverflowError);
}

}  // namespace
}  // namespace kelvo::testing
