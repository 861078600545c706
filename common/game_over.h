// The road every game takes from a finished game to its game-over dialog.
#pragma once

#include "common/gmend.h"
#include "common/score_context.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace scorekeep {

// Held by a game's main window: hands its finished games to GMEND.
class GameOverHandOver {
public:
    explicit GameOverHandOver(QWidget* window) : window_(window) {}

    // Runs stop (the game's timers), disables the window (its close box refused too) and opens
    // GMEND without waiting, with the result and the two actions. While that dialog is open a
    // further call stops and disables again and only brings the dialog to the front.
    void Show(const ScoreContext& context, const std::function<void()>& stop, GameResult result,
              GameActions actions);

    // The dialog opened for the game just ended, while it is open.
    GMEND* dialog() const { return dialog_; }

    // A retry that keeps the window (Pellik): it takes input again, and the next game over opens
    // a fresh dialog.
    void Resume();

    // A retry that gives the game a fresh window: unloads this one (its unload steps run), runs
    // between (the counters the game keeps beyond its window are reset), then open shows the
    // fresh window. The action outlives this window, so it holds on to nothing of it.
    std::function<void()> ReopenWindow(std::function<void()> between,
                                       std::function<void()> open) const;
    // A quit that unloads the window (its unload steps run) and then, when asked, ends the
    // program at once.
    std::function<void()> UnloadWindow(bool thenEndProgram) const;

private:
    QWidget* window_;
    QPointer<GMEND> dialog_;
};

}  // namespace scorekeep
