// The label control: text in the table's font and colours, auto-sized, bordered, clickable.
#pragma once

#include "platform/forms/tables.h"

#include <QColor>
#include <QLabel>
#include <QRect>
#include <QString>

namespace platform::forms {

class AutoSizeWatch;

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

    // Keeps the left edge for left alignment, the right edge for right alignment and the
    // centre for centred text when it sizes itself. A text set through QLabel's own setText is
    // fitted as well: at once while the label is shown or ready to be, else when it is shown.
    void setText(const QString& text);
    void setAlign(Align align);
    void setAutoSize(bool on);
    void setBorder(bool on);
    // An invalid colour makes the label transparent.
    void setBackColour(const QColor& colour);
    void setForeColour(const QColor& colour);
    // A caption spread out with blanks stays whole on its one line: where it is wider than the
    // label, its blanks are drawn narrower, shared alike, and its other characters as they are.
    void setNarrowBlanks(bool on);
    bool narrowBlanks() const { return narrowBlanks_; }
    // Places the label and makes that its anchor for auto-size.
    void setTwipsGeometry(int left, int top, int width, int height);

signals:
    // A press and release of the left button on the label; each press of a double-click is one.
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class AutoSizeWatch;
    void fitToText();
    // A bordered label keeps its text off the side it is aligned to.
    void keepTextOffBorder();
    // Draws the caption with its blanks narrowed; false when it fits as it stands.
    bool paintNarrowed();

    Align align_ = Align::Left;
    bool autoSize_ = false;
    bool narrowBlanks_ = false;
    bool pressed_ = false;
    QRect anchor_;
};

}  // namespace platform::forms
