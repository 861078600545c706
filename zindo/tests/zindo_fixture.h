// Zindo's main window under test: loaded over a game of scripted falls with the test's program
// folder, its clock held so that the test gives the ticks, and read back through its controls'
// names; the player's moves are real clicks and keys.
#pragma once

#include "common/gmend.h"
#include "common/hi_s.h"
#include "platform/forms/forms.h"
#include "testsupport/main_window_fixture.h"
#include "testsupport/scripted_random.h"
#include "zindo/model/zindo_game.h"
#include "zindo/zindo.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include <array>
#include <memory>

namespace zindo::testing {

namespace forms = platform::forms;

// Fall units per lane for one tick, 1 to 10, lane 0 first.
using Steps = std::array<int, kLaneCount>;
using Tops = std::array<int, kLaneCount>;
using LineColours = std::array<QColor, kLaneCount>;

inline const QColor kBlackLine(0x00, 0x00, 0x00);
inline const QColor kRedLine(0xFF, 0x00, 0x00);
inline const LineColours kAllBlack{kBlackLine, kBlackLine, kBlackLine, kBlackLine, kBlackLine};

inline QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// The base of a Zindo window test class (beside QObject): call InitZindoTest() from init() and
// CleanupZindoTest() from cleanup().
class ZindoFixture : protected testsupport::MainWindowFixture<ZindoWindow> {
protected:
    void InitZindoTest() {
        InitMainWindowTest();
        game_ = std::make_unique<ZindoGame>(*random_);
    }

    void CleanupZindoTest() {
        CleanupMainWindowTest();
        game_.reset();
        generator_.reset();
    }

    // The game falls as it does in the program, on a generator fresh from its fixed start.
    void UseTheProgramsGenerator() {
        generator_ = std::make_unique<FixedSeedRandom>();
        game_ = std::make_unique<ZindoGame>(*generator_);
    }

    // A fresh window over the test's folder and game, shown and active.
    ZindoWindow* Load() {
        ZindoSetup setup;
        setup.scoreFolder = programFolder();
        setup.game = game_.get();
        Show(ZindoWindow::Load(setup));
        HoldTheClock();
        return window_;
    }

    // The timer runs as the window sets it, but its ticks no longer reach the window: the test
    // gives them itself (Tick), with the falls it scripted.
    void HoldTheClock() {
        if (window_ != nullptr) {
            window_->timer1()->blockSignals(true);
        }
    }

    // The main window on screen now: after a new game it is a fresh one, which the player goes
    // on in at once. Its clock is held before it takes the keyboard.
    ZindoWindow* ShownWindow() {
        auto* shown = qobject_cast<ZindoWindow*>(testsupport::TopLevel("zindo"));
        if (shown != nullptr) {
            shown->timer1()->blockSignals(true);
        }
        return Show(shown);
    }

    forms::Picture* Target(int lane) const {
        return Control<forms::Picture>(forms::ControlName("tg", lane));
    }
    forms::Picture* Shooter(int lane) const {
        return Control<forms::Picture>(forms::ControlName("sb", lane));
    }
    QColor LineColour(int lane) const {
        const auto* line = Control<forms::Line>(forms::ControlName("Line1", lane));
        return line != nullptr ? line->colour() : QColor();
    }
    LineColours ShownLineColours() const {
        LineColours colours;
        for (int lane = 0; lane < kLaneCount; ++lane) {
            colours[lane] = LineColour(lane);
        }
        return colours;
    }
    // The tops of the five target pictures as they stand, in twips.
    Tops ShownTops() const {
        Tops tops{};
        for (int lane = 0; lane < kLaneCount; ++lane) {
            tops[lane] = Target(lane)->y() * forms::kTwipsPerPixel;
        }
        return tops;
    }

    void Shoot(int lane) { QTest::mouseClick(Shooter(lane), Qt::LeftButton); }
    void ClickScoreCaption() { QTest::mouseClick(Control("Label2"), Qt::LeftButton); }
    void PressF5() { QTest::keyClick(window_, Qt::Key_F5); }
    void ChooseMenuItem(const char* name) { testsupport::ClickMenuItem(window_, name); }
    // Clicks the File menu's title; true when the menu opened (it is closed again).
    bool FileMenuOpens() {
        QMenuBar* bar = window_->menuBar();
        QMenu* menu = Control<QMenu>("mfile");
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(menu->menuAction()).center());
        const bool opened = menu->isVisible();
        menu->close();
        return opened;
    }

    // One tick of the timer with the falls scripted. A tick that does not move the targets is
    // given no falls: a draw there fails the test.
    void Tick(const Steps& steps) {
        for (int step : steps) {
            random_->Script({(step - 1) / 10.0 + 0.05});
        }
        window_->Timer1_Timer();
    }
    void TickStill() { window_->Timer1_Timer(); }

    QWidget* GameOverDialog() const { return testsupport::TopLevel("GMEND"); }
    int GameOverDialogs() const {
        int count = 0;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            count += qobject_cast<scorekeep::GMEND*>(top) != nullptr && top->isVisible() ? 1 : 0;
        }
        return count;
    }
    scorekeep::HI_S* HiScores() const { return scorekeep::HI_S::Instance(scorekeep::Game::Zindo); }

    std::unique_ptr<FixedSeedRandom> generator_;
    std::unique_ptr<ZindoGame> game_;
};

}  // namespace zindo::testing
