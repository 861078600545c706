// The picture control: a picture on a transparent ground that hears clicks anywhere in its box.
#include "platform/forms/picture.h"

#include "platform/forms/internal.h"

#include <QAccessible>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

namespace platform::forms {

Picture::Picture(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
}

void Picture::setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void Picture::setSpokenValue(const QString& words) {
    if (words == spokenValue_) {
        return;
    }
    spokenValue_ = words;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void Picture::click() {
    if (isEnabled()) {
        emit clicked();
    }
}

bool Picture::takesClicks() const {
    return isSignalConnected(QMetaMethod::fromSignal(&Picture::clicked));
}

void Picture::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    if (picture_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void Picture::mousePressEvent(QMouseEvent* event) {
    internal::NoteClickPress(pressed_, *event);
    event->accept();
}

void Picture::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (internal::EndsClick(pressed_, *this, *event)) {
        emit clicked();
    }
}

// A player clicking fast means every click, so the second press of a double-click is a press.
void Picture::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

}  // namespace platform::forms
