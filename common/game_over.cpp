// The game-over hand-over of all four games and the overflow guard around their steps.
#include "common/game_over.h"

#include "platform/core/checked.h"
#include "platform/forms/application.h"
#include "platform/forms/forms.h"

#include <exception>
#include <utility>

namespace scorekeep {

namespace forms = platform::forms;

bool GuardOverflow(QWidget* window, const std::function<void()>& step) {
    try {
        step();
    } catch (const platform::OverflowError&) {
        forms::MessageBoxOk(window, forms::RunTimeErrorText(std::current_exception()));
        forms::EndProgram();
        return false;
    }
    return true;
}

void GameOverHandOver::Show(const ScoreContext& context, const std::function<void()>& stop,
                            GameResult result, GameActions actions) {
    GuardOverflow(window_, [&] {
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
    });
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
