// The game-over dialog of all four games: shows the result and takes a name for the top three.
#pragma once

#include "common/game_over_rules.h"
#include "common/gmend_variant.h"
#include "common/hiscore_file.h"
#include "common/score_context.h"
#include "platform/forms/forms.h"

#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

namespace scorekeep {

class GMEND : public QWidget {
    Q_OBJECT
public:
    // Creates the dialog afresh and shows it without waiting. The game has already stopped
    // its timers and disabled its main window. The dialog has no parent, since Kelvo's retry
    // replaces the main window while the dialog is still running the action; it deletes
    // itself on retry and quit.
    static GMEND* Show(const ScoreContext& context, GameResult result, GameActions actions);

    const platform::forms::Controls& controls() const { return controls_; }

private:
    GMEND(const ScoreContext& context, GameResult result, GameActions actions);

    void Form_Load();
    HiScoreTable LoadTable();
    void ShowFailedRun(const GameOverPlan& plan);
    void ShowNameEntry(const std::string& offeredName);
    void EnterName();
    void LeaveNameEntry();
    void ShowButtons();
    void SetLabel3(const char* caption);

    void Command1_Click();
    void Command2_Click();
    void Command1_KeyPress(int& keyAscii);
    void PNAME_KeyPress(int& keyAscii);

    void RunAndUnload(std::function<void()> action);
    void ReportFileError(const FileError& error);
    void ShowHeldReports();

    const GmendVariant& variant_;
    ScoreContext context_;
    GameResult result_;
    GameActions actions_;
    HiScoreFile file_;
    std::int32_t rankedValue_ = 0;  // the result as the rules rank it
    FailedGameRun ownFailedRun_;    // Pellik, when the program keeps no run of its own
    bool saveFailed_ = false;       // the last Enter could not save; Esc may give up the entry
    QStringList heldReports_;       // file problems met while opening, told once it is on screen
    platform::forms::Controls controls_;
};

}  // namespace scorekeep
