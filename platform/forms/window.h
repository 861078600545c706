// Window behaviour: the look of a top-level window, close refusal, disabling, centring, modeless
// showing and unloading, the end of the program and the OK message box.
#pragma once

#include "platform/forms/tables.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace platform::forms {

// Applies a dialog's look to a parentless window: flags, caption, fixed client size, colour, close
// refusal; deleted when closed. Shown, it belongs to the program's main window.
void SetUpWindow(QWidget* window, const WindowSpec& look);
// Close requests reach the window only through Unload.
void RefuseWindowManagerClose(QWidget* window);
void CentreOnScreen(QWidget* window);
// Shows the window without blocking; one already open is brought to the front.
void ShowModeless(QWidget* window);
// Closes the window through its close event (which a refusing window then accepts).
void Unload(QWidget* window);
// No click, key, shortcut, menu or close box reaches a disabled window; the program can still
// unload it. Activated by the desktop, it hands the keys back to the window that last had them,
// brought back first if it was minimised.
void SetWindowEnabled(QWidget* window, bool enabled);

// Ends the program at once: every window disappears and the event loop returns, with no
// window's unload steps. Replaceable, so a test can record the call.
void EndProgram();
void SetEndProgramHandler(std::function<void()> handler);

// A message box with an OK button; the title defaults to the application's name.
// Replaceable, so a test can record the message instead of blocking.
void MessageBoxOk(QWidget* parent, const QString& text, const QString& title = QString());
using MessageBoxHandler =
    std::function<void(QWidget* parent, const QString& text, const QString& title)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace platform::forms
