// The sample tables and results the score-dialog tools show every dialog with.
#include "common/tools/dialog_samples.h"

#include "common/game_rows.h"
#include "common/gmend.h"
#include "common/hi_s.h"
#include "common/hiscore_file.h"
#include "platform/core/sjis.h"

#include <cstdint>
#include <limits>

namespace scorekeep::tools {
namespace {

constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
// Rank 3 of every sample table: a result equal to it does not enter, one better by one does.
constexpr std::int32_t kThird = 100;

ScoreEntry Entry(std::int32_t value, const char* utf8Name, std::int32_t companion) {
    return {value, platform::ToShiftJis(utf8Name), companion};
}

// The longest names the box takes and the widest numbers a rank holds, so that clipping and the
// fitted fonts show; rank 3 leaves room for a result that enters.
HiScoreTable SampleTable(const GameRow& row) {
    HiScoreTable table;
    table.ranks = {Entry(kMost, "的中王ＡＢ１２漢字ｶﾀｶﾅ", kMost),
                   Entry(kLeast, "WWWWWWWWWWWW", kLeast), Entry(kThird, "ABCDEFGHIJKL", 0)};
    if (row.score.better == Better::Lower) {
        table.ranks[0].rankedValue = 1;
        table.ranks[1].rankedValue = 57;
    }
    table.worstFailedRun = kLeast;
    table.StampTable(row.score);
    return table;
}

void PutSampleFile(const GameRow& row, const QString& folder) {
    const HiScoreFile file(row.score, folder);
    file.SaveTable(SampleTable(row), nullptr);
}

DialogSample HiScores(const GameRow& row) {
    return {QStringLiteral("hi_s_%1").arg(QString::fromUtf8(row.name)),
            [&row](const QString& folder) -> QWidget* {
                PutSampleFile(row, folder);
                const QString page = row.hiScoreDialog.rankingButton
                                         ? QStringLiteral("https://example.org/ranking")
                                         : QString();
                return HI_S::Show({.game = row.game, .scoreFolder = folder, .rankingUrl = page});
            }};
}

// The game-over dialog on the sample table, after a result of value.
DialogSample GameOver(const GameRow& row, const char* what, std::int32_t value, bool easy) {
    return {QStringLiteral("gmend_%1_%2").arg(QString::fromUtf8(row.name), QString::fromUtf8(what)),
            [&row, value, easy](const QString& folder) -> QWidget* {
                PutSampleFile(row, folder);
                GameResult result;
                result.rankedValue = value;
                result.companionValue = 321;
                result.easyTicked = easy;
                return GMEND::Show({.game = row.game, .scoreFolder = folder, .rankingUrl = {}},
                                   result, {});
            }};
}

}  // namespace

std::vector<DialogSample> DialogSamples() {
    std::vector<DialogSample> samples;
    for (const GameRow& row : kGameRows) {
        const bool lower = row.score.better == Better::Lower;
        samples.push_back(GameOver(row, "buttons", kThird, false));
        samples.push_back(GameOver(row, "name", lower ? kThird - 1 : kThird + 1, false));
        if (row.gameOver.easySkipsEntry) {
            samples.push_back(GameOver(row, "easy", kThird + 1, true));
        }
        if (row.gameOver.countsFailedGames) {
            samples.push_back(GameOver(row, "run", 0, false));
        }
        samples.push_back(HiScores(row));
    }
    return samples;
}

}  // namespace scorekeep::tools
