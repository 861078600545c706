// Tests of the Kelvo line rules, the scoring rounds and their cascades.
#include "kelvo/model/kelvo_game.h"
#include "kelvo/model/tests/recording_view.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace kelvo::testing {
namespace {

using KelvoRounds = KelvoFixture;

// Checks which lines of the 3x3 grid score, what a scoring round does to digits, colours, score,
// presses and time limit, and how one round leads to the next. The tests set the cells, call
// CheckLines or NextRound, and compare either the view's full call list or the frames taken by its
// Pause. A check shows the grid; a match colours its cells, shows the matched digits during a
// pause, restores the colours and checks again until nothing matches. kNormalColours is that
// restoring step, all nine cells in cell order.
const std::vector<std::string> kNormalColours =
    Colour(kNormalCellColour, {1, 2, 3, 4, 5, 6, 7, 8, 9});

// The whole call list is compared, so an extra, missing or reordered view call fails. During the
// pause the screen still has 4, 3, 2 although the cells already hold 5, 4, 3; the nested check is
// the first to show the new digits.
TEST_F(KelvoRounds, OneSumRoundCallsTheViewStepByStep) {
    SetGrid({4, 3, 2, 1, 1, 1, 1, 1, 2});
    game.pressesLeft = 2;
    game.CheckLines(true);

    const std::vector<std::string> expected = Seq({
        {"ShowPressesLeft(2)", "ShowScore(0)"},
        ShowCells({4, 3, 2, 1, 1, 1, 1, 1, 2}),
        // The bottom row sums to 9: each of its cells goes up by one and turns blue.
        Colour(kSumColour, {1, 2, 3}),
        // The round: presses back to 3, bonus 5 x (10 - 11 + 11), the digits as they matched.
        {"ShowPressesLeft(3)", "ShowScore(50)"},
        ShowCells({4, 3, 2, 1, 1, 1, 1, 1, 2}),
        {"Pause(10)"},
        kNormalColours,
        // The nested check: the new digits, and no rule holds on them.
        {"ShowPressesLeft(3)", "ShowScore(50)"},
        ShowCells({5, 4, 3, 1, 1, 1, 1, 1, 2}),
    });
    EXPECT_EQ(view.calls, expected);
}

// The product pays 100 and the X 500, each plus a bonus of 5 x (10 - 11 + 11) = 50, so the score
// goes from 0 to 150 to 700. Neither rule gives presses back, so each of the three checks finds
// none left as it returns and calls GameOver once.
TEST_F(KelvoRounds, EveryCheckOfACascadeEndsTheGameWhenNoSumFired) {
    // Product of the bottom row, then the X on the zeros it leaves, with no presses left.
    SetGrid({7, 7, 7, 1, 0, 1, 0, 1, 0});
    game.pressesLeft = 0;
    game.CheckLines(true);

    const std::vector<std::string> expected = Seq({
        {"ShowPressesLeft(0)", "ShowScore(0)"},
        ShowCells({7, 7, 7, 1, 0, 1, 0, 1, 0}),
        Colour(kProductColour, {1, 2, 3}),
        {"ShowPressesLeft(0)", "ShowScore(150)"},
        ShowCells({7, 7, 7, 1, 0, 1, 0, 1, 0}),
        {"Pause(10)"},
        kNormalColours,
        {"ShowPressesLeft(0)", "ShowScore(150)"},
        ShowCells({0, 0, 0, 1, 0, 1, 0, 1, 0}),
        Colour(kShapeColour, {1, 5, 9, 3, 7}),
        {"ShowPressesLeft(0)", "ShowScore(700)"},
        ShowCells({0, 0, 0, 1, 0, 1, 0, 1, 0}),
        {"Pause(10)"},
        kNormalColours,
        {"ShowPressesLeft(0)", "ShowScore(700)"},
        ShowCells({0, 0, 0, 1, 1, 1, 0, 1, 0}),
        // Innermost check first, then the X's check, then the product's.
        {"GameOver()", "GameOver()", "GameOver()"},
    });
    EXPECT_EQ(view.calls, expected);
}

// What one round put on screen during its pause: the matched digits, the rule's cells coloured.
// Meanwhile the model already holds the changed digits, wrapped.
struct ShownRound {
    Digits digits;
    std::uint32_t colour;
    // Cell numbers 1 to 9, not array indices. Their order has no effect, as the test compares only
    // the resulting colours.
    std::vector<int> coloured;
    Grid held;
};

// One starting grid with what a check should leave behind. The table below fills the fields by
// position, so a change of their order must be made there too.
struct RuleCase {
    const char* name;
    Grid grid;
    std::uint8_t pressesBefore;
    Grid finalGrid;
    std::int32_t finalScore;
    // 3 once a sum has fired, which refills the presses; the product and shape rules leave the
    // count as it was.
    std::uint8_t finalPresses;
    std::vector<ShownRound> rounds;
    // One for each check that returns with no presses left: a single product round with 0 presses
    // involves two checks, the outer and the nested one, so 2.
    int gameOvers;
};

void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class KelvoRuleExamples : public KelvoFixture, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(KelvoRuleExamples, FinalGridScorePressesAndPauses) {
    const RuleCase& c = GetParam();
    SetGrid(c.grid);
    game.pressesLeft = c.pressesBefore;
    game.CheckLines(true);

    EXPECT_EQ(GetGrid(), c.finalGrid);
    EXPECT_EQ(game.score, c.finalScore);
    EXPECT_EQ(game.pressesLeft, c.finalPresses);
    EXPECT_EQ(view.gameOvers, c.gameOvers);
    // Stops the test on a mismatch, since the loop indexes the frames by round and would read past
    // the end of a shorter list.
    ASSERT_EQ(view.frames.size(), c.rounds.size());
    for (std::size_t i = 0; i < c.rounds.size(); ++i) {
        // Starts from nine normal cells, so a colour left over from an earlier round fails the
        // comparison as well.
        Colours colours = RecordingView::Filled(kNormalCellColour);
        for (int k : c.rounds[i].coloured) {
            colours[static_cast<std::size_t>(k - 1)] = c.rounds[i].colour;
        }
        EXPECT_EQ(view.frames[i].digits, c.rounds[i].digits) << "round " << i + 1;
        EXPECT_EQ(view.frames[i].colours, colours) << "round " << i + 1;
        // The fixture points the view at the model, which is how a frame can hold the cells as
        // they stood during the pause.
        EXPECT_EQ(view.frames[i].cells, c.rounds[i].held) << "round " << i + 1;
        EXPECT_EQ(view.frames[i].milliseconds, 10);
    }
    // The check leaves a grid on which no rule holds.
    const std::size_t before = view.frames.size();
    // Each round pauses once, so an unchanged frame count means that this second check scored
    // nothing.
    game.CheckLines(true);
    EXPECT_EQ(view.frames.size(), before);
}

// BottomRowThenLeftColumn is a cascade: 1 + 4 + 4 = 9 raises the bottom row to 2, 5, 5, which
// makes the left column 2 + 1 + 6 = 9 and raises it to 3, 2, 7. In SumOnANineWraps the 9 goes to
// 10 and is held as 0, while the row 5, 5, 5 stays unmatched where three sevens would score. The
// lambda turns each name into part of a test name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Grids, KelvoRuleExamples,
    ::testing::Values(
        RuleCase{
            "BottomRowSum",
            {4, 3, 2, 1, 1, 1, 1, 1, 2},
            1,
            {5, 4, 3, 1, 1, 1, 1, 1, 2},
            50,
            3,
            {{{4, 3, 2, 1, 1, 1, 1, 1, 2}, kSumColour, {1, 2, 3}, {5, 4, 3, 1, 1, 1, 1, 1, 2}}},
            0},
        RuleCase{
            "MiddleRowSevens",
            {0, 0, 0, 7, 7, 7, 0, 1, 1},
            2,
            {0, 0, 0, 0, 0, 0, 0, 1, 1},
            150,
            2,
            {{{0, 0, 0, 7, 7, 7, 0, 1, 1}, kProductColour, {4, 5, 6}, {0, 0, 0, 0, 0, 0, 0, 1, 1}}},
            0},
        RuleCase{
            "SevensWithNoPressesLeft",
            {0, 0, 0, 7, 7, 7, 0, 1, 1},
            0,
            {0, 0, 0, 0, 0, 0, 0, 1, 1},
            150,
            0,
            {{{0, 0, 0, 7, 7, 7, 0, 1, 1}, kProductColour, {4, 5, 6}, {0, 0, 0, 0, 0, 0, 0, 1, 1}}},
            2},
        RuleCase{"XOfFours",
                 {4, 0, 4, 0, 4, 0, 4, 0, 4},
                 2,
                 {4, 0, 4, 0, 5, 0, 4, 0, 4},
                 550,
                 2,
                 {{{4, 0, 4, 0, 4, 0, 4, 0, 4},
                   kShapeColour,
                   {1, 5, 9, 3, 7},
                   {4, 0, 4, 0, 5, 0, 4, 0, 4}}},
                 0},
        RuleCase{"PlusOfTwos",
                 {0, 2, 1, 2, 2, 2, 3, 2, 0},
                 2,
                 {0, 2, 1, 2, 3, 2, 3, 2, 0},
                 550,
                 2,
                 {{{0, 2, 1, 2, 2, 2, 3, 2, 0},
                   kShapeColour,
                   {2, 4, 5, 6, 8},
                   {0, 2, 1, 2, 3, 2, 3, 2, 0}}},
                 0},
        RuleCase{
            "SumOnANineWraps",
            {9, 0, 0, 1, 2, 1, 5, 5, 5},
            1,
            {0, 1, 1, 1, 2, 1, 5, 5, 5},
            50,
            3,
            {{{9, 0, 0, 1, 2, 1, 5, 5, 5}, kSumColour, {1, 2, 3}, {0, 1, 1, 1, 2, 1, 5, 5, 5}}},
            0},
        RuleCase{
            "BottomRowThenLeftColumn",
            {1, 4, 4, 1, 3, 2, 6, 8, 4},
            1,
            {3, 5, 5, 2, 3, 2, 7, 8, 4},
            100,
            3,
            {{{1, 4, 4, 1, 3, 2, 6, 8, 4}, kSumColour, {1, 2, 3}, {2, 5, 5, 1, 3, 2, 6, 8, 4}},
             {{2, 5, 5, 1, 3, 2, 6, 8, 4}, kSumColour, {1, 4, 7}, {3, 5, 5, 2, 3, 2, 7, 8, 4}}},
            0}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// In the first rounds 0 + 0 + 9 turns the bottom row into 1, 1, 0, the right column 0 + 6 + 3 then
// becomes 1, 7, 4, and the diagonal 1 + 4 + 4 becomes 2, 5, 5. The seventh round leaves 7, 7, 7 in
// the middle row, which the eighth clears to zeros.
TEST_F(KelvoRounds, TheLongestChainRunsFourteenRounds) {
    SetGrid({0, 0, 9, 6, 4, 6, 0, 3, 3});
    game.CheckLines(true);

    // Each round as the pause showed it: the rule's colour and the cells it coloured.
    std::vector<std::string> rounds;
    for (const Frame& frame : view.frames) {
        std::uint32_t colour = kNormalCellColour;
        std::string coloured;
        // Reads the cells in ascending order, so the text does not tell in which order the rule
        // coloured them.
        for (int k = 1; k <= 9; ++k) {
            const std::uint32_t rgb = frame.colours[static_cast<std::size_t>(k - 1)];
            if (rgb != kNormalCellColour) {
                colour = rgb;
                coloured += std::to_string(k);
            }
        }
        rounds.push_back(RecordingView::Hex(colour) + coloured);
    }
    const std::string sum = RecordingView::Hex(kSumColour);
    const std::string product = RecordingView::Hex(kProductColour);
    EXPECT_EQ(rounds, (std::vector<std::string>{
                          sum + "123", sum + "369", sum + "159", sum + "258", sum + "789",
                          sum + "147", sum + "357", product + "456", sum + "159", sum + "369",
                          sum + "123", sum + "258", sum + "357", sum + "147"}));
    EXPECT_EQ(Count("Pause(10)"), 14);
    EXPECT_EQ(GetGrid(), (Grid{6, 4, 5, 1, 3, 1, 5, 6, 8}));
    // Thirteen sums at 50 and one product at 150 make 800. The score stays below 1000, so the
    // limit stays at 11 and each bonus is 50.
    EXPECT_EQ(game.score, 800);
    // Cell 1 is restored once per round, whether or not the rule had coloured it.
    EXPECT_EQ(Count("SetCellColour(1," + RecordingView::Hex(kNormalCellColour) + ")"), 14);
    const std::size_t before = view.frames.size();
    game.CheckLines(true);
    EXPECT_EQ(view.frames.size(), before);
}

TEST_F(KelvoRounds, WaitHoldsEveryRoundForASecond) {
    game.waitOn = true;
    // The grid of BottomRowThenLeftColumn, which runs two rounds.
    SetGrid({1, 4, 4, 1, 3, 2, 6, 8, 4});
    game.CheckLines(true);

    EXPECT_EQ(Count("Pause(1000)"), 2);
    EXPECT_EQ(Count("Pause(10)"), 0);
}

// Ticks Wait on during the first pause, as a player could from the menu between two rounds.
class WaitTickedDuringPause : public RecordingView {
public:
    // The inherited game pointer is const and serves to copy cells into frames; ticking Wait needs
    // a mutable one.
    KelvoGame* player = nullptr;
    void Pause(int milliseconds) override {
        RecordingView::Pause(milliseconds);
        player->waitOn = true;
    }
};

TEST(KelvoWait, IsReadAgainAtEveryRound) {
    // KelvoFixture has a plain RecordingView as its member, so this test builds its own model
    // around the derived view.
    WaitTickedDuringPause view;
    testsupport::ScriptedRandom random;
    KelvoGame game(view, random);
    view.player = &game;
    const Grid grid{1, 4, 4, 1, 3, 2, 6, 8, 4};
    for (int k = 1; k <= 9; ++k) {
        game.cells[k] = grid[static_cast<std::size_t>(k - 1)];
    }
    game.CheckLines(true);

    ASSERT_EQ(view.frames.size(), 2u);
    EXPECT_EQ(view.frames[0].milliseconds, 10);
    // The flag went on during the first pause; if it were read once for the whole cascade, this
    // would still be 10.
    EXPECT_EQ(view.frames[1].milliseconds, 1000);
}

TEST_F(KelvoRounds, WithoutRulesACheckOnlyShows) {
    SetGrid({4, 0, 4, 0, 4, 0, 4, 0, 4});
    game.pressesLeft = 0;
    // The fours form an X and no presses are left, yet with false there is neither a round nor a
    // GameOver call.
    game.CheckLines(false);

    EXPECT_EQ(view.calls, Seq({{"ShowPressesLeft(0)", "ShowScore(0)"},
                               ShowCells({4, 0, 4, 0, 4, 0, 4, 0, 4})}));
    EXPECT_EQ(game.score, 0);
}

// One call of NextRound. The bonus is 5 x (10 - newLimit + countdown), with the countdown as it
// stood before the call: a score of 1000 lowers the limit from 11 to 10, so 11 seconds left pay 5
// x (10 - 10 + 11) = 55.
struct RoundCase {
    std::int32_t score;  // already holding the rule's award
    std::int32_t timeLimit;
    std::int32_t countdown;
    std::int32_t newLimit;
    std::int32_t bonus;
};

void PrintTo(const RoundCase& c, std::ostream* os) {
    *os << "score " << c.score;
}

class KelvoTimeLimit : public KelvoFixture, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(KelvoTimeLimit, SetFromTheScoreThenPaysTheSecondsLeft) {
    const RoundCase& c = GetParam();
    // No rule holds on these digits, so the score can move only by the bonus.
    SetGrid({1, 2, 3, 4, 5, 6, 7, 8, 9});
    game.score = c.score;
    game.timeLimit = c.timeLimit;
    game.countdown = c.countdown;
    game.NextRound();

    EXPECT_EQ(game.timeLimit, c.newLimit);
    EXPECT_EQ(game.countdown, c.newLimit);
    EXPECT_EQ(game.score, c.score + c.bonus);
    for (const std::string& call : view.calls) {
        // With position 0, rfind can match only at the start of the text, so this asks whether the
        // call begins with ShowCountdown.
        EXPECT_EQ(call.rfind("ShowCountdown", 0), std::string::npos)
            << "the label waits for the tick";
    }
}

// Pairs of scores sit on either side of each threshold: 1999 keeps the limit at 10 and pays 5 x
// (10 - 10 + 3) = 15, while 2000 lowers it to 9 and pays 20. A countdown of 0 still pays when the
// limit is below 10: 5 x (10 - 6 + 0) = 20.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, KelvoTimeLimit,
    ::testing::Values(RoundCase{999, 11, 11, 11, 50}, RoundCase{1000, 11, 11, 10, 55},
                      RoundCase{1999, 10, 3, 10, 15}, RoundCase{2000, 10, 3, 9, 20},
                      RoundCase{2999, 9, 9, 9, 50}, RoundCase{3000, 9, 9, 8, 55},
                      RoundCase{4999, 8, 1, 8, 15}, RoundCase{5000, 8, 1, 7, 20},
                      RoundCase{6999, 7, 0, 7, 15}, RoundCase{7000, 7, 0, 6, 20},
                      RoundCase{9999, 6, 6, 6, 50}, RoundCase{10000, 6, 6, 5, 55},
                      RoundCase{19999, 5, 5, 5, 50}, RoundCase{20000, 5, 4, 4, 50},
                      RoundCase{900000, 4, 4, 4, 50},
                      // Below 1000 the limit stays as it was.
                      RoundCase{600, 8, 8, 8, 50}));

}  // namespace
}  // namespace kelvo::testing
