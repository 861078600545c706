// The game-over dialog's opening steps as one plain function.
#include "common/game_over_rules.h"

#include "common/game_rows.h"
#include "platform/core/checked.h"

namespace scorekeep {

GameOverPlan PlanGameOver(Game game, const GameResult& result, const HiScoreTable& loaded,
                          std::int32_t failedRunBefore) {
    const GameOverRules& rules = GameOverRulesFor(game);
    const ScoreRules& table = RulesFor(game);
    GameOverPlan plan;

    plan.rankedValue = result.rankedValue;
    if (rules.waitLowersScore && result.waitTicked) {
        plan.rankedValue = platform::CheckedSub(plan.rankedValue, 1);
        plan.lowersRunningScore = true;
    }
    plan.shownValue = platform::CheckedAdd(plan.rankedValue, rules.shownTimeOffset);

    // A game without a hit lengthens the run; the first time the run beats the worst one on
    // record, the record is saved straight away. A run only equal to it is not.
    if (rules.countsFailedGames) {
        plan.showsFailedRun = result.rankedValue == 0;
        plan.failedRun = plan.showsFailedRun ? platform::CheckedAdd(failedRunBefore, 1) : 0;
        plan.storesWorstRun = plan.showsFailedRun && plan.failedRun > loaded.worstFailedRun;
    }

    plan.table = loaded;
    if (plan.storesWorstRun) {
        plan.table.worstFailedRun = plan.failedRun;
    }
    if (table.fillsEmptyTimes) {
        plan.table.FillEmptyTimes();
    }
    plan.asksForName = !(rules.easySkipsEntry && result.easyTicked) &&
                       plan.table.Qualifies(table, plan.rankedValue);
    plan.offeredName = plan.table.ranks[0].nameBytes;
    return plan;
}

}  // namespace scorekeep
