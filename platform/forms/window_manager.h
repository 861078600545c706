// What a top-level window tells the desktop's window manager: the boxes its title bar offers,
// and the main window that a dialog belongs to.
#pragma once

class QWidget;

namespace platform::forms {

// The boxes of a window's title bar, and whether its border lets the player resize it.
struct TitleBoxes {
    bool closeBox = true;  // with the control menu
    bool minimiseBox = false;
    bool maximiseBox = false;
    bool resizable = false;
};

// Each time the window is shown, the window manager is told these boxes and no others, both in
// what it may do with the window and in what it draws on the frame.
void TellWindowManagerBoxes(QWidget* window, TitleBoxes boxes);

// The program's main window, from its showing until it is unloaded: the dialogs belong to it.
// A dialog left open when its main window is unloaded passes to the next one shown (a new game's
// fresh window), and keeps the program running while there is none.
void MakeMainWindow(QWidget* window);

// A dialog of the program: shown, it stays above the main window and is minimised with it.
void BelongToMainWindow(QWidget* window);

// A dialog that is shown over its disabled main window and lasts as long as the window stays
// disabled: to the window manager it is modal for that window, so that a click on the main
// window gives the dialog the keys.
void HoldKeysForMainWindow(QWidget* dialog);

}  // namespace platform::forms
