// Feeds arbitrary bytes to the four games' record reader: nothing may crash or misbehave, and
// every table read must write and read back unchanged. The first byte picks the game, the rest
// is the file, so that each input runs one layout and the target stays fast.
#include "common/game_rows.h"
#include "common/hiscore.h"
#include "platform/core/sjis.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kNameBytesShown = 256;

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const scorekeep::ScoreRules& rules =
        scorekeep::kGameRows[data[0] % scorekeep::kGameRows.size()].score;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::int32_t newValue = 0;
    std::memcpy(&newValue, bytes.data(), std::min(bytes.size(), sizeof newValue));

    scorekeep::HiScoreTable table = scorekeep::DecodeRecord(rules, bytes);
    // A table reads back as written, and whatever follows a whole record is never read.
    Check(scorekeep::DecodeRecord(rules, scorekeep::EncodeRecord(rules, table) +
                                             std::string(bytes.substr(0, 8))) == table);

    // A name as the dialogs show it and as the name box would store it again. The game's names
    // are twelve characters at most; longer ones are converted as far as the conversion's own
    // pieces reach several times over.
    for (const auto& entry : table.ranks) {
        const std::string shown =
            platform::FromShiftJis(std::string_view(entry.nameBytes).substr(0, kNameBytesShown));
        platform::ToShiftJis(shown);
    }
    if (rules.fillsEmptyTimes) {
        table.FillEmptyTimes();
    }
    table.Qualifies(rules, newValue);
    table.InsertEntry(rules, newValue, newValue, std::string(bytes.substr(0, 24)));
    table.StampTable(rules);
    Check(scorekeep::DecodeRecord(rules, scorekeep::EncodeRecord(rules, table)) == table);
    return 0;
}
