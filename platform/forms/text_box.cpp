// The text box and its validator: one line of text, at most as many characters as the form allows.
#include "platform/forms/text_box.h"
#include "platform/forms/internal.h"

#include <QValidator>

#include <algorithm>

namespace platform::forms {

namespace {

// Keeps the box's text on its one line, since a pasted line break would otherwise land in it,
// and within the limit on what the player puts in: of a paste too long for the room left, as
// much as fits goes in, the caret after it. The program's own longer text stays as it is set,
// and the player may still shorten it.
class TypedTextValidator : public QValidator {
public:
    explicit TypedTextValidator(TextBox* box) : QValidator(box), box_(box) {
        connect(box, &QLineEdit::textChanged, this,
                [this](const QString& text) { before_ = text; });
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
        const int limit = box_->maxChars();
        const int count = internal::CodePoints(input);
        // Text the program sets leaves the box unmodified and is never cut; an edit that does
        // not lengthen the text is always the player's to make.
        if (limit <= 0 || !box_->isModified() || count <= limit ||
            count <= internal::CodePoints(before_)) {
            return Acceptable;
        }
        // The edit kept the text before the caret's old place and the text after the caret;
        // between them lies what the player put in.
        const qsizetype after = input.size() - pos;
        qsizetype kept = 0;
        const qsizetype most = std::min<qsizetype>(pos, before_.size() - after);
        while (kept < most && input.at(kept) == before_.at(kept)) {
            ++kept;
        }
        if (kept > 0 && kept < input.size() && input.at(kept).isLowSurrogate()) {
            --kept;
        }
        const QString head = input.left(kept);
        const QString tail = input.mid(pos);
        const int room = limit - internal::CodePoints(head) - internal::CodePoints(tail);
        if (room <= 0) {
            return Invalid;
        }
        const QString added = FirstCharacters(input.mid(kept, pos - kept), room);
        input = head + added + tail;
        pos = static_cast<int>(head.size() + added.size());
        return Acceptable;
    }

private:
    // The first count characters of text, a surrogate pair counted as one and never split.
    static QString FirstCharacters(const QString& text, int count) {
        qsizetype end = 0;
        for (int taken = 0; taken < count && end < text.size(); ++taken) {
            end += text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
        }
        return text.left(end);
    }

    TextBox* box_;
    QString before_;  // the text before the edit being checked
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
