// What the Zindo window tests share: a window over a game of scripted falls, its program folder
// and home in a temporary folder, the message boxes and the end of the program recorded, and the
// player's moves as real clicks and keys.
#pragma once

#include "common/gmend.h"
#include "common/hi_s.h"
#include "platform/forms/forms.h"
#include "testsupport/scripted_random.h"
#include "zindo/model/zindo_game.h"
#include "zindo/zindo_window.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <memory>

namespace zindo::testing {

namespace forms = platform::forms;

// Fall units per lane for one tick, 1 to 10, lane 0 first.
using Steps = std::array<int, kLaneCount>;
using Tops = std::array<int, kLaneCount>;

inline const QColor kBlackLine(0x00, 0x00, 0x00);
inline const QColor kRedLine(0xFF, 0x00, 0x00);

inline QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

class WindowFixture {
public:
    // The program folder and the home folders point into a fresh temporary folder; the message
    // boxes and the end of the program are recorded instead of shown and done.
    void SetUp() {
        root_ = std::make_unique<QTemporaryDir>();
        QVERIFY(root_->isValid());
        qputenv("HOME", root_->filePath("home").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", root_->filePath("home/.config").toLocal8Bit());
        messages.clear();
        ends = 0;
        forms::SetMessageBoxHandler(
            [this](QWidget*, const QString& text, const QString&) { messages << text; });
        forms::SetEndProgramHandler([this] { ++ends; });
        random = std::make_unique<testsupport::ScriptedRandom>();
        game = std::make_unique<ZindoGame>(*random);
    }

    void TearDown() {
        QList<QPointer<QWidget>> windows;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->parentWidget() == nullptr) {
                windows << window;
            }
        }
        for (const QPointer<QWidget>& window : windows) {
            delete window.data();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window = nullptr;
        game.reset();
        random.reset();
        generator.reset();
        forms::SetEndProgramHandler({});
        forms::SetMessageBoxHandler({});
    }

    QString programFolder() const { return root_->path(); }

    // The game falls as it does in the program, on a generator fresh from its fixed start.
    void UseTheProgramsGenerator() {
        generator = std::make_unique<FixedSeedRandom>();
        game = std::make_unique<ZindoGame>(*generator);
    }

    ZindoWindow* Load() {
        ZindoSetup setup;
        setup.programFolder = programFolder();
        setup.game = game.get();
        window = ZindoWindow::Load(setup);
        window->activateWindow();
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

    // The main window on screen now: after a new game it is a fresh one.
    ZindoWindow* ShownWindow() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* shown = qobject_cast<ZindoWindow*>(top);
                shown != nullptr && top->isVisible()) {
                window = shown;
                HoldTheClock();
                // The player goes on at once: the fresh window has the keys.
                if (!QTest::qWaitForWindowActive(window)) {
                    qWarning("the fresh main window did not become active");
                }
                return shown;
            }
        }
        return nullptr;
    }

    template <class T = QWidget>
    T* Control(const QString& name) const {
        return window->findChild<T*>(name);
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
    // The tops of the five target pictures as they stand, in twips.
    Tops ShownTops() const {
        Tops tops{};
        for (int lane = 0; lane < kLaneCount; ++lane) {
            tops[lane] = Target(lane)->y() * forms::kTwipsPerPixel;
        }
        return tops;
    }
    std::array<QColor, kLaneCount> LineColours() const {
        std::array<QColor, kLaneCount> colours;
        for (int lane = 0; lane < kLaneCount; ++lane) {
            colours[lane] = LineColour(lane);
        }
        return colours;
    }

    void Shoot(int lane) { QTest::mouseClick(Shooter(lane), Qt::LeftButton); }
    void ClickScoreCaption() { QTest::mouseClick(Control("Label2"), Qt::LeftButton); }
    void PressF5() { QTest::keyClick(window, Qt::Key_F5); }

    // Opens a menu of the bar with the mouse and clicks one of its items. False when the menu
    // did not open, as on a disabled window.
    bool ChooseMenuItem(const char* menuName, const char* itemName) {
        QMenuBar* bar = window->menuBar();
        QMenu* menu = window->findChild<QMenu*>(menuName);
        QAction* item = window->findChild<QAction*>(itemName);
        if (menu == nullptr || item == nullptr) {
            return false;
        }
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(menu->menuAction()).center());
        if (!menu->isVisible()) {
            return false;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        return true;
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

    scorekeep::GMEND* GameOverDialog() const {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<scorekeep::GMEND*>(top); dialog != nullptr) {
                return dialog->isVisible() ? dialog : nullptr;
            }
        }
        return nullptr;
    }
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
    QStringList messages;
    int ends = 0;

private:
    std::unique_ptr<QTemporaryDir> root_;
};

}  // namespace zindo::testing
