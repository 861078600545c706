// The push button: the classic face for both kinds, and Enter on the focused button clicking it.
#include "platform/forms/button.h"

#include "platform/forms/internal.h"

#include <QKeyEvent>

namespace platform::forms {

Button::Button(QWidget* parent, bool graphical) : QPushButton(parent), graphical_(graphical) {
    setAutoDefault(false);
    // Standard and graphical buttons share the classic face: a standard one in the desktop's
    // button colour, a graphical one in its back colour.
    if (internal::ButtonFaceStyle() != nullptr) {
        setStyle(internal::ButtonFaceStyle());
    }
}

void Button::setBackColour(const QColor& colour) {
    back_ = colour;
    if (!graphical_) {
        return;
    }
    QPalette palette = this->palette();
    palette.setColor(QPalette::Button, colour);
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
    setAutoFillBackground(colour.isValid());
    update();
}

void Button::keyPressEvent(QKeyEvent* event) {
    // The keypad's Enter is Enter too; it only carries the keypad's mark.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace platform::forms
