// A game's main window: its description (caption, colour, client area, boxes, icon, centred
// start) and its menu bar built from a menu table.
#pragma once

#include "platform/forms/forms.h"

#include <QAction>
#include <QHash>
#include <QIcon>
#include <QKeyCombination>
#include <QMainWindow>
#include <QMenu>
#include <QString>

#include <initializer_list>
#include <span>

namespace platform::forms {

// How a game's main window looks. The client area is the design's, in twips, below the menu bar:
// the outer size follows from the menu bar and from the frame the desktop draws round it.
struct MainWindowSpec {
    WindowSpec window;
    QIcon (*icon)() = nullptr;  // none: the desktop's default
    bool centred = true;        // centred on the screen when it is first shown
};

// The icon draw gives, drawn once for the whole run: every window that shows it shows the very
// same pixmaps. The window system keeps each window's icon pixmaps in the pixmap cache by their
// identity, so an icon drawn afresh for every new game's window left one more copy there each
// game, for hours.
QIcon ProgramIcon(QIcon (*draw)());

// Applies the description to a parentless main window and gives it its client area, the
// central widget named "client" in which the control table is built. The window is deleted
// when closed.
QWidget* SetUpMainWindow(QMainWindow* window, const MainWindowSpec& look);

// Sizes the window so that its client area has the designed size below the menu bar as it now
// stands. The menu table builder and the first showing call it; a window whose bar changed
// later calls it again.
void FitClientArea(QMainWindow* window);

// One item of a menu: name, caption with its access key ("Start(&S)") or a plain one ("New
// Game"), shortcut, whether it carries a tick and has one at design, and its Click handler.
template <class Window>
struct MenuItem {
    const char* name;
    const char* caption;
    QKeyCombination shortcut = {};  // Qt::Key_unknown: none
    bool checkable = false;         // Qt turns the tick over before the handler runs
    bool tickedAtDesign = false;
    void (Window::*click)() = nullptr;
};

// One menu of the bar, as a row of items; a menu without items is an item of the bar itself,
// with a Click of its own ("Version", "ABOUT").
template <class Window>
struct Menu {
    const char* name;
    const char* caption;
    std::initializer_list<MenuItem<Window>> items = {};
    void (Window::*click)() = nullptr;
};

// The menus and items of a window's menu bar by their names.
class MenuActions {
public:
    QAction* action(const QString& name) const { return actions_.value(name); }
    QMenu* menu(const QString& name) const { return menus_.value(name); }

    QMenu* addMenu(QMainWindow* window, const char* name, const char* caption);
    // An item of the bar itself when menu is null.
    QAction* addItem(QMainWindow* window, QMenu* menu, const char* name, const char* caption,
                     QKeyCombination shortcut);

private:
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
};

// Gives the keys that the window's coming back hands to its idle menu bar to the control that
// had them before the bar. BuildMenuBar calls it.
void KeepKeysOffTheIdleMenuBar(QMainWindow* window);

// Builds the window's menu bar from its menu table, each menu and item named as the table names
// it, and keeps the client area its designed size below the bar.
template <class Window>
MenuActions BuildMenuBar(Window* window, std::span<const Menu<Window>> menus) {
    MenuActions actions;
    // A disabled window takes no menu command, not even one a screen reader triggers on an item
    // whose menu the window can no longer open.
    const auto connectClick = [window](QAction* action, void (Window::*click)()) {
        if (click != nullptr) {
            QObject::connect(action, &QAction::triggered, window, [window, click] {
                if (window->isEnabled()) {
                    (window->*click)();
                }
            });
        }
    };
    for (const Menu<Window>& menu : menus) {
        if (menu.items.size() == 0) {
            connectClick(actions.addItem(window, nullptr, menu.name, menu.caption, {}), menu.click);
            continue;
        }
        QMenu* qmenu = actions.addMenu(window, menu.name, menu.caption);
        for (const MenuItem<Window>& item : menu.items) {
            QAction* action =
                actions.addItem(window, qmenu, item.name, item.caption, item.shortcut);
            action->setCheckable(item.checkable);
            action->setChecked(item.checkable && item.tickedAtDesign);
            connectClick(action, item.click);
        }
    }
    KeepKeysOffTheIdleMenuBar(window);
    FitClientArea(window);
    return actions;
}

}  // namespace platform::forms
