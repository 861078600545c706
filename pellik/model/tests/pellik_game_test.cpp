// Tests of the Pellik model: the draw, hits and misses, the history line, the messages, restarts.
#include "pellik/model/pellik_game.h"

#include "platform/core/checked.h"
#include "testsupport/scripted_random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace pellik::testing {
namespace {

// Scripted draws that put the prize on button 0, 1 or 2.
constexpr double kOn0 = 0.1;
constexpr double kOn1 = 0.5;
constexpr double kOn2 = 0.9;

const std::vector<std::string> kDrawSteps{"SeedFromClock", "Next"};

class PellikFixture : public ::testing::Test {
protected:
    // The window's load step, its one draw scripted.
    void Start(double draw) {
        random.Script({draw});
        game.StartGame();
    }

    testsupport::ScriptedRandom random;
    PellikGame game{random};
};

using PellikStart = PellikFixture;
using PellikChoose = PellikFixture;
using PellikRestart = PellikFixture;

TEST_F(PellikStart, ReseedsThenDrawsOnceAndZeroesTheHits) {
    game.hits = 5;
    Start(kOn2);

    EXPECT_EQ(random.log(), kDrawSteps);
    EXPECT_EQ(game.winner, 2);
    EXPECT_EQ(game.hits, 0);
    EXPECT_EQ(game.history, "");
    EXPECT_EQ(game.message, "");
}

struct DrawCase {
    double u;
    std::uint8_t winner;
};

void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << "u=" << c.u;
}

class PellikDraw : public PellikFixture, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(PellikDraw, TakesTheWholePartOfThreeTimesTheDraw) {
    random.Script({GetParam().u});
    game.DrawWinner();

    EXPECT_EQ(game.winner, GetParam().winner);
    EXPECT_EQ(random.log(), kDrawSteps);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, PellikDraw,
                         ::testing::Values(DrawCase{0.0, 0}, DrawCase{0.3333, 0},
                                           DrawCase{0.3334, 1}, DrawCase{0.6666, 1},
                                           DrawCase{0.6667, 2},
                                           DrawCase{std::nextafter(1.0, 0.0), 2}));

TEST_F(PellikChoose, AWrongFirstGuessEndsWithNoHitsAndOneDigitNamingThePrize) {
    Start(kOn1);

    EXPECT_EQ(game.Choose(0), Guess::Miss);

    EXPECT_EQ(game.hits, 0);
    EXPECT_EQ(game.message, "ハズレ！");
    EXPECT_EQ(game.history, "2");
    EXPECT_EQ(game.winner, 1);
    EXPECT_EQ(random.draws(), 1) << "a miss draws nothing";
}

struct MissCase {
    double draw;
    int choice;
    char prizeDigit;
};

void PrintTo(const MissCase& c, std::ostream* os) {
    *os << "prize " << c.prizeDigit << ", guess " << c.choice + 1;
}

class PellikMiss : public PellikFixture, public ::testing::WithParamInterface<MissCase> {};

TEST_P(PellikMiss, TheLastHistoryDigitIsThePrizeNeverTheGuess) {
    Start(kOn0);
    random.Script({GetParam().draw});
    ASSERT_EQ(game.Choose(0), Guess::Hit);

    EXPECT_EQ(game.Choose(GetParam().choice), Guess::Miss);

    EXPECT_EQ(game.history, std::string("1") + GetParam().prizeDigit);
    EXPECT_EQ(game.hits, 1) << "a miss keeps the run it ended";
    EXPECT_EQ(game.message, kMissMessage);
    EXPECT_EQ(game.winner, GetParam().prizeDigit - '1');
    EXPECT_EQ(random.remaining(), 0U);
    EXPECT_EQ(random.seeds(), 2) << "a miss does not re-seed";
}

INSTANTIATE_TEST_SUITE_P(EveryWrongPair, PellikMiss,
                         ::testing::Values(MissCase{kOn0, 1, '1'}, MissCase{kOn0, 2, '1'},
                                           MissCase{kOn1, 0, '2'}, MissCase{kOn1, 2, '2'},
                                           MissCase{kOn2, 0, '3'}, MissCase{kOn2, 1, '3'}));

TEST_F(PellikChoose, AHitCanLeaveThePrizeOnTheSameButton) {
    Start(kOn2);
    random.Script({kOn2});

    EXPECT_EQ(game.Choose(2), Guess::Hit);

    EXPECT_EQ(game.winner, 2);
    EXPECT_EQ(game.hits, 1);
    EXPECT_EQ(game.message, "まずは");
    EXPECT_EQ(game.history, "3");
}

TEST_F(PellikChoose, TheHistoryRecordsThePrizeBeforeEachRedraw) {
    Start(kOn0);
    random.Script({kOn2, kOn1});

    EXPECT_EQ(game.Choose(0), Guess::Hit);
    EXPECT_EQ(game.Choose(2), Guess::Hit);
    EXPECT_EQ(game.Choose(0), Guess::Miss);

    EXPECT_EQ(game.history, "132");
    EXPECT_EQ(game.hits, 2);
}

TEST_F(PellikChoose, EachHitReseedsThenDrawsAndAMissTouchesNothing) {
    Start(kOn0);
    random.Script({kOn1});
    game.Choose(0);
    game.Choose(0);

    const std::vector<std::string> expected{"SeedFromClock", "Next", "SeedFromClock", "Next"};
    EXPECT_EQ(random.log(), expected);
}

TEST_F(PellikChoose, TheMessageGrowsWithTheRunAndStaysAtItsTopFromTheEighthHit) {
    const std::vector<std::string> expected{"まずは",     "なかなか",   "おお？",
                                            "やるねえ",   "すごい",     "勝負士！",
                                            "エスパー！", "すごすぎ！", "すごすぎ！"};
    Start(kOn1);
    for (std::size_t n = 0; n < expected.size(); ++n) {
        random.Script({kOn1});
        ASSERT_EQ(game.Choose(1), Guess::Hit);
        EXPECT_EQ(game.hits, static_cast<std::int64_t>(n + 1));
        EXPECT_EQ(game.message, expected[n]) << "after hit " << n + 1;
    }
    EXPECT_EQ(game.history, std::string(expected.size(), '2'));
}

struct MessageCase {
    std::int64_t n;
    const char* message;
};

void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.n << " hits";
}

class PellikHitMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(PellikHitMessage, NamesTheRun) {
    EXPECT_EQ(PellikGame::HitMessage(GetParam().n), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Runs, PellikHitMessage,
                         ::testing::Values(MessageCase{0, ""}, MessageCase{8, "すごすぎ！"},
                                           MessageCase{65536, "すごすぎ！"},
                                           MessageCase{std::int64_t{1} << 40, "すごすぎ！"},
                                           MessageCase{std::numeric_limits<std::int64_t>::max(),
                                                       "すごすぎ！"}));

TEST(PellikMessages, AreFullWidthThroughout) {
    std::vector<std::string> texts{kMissMessage};
    for (std::int64_t n = 1; n <= 8; ++n) {
        texts.push_back(PellikGame::HitMessage(n));
    }
    for (const std::string& text : texts) {
        ASSERT_FALSE(text.empty());
        for (unsigned char c : text) {
            EXPECT_GE(c, 0x80) << "half-width character in " << text;
        }
    }
}

TEST_F(PellikChoose, AHitPastTheLargestCountStopsInsteadOfWrapping) {
    Start(kOn0);
    game.hits = std::numeric_limits<std::int64_t>::max();

    EXPECT_THROW(game.Choose(0), platform::OverflowError);
    EXPECT_EQ(game.hits, std::numeric_limits<std::int64_t>::max());
}

TEST_F(PellikRestart, EmptiesTheLinesZeroesTheHitsAndDrawsAfresh) {
    Start(kOn0);
    game.Choose(2);
    random.Script({kOn1});

    game.Restart();

    EXPECT_EQ(game.history, "");
    EXPECT_EQ(game.message, "");
    EXPECT_EQ(game.hits, 0);
    EXPECT_EQ(game.winner, 1) << "the prize moved off the button the miss revealed";
    const std::vector<std::string> expected{"SeedFromClock", "Next", "SeedFromClock", "Next"};
    EXPECT_EQ(random.log(), expected);
}

TEST_F(PellikRestart, AfterARunOfHitsStartsTheMessagesAgain) {
    Start(kOn0);
    random.Script({kOn0, kOn0});
    game.Choose(0);
    game.Choose(0);
    game.Choose(1);
    random.Script({kOn0, kOn0});

    game.Restart();
    game.Choose(0);

    EXPECT_EQ(game.hits, 1);
    EXPECT_EQ(game.message, "まずは");
    EXPECT_EQ(game.history, "1");
}

struct ResultCase {
    std::int64_t hits;
    std::int32_t handedOver;
};

void PrintTo(const ResultCase& c, std::ostream* os) {
    *os << c.hits << " hits";
}

class PellikResultSaturation : public PellikFixture,
                               public ::testing::WithParamInterface<ResultCase> {};

TEST_P(PellikResultSaturation, HandsTheHitsOverAsA32BitCountNeverWrapped) {
    game.hits = GetParam().hits;
    EXPECT_EQ(game.Result().hits, GetParam().handedOver);
}

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Counts, PellikResultSaturation,
    ::testing::Values(ResultCase{0, 0}, ResultCase{7, 7}, ResultCase{32768, 32768},
                      ResultCase{kInt32Max, kInt32Max},
                      ResultCase{std::int64_t{kInt32Max} + 1, kInt32Max},
                      ResultCase{std::int64_t{1} << 32, kInt32Max},
                      ResultCase{std::numeric_limits<std::int64_t>::max(), kInt32Max}));

}  // namespace
}  // namespace pellik::testing
