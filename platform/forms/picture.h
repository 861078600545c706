// The picture control: a picture on a transparent ground that hears clicks anywhere in its box.
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace platform::forms {

// A picture drawn from its box's top-left corner at its own size; the form shows through wherever
// the picture is transparent. A click anywhere in the box is the picture's.
class Picture : public QWidget {
    Q_OBJECT
public:
    explicit Picture(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }

    // What the picture shows, in words, for a screen reader: the "%1" of its spoken name (a
    // target's height). A change is told to the reader as a change of name.
    void setSpokenValue(const QString& words);
    const QString& spokenValue() const { return spokenValue_; }

    // A click as the mouse gives one; nothing while the picture takes no input.
    void click();
    // Whether the window answers the picture's clicks: a reader is offered it as a button.
    bool takesClicks() const;

signals:
    // A press and release of the left button in the box; each press of a double-click is one.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
    QString spokenValue_;
    bool pressed_ = false;
};

}  // namespace platform::forms
