// Zindo's main window `zindo`: the five lanes with their targets and shooters, the score, the
// shots left, the level, the tick timer and the File menu.
#pragma once

#include "common/game_over.h"
#include "common/gmend.h"
#include "common/score_context.h"
#include "platform/forms/forms.h"
#include "platform/forms/main_window.h"
#include "zindo/model/zindo_game.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <functional>

namespace zindo {

// What every Zindo main window is made with. The program keeps the game, and with it the
// generator and the shot count, for its whole run; the window made afresh for each new game
// gets the same one.
struct ZindoSetup {
    QString scoreFolder;  // where the hi-score file lies
    ZindoGame* game = nullptr;
};

class ZindoWindow : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs its load step; it is shown by Load or by the caller.
    explicit ZindoWindow(ZindoSetup setup);
    ~ZindoWindow() override;

    // A fresh window, loaded, centred and shown: the program's start and every new game.
    static ZindoWindow* Load(const ZindoSetup& setup);

    const ZindoGame& game() const { return game_; }
    const platform::forms::Controls& controls() const { return controls_; }
    const platform::forms::MenuActions& menus() const { return menus_; }
    platform::forms::Timer* timer1() const { return tickTimer_; }
    // The game-over dialog this window opened, while it is open.
    scorekeep::GMEND* gameOverDialog() const { return gameOver_.dialog(); }

    // The window's event handlers, named after their controls.
    void Start();
    void sb_Click(int index);
    void Label2_Click();
    void Timer1_Timer();
    void stm_Click();
    void him_Click();
    void mend_Click();

private:
    void Form_Load();
    void ShowTargets();
    void ShowTarget(int lane);
    void GameOver();
    scorekeep::ScoreContext Context() const;

    ZindoSetup setup_;
    ZindoGame& game_;
    platform::forms::Controls controls_;
    platform::forms::MenuActions menus_;
    // The controls by their roles; the tables' names stay their object names.
    std::array<platform::forms::Picture*, kLaneCount> targets_{};   // tg(i)
    std::array<platform::forms::Picture*, kLaneCount> shooters_{};  // sb(i)
    std::array<platform::forms::Line*, kLaneCount> laneLines_{};    // Line1(i)
    std::array<platform::forms::Label*, 2> scoreLabels_{};          // ten(0) shadow, ten(1)
    platform::forms::Label* startLabel_ = nullptr;                  // Label2
    platform::forms::Label* levelLabel_ = nullptr;                  // lv
    platform::forms::Label* shotsLeftLabel_ = nullptr;              // Label1
    platform::forms::Timer* tickTimer_ = nullptr;                   // Timer1
    scorekeep::GameOverHandOver gameOver_{this};
};

}  // namespace zindo
