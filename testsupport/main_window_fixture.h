// What every game's main-window test shares: the window test's folders and records, a scripted
// random source that every deal and draw of the test comes from (and that the test must use up),
// and the window under test with its controls, captions and menu items found by their names.
#pragma once

#include "testsupport/fail_test.h"
#include "testsupport/scripted_random.h"
#include "testsupport/window_test.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>

namespace testsupport {

// The base of a game's main-window test class (beside QObject): call InitMainWindowTest() from
// init() and CleanupMainWindowTest() from cleanup().
template <class Window>
class MainWindowFixture : protected WindowTest {
protected:
    // Fresh folders and records, and a random source with nothing scripted.
    void InitMainWindowTest() {
        InitWindowTest();
        random_ = std::make_unique<ScriptedRandom>();
        window_ = nullptr;
    }

    // Deletes every window and removes the folders. A draw the test scripted but the game never
    // made fails the test: the test did not play the game it meant to.
    void CleanupMainWindowTest() {
        CleanupWindowTest();
        window_ = nullptr;
        const std::size_t unused = random_ != nullptr ? random_->remaining() : 0;
        random_.reset();
        if (unused != 0) {
            FailTest(std::to_string(unused) + " scripted draws were never made");
        }
    }

    // Makes window the one under test, active with the keyboard, as a player finds it.
    Window* Show(Window* window) {
        window_ = window;
        if (window != nullptr) {
            window->activateWindow();
            if (!QTest::qWaitForWindowActive(window)) {
                qWarning("the main window did not become active");
            }
        }
        return window;
    }

    // The main window on screen now, which becomes the one under test: after a retry that gives
    // the game a fresh window, that fresh one. Nothing when none is shown.
    Window* ShownWindow() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<Window*>(top);
            if (window != nullptr && window->isVisible()) {
                return Show(window);
            }
        }
        window_ = nullptr;
        return nullptr;
    }

    // The control named name of the window under test; a missing one fails the test.
    template <class T = QWidget>
    T* Control(const QString& name) const {
        return Find<T>(window_.data(), name);
    }
    // The text of the label or button named name, or "<no name>" after failing the test.
    QString Caption(const QString& name) const { return TextOf(window_.data(), name); }
    // The menu item named name.
    QAction* Item(const QString& name) const { return Control<QAction>(name); }

    std::unique_ptr<ScriptedRandom> random_;
    QPointer<Window> window_;
};

}  // namespace testsupport
