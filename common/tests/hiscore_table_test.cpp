// The top-three table's ranking rules in each game's direction.
#include "common/hiscore.h"

#include "common/game_rows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using scorekeep::Game;
using scorekeep::HiScoreTable;
using scorekeep::RulesFor;
using scorekeep::ScoreEntry;

HiScoreTable TableOf(std::int32_t first, std::int32_t second, std::int32_t third) {
    HiScoreTable table;
    table.ranks[0] = {first, "one", 10};
    table.ranks[1] = {second, "two", 20};
    table.ranks[2] = {third, "three", 30};
    return table;
}

struct QualifyCase {
    Game game;
    std::int32_t third;
    std::int32_t result;
    bool qualifies;
};

class Qualifies : public testing::TestWithParam<QualifyCase> {};

TEST_P(Qualifies, OnlyAResultStrictlyBetterThanRankThree) {
    const QualifyCase& c = GetParam();
    EXPECT_EQ(TableOf(c.third, c.third, c.third).Qualifies(RulesFor(c.game), c.result),
              c.qualifies);
}

INSTANTIATE_TEST_SUITE_P(
    Games, Qualifies,
    testing::Values(
        QualifyCase{Game::Kelvo, 500, 500, false}, QualifyCase{Game::Kelvo, 500, 501, true},
        QualifyCase{Game::Zindo, 500, 500, false}, QualifyCase{Game::Zindo, 500, 501, true},
        QualifyCase{Game::Pellik, 500, 500, false}, QualifyCase{Game::Pellik, 500, 501, true},
        QualifyCase{Game::Pellik, 0, 0, false}, QualifyCase{Game::Morvel, 500, 500, false},
        QualifyCase{Game::Morvel, 500, 499, true}, QualifyCase{Game::Morvel, 500, 501, false},
        QualifyCase{Game::Kelvo, 0, 1, true}, QualifyCase{Game::Kelvo, 0, -1, false}));

struct InsertCase {
    Game game;
    std::int32_t value;
    std::optional<int> rank;
    // The ranked values and names after the insertion.
    std::array<std::int32_t, 3> values;
    std::array<const char*, 3> names;
};

class InsertEntry : public testing::TestWithParam<InsertCase> {};

TEST_P(InsertEntry, TakesTheFirstRankItStrictlyBeatsAndCarriesNameAndCompanion) {
    const InsertCase& c = GetParam();
    const bool higher = c.game != Game::Morvel;
    HiScoreTable table = higher ? TableOf(900, 700, 500) : TableOf(100, 300, 500);
    EXPECT_EQ(table.InsertEntry(RulesFor(c.game), c.value, 77, "new"), c.rank);
    for (int i = 0; i < scorekeep::kRanks; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table.ranks[i].rankedValue, c.values[i]);
        EXPECT_EQ(table.ranks[i].nameBytes, c.names[i]);
        const std::string name = table.ranks[i].nameBytes;
        const std::int32_t companion = name == "new"   ? 77
                                       : name == "one" ? 10
                                       : name == "two" ? 20
                                                       : 30;
        EXPECT_EQ(table.ranks[i].companionValue, companion);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ranks, InsertEntry,
    testing::Values(
        InsertCase{Game::Zindo, 901, 1, {901, 900, 700}, {"new", "one", "two"}},
        InsertCase{Game::Zindo, 900, 2, {900, 900, 700}, {"one", "new", "two"}},
        InsertCase{Game::Zindo, 701, 2, {900, 701, 700}, {"one", "new", "two"}},
        InsertCase{Game::Zindo, 700, 3, {900, 700, 700}, {"one", "two", "new"}},
        InsertCase{Game::Kelvo, 501, 3, {900, 700, 501}, {"one", "two", "new"}},
        InsertCase{Game::Kelvo, 500, std::nullopt, {900, 700, 500}, {"one", "two", "three"}},
        InsertCase{Game::Morvel, 99, 1, {99, 100, 300}, {"new", "one", "two"}},
        InsertCase{Game::Morvel, 100, 2, {100, 100, 300}, {"one", "new", "two"}},
        InsertCase{Game::Morvel, 499, 3, {100, 300, 499}, {"one", "two", "new"}},
        InsertCase{Game::Morvel, 500, std::nullopt, {100, 300, 500}, {"one", "two", "three"}},
        InsertCase{Game::Morvel, 901, std::nullopt, {100, 300, 500}, {"one", "two", "three"}}));

TEST(InsertEntryPellik, HasNoCompanionValue) {
    HiScoreTable table;
    EXPECT_EQ(table.InsertEntry(RulesFor(Game::Pellik), 4, 99, "p"), 1);
    EXPECT_EQ(table.ranks[0], (ScoreEntry{4, "p", 0}));
}

TEST(InsertEntryEmptyTable, AnyPositiveResultTakesRankOneAndTheNameMayBeEmpty) {
    HiScoreTable table;
    EXPECT_EQ(table.InsertEntry(RulesFor(Game::Kelvo), 1, 5, ""), 1);
    EXPECT_EQ(table.ranks[0], (ScoreEntry{1, "", 5}));
    EXPECT_EQ(table.ranks[1], ScoreEntry{});
}

TEST(StampTable, SetsEachGamesTag) {
    for (const auto& [game, tag] : {std::pair{Game::Kelvo, 146}, std::pair{Game::Zindo, 120},
                                    std::pair{Game::Morvel, 110}, std::pair{Game::Pellik, 110}}) {
        HiScoreTable table;
        table.StampTable(RulesFor(game));
        EXPECT_EQ(table.formatTag, tag);
        EXPECT_EQ(table.checkWord, 0);
    }
}

TEST(StampTable, KelvoCheckWordIsTheSumOfScoresTimesTheFactorWrappingIn32Bits) {
    HiScoreTable table = TableOf(300, 200, 100);
    table.StampTable(RulesFor(Game::Kelvo));
    EXPECT_EQ(table.checkWord, 600 * scorekeep::kCheckWordFactor);

    table = TableOf(INT32_MAX, INT32_MAX, 2);
    table.StampTable(RulesFor(Game::Kelvo));
    // INT32_MAX * 2 + 2 wraps to 0.
    EXPECT_EQ(table.checkWord, 0);

    table = TableOf(1 << 20, 0, 0);
    table.StampTable(RulesFor(Game::Kelvo));
    const auto wrapped =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(1 << 20) *
                                  static_cast<std::uint32_t>(scorekeep::kCheckWordFactor));
    EXPECT_EQ(table.checkWord, wrapped);
}

TEST(FillEmptyTimes, OnlyThreeZeroTimesBecome36000) {
    HiScoreTable empty;
    empty.FillEmptyTimes();
    for (const auto& entry : empty.ranks) {
        EXPECT_EQ(entry, (ScoreEntry{36000, "", 0}));
    }

    HiScoreTable partly;
    partly.ranks[1].rankedValue = 36000;
    partly.ranks[2].rankedValue = 36000;
    const HiScoreTable before = partly;
    partly.FillEmptyTimes();
    EXPECT_EQ(partly, before);

    HiScoreTable last;
    last.ranks[2].rankedValue = 5;
    last.FillEmptyTimes();
    EXPECT_EQ(last.ranks[0].rankedValue, 0);
}

TEST(MorvelEmptyFile, AnyTimeUnder36000TakesRankOne) {
    const auto& rules = RulesFor(Game::Morvel);
    HiScoreTable table;
    table.FillEmptyTimes();
    EXPECT_FALSE(table.Qualifies(rules, 36000));
    EXPECT_TRUE(table.Qualifies(rules, 35999));
    EXPECT_EQ(table.InsertEntry(rules, 35999, 3, "m"), 1);
    EXPECT_EQ(table.ranks[1], (ScoreEntry{36000, "", 0}));
    EXPECT_EQ(table.ranks[2], (ScoreEntry{36000, "", 0}));
}

TEST(ScoreRules, RulesForFindsEachGamesRow) {
    for (const Game game : {Game::Kelvo, Game::Zindo, Game::Morvel, Game::Pellik}) {
        EXPECT_EQ(scorekeep::RowOf(game).game, game);
        EXPECT_EQ(&RulesFor(game), &scorekeep::RowOf(game).score);
    }
    EXPECT_EQ(RulesFor(Game::Morvel).better, scorekeep::Better::Lower);
    EXPECT_FALSE(RulesFor(Game::Pellik).hasCompanion);
}

}  // namespace
