// The four games' record layouts, bit for bit, and how short and foreign bytes read.
#include "common/game_rows.h"
#include "common/hiscore.h"
#include "common/tests/record_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;
using scorekeep::DecodeRecord;
using scorekeep::EncodeRecord;
using scorekeep::Game;
using scorekeep::HiScoreTable;
using scorekeep::RulesFor;
using scorekeep::ScoreEntry;
using scorekeep::testing::Hex;
using scorekeep::testing::kZindoWorkedExample;

struct LayoutCase {
    const char* label;
    Game game;
    HiScoreTable table;
    std::string bytes;
};

HiScoreTable Table(ScoreEntry first, ScoreEntry second, ScoreEntry third, std::int32_t tag,
                   std::int32_t checkWord = 0, std::int32_t worstFailedRun = 0) {
    HiScoreTable table;
    table.ranks = {first, second, third};
    table.formatTag = tag;
    table.checkWord = checkWord;
    table.worstFailedRun = worstFailedRun;
    return table;
}

const LayoutCase kLayouts[] = {
    {"ZindoWorkedExample", Game::Zindo, Table({1234, "ABC", 42}, {}, {}, 120), kZindoWorkedExample},
    // Four full-width letters take eight bytes; an empty name is the count 00 00 alone.
    {"KelvoFullWidthName", Game::Kelvo,
     Table({1000, "\x82\x60\x82\x61\x82\x62\x82\x63", 55}, {200, "", 7}, {}, 146, 1200 * 7919),
     Hex("E8 03 00 00  08 00 82 60 82 61 82 62 82 63  37 00 00 00"
         "C8 00 00 00  00 00  07 00 00 00"
         "00 00 00 00  00 00  00 00 00 00"
         "92 00 00 00  50 00 91 00")},
    {"MorvelNameMovesSeconds", Game::Morvel,
     Table({345, "ab", 12}, {36000, "", 0}, {36000, "", 0}, 110),
     Hex("02 00 61 62  0C 00 00 00  59 01 00 00"
         "00 00  00 00 00 00  A0 8C 00 00"
         "00 00  00 00 00 00  A0 8C 00 00"
         "6E 00 00 00")},
    {"PellikHitsNameWorstRun", Game::Pellik, Table({3, "x", 0}, {-1, "yz", 0}, {}, 110, 0, 5),
     Hex("03 00 00 00  01 00 78"
         "FF FF FF FF  02 00 79 7A"
         "00 00 00 00  00 00"
         "6E 00 00 00  05 00 00 00")},
};

class RecordLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(RecordLayout, EncodesToTheFixtureBytes) {
    EXPECT_EQ(EncodeRecord(RulesFor(GetParam().game), GetParam().table), GetParam().bytes);
}

TEST_P(RecordLayout, DecodesTheFixtureBytes) {
    EXPECT_EQ(DecodeRecord(RulesFor(GetParam().game), GetParam().bytes), GetParam().table);
}

TEST_P(RecordLayout, IgnoresBytesAfterTheRecord) {
    EXPECT_EQ(DecodeRecord(RulesFor(GetParam().game), GetParam().bytes + "trailing\x01\x02"),
              GetParam().table);
}

INSTANTIATE_TEST_SUITE_P(Games, RecordLayout, testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(RecordLayout, SizesFollowTheNameLengths) {
    HiScoreTable table = Table({1, "abc", 1}, {2, "de", 2}, {3, "f", 3}, 0);
    EXPECT_EQ(EncodeRecord(RulesFor(Game::Kelvo), table).size(), 38u + 6);
    EXPECT_EQ(EncodeRecord(RulesFor(Game::Zindo), table).size(), 34u + 6);
    EXPECT_EQ(EncodeRecord(RulesFor(Game::Morvel), table).size(), 34u + 6);
    EXPECT_EQ(EncodeRecord(RulesFor(Game::Pellik), table).size(), 26u + 6);
}

TEST(RecordRoundTrip, EveryGameReadsBackWhatItWrote) {
    const std::string anyBytes("\x00\x80\xFF\x82\xA0 \n", 7);
    for (const scorekeep::GameRow& row : scorekeep::kGameRows) {
        const scorekeep::ScoreRules& rules = row.score;
        HiScoreTable table = Table({INT32_MIN, anyBytes, INT32_MAX}, {-7, std::string(300, 'n'), 0},
                                   {65536, "\x81\x60", -1}, -146, rules.hasCheckWord ? -5 : 0,
                                   rules.hasWorstFailedRun ? 1 << 30 : 0);
        if (!rules.hasCompanion) {
            for (auto& entry : table.ranks) {
                entry.companionValue = 0;
            }
        }
        SCOPED_TRACE(rules.fileName);
        EXPECT_EQ(DecodeRecord(rules, EncodeRecord(rules, table)), table);
    }
}

TEST(RecordRoundTrip, ANameTooLongForItsCountKeepsTheBytesTheCountCovers) {
    const auto& rules = RulesFor(Game::Zindo);
    HiScoreTable table;
    table.ranks[0].nameBytes = std::string(0x10005, 'q');
    const HiScoreTable read = DecodeRecord(rules, EncodeRecord(rules, table));
    EXPECT_EQ(read.ranks[0].nameBytes, std::string(0xFFFF, 'q'));
}

struct CutCase {
    std::size_t size;
    ScoreEntry first;
    std::int32_t tag;
};

class ShortFile : public testing::TestWithParam<CutCase> {};

// The worked example cut after size bytes: what the file fully holds, 0 and "" for the rest.
TEST_P(ShortFile, ReadsWhatItFullyHoldsAndZerosTheRest) {
    const CutCase& c = GetParam();
    const HiScoreTable read =
        DecodeRecord(RulesFor(Game::Zindo), kZindoWorkedExample.substr(0, c.size));
    EXPECT_EQ(read, Table(c.first, {}, {}, c.tag));
}

INSTANTIATE_TEST_SUITE_P(
    CutPoints, ShortFile,
    testing::Values(CutCase{0, {}, 0}, CutCase{3, {}, 0}, CutCase{4, {1234, "", 0}, 0},
                    CutCase{5, {1234, "", 0}, 0}, CutCase{6, {1234, "", 0}, 0},
                    CutCase{8, {1234, "", 0}, 0}, CutCase{9, {1234, "ABC", 0}, 0},
                    CutCase{12, {1234, "ABC", 0}, 0}, CutCase{13, {1234, "ABC", 42}, 0},
                    CutCase{33, {1234, "ABC", 42}, 0}, CutCase{36, {1234, "ABC", 42}, 0},
                    CutCase{37, {1234, "ABC", 42}, 120}));

TEST(ShortFile, ACountRunningPastTheEndGivesTheEmptyNameAndZerosAfterIt) {
    // Rank 1's count says 200 bytes, but only 30 follow: they are not read as later fields.
    const std::string bytes = Hex("05 00 00 00  C8 00") + std::string(30, '\x01');
    EXPECT_EQ(DecodeRecord(RulesFor(Game::Zindo), bytes), Table({5, "", 0}, {}, {}, 0));
}

TEST(ForeignFile, IsTakenAsTheLayoutSays) {
    const std::string ones(1000, '\xFF');
    // Score -1, then a count of 65535 that runs past the end of the file.
    EXPECT_EQ(DecodeRecord(RulesFor(Game::Zindo), ones), Table({-1, "", 0}, {}, {}, 0));
    EXPECT_EQ(DecodeRecord(RulesFor(Game::Morvel), ones), HiScoreTable{});

    const std::string text = "Hi!\n\x02\x00ok\x01\x00\x00\x00 and some more words"s;
    const HiScoreTable read = DecodeRecord(RulesFor(Game::Pellik), text);
    EXPECT_EQ(read.ranks[0], (ScoreEntry{0x0A216948, "ok", 0}));
    EXPECT_EQ(read.ranks[1].rankedValue, 1);
}

}  // namespace
