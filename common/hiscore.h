// The top-three table of a game, the constant rules that set one game's table and file apart
// from another's, and the record of its file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scorekeep {

// Which way a ranked value is better.
enum class Better { Higher, Lower };

// The order of one rank's fields in the file.
enum class FieldOrder {
    ValueNameCompanion,  // Kelvo, Zindo
    NameCompanionValue,  // Morvel: name, moves, seconds
    ValueName,           // Pellik: no companion
};

// The constant settings that make the four games' tables and files differ.
struct ScoreRules {
    std::string_view fileName;      // "kelvo.DAT", or a literal that starts with the separator
    bool joinedByJoinPath = false;  // Kelvo: JoinPath; the others append the literal unchanged
    Better better = Better::Higher;
    bool hasCompanion = false;
    FieldOrder order = FieldOrder::ValueNameCompanion;
    bool hasCheckWord = false;       // Kelvo
    bool hasWorstFailedRun = false;  // Pellik
    bool fillsEmptyTimes = false;    // Morvel
    std::int32_t tag = 0;
};

// Kelvo's check word is the sum of the three scores times this factor, wrapping in 32 bits.
inline constexpr std::int32_t kCheckWordFactor = 7919;

inline constexpr int kRanks = 3;

struct ScoreEntry {
    std::int32_t rankedValue = 0;
    // The name exactly as its bytes stand in the file (Shift-JIS), so an entry nobody
    // changed is written back byte for byte even when those bytes are not valid Shift-JIS.
    std::string nameBytes;
    std::int32_t companionValue = 0;

    bool operator==(const ScoreEntry&) const = default;
};

struct HiScoreTable {
    std::array<ScoreEntry, kRanks> ranks;  // ranks[0] is rank 1, the best
    std::int32_t formatTag = 0;
    std::int32_t checkWord = 0;       // Kelvo only
    std::int32_t worstFailedRun = 0;  // Pellik only

    bool operator==(const HiScoreTable&) const = default;

    // Strictly better than rank 3 in the game's direction.
    bool Qualifies(const ScoreRules& rules, std::int32_t rankedValue) const;
    // The rank taken (1, 2 or 3), or nothing; name and companion move with their value.
    std::optional<int> InsertEntry(const ScoreRules& rules, std::int32_t rankedValue,
                                   std::int32_t companionValue, std::string nameBytes);
    void StampTable(const ScoreRules& rules);
    // Morvel: a table with three zero times becomes 36000, 36000, 36000.
    void FillEmptyTimes();
};

// The record's bytes and back. Decoding never fails: missing fields read as 0 and empty
// names, bytes after the record are ignored.
HiScoreTable DecodeRecord(const ScoreRules& rules, std::string_view bytes);
std::string EncodeRecord(const ScoreRules& rules, const HiScoreTable& table);

}  // namespace scorekeep
