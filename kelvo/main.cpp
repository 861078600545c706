// The kelvo program: the music and the generator for the whole run, and the first main window.
#include "common/game_program.h"
#include "kelvo/form1.h"
#include "kelvo/music.h"
#include "platform/core/random.h"
#include "platform/mci/mci.h"
#include "platform/settings/settings.h"

#include <QAction>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

// Music that is on when the window first appears sounds at the first Start. Once the window is
// on screen, the synthesiser and its sound bank load in the background, so that Start finds
// them ready instead of waiting for them; with music off nothing is loaded.
class PrepareMusicOnceShown : public QObject {
public:
    PrepareMusicOnceShown(QWidget* window, kelvo::KelvoMusic& music)
        : window_(window), music_(music) {
        window_->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Paint) {
            window_->removeEventFilter(this);
            // A zero timer runs once this paint has been handed to the screen.
            QTimer::singleShot(0, this, [this] {
                if (window_ == nullptr) {
                    return;
                }
                const auto* music = window_->findChild<QAction*>(QStringLiteral("mmus"));
                if (music != nullptr && music->isEnabled() && music->isChecked()) {
                    music_.PrepareMidi();
                }
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> window_;
    kelvo::KelvoMusic& music_;
};

struct KelvoProgram {
    explicit KelvoProgram(const platform::GameFolders& folders)
        : mci(platform::CreateSystemMci()), music(*mci) {
        setup.dataFolder = folders.data;
        setup.scoreFolder = folders.writable;
        setup.music = &music;
        setup.random = &random;
        setup.rankingUrl = QStringLiteral(VARN_RANKING_URL);
    }

    void Load() { prepare.emplace(kelvo::Form1::Load(setup), music); }

    platform::ClockMixedRandom random;
    std::unique_ptr<platform::Mci> mci;
    kelvo::KelvoMusic music;
    kelvo::Form1Setup setup;
    std::optional<PrepareMusicOnceShown> prepare;
};

}  // namespace

int main(int argc, char** argv) {
    return scorekeep::RunGameProgram<KelvoProgram>(argc, argv, scorekeep::Game::Kelvo,
                                                   VARN_DESKTOP_ID);
}
