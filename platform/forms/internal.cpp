// The helpers the forms toolkit's own files share: alignment and the click of a control.
#include "platform/forms/internal.h"

#include <QMouseEvent>
#include <QWidget>

namespace platform::forms {

Qt::Alignment internal::HorizontalAlignment(Align align) {
    switch (align) {
        case Align::Right:
            return Qt::AlignRight;
        case Align::Centre:
            return Qt::AlignHCenter;
        case Align::Left:
            break;
    }
    return Qt::AlignLeft;
}

void internal::NoteClickPress(bool& pressed, const QMouseEvent& press) {
    pressed = press.button() == Qt::LeftButton;
}

bool internal::EndsClick(bool& pressed, const QWidget& control, const QMouseEvent& release) {
    const bool click = pressed && release.button() == Qt::LeftButton &&
                       control.rect().contains(release.position().toPoint());
    pressed = false;
    return click;
}

}  // namespace platform::forms
