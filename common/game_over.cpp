// The game-over hand-over of all four games.
#include "common/game_over.h"

#include "platform/forms/application.h"
#include "platform/forms/forms.h"

#include <utility>

namespace scorekeep {

namespace forms = platform::forms;

void GameOverHandOver::Show(const ScoreContext& context, const std::function<void()>& stop,
                            GameResult result, GameActions actions) {
    forms::RunGuarded(
        [&] {
            if (stop) {
                stop();
            }
            forms::SetWindowEnabled(window_, false);
            if (dialog_ != nullptr) {
                dialog_->raise();
                dialog_->activateWindow();
                return;
            }
            dialog_ = GMEND::Show(context, std::move(result), std::move(actions));
        },
        window_);
}

void GameOverHandOver::Resume() {
    dialog_ = nullptr;
    forms::SetWindowEnabled(window_, true);
}

std::function<void()> GameOverHandOver::ReopenWindow(std::function<void()> between,
                                                     std::function<void()> open) const {
    return [window = QPointer<QWidget>(window_), between = std::move(between),
            open = std::move(open)] {
        if (window != nullptr) {
            forms::Unload(window);
        }
        if (between) {
            between();
        }
        if (open) {
            open();
        }
    };
}

std::function<void()> GameOverHandOver::UnloadWindow(bool thenEndProgram) const {
    return [window = QPointer<QWidget>(window_), thenEndProgram] {
        if (window != nullptr) {
            forms::Unload(window);
        }
        if (thenEndProgram) {
            forms::EndProgram();
        }
    };
}

}  // namespace scorekeep
