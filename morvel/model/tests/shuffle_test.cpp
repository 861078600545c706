// Tests of the Morvel deal: the draws and re-seeds, the exchange that keeps every deal
// solvable, and a deal on a board that still holds numbers (a new game after a win).
#include "morvel/model/morvel_game.h"
#include "morvel/model/tests/boards.h"

#include "platform/core/random.h"
#include "testsupport/scripted_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace morvel::testing {
namespace {

// The game under test takes its draws from a script that each test queues before it deals.
class MorvelDeal : public ::testing::Test {
protected:
    // Draws left over mean the deal asked for fewer than the test planned, which a matching board
    // alone might not show.
    void TearDown() override { EXPECT_EQ(random.remaining(), 0u) << "draws left unused"; }

    // Declared before the game so that it is built first and outlives it.
    testsupport::ScriptedRandom random;
    MorvelGame game{random};
};

struct DrawCase {
    double u;
    int n;
};

// MorvelDeal already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MorvelDrawToNumber : public MorvelDeal, public ::testing::WithParamInterface<DrawCase> {};

// n = floor(25 × u + 1), seen in the first cell dealt; the other cells take the other numbers.
TEST_P(MorvelDrawToNumber, TakesTheWholePartOfTwentyFiveTimesTheDrawPlusOne) {
    // The draw under test comes first, then one draw for each other number, so no cell has to
    // redraw and exactly 25 draws are used.
    random.Script({GetParam().u});
    for (int n = 1; n <= kCellCount; ++n) {
        if (n != GetParam().n) {
            random.Script({DrawFor(n)});
        }
    }
    game.Shuffle();
    // The exchange moves only cells 23 and 24, so cell 0 shows its draw whatever the parity of the
    // deal.
    EXPECT_EQ(game.cells[0], GetParam().n);
}

// The pairs sit on either side of a step: 25 × 0.0399 + 1 = 1.9975 gives 1, while 25 × 0.0401 + 1
// = 2.0025 gives 2. The last case is the largest double below 1, which must still give 25 and not
// 26.
INSTANTIATE_TEST_SUITE_P(Draws, MorvelDrawToNumber,
                         ::testing::Values(DrawCase{0.0, 1}, DrawCase{0.0399, 1},
                                           DrawCase{0.0401, 2}, DrawCase{0.5, 13},
                                           DrawCase{0.9599, 24}, DrawCase{0.9601, 25},
                                           DrawCase{std::nextafter(1.0, 0.0), 25}));

TEST_F(MorvelDeal, ReseedsBeforeEachCellsFirstDrawAndRedrawsWithoutReseeding) {
    // The numbers drawn for each cell in turn; all but the last of each list are already dealt.
    const std::vector<std::vector<int>> drawn{
        {7},  {7, 7, 3}, {3, 7, 25}, {1},  {2},  {4},         {5},           {6},  {8},
        {9},  {10},      {11},       {12}, {13}, {14},        {15},          {16}, {17},
        {18}, {19},      {20},       {21}, {22}, {1, 25, 23}, {1, 2, 23, 24}};
    std::vector<std::string> expectedLog;
    Board expected;
    // Script, log and board are built together. Cell 1, for example, adds one SeedFromClock and
    // three Next, refuses 7 twice and keeps 3.
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        expectedLog.push_back("SeedFromClock");
        for (int n : drawn[k]) {
            random.Script({DrawFor(n)});
            expectedLog.push_back("Next");
        }
        expected.n[k] = static_cast<std::uint8_t>(drawn[k].back());
    }
    // An odd board would have its last two cells exchanged and no longer match the last number of
    // each list. This one has 6 + 2 + 22 = 30 inversions, from the 7, the 3 and the 25.
    ASSERT_FALSE(IsOdd(expected)) << "this deal is about the draws, not the exchange";

    game.Shuffle();

    EXPECT_EQ(CellsOf(game), expected);
    EXPECT_EQ(random.log(), expectedLog);
    EXPECT_EQ(random.seeds(), kCellCount);
}

// The name becomes the test's suffix, so it may hold only letters and digits.
struct ParityCase {
    const char* name;
    Board drawn;
    Board dealt;
};

class MorvelDealParity : public MorvelDeal, public ::testing::WithParamInterface<ParityCase> {};

TEST_P(MorvelDealParity, AnOddDealHasCells23And24ExchangedAndAnEvenOneStaysAsDrawn) {
    random.Script(DrawsFor(GetParam().drawn));
    game.Shuffle();
    EXPECT_EQ(CellsOf(game), GetParam().dealt);
}

// The even cases besides the solved board have 4 inversions (5 ahead of 1 to 4) and 2 (the ending
// 24, 25, 23), so a deal that exchanged every unsolved board would fail here.
INSTANTIATE_TEST_SUITE_P(
    Deals, MorvelDealParity,
    ::testing::Values(
        ParityCase{"OddFirstTwoExchanged", WithExchanged(SolvedBoard(), 0, 1),
                   WithExchanged(WithExchanged(SolvedBoard(), 0, 1), 23, 24)},
        // The exchange itself may make the deal come out solved; it is shown as it is.
        ParityCase{"OddLastTwoExchanged", WithExchanged(SolvedBoard(), 23, 24), SolvedBoard()},
        ParityCase{"EvenSolved", SolvedBoard(), SolvedBoard()},
        ParityCase{"EvenRowTurned", OnePressFromSolved(), OnePressFromSolved()},
        ParityCase{"EvenThreeCycle", WithExchanged(WithExchanged(SolvedBoard(), 23, 24), 22, 24),
                   WithExchanged(WithExchanged(SolvedBoard(), 23, 24), 22, 24)}),
    [](const ::testing::TestParamInfo<ParityCase>& info) { return info.param.name; });

// The generator's seed is fixed so that a failing deal number can be run again. Each deal shuffles
// the board left by the one before.
TEST_F(MorvelDeal, ManyDrawnArrangementsAllComeOutSolvable) {
    std::mt19937 shuffler(20240611);
    Board drawn = SolvedBoard();
    int odd = 0;
    constexpr int kDeals = 500;
    for (int deal = 0; deal < kDeals; ++deal) {
        std::shuffle(drawn.n.begin(), drawn.n.end(), shuffler);
        random.Script(DrawsFor(drawn));
        MorvelGame fresh(random);
        fresh.Shuffle();

        // A press turns a line of five, which equals four swaps, so it never changes parity. The
        // solved board is even, so an odd deal could not be solved without one more swap.
        const Board expected = IsOdd(drawn) ? WithExchanged(drawn, 23, 24) : drawn;
        ASSERT_EQ(CellsOf(fresh), expected) << "deal " << deal;
        ASSERT_FALSE(IsOdd(CellsOf(fresh))) << "deal " << deal;
        odd += IsOdd(drawn) ? 1 : 0;
    }
    // Both parities must turn up, or one branch of the expectation above would have gone untested.
    EXPECT_GT(odd, 0);
    EXPECT_LT(odd, kDeals);
}

// No script here, so the numbers cannot be foretold and only the properties of each deal are
// checked.
TEST(MorvelDealWithTheProgramsGenerator, IsAlwaysAPermutationTheRotationsCanSolve) {
    platform::ClockMixedRandom random;
    MorvelGame game(random);
    for (int deal = 0; deal < 300; ++deal) {
        game.ClearBoard();
        game.StartGame();
        // Sorting a copy shows that 1 to 25 each occur once; the parity is then taken from the
        // board in its dealt order.
        Board sorted = CellsOf(game);
        std::sort(sorted.n.begin(), sorted.n.end());
        ASSERT_EQ(sorted, SolvedBoard()) << "deal " << deal;
        ASSERT_FALSE(IsOdd(CellsOf(game))) << "deal " << deal;
    }
}

TEST_F(MorvelDeal, StartGameZeroesTheCountersAndLeavesTheClockAlone) {
    // Values other than the defaults, so that a counter left untouched would show.
    game.moveCount = 12;
    game.elapsedSeconds = 34;
    game.clockRunning = true;
    random.Script(DrawsFor(DistinctBoard()));

    game.StartGame();

    EXPECT_EQ(game.moveCount, 0);
    EXPECT_EQ(game.elapsedSeconds, 0);
    EXPECT_TRUE(game.clockRunning);
}

// A number left in the first cell would, on a board not cleared, refuse its own first draw.
class MorvelDealOnALeftoverBoard : public MorvelDeal, public ::testing::WithParamInterface<bool> {};

TEST_P(MorvelDealOnALeftoverBoard, ClearsTheBoardFirst) {
    game.cells[0] = 5;
    // On a cleared board cell 0 takes 5, cell 1 takes 1, and cell 2 refuses the second 5 and takes
    // 2. If the old 5 still counted, the board would begin 1, 5 instead. Both ways use all 26
    // draws, so only the board tells them apart.
    random.Script({DrawFor(5), DrawFor(1), DrawFor(5)});
    for (int n = 2; n <= kCellCount; ++n) {
        if (n != 5) {
            random.Script({DrawFor(n)});
        }
    }
    if (GetParam()) {
        game.StartGame();
    } else {
        game.Shuffle();
    }

    EXPECT_EQ(CellsOf(game), OnePressFromSolved());
    // 26 draws but 25 seeds: the redraw for cell 2 does not seed again.
    EXPECT_EQ(random.seeds(), kCellCount);
}

INSTANTIATE_TEST_SUITE_P(Callers, MorvelDealOnALeftoverBoard, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "StartGame" : "Shuffle";
                         });

TEST_F(MorvelDeal, RetryAfterAWinDealsANewBoard) {
    random.Script(DrawsFor(OnePressFromSolved()));
    game.StartGame();
    // Button 1 undoes button 16, so the board is again one press from solved when button 0 is
    // pressed. The extra presses and the tick come first so that the reset has counters to clear.
    game.PressArrow(16);
    game.TickClock();
    game.PressArrow(1);
    ASSERT_TRUE(game.PressArrow(0).solved);

    // The same order as the window's retry: the reset empties the game, then the new window's load
    // step deals. StartGame leaves clockRunning alone, so the reset has to stop the clock.
    game.ResetForRetry();

    EXPECT_EQ(CellsOf(game), Board{}) << "the fresh window shows an empty board until its deal";
    EXPECT_EQ(game.moveCount, 0);
    EXPECT_EQ(game.elapsedSeconds, 0);
    EXPECT_FALSE(game.clockRunning);

    random.Script(DrawsFor(DistinctBoard()));
    game.StartGame();
    const Board expected =
        IsOdd(DistinctBoard()) ? WithExchanged(DistinctBoard(), 23, 24) : DistinctBoard();
    EXPECT_EQ(CellsOf(game), expected);
    // The count runs over both deals, 25 seeds each; the presses and the reset add none.
    EXPECT_EQ(random.seeds(), 2 * kCellCount);
}

}  // namespace
}  // namespace morvel::testing
