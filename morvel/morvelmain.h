// Morvel's main window MORVELMAIN: the board of tiles, its twenty arrows, the clock and the moves.
#pragma once

#include "common/game_over.h"
#include "common/gmend.h"
#include "common/score_context.h"
#include "morvel/model/morvel_game.h"
#include "platform/forms/forms.h"
#include "platform/forms/main_window.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <functional>

namespace morvel {

// What every Morvel main window is made with. The game lives as long as the program: the
// game-over dialog reads its counters, and a retry hands it, emptied, to a fresh window.
struct MorvelSetup {
    QString scoreFolder;  // where the hi-score file lies
    MorvelGame* game = nullptr;
    QString rankingUrl;  // the hi-score dialog's ranking page; empty: none
};

class MORVELMAIN : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs its load step; it is shown by Load or by the caller.
    explicit MORVELMAIN(MorvelSetup setup);
    ~MORVELMAIN() override;

    // A fresh window, loaded, centred and shown: the program's start and every retry.
    static MORVELMAIN* Load(const MorvelSetup& setup);

    MorvelGame& game() { return *setup_.game; }
    const platform::forms::Controls& controls() const { return controls_; }
    platform::forms::Timer* timer1() const { return clock_; }
    // The game-over dialog this window opened, while it is open.
    scorekeep::GMEND* gameOverDialog() const { return gameOver_.dialog(); }

    // The window's event handlers, named after their controls.
    void Command1_Click(int b);
    void Timer1_Timer();
    void mnew_Click();
    void mhi_Click();
    void mend_Click();
    void mver_Click();

private:
    void Form_Load();
    void FitTileFont();
    void ShowTiles();
    void ColourTiles();
    void EndGame();
    scorekeep::ScoreContext Context() const;

    MorvelSetup setup_;
    platform::forms::Controls controls_;
    platform::forms::MenuActions menus_;
    // The controls by their roles; the tables' names stay their object names.
    std::array<platform::forms::Label*, kCellCount> tiles_{};      // Label1(k)
    std::array<platform::forms::Button*, kButtonCount> arrows_{};  // Command1(b)
    platform::forms::Label* clockLabel_ = nullptr;                 // Label2
    platform::forms::Label* movesLabel_ = nullptr;                 // Label3
    platform::forms::Timer* clock_ = nullptr;                      // Timer1
    scorekeep::GameOverHandOver gameOver_{this};
};

}  // namespace morvel
