// The key-press hook: the character code a form's or a control's KeyPress handler sees.
#pragma once

#include <QWidget>

#include <functional>

namespace platform::forms {

// The character codes a KeyPress handler sees for the keys that type no character of their own.
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyEscape = 27;

// The character code a KeyPress handler sees: kKeyEnter, kKeyBackspace, kKeyEscape, else the
// character. Setting it to 0 swallows the key. Runs before the widget acts on the key; the
// handler may hide or delete the widget.
using KeyPressHandler = std::function<void(int& keyAscii)>;
void SetKeyPress(QWidget* widget, KeyPressHandler handler);

}  // namespace platform::forms
