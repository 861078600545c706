// The label control, and the watch that refits auto-sized labels whenever their text changes.
#include "platform/forms/label.h"

#include "platform/forms/internal.h"
#include "platform/forms/units.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStringList>

namespace platform::forms {

// QLabel::setText is not virtual, and of all it touches only the layout of the label's form hears
// at once that the text changed. So a form with labels that size themselves gets an empty layout
// that places nothing and passes that word on to them; a label that is hidden refits when shown.
class AutoSizeWatch : public QLayout {
public:
    // The form's watch, made with the first label that sizes itself; none where the form has
    // a layout of its own.
    static AutoSizeWatch* Of(QWidget* form) {
        if (form == nullptr) {
            return nullptr;
        }
        if (auto* watch = dynamic_cast<AutoSizeWatch*>(form->layout())) {
            return watch;
        }
        return form->layout() == nullptr ? new AutoSizeWatch(form) : nullptr;
    }

    void watch(Label* label) {
        if (!labels_.contains(label)) {
            labels_.append(label);
        }
    }

    void invalidate() override {
        QLayout::invalidate();
        if (fitting_) {
            return;
        }
        fitting_ = true;
        for (const QPointer<Label>& label : labels_) {
            if (!label.isNull()) {
                label->fitToText();
            }
        }
        fitting_ = false;
    }

    void addItem(QLayoutItem* item) override { delete item; }
    QLayoutItem* itemAt(int) const override { return nullptr; }
    QLayoutItem* takeAt(int) override { return nullptr; }
    int count() const override { return 0; }
    QSize sizeHint() const override { return {}; }
    void setGeometry(const QRect&) override {}

private:
    explicit AutoSizeWatch(QWidget* form) : QLayout(form) {
        setSizeConstraint(SetNoConstraint);
        setContentsMargins(0, 0, 0, 0);
    }

    QList<QPointer<Label>> labels_;
    bool fitting_ = false;
};

Label::Label(QWidget* parent) : QLabel(parent) {
    setMargin(0);
    setIndent(0);
    setTextFormat(Qt::PlainText);
    setAlign(Align::Left);
    setWordWrap(true);
    SetForeColour(this, QColor());
}

void Label::setText(const QString& text) {
    QLabel::setText(text);
    fitToText();
}

void Label::setAlign(Align align) {
    align_ = align;
    setAlignment(internal::HorizontalAlignment(align) | Qt::AlignTop);
    keepTextOffBorder();
    fitToText();
}

void Label::setAutoSize(bool on) {
    autoSize_ = on;
    setWordWrap(!on);
    if (on) {
        if (AutoSizeWatch* watch = AutoSizeWatch::Of(parentWidget())) {
            watch->watch(this);
        }
    }
    fitToText();
}

void Label::setBorder(bool on) {
    setFrameStyle(on ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    setLineWidth(1);
    keepTextOffBorder();
    fitToText();
}

// Text aligned to a side would draw its last column of ink against the border line; the
// classic bordered label keeps two pixels of its ground between them.
void Label::keepTextOffBorder() {
    constexpr int kBorderMargin = 2;
    setMargin(frameWidth() > 0 && align_ != Align::Centre ? kBorderMargin : 0);
}

void Label::setBackColour(const QColor& colour) {
    SetBackColour(this, colour);
}

void Label::setForeColour(const QColor& colour) {
    SetForeColour(this, colour);
}

void Label::setNarrowBlanks(bool on) {
    narrowBlanks_ = on;
    if (on) {
        setWordWrap(false);
    }
    update();
}

void Label::setTwipsGeometry(int left, int top, int width, int height) {
    anchor_ = TwipsRect(left, top, width, height);
    setGeometry(anchor_);
    fitToText();
}

void Label::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    internal::NoteClickPress(pressed_, *event);
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (internal::EndsClick(pressed_, *this, *event)) {
        emit clicked();
    }
}

void Label::mouseDoubleClickEvent(QMouseEvent* event) {
    QLabel::mouseDoubleClickEvent(event);
    internal::NoteClickPress(pressed_, *event);
    emit doubleClicked();
}

void Label::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        fitToText();
    }
}

void Label::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    fitToText();
}

void Label::paintEvent(QPaintEvent* event) {
    if (narrowBlanks_ && paintNarrowed()) {
        return;
    }
    QLabel::paintEvent(event);
}

// The runs between the blanks keep their widths; the room left is shared among the blanks.
bool Label::paintNarrowed() {
    const QString caption = text();
    const QRect room = contentsRect();
    const QFontMetricsF metrics(font());
    if (metrics.horizontalAdvance(caption) <= room.width()) {
        return false;
    }
    qreal inked = 0;
    int blanks = 0;
    QStringList runs;
    QString run;
    for (const QChar c : caption) {
        if (!c.isSpace()) {
            run += c;
            continue;
        }
        ++blanks;
        inked += metrics.horizontalAdvance(run);
        runs << run;
        run.clear();
    }
    inked += metrics.horizontalAdvance(run);
    runs << run;
    if (blanks == 0 || inked > room.width()) {
        return false;
    }
    const qreal blank = (room.width() - inked) / blanks;
    QPainter painter(this);
    drawFrame(&painter);
    painter.setFont(font());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    qreal x = room.left();
    const qreal baseline = room.top() + metrics.ascent();
    for (int i = 0; i < runs.size(); ++i) {
        if (i > 0) {
            x += blank;
        }
        painter.drawText(QPointF(x, baseline), runs[i]);
        x += metrics.horizontalAdvance(runs[i]);
    }
    return true;
}

void Label::fitToText() {
    if (!autoSize_ || anchor_.isNull()) {
        return;
    }
    const QFontMetrics metrics(font());
    const int frame = 2 * (frameWidth() + margin());
    const int width = metrics.horizontalAdvance(text()) + frame;
    const int height = metrics.height() + frame;
    QRect rect(anchor_.topLeft(), QSize(width, height));
    switch (align_) {
        case Align::Right:
            rect.moveRight(anchor_.right());
            break;
        case Align::Centre:
            rect.moveLeft(anchor_.left() + (anchor_.width() - width) / 2);
            break;
        case Align::Left:
            break;
    }
    setGeometry(rect);
    if (align_ != Align::Left) {
        // The next text grows from the edge (or centre) the label keeps, not from its new box.
        return;
    }
    anchor_ = rect;
}

}  // namespace platform::forms
