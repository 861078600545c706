// The text box: one line of text, at most as many characters as the form allows.
#pragma once

#include "platform/forms/tables.h"

#include <QColor>
#include <QLineEdit>

namespace platform::forms {

// A box of one line: the line breaks of pasted text are dropped, and of a paste too long for the
// room left as much goes in as fits.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    // Limits what the player types to this many characters (code points, not bytes); text set by
    // the program may be longer. 0: no limit.
    void setMaxChars(int maxChars);
    int maxChars() const { return maxChars_; }
    void setAlign(Align align);
    void setBackColour(const QColor& colour);
    void setForeColour(const QColor& colour);

private:
    int maxChars_ = 0;
};

}  // namespace platform::forms
