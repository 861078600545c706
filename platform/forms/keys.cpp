// Key translation and the key-press hook: the character code a KeyPress handler sees, and which
// keys a form hears beside those its controls take.
#include "platform/forms/keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

#include <utility>

namespace platform::forms {

namespace {

// The character code of a key: Enter, Backspace and Esc by their codes, else the character; 0
// for keys that type nothing (Tab moves the focus and is no KeyPress either).
int KeyAscii(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kKeyEnter;
        case Qt::Key_Backspace:
            return kKeyBackspace;
        case Qt::Key_Escape:
            return kKeyEscape;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 0;
        default:
            break;
    }
    const QString text = key.text();
    if (text.isEmpty()) {
        return 0;
    }
    return static_cast<int>(text.toUcs4().value(0));
}

// A key that a focused control passed on to its form is not the form's own. The menu bar, and
// any widget that takes no focus of its own, is no such control: Qt leaves the focus on the bar
// after a single Alt or after Escape from a menu, and the form still hears every key the bar
// does not take for itself.
bool PassedOnByAControl(const QWidget& form) {
    const QWidget* focus = form.window()->focusWidget();
    return focus != nullptr && focus != &form && form.isAncestorOf(focus) &&
           focus->focusPolicy() != Qt::NoFocus;
}

class KeyPressFilter : public QObject {
public:
    KeyPressFilter(QObject* parent, KeyPressHandler handler)
        : QObject(parent), handler_(std::move(handler)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || replaying_) {
            return false;
        }
        // A disabled control or window hears no keys, though Qt still shows them to filters.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && !widget->isEnabled()) {
            return false;
        }
        if (widget != nullptr && PassedOnByAControl(*widget)) {
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        int code = KeyAscii(*key);
        if (code == 0) {
            return false;
        }
        const int before = code;
        QPointer<QObject> alive(watched);
        // The handler may delete the widget and with it this filter.
        const KeyPressHandler handler = handler_;
        handler(code);
        if (alive.isNull() || code == 0) {
            return true;
        }
        if (code == before) {
            return false;
        }
        // The handler turned the key into another character: the widget gets that one instead.
        const char32_t character = static_cast<char32_t>(code);
        QKeyEvent changed(QEvent::KeyPress, 0, key->modifiers(), QString::fromUcs4(&character, 1));
        replaying_ = true;
        QCoreApplication::sendEvent(watched, &changed);
        if (!alive.isNull()) {
            replaying_ = false;
        }
        return true;
    }

private:
    KeyPressHandler handler_;
    bool replaying_ = false;
};

}  // namespace

void SetKeyPress(QWidget* widget, KeyPressHandler handler) {
    widget->installEventFilter(new KeyPressFilter(widget, std::move(handler)));
}

}  // namespace platform::forms
