// Tests of the Morvel board in play: the twenty rotations, the presses, the solved test, the
// bands, the clock and the counters' limits.
#include "morvel/model/morvel_game.h"
#include "morvel/model/tests/boards.h"

#include "platform/core/checked.h"
#include "testsupport/scripted_random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace morvel::testing {
namespace {

// No test here deals a board: a draw would fail the test.
class MorvelBoard : public ::testing::Test {
protected:
    void Set(const Board& board) { game.cells = board.n; }

    testsupport::ScriptedRandom random;
    MorvelGame game{random};
};

// The five cells of button b from the end its arrow points to, written with b itself.
std::array<int, kLineLength> LineOf(int b) {
    std::array<int, kLineLength> h{};
    for (int i = 0; i < kLineLength; ++i) {
        if (b < 5) {
            h[i] = 5 * b + i;
        } else if (b < 10) {
            h[i] = b + 15 - 5 * i;
        } else if (b < 15) {
            h[i] = b - 10 + 5 * i;
        } else {
            h[i] = 5 * b - 71 - i;
        }
    }
    return h;
}

class MorvelEveryButton : public MorvelBoard, public ::testing::WithParamInterface<int> {};

TEST_P(MorvelEveryButton, MovesItsFiveCellsOneTowardsTheArrowAndWrapsTheFirstToTheLast) {
    const int b = GetParam();
    const Board before = DistinctBoard();
    const std::array<int, kLineLength> h = LineOf(b);
    Board expected = before;
    for (int i = 0; i + 1 < kLineLength; ++i) {
        expected.n[h[i]] = before.n[h[i + 1]];
    }
    expected.n[h[kLineLength - 1]] = before.n[h[0]];
    Set(before);

    const PressOutcome outcome = game.PressArrow(b);

    EXPECT_EQ(CellsOf(game), expected);
    EXPECT_EQ(game.moveCount, 1);
    EXPECT_TRUE(outcome.clockStarted);
    EXPECT_FALSE(outcome.solved);
}

TEST_P(MorvelEveryButton, FivePressesRestoreTheLineAndEachCounts) {
    const int b = GetParam();
    Set(DistinctBoard());
    for (int press = 1; press < kLineLength; ++press) {
        game.PressArrow(b);
        EXPECT_NE(CellsOf(game), DistinctBoard()) << "after " << press << " presses";
    }
    game.PressArrow(b);

    EXPECT_EQ(CellsOf(game), DistinctBoard());
    EXPECT_EQ(game.moveCount, 5);
}

TEST_P(MorvelEveryButton, TheOppositeArrowOnTheSameLineUndoesIt) {
    const int b = GetParam();
    Set(DistinctBoard());
    game.PressArrow(b);
    game.PressArrow(InverseButton(b));

    EXPECT_EQ(CellsOf(game), DistinctBoard());
    EXPECT_EQ(game.moveCount, 2);
}

INSTANTIATE_TEST_SUITE_P(Buttons, MorvelEveryButton, ::testing::Range(0, kButtonCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Button" + std::to_string(info.param);
                         });

struct WorkedExample {
    const char* name;
    int button;
    Board after;  // from the solved board
};

class MorvelWorkedExample : public MorvelBoard,
                            public ::testing::WithParamInterface<WorkedExample> {};

TEST_P(MorvelWorkedExample, FromTheSolvedBoard) {
    Set(SolvedBoard());
    game.PressArrow(GetParam().button);
    EXPECT_EQ(CellsOf(game), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, MorvelWorkedExample,
    ::testing::Values(
        WorkedExample{"Left0_Row0", 0, {{2,  3,  4,  5,  1,  6,  7,  8,  9,  10, 11, 12, 13,
                                         14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}}},
        WorkedExample{"Right15_Row0", 15, {{5,  1,  2,  3,  4,  6,  7,  8,  9,  10, 11, 12, 13,
                                            14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}}},
        // Button 7 uses cells 22, 17, 12, 7, 2: column 2 moves down.
        WorkedExample{"Down7_Column2", 7, {{1,  2,  23, 4,  5,  6,  7,  3,  9,  10, 11, 12, 8,
                                            14, 15, 16, 17, 13, 19, 20, 21, 22, 18, 24, 25}}},
        // Button 13 uses cells 3, 8, 13, 18, 23: column 3 moves up.
        WorkedExample{"Up13_Column3", 13, {{1,  2,  3,  9,  5,  6,  7,  8,  14, 10, 11, 12, 13,
                                            19, 15, 16, 17, 18, 24, 20, 21, 22, 23, 4,  25}}},
        // Button 19 uses cells 24, 23, 22, 21, 20: row 4 moves right.
        WorkedExample{"Right19_Row4", 19, {{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                            14, 15, 16, 17, 18, 19, 20, 25, 21, 22, 23, 24}}}),
    [](const ::testing::TestParamInfo<WorkedExample>& info) { return info.param.name; });

class MorvelButtonOffTheBoard : public MorvelBoard, public ::testing::WithParamInterface<int> {};

TEST_P(MorvelButtonOffTheBoard, RotatesNothingButCountsAndStartsTheClock) {
    Set(DistinctBoard());
    const PressOutcome outcome = game.PressArrow(GetParam());

    EXPECT_EQ(CellsOf(game), DistinctBoard());
    EXPECT_EQ(game.moveCount, 1);
    EXPECT_TRUE(outcome.clockStarted);
    EXPECT_TRUE(game.clockRunning);
    EXPECT_FALSE(outcome.solved);
}

TEST_P(MorvelButtonOffTheBoard, StillRunsTheSolvedTest) {
    Set(SolvedBoard());
    const PressOutcome outcome = game.PressArrow(GetParam());

    EXPECT_TRUE(outcome.solved);
    EXPECT_FALSE(game.clockRunning);
    EXPECT_EQ(game.moveCount, 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, MorvelButtonOffTheBoard,
                         ::testing::Values(-1, kButtonCount, 255, std::numeric_limits<int>::min(),
                                           std::numeric_limits<int>::max()));

TEST_F(MorvelBoard, TheClockStartsAtTheFirstPressOfEachGame) {
    Set(DistinctBoard());
    EXPECT_TRUE(game.PressArrow(3).clockStarted);
    EXPECT_TRUE(game.clockRunning);
    EXPECT_FALSE(game.PressArrow(3).clockStarted);
    EXPECT_TRUE(game.clockRunning);

    game.ClearBoard();
    EXPECT_FALSE(game.clockRunning);
    EXPECT_EQ(CellsOf(game), Board{});
    EXPECT_EQ(game.moveCount, 2) << "New Game's clear leaves the counters to the deal";

    Set(DistinctBoard());
    EXPECT_TRUE(game.PressArrow(3).clockStarted);
}

TEST_F(MorvelBoard, TheWinningPressStopsTheClockAndCounts) {
    Set(SolvedBoard());
    EXPECT_FALSE(game.PressArrow(15).solved);
    for (int tick = 0; tick < 3; ++tick) {
        game.TickClock();
    }
    EXPECT_FALSE(game.PressArrow(19).solved);
    game.TickClock();
    EXPECT_FALSE(game.PressArrow(4).solved);
    EXPECT_TRUE(game.clockRunning);

    const PressOutcome win = game.PressArrow(0);

    EXPECT_TRUE(win.solved);
    EXPECT_FALSE(win.clockStarted);
    EXPECT_FALSE(game.clockRunning);
    EXPECT_EQ(CellsOf(game), SolvedBoard());
    EXPECT_EQ(game.Result().elapsedSeconds, 4);
    EXPECT_EQ(game.Result().moveCount, 4);
}

TEST_F(MorvelBoard, AWinWithinTheFirstSecondReportsNoSeconds) {
    Set(OnePressFromSolved());
    const PressOutcome win = game.PressArrow(0);

    EXPECT_TRUE(win.clockStarted);
    EXPECT_TRUE(win.solved);
    EXPECT_EQ(game.Result().elapsedSeconds, 0);
    EXPECT_EQ(game.Result().moveCount, 1);
}

struct SolvedCase {
    const char* name;
    Board board;
    bool solved;
};

class MorvelSolvedTest : public MorvelBoard, public ::testing::WithParamInterface<SolvedCase> {};

TEST_P(MorvelSolvedTest, ReadsOneToTwentyFiveInOrder) {
    Set(GetParam().board);
    EXPECT_EQ(game.IsSolved(), GetParam().solved);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, MorvelSolvedTest,
    ::testing::Values(SolvedCase{"InOrder", SolvedBoard(), true},
                      SolvedCase{"Cells23And24Exchanged", WithExchanged(SolvedBoard(), 23, 24),
                                 false},
                      SolvedCase{"Cells0And1Exchanged", WithExchanged(SolvedBoard(), 0, 1), false},
                      SolvedCase{"Scrambled", DistinctBoard(), false},
                      SolvedCase{"Empty", Board{}, false}),
    [](const ::testing::TestParamInfo<SolvedCase>& info) { return info.param.name; });

struct BandCase {
    int n;
    std::optional<int> band;
};

class MorvelTileBand : public ::testing::TestWithParam<BandCase> {};

TEST_P(MorvelTileBand, BothEndsOfEachBandBelongToIt) {
    EXPECT_EQ(MorvelGame::TileBand(GetParam().n), GetParam().band);
}

INSTANTIATE_TEST_SUITE_P(Numbers, MorvelTileBand,
                         ::testing::Values(BandCase{1, 0}, BandCase{5, 0}, BandCase{6, 1},
                                           BandCase{10, 1}, BandCase{11, 2}, BandCase{15, 2},
                                           BandCase{16, 3}, BandCase{20, 3}, BandCase{21, 4},
                                           BandCase{25, 4}, BandCase{0, std::nullopt},
                                           BandCase{26, std::nullopt}, BandCase{-1, std::nullopt},
                                           BandCase{255, std::nullopt}),
                         [](const ::testing::TestParamInfo<BandCase>& info) {
                             return (info.param.n < 0 ? "Minus" + std::to_string(-info.param.n)
                                                      : std::to_string(info.param.n));
                         });

TEST(MorvelBands, ColoursTheRowsOfTheSolvedBoard) {
    const std::array<std::uint32_t, 5> colours{0xFF8080, 0xFF80FF, 0xFFFF80, 0x80FFFF, 0x80FF80};
    for (int k = 0; k < kCellCount; ++k) {
        const std::optional<int> band = MorvelGame::TileBand(k + 1);
        ASSERT_EQ(band, k / kLineLength) << "number " << k + 1;
        EXPECT_EQ(kBands[*band].colour, colours[k / kLineLength]) << "number " << k + 1;
    }
}

struct TickCase {
    std::int32_t moveCount;
    std::int32_t elapsedBefore;
    std::string text;
};

class MorvelTick : public MorvelBoard, public ::testing::WithParamInterface<TickCase> {};

TEST_P(MorvelTick, CountsASecondAndShowsZeroUntilTheFirstMove) {
    game.moveCount = GetParam().moveCount;
    game.elapsedSeconds = GetParam().elapsedBefore;

    EXPECT_EQ(game.TickClock(), GetParam().text);
    EXPECT_EQ(game.elapsedSeconds, GetParam().elapsedBefore + 1);
    EXPECT_EQ(game.moveCount, GetParam().moveCount);
}

INSTANTIATE_TEST_SUITE_P(Ticks, MorvelTick,
                         ::testing::Values(TickCase{0, 0, "0"}, TickCase{0, 41, "0"},
                                           TickCase{1, 0, "1"}, TickCase{7, 59, "60"},
                                           TickCase{3, 35999, "36000"}));

TEST_F(MorvelBoard, ACounterAtItsLimitStopsWithAnOverflow) {
    Set(DistinctBoard());
    game.moveCount = std::numeric_limits<std::int32_t>::max();
    EXPECT_THROW(game.PressArrow(0), platform::OverflowError);
    EXPECT_EQ(game.moveCount, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(CellsOf(game), DistinctBoard()) << "the count comes before the rotation";

    game.elapsedSeconds = std::numeric_limits<std::int32_t>::max();
    EXPECT_THROW(game.TickClock(), platform::OverflowError);
    EXPECT_EQ(game.elapsedSeconds, std::numeric_limits<std::int32_t>::max());
}

TEST_F(MorvelBoard, AScriptedSolverUndoesARecordedScrambleAndWinsOnItsLastPress) {
    const std::vector<int> scramble{0, 7, 13, 19, 5, 5, 16, 11, 2, 9, 18, 12, 4, 6, 15, 14};
    Set(SolvedBoard());
    for (int b : scramble) {
        game.PressArrow(b);
    }
    const Board dealt = CellsOf(game);
    game.ClearBoard();
    game.moveCount = 0;
    Set(dealt);

    for (auto b = scramble.rbegin(); b != scramble.rend(); ++b) {
        const bool last = b + 1 == scramble.rend();
        const PressOutcome outcome = game.PressArrow(InverseButton(*b));
        ASSERT_EQ(outcome.solved, last) << "press " << game.moveCount;
        if (!last) {
            game.TickClock();
        }
    }

    EXPECT_EQ(CellsOf(game), SolvedBoard());
    EXPECT_EQ(game.Result().moveCount, static_cast<std::int32_t>(scramble.size()));
    EXPECT_EQ(game.Result().elapsedSeconds, static_cast<std::int32_t>(scramble.size()) - 1);
}

}  // namespace
}  // namespace morvel::testing
