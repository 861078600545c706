// Kelvo's main window Form1: the grid, the three counters, the countdown, the menus and options.
#pragma once

#include "common/game_over.h"
#include "common/gmend.h"
#include "common/score_context.h"
#include "kelvo/model/kelvo_game.h"
#include "kelvo/music.h"
#include "platform/core/random.h"
#include "platform/forms/forms.h"
#include "platform/forms/main_window.h"
#include "platform/settings/settings.h"

#include <QMainWindow>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QAction;

namespace kelvo {

// What every Kelvo main window is made with. The program keeps the music module and the
// generator for its whole run; the window made afresh for each new game gets the same ones.
struct Form1Setup {
    QString dataFolder;     // where the tunes and the help file lie
    QString scoreFolder;  // where the hi-score file lies
    platform::SettingsStore settings;
    KelvoMusic* music = nullptr;
    platform::RandomSource* random = nullptr;
    QString rankingUrl;  // the hi-score dialog's ranking page; empty: none
};

class Form1 : public QMainWindow, public KelvoView {
    Q_OBJECT
public:
    // Builds the window and runs its load steps; it is shown by Load or by the caller.
    explicit Form1(Form1Setup setup);
    ~Form1() override;

    // A fresh window, loaded, centred and shown: the program's start and every NEW GAME.
    static Form1* Load(const Form1Setup& setup);

    KelvoGame& game() { return game_; }
    const platform::forms::Controls& controls() const { return controls_; }
    QTimer* kizami() const { return countdownTimer_; }
    QString helpFilePath() const { return helpFilePath_; }
    // The game-over dialog this window opened, while it is open.
    scorekeep::GMEND* gameOverDialog() const { return gameOver_.dialog(); }
    // Told the length of every scoring pause once the round is on screen, as the hold begins;
    // for tests and measurements.
    void setPauseObserver(std::function<void(int milliseconds)> observer) {
        pauseObserver_ = std::move(observer);
    }

    // KelvoView
    void ShowCell(int k, std::int32_t value) override;
    void SetCellColour(int k, std::uint32_t rgb) override;
    void ShowPressesLeft(int value) override;
    void ShowScore(std::int32_t value) override;
    void ShowCountdown(std::int32_t value) override;
    void Pause(int milliseconds) override;
    void GameOver() override;

    // The window's event handlers, named after their controls.
    void Start();
    void Command1_Click(int index);
    void Command1_KeyPress(int& keyAscii);
    void Form_KeyPress(int& keyAscii);
    void KIZAMI_Timer();
    void Label3_DblClick();
    void Label6_DblClick();
    void gsta_Click();
    void HS_Click();
    void GEND_Click();
    void easy_Click();
    void mwai_Click();
    void mmus_Click();
    void HEL_Click();
    void VER_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void Form_Load();
    void Form_Unload();
    void SetKizamiInterval(int milliseconds);
    scorekeep::ScoreContext Context() const;
    // Runs one model operation. A cascade of rounds runs inside it; a close asked for meanwhile
    // waits until the operation is over, and an overflow ends the program. False when the
    // window or the program is on its way out.
    bool RunGame(const std::function<void()>& operation);
    // A press or a start that arrives while an operation runs, as a screen reader's press does
    // during a cascade's pauses (no input event, so the pause lets it through), waits until the
    // operation is over, as a click does; true when step was kept for then.
    bool WaitIfBusy(std::function<void()> step);
    void RunWaitingSteps();

    Form1Setup setup_;
    KelvoGame game_;
    platform::forms::Controls controls_;
    platform::forms::MenuActions menus_;
    // The controls by their roles; the tables' names stay their object names.
    std::array<platform::forms::Button*, 10> grid_{};   // index k is Command1(k); 0 unused
    platform::forms::Label* pressesLabel_ = nullptr;    // Label2
    platform::forms::Label* scoreHeader_ = nullptr;     // Label3
    platform::forms::Label* scoreLabel_ = nullptr;      // Label4
    platform::forms::Label* countdownLabel_ = nullptr;  // Label6
    platform::forms::FileList* tuneList_ = nullptr;     // File1
    QTimer* countdownTimer_ = nullptr;                  // KIZAMI
    QAction* easyItem_ = nullptr;                       // easy
    QAction* waitItem_ = nullptr;                       // mwai
    QAction* musicItem_ = nullptr;                      // mmus
    QString helpFilePath_;
    platform::SettingsSection settings_;  // the options as read at load
    scorekeep::GameOverHandOver gameOver_{this};
    std::function<void(int)> pauseObserver_;
    std::vector<std::function<void()>> waiting_;  // steps that came during an operation
    int gameDepth_ = 0;
    bool closePending_ = false;
    bool unloaded_ = false;
};

}  // namespace kelvo
