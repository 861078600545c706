// The text box and its validator: one line of text, at most as many characters as the form allows.
#include "platform/forms/forms.h"
#include "platform/forms/internal.h"

#include <QValidator>

namespace platform::forms {

namespace {

// Keeps the box's text on its one line, since a pasted line break would otherwise land in it,
// and refuses a text the player made longer than the limit; the program's own longer text may
// still shrink.
class TypedTextValidator : public QValidator {
public:
    explicit TypedTextValidator(TextBox* box) : QValidator(box), box_(box) {
        connect(box, &QLineEdit::textChanged, this,
                [this](const QString& text) { lastChars_ = internal::CodePoints(text); });
    }

    State validate(QString& input, int& pos) const override {
        for (qsizetype i = input.size() - 1; i >= 0; --i) {
            if (input.at(i) == u'\n' || input.at(i) == u'\r') {
                input.remove(i, 1);
                if (i < pos) {
                    --pos;
                }
            }
        }
        const int count = internal::CodePoints(input);
        if (box_->maxChars() <= 0 || count <= box_->maxChars() || count <= lastChars_) {
            return Acceptable;
        }
        return Invalid;
    }

private:
    TextBox* box_;
    int lastChars_ = 0;  // the length before the edit being checked
};

}  // namespace

int internal::CodePoints(const QString& text) {
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text.at(i).isLowSurrogate()) {
            ++count;
        }
    }
    return count;
}

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    setFrame(true);
    setValidator(new TypedTextValidator(this));
}

void TextBox::setMaxChars(int maxChars) {
    maxChars_ = maxChars;
}

void TextBox::setAlign(Align align) {
    setAlignment(internal::HorizontalAlignment(align) | Qt::AlignVCenter);
}

void TextBox::setBackColour(const QColor& colour) {
    if (!colour.isValid()) {
        return;
    }
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, colour);
    setPalette(palette);
}

void TextBox::setForeColour(const QColor& colour) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, colour.isValid() ? colour : QColor(Qt::black));
    setPalette(palette);
}

}  // namespace platform::forms
