// Zindo's main window under test: loaded over a game of scripted falls with the test's program
// folder, its clock held so that the test gives the ticks, and read back through its controls'
// names; the player's moves are real clicks and keys.
#pragma once

#include "common/gmend.h"
#include "common/hi_s.h"
#include "platform/forms/forms.h"
#include "testsupport/scripted_random.h"
#include "testsupport/window_test.h"
#include "zindo/model/zindo_game.h"
#include "zindo/zindo_window.h"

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
class ZindoFixture : protected testsupport::WindowTest {
protected:
    void InitZindoTest() {
        InitWindowTest();
        random = std::make_unique<testsupport::ScriptedRandom>();
        game = std::make_unique<ZindoGame>(*random);
    }

    void CleanupZindoTest() {
        CleanupWindowTest();
        window = nullptr;
        game.reset();
        random.reset();
        generator.reset();
    }

    // The game falls as it does in the program, on a generator fresh from its fixed start.
    void UseTheProgramsGenerator() {
        generator = std::make_unique<FixedSeedRandom>();
        game = std::make_unique<ZindoGame>(*generator);
    }

    // A fresh window over the test's folder and game, shown and active.
    ZindoWindow* Load() {
        ZindoSetup setup;
        setup.scoreFolder = programFolder();
        setup.game = game.get();
        window = ZindoWindow::Load(setup);
        if (!QTest::qWaitForWindowActive(window)) {
            qWarning("the main window did not become active");
        }
        HoldTheClock();
        return window;
    }

    // The timer runs as the window sets it, but its ticks no longer reach the window: the test
    // gives them itself (Tick), with the falls it scripted.
    void HoldTheClock() {
        if (window != nullptr) {
            window->timer1()->blockSignals(true);
        }
    }

    // The main window on screen now: after a new game it is a fresh one, which the player goes
    // on in at once.
    ZindoWindow* ShownWindow() {
        window = qobject_cast<ZindoWindow*>(testsupport::TopLevel("zindo"));
        if (window != nullptr) {
            HoldTheClock();
            if (!QTest::qWaitForWindowActive(window)) {
                qWarning("the fresh main window did not become active");
            }
        }
        return window;
    }

    template <class T = QWidget>
    T* Control(const QString& name) const {
        return testsupport::Find<T>(window, name);
    }
    QString Caption(const QString& name) const {
        auto* label = Control<QLabel>(name);
        return label != nullptr ? label->text() : QStringLiteral("<no %1>").arg(name);
    }
    forms::Picture* Target(int lane) const {
        return Control<forms::Picture>(forms::ControlName("tg", lane));
    }
    forms::Picture* Shooter(int lane) const {
        return Control<forms::Picture>(forms::ControlName("sb", lane));
    }
    QColor LineColour(int lane) const {
        return Control<forms::Line>(forms::ControlName("Line1", lane))->colour();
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
    void PressF5() { QTest::keyClick(window, Qt::Key_F5); }
    void ChooseMenuItem(const char* name) { testsupport::ClickMenuItem(window, name); }
    // Clicks the File menu's title; true when the menu opened (it is closed again).
    bool FileMenuOpens() {
        QMenuBar* bar = window->menuBar();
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
            random->Script({(step - 1) / 10.0 + 0.05});
        }
        window->Timer1_Timer();
    }
    void TickStill() { window->Timer1_Timer(); }

    QWidget* GameOverDialog() const { return testsupport::TopLevel("GMEND"); }
    int GameOverDialogs() const {
        int count = 0;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            count += qobject_cast<scorekeep::GMEND*>(top) != nullptr && top->isVisible() ? 1 : 0;
        }
        return count;
    }
    scorekeep::HI_S* HiScores() const { return scorekeep::HI_S::Instance(scorekeep::Game::Zindo); }

    std::unique_ptr<testsupport::ScriptedRandom> random;
    std::unique_ptr<FixedSeedRandom> generator;
    std::unique_ptr<ZindoGame> game;
    QPointer<ZindoWindow> window;
};

}  // namespace zindo::testing
