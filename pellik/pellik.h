// Pellik's main window PELLIK: the three guess buttons, the run of hits with its shadow, the
// message, the history, and the menus with the about box.
#pragma once

#include "common/free_software.h"
#include "common/game_over.h"
#include "common/game_over_rules.h"
#include "common/gmend.h"
#include "common/score_context.h"
#include "pellik/model/pellik_game.h"
#include "platform/core/random.h"
#include "platform/forms/forms.h"
#include "platform/forms/main_window.h"

#include <QMainWindow>
#include <QString>

#include <array>

namespace pellik {

// What the program hands its one window: the generator and the run of games without a hit
// live as long as the program, through every retry.
struct PellikSetup {
    QString scoreFolder;  // where the hi-score file lies
    platform::RandomSource* random = nullptr;
    scorekeep::FailedGameRun* failedRun = nullptr;
};

// The about box: its title, and its lines as the player reads them, which the box parts by
// CR LF: the version, a blank, the credit and contact, a blank, the latest version, the close.
inline constexpr const char* kAboutTitle = "Tobbit！";
inline constexpr std::array<const char*, 6> kAboutLines = {
    "Pellik！ VER 1.12",
    "",
    "3つのボタンから当たりを当て続けるゲーム　作・VARN ゲーム工房（ご意見は配布元へ）",
    "",
    "最新版は配布元でどうぞ",
    scorekeep::kFreeSoftwareLine,
};

class PELLIK : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs its load step; Load also centres and shows it.
    explicit PELLIK(PellikSetup setup);
    ~PELLIK() override;

    // The program's start: the one window it has, loaded and shown.
    static PELLIK* Load(const PellikSetup& setup);

    PellikGame& game() { return game_; }
    const platform::forms::Controls& controls() const { return controls_; }
    const platform::forms::MenuActions& menus() const { return menus_; }
    // The game-over dialog this window opened, while it is open.
    scorekeep::GMEND* gameOverDialog() const { return gameOver_.dialog(); }

    // The window's event handlers, named after their controls.
    void Command1_Click(int index);
    void Command1_KeyPress(int& keyAscii);
    void MHI_S_Click();
    void MEND_Click();
    void MAB_Click();

private:
    void Form_Load();
    void ShowCount(const QString& text);
    void GameOver();
    // GMEND's retry: the same window, a fresh game.
    void Retry();
    scorekeep::ScoreContext Context() const;

    PellikSetup setup_;
    PellikGame game_;
    platform::forms::Controls controls_;
    platform::forms::MenuActions menus_;
    // The controls by their roles; the table's names stay their object names.
    std::array<platform::forms::Button*, kButtons> guessButtons_{};  // Command1(i)
    platform::forms::Label* count_ = nullptr;                        // Label1(1), in front
    platform::forms::Label* countShadow_ = nullptr;                  // Label1(0)
    platform::forms::Label* message_ = nullptr;                      // Label4
    platform::forms::Label* history_ = nullptr;                      // Label5
    scorekeep::GameOverHandOver gameOver_{this};
};

}  // namespace pellik
