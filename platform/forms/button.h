// The push button with the classic face, standard or graphical.
#pragma once

#include <QColor>
#include <QPushButton>

namespace platform::forms {

// A push button with the classic face: raised, sunken while pressed, a dotted mark inside while
// it has the focus, and an etched caption while disabled.
class Button : public QPushButton {
    Q_OBJECT
public:
    explicit Button(QWidget* parent = nullptr, bool graphical = false);

    bool graphical() const { return graphical_; }
    // Only a graphical button shows it.
    void setBackColour(const QColor& colour);
    QColor backColour() const { return back_; }

protected:
    // Enter on the focused button, from the main keys or the keypad, clicks it, as Space does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool graphical_;
    QColor back_;
};

}  // namespace platform::forms
