// One row per game: what the score library knows of each game. Its file's layout, the steps its
// game-over dialog takes beyond the table's own rules, and how its game-over and hi-score dialogs
// look. A new game adds its row here and its name to the Game enum.
#pragma once

#include "common/game_over_rules.h"
#include "common/games.h"
#include "common/gmend_variant.h"
#include "common/hi_s_variant.h"
#include "common/hiscore.h"
#include "platform/forms/tables.h"

#include <array>

namespace scorekeep {

// Gathers the constants that make the shared score code behave as one game or another. The layouts
// in game_rows feed kGameRows, which is checked and built at compile time; RowOf finds a row by
// the game's index, and RulesFor and GameOverRulesFor hand out one part of it. PlanGameOver works
// from those two parts, while GMEND takes its look from the row and passes the score rules to its
// file.
struct GameRow {
    Game game;
    const char* name;  // the program's name, which also names the game's pictures and folders
    // Ranking and file layout together: Qualifies, EncodeRecord and DecodeRecord all take these
    // rules, so changing a layout field here also changes how files already saved are read.
    ScoreRules score;
    GameOverRules gameOver;
    // failedRunLabels in here must agree with countsFailedGames in gameOver. PlanGameOver counts
    // the run under the one, but GMEND writes the count back, shows it and saves the worst run
    // only under the other. With only the labels on, each game would reset the run to 0; with only
    // the counting on, the run would never grow.
    GmendVariant gameOverDialog;
    // Its names, rankedValues and companions list labels by rank, rank 1 first, and have to match
    // names in its controls table. The static_assert below checks only each row's game, not these
    // strings.
    HiSVariant hiScoreDialog;
};

namespace game_rows {

using hi_s_rows::CaptionLabel;
using hi_s_rows::kBack;
using hi_s_rows::kCaption;
using hi_s_rows::OkClosedByEsc;
using hi_s_rows::ValueLabel;
using Control = platform::forms::Control;

// The buttons and the name entry share one place, as only one pair shows at a time: Command2
// covers 960 to 1335 from the top, and Label5, at 1080 and 255 high, ends at 1335 too.
// ControlTable makes both buttons 1575 wide, so Command1 ends at 2400 + 1575 = 3975, level with
// Label1 at 360 + 3615.
constexpr GmendVariant kKelvoGameOver = {
    .clientWidth = 4380,
    .clientHeight = 1425,
    .inTaskBar = false,
    .label1Caption = "ＧＡＭＥ　ＯＶＥＲ",
    .label1Fore = "#80FFFF",
    .label1 = {360, 120, 3615, 420},
    .label1Points = 20.25,
    .label3Caption = "Score",
    .label3 = {390, 600, 915, 315},
    .unitCaption = "点",
    .resultName = "%1 点",
    .label2 = {3300, 600},
    .label4 = {3600, 600},
    .command2 = {360, 960},
    .command1 = {2400, 960},
    .label5 = {360, 1080},
    .pname = {2400, 1080},
    .retryCaption = "NEW GAME",
    .quitCaption = "END",
    .retryFirst = true,
};

// Zindo keeps Kelvo's layout; its own words, and the quit button first.
constexpr GmendVariant kZindoGameOver = [] {
    // A copy made at compile time: whatever is not set again below, such as the sizes, the
    // positions and the "Score" caption, follows any change to Kelvo's layout.
    GmendVariant v = kKelvoGameOver;
    v.inTaskBar = true;
    v.label1Caption = "げ～むお～ば～";
    v.label1Fore = "#FFFF00";
    v.retryCaption = "まだやる";
    v.quitCaption = "もうやめ";
    // Also decides the first focus: ShowButtons gives it to Command1, the quit button, when this
    // is false.
    v.retryFirst = false;
    // Label3 reads "HI-Score" while the name is typed, and LeaveNameEntry puts label3Caption back.
    v.hiScoreCaption = true;
    return v;
}();

// Each rank is one line, 360 below the last: name at 120, score at 1560, moves at 2520. The label
// numbers do not follow the columns (rank 1 is Label2, Label1, Label3), so the row's lists must
// spell them out. Command2 goes with rankingButton in the row.
inline constexpr Control kKelvoHiScores[] = {
    OkClosedByEsc(2160, 1560, 1095),
    hi_s_rows::Button("Command2", 120, 1560, 1935, "ランキングはこちら"),
    ValueLabel("Label2", 120, 120, 1335, "1位 名前 %1"),
    ValueLabel("Label1", 1560, 120, 855, "1位 得点 %1"),
    ValueLabel("Label3", 2520, 120, 735, "1位 手数 %1"),
    ValueLabel("Label5", 120, 480, 1335, "2位 名前 %1"),
    ValueLabel("Label4", 1560, 480, 855, "2位 得点 %1"),
    ValueLabel("Label6", 2520, 480, 735, "2位 手数 %1"),
    ValueLabel("Label8", 120, 840, 1335, "3位 名前 %1"),
    ValueLabel("Label7", 1560, 840, 855, "3位 得点 %1"),
    ValueLabel("Label9", 2520, 840, 735, "3位 手数 %1"),
    CaptionLabel("Label10", 120, 1200, 3135, "ハイスコアランキング実施中！", "#C0FFC0"),
};

// No column for the shots: Zindo's record stores them, as hasCompanion is set, but its companions
// list is empty. The remaining labels keep the numbers they have in Kelvo's table.
inline constexpr Control kZindoHiScores[] = {
    OkClosedByEsc(720, 1200, 1095),
    ValueLabel("Label2", 120, 120, 1335, "1位 名前 %1"),
    ValueLabel("Label1", 1560, 120, 855, "1位 得点 %1"),
    ValueLabel("Label5", 120, 480, 1335, "2位 名前 %1"),
    ValueLabel("Label4", 1560, 480, 855, "2位 得点 %1"),
    ValueLabel("Label8", 120, 840, 1335, "3位 名前 %1"),
    ValueLabel("Label7", 1560, 840, 855, "3位 得点 %1"),
};

// Morvel's only way out is OK: no close box, and Esc does nothing. Its columns have headers.
inline constexpr Control kMorvelHiScores[] = {
    hi_s_rows::Button("Command1", 2520, 1200, 855, "OK"),
    hi_s_rows::Button("Command2", 120, 1560, 3255, "ハイスコアランキングや最新版はココ！"),
    CaptionLabel("Label13", 120, 120, 1335, "名　前", "#FF80FF", "名前"),
    CaptionLabel("Label11", 1560, 120, 855, "タイム", "#FF80FF"),
    CaptionLabel("Label12", 2520, 120, 855, "手　数", "#FF80FF", "手数"),
    ValueLabel("Label1", 120, 360, 1335, "1位 名前 %1", "Label13"),
    ValueLabel("Label7", 1560, 360, 855, "1位 タイム %1", "Label11"),
    ValueLabel("Label4", 2520, 360, 855, "1位 手数 %1", "Label12"),
    ValueLabel("Label2", 120, 600, 1335, "2位 名前 %1", "Label13"),
    ValueLabel("Label8", 1560, 600, 855, "2位 タイム %1", "Label11"),
    ValueLabel("Label5", 2520, 600, 855, "2位 手数 %1", "Label12"),
    ValueLabel("Label3", 120, 840, 1335, "3位 名前 %1", "Label13"),
    ValueLabel("Label9", 1560, 840, 855, "3位 タイム %1", "Label11"),
    ValueLabel("Label6", 2520, 840, 855, "3位 手数 %1", "Label12"),
};

// "屈辱！" sits on the form's own colour; it heads the worst run of games without a hit.
inline constexpr Control kPellikHiScores[] = {
    OkClosedByEsc(105, 1200, 495),
    ValueLabel("Label2", 120, 120, 1335, "1位 名前 %1"),
    ValueLabel("Label1", 1560, 120, 855, "1位 的中 %1 回"),
    ValueLabel("Label5", 120, 480, 1335, "2位 名前 %1"),
    ValueLabel("Label4", 1560, 480, 855, "2位 的中 %1 回"),
    ValueLabel("Label8", 120, 840, 1335, "3位 名前 %1"),
    ValueLabel("Label7", 1560, 840, 855, "3位 的中 %1 回"),
    CaptionLabel("Label6", 720, 1200, 735, "屈辱！", nullptr),
    ValueLabel("Label3", 1560, 1200, 855, "連続ハズレ %1 回", "Label6"),
};

}  // namespace game_rows

// Rows stand in the order of the Game enum, and the fields in each follow their declaration, as
// designated initialisers require; a field left out keeps its default. Kelvo's file name has no
// leading backslash and sets joinedByJoinPath, while the other three start with one and leave it
// off. Morvel and Pellik share the tag 110, so a tag does not identify a game.
inline constexpr auto kGameRows = std::to_array<GameRow>({
    {.game = Game::Kelvo,
     .name = "kelvo",
     .score = {.fileName = "kelvo.DAT",
               .joinedByJoinPath = true,
               .better = Better::Higher,
               .hasCompanion = true,
               .order = FieldOrder::ValueNameCompanion,
               .hasCheckWord = true,
               .tag = 146},
     .gameOver = {.waitLowersScore = true, .easySkipsEntry = true},
     .gameOverDialog = game_rows::kKelvoGameOver,
     .hiScoreDialog = {.window = {.caption = game_rows::kCaption,
                                  .clientWidth = 3360,
                                  .clientHeight = 1890,
                                  .back = game_rows::kBack,
                                  .closeBox = true,
                                  .inTaskBar = false},
                       .controls = game_rows::kKelvoHiScores,
                       .names = {"Label2", "Label5", "Label8"},
                       .rankedValues = {"Label1", "Label4", "Label7"},
                       .companions = {"Label3", "Label6", "Label9"},
                       .companionSuffix = "手",
                       .rankingButton = true}},
    {.game = Game::Zindo,
     .name = "zindo",
     .score = {.fileName = "\\ZINDO.DAT",
               .better = Better::Higher,
               .hasCompanion = true,
               .order = FieldOrder::ValueNameCompanion,
               .tag = 120},
     .gameOver = {},
     .gameOverDialog = game_rows::kZindoGameOver,
     .hiScoreDialog = {.window = {.caption = game_rows::kCaption,
                                  .clientWidth = 2520,
                                  .clientHeight = 1545,
                                  .back = game_rows::kBack,
                                  .closeBox = true,
                                  .inTaskBar = true},
                       .controls = game_rows::kZindoHiScores,
                       .names = {"Label2", "Label5", "Label8"},
                       .rankedValues = {"Label1", "Label4", "Label7"},
                       .companions = {}}},
    {.game = Game::Morvel,
     .name = "morvel",
     .score = {.fileName = "\\MORVEL.DAT",
               .better = Better::Lower,
               .hasCompanion = true,
               .order = FieldOrder::NameCompanionValue,
               .fillsEmptyTimes = true,
               .tag = 110},
     .gameOver = {.shownTimeOffset = 1},
     .gameOverDialog = {.clientWidth = 3840,
                        .clientHeight = 1335,
                        .inTaskBar = false,
                        .label1Caption = "CONGRATULATIONS！",
                        .label1Fore = "#00FFFF",
                        .label1 = {120, 120, 3615, 300},
                        .label1Points = 15.75,
                        .label3Caption = "Time",
                        .label3 = {240, 480, 735, 315},
                        .unitCaption = "秒",
                        .resultName = "%1 秒",
                        .label2 = {3060, 480},
                        .label4 = {3360, 480},
                        .command2 = {120, 840},
                        .command1 = {2160, 840},
                        .label5 = {120, 960},
                        .pname = {2160, 960},
                        .retryCaption = "RETRY",
                        .quitCaption = "END"},
     .hiScoreDialog = {.window = {.caption = game_rows::kCaption,
                                  .clientWidth = 3495,
                                  .clientHeight = 1935,
                                  .back = game_rows::kBack,
                                  .closeBox = false,
                                  .inTaskBar = false},
                       .controls = game_rows::kMorvelHiScores,
                       .names = {"Label1", "Label2", "Label3"},
                       .rankedValues = {"Label7", "Label8", "Label9"},
                       .companions = {"Label4", "Label5", "Label6"},
                       .rankingButton = true}},
    {.game = Game::Pellik,
     .name = "pellik",
     .score = {.fileName = "\\PELLIK.DAT",
               .better = Better::Higher,
               .hasCompanion = false,
               .order = FieldOrder::ValueName,
               .hasWorstFailedRun = true,
               .tag = 110},
     .gameOver = {.countsFailedGames = true},
     .gameOverDialog = {.clientWidth = 3510,
                        .clientHeight = 1545,
                        .inTaskBar = true,
                        .label1Caption = "ＧＡＭＥ　ＯＶＥＲ",
                        .label1Fore = "#00FFFF",
                        .label1 = {150, 105, 3255, 420},
                        .label1Points = 20.25,
                        .label3Caption = "的中回数",
                        .label3 = {150, 600, 1365, 315},
                        .unitCaption = "回",
                        .resultName = "%1 回",
                        .label2 = {2790, 600},
                        .label4 = {3030, 600},
                        .command2 = {150, 1080},
                        .command1 = {1830, 1080},
                        .label5 = {150, 1200},
                        .pname = {1830, 1200},
                        .retryCaption = "もういっちょ",
                        .quitCaption = "もうええわ",
                        .hiScoreCaption = true,
                        .failedRunLabels = true},
     .hiScoreDialog = {.window = {.caption = game_rows::kCaption,
                                  .clientWidth = 2550,
                                  .clientHeight = 1545,
                                  .back = game_rows::kBack,
                                  .closeBox = true,
                                  .inTaskBar = true},
                       .controls = game_rows::kPellikHiScores,
                       .names = {"Label2", "Label5", "Label8"},
                       .rankedValues = {"Label1", "Label4", "Label7"},
                       .companions = {},
                       .worstRunLabel = "Label3"}},
});
// Stops the build when a row is missing, extra or out of place. With Morvel and Pellik swapped,
// row 2 would hold the game with index 3, and RowOf would give each the other's rules. kGameCount
// is taken from Pellik, so a game added after it in the enum must move that constant too, or five
// rows meet a count of 4.
static_assert(OneRowPerGame(kGameRows));

constexpr const GameRow& RowOf(Game game) {
    // Unchecked at run time: a Game made from a raw number must lie in 0 to 3. The reference stays
    // valid for the whole run, since the table is a constant with static storage.
    return kGameRows[GameIndex(game)];
}

constexpr const ScoreRules& RulesFor(Game game) {
    return RowOf(game).score;
}

// PlanGameOver applies these before it ranks. A Kelvo score of 30 under Wait is ranked and shown
// as 29; a Morvel time of 41 is ranked as 41 but shown as 42.
constexpr const GameOverRules& GameOverRulesFor(Game game) {
    return RowOf(game).gameOver;
}

}  // namespace scorekeep
