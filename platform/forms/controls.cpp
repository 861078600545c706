// The controls and the table builder: twips, colours, fonts, labels, buttons and lines, and the
// widgets of a form made from its control table.
#include "platform/forms/forms.h"
#include "platform/forms/internal.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QStringList>

#include <stdexcept>
#include <string>
#include <utility>

namespace platform::forms {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

void ClickIfEnabled(QPushButton* button) {
    if (button != nullptr && button->isVisible() && button->isEnabled()) {
        button->click();
    }
}

// Puts widget just above below among their siblings; a row naming no control of its table
// keeps its place.
void PlaceOver(QWidget* widget, QWidget* below) {
    if (widget == nullptr || below == nullptr || widget == below ||
        widget->parentWidget() != below->parentWidget()) {
        return;
    }
    const QObjectList& siblings = below->parentWidget()->children();
    for (qsizetype i = siblings.indexOf(below) + 1; i < siblings.size(); ++i) {
        auto* next = qobject_cast<QWidget*>(siblings[i]);
        if (next != nullptr && next != widget) {
            widget->stackUnder(next);
            return;
        }
    }
    widget->raise();
}

}  // namespace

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

int Twips(int twips) {
    return twips / kTwipsPerPixel;
}

QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(Twips(left), Twips(top), Twips(width), Twips(height));
}

QSize TwipsSize(int width, int height) {
    return QSize(Twips(width), Twips(height));
}

QColor Colour(std::string_view hex) {
    if (hex.size() != 7 || hex[0] != '#') {
        return QColor();
    }
    int value[6];
    for (int i = 0; i < 6; ++i) {
        value[i] = HexDigit(hex[i + 1]);
        if (value[i] < 0) {
            return QColor();
        }
    }
    return QColor(value[0] * 16 + value[1], value[2] * 16 + value[3], value[4] * 16 + value[5]);
}

void InstallFontSubstitutes() {
    const QStringList families = QFontDatabase::families();
    const std::pair<QString, QString> pairs[] = {
        {QString::fromUtf8(kPGothic), QStringLiteral("IPAPGothic")},
        {QString::fromUtf8(kPMincho), QStringLiteral("IPAPMincho")},
    };
    for (const auto& [wanted, substitute] : pairs) {
        if (families.contains(wanted) ||
            QFont::substitutes(wanted).contains(substitute, Qt::CaseInsensitive)) {
            continue;
        }
        QFont::insertSubstitution(wanted, substitute);
    }
}

QString FontFamily(const char* name) {
    // A family list of more than one makes Qt look up the system's fallback fonts for every face
    // at once, whether a character is ever missing or not; with one family it looks them up the
    // first time one is. And a first family that matches nothing makes it rank every installed
    // font before it turns to the substitute. Either way the same face is drawn.
    const QString family = QString::fromUtf8(name);
    const QStringList substitutes = QFont::substitutes(family);
    return substitutes.isEmpty() ? family : substitutes.first();
}

QFont MakeFont(const FontSpec& wanted) {
    QFont font = QApplication::font();
    if (wanted.family != nullptr) {
        font.setFamilies({FontFamily(wanted.family)});
    }
    if (wanted.points > 0) {
        font.setPointSizeF(wanted.points);
    }
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    return font;
}

QColor RgbColour(std::uint32_t rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

QString ControlName(const char* name, int index) {
    QString result = QString::fromUtf8(name);
    if (index >= 0) {
        result += QStringLiteral("(%1)").arg(index);
    }
    return result;
}

Label* Controls::label(const QString& name) const {
    return qobject_cast<Label*>(widget(name));
}

Button* Controls::button(const QString& name) const {
    return qobject_cast<Button*>(widget(name));
}

TextBox* Controls::textBox(const QString& name) const {
    return qobject_cast<TextBox*>(widget(name));
}

Line* Controls::line(const QString& name) const {
    return qobject_cast<Line*>(widget(name));
}

Picture* Controls::picture(const QString& name) const {
    return qobject_cast<Picture*>(widget(name));
}

QFrame* Controls::frame(const QString& name) const {
    return qobject_cast<QFrame*>(widget(name));
}

void SetBackColour(QWidget* widget, const QColor& colour) {
    if (!colour.isValid()) {
        widget->setAutoFillBackground(false);
        return;
    }
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void SetForeColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    const QColor text = colour.isValid() ? colour : QColor(Qt::black);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    widget->setPalette(palette);
}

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
    fitToText();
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

void internal::NoteClickPress(bool& pressed, const QMouseEvent& press) {
    pressed = press.button() == Qt::LeftButton;
}

bool internal::EndsClick(bool& pressed, const QWidget& control, const QMouseEvent& release) {
    const bool click = pressed && release.button() == Qt::LeftButton &&
                       control.rect().contains(release.position().toPoint());
    pressed = false;
    return click;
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
    const int frame = 2 * frameWidth();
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

Line::Line(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void Line::setEnds(int x1, int y1, int x2, int y2) {
    ends_ = QLine(Twips(x1), Twips(y1), Twips(x2), Twips(y2));
    place();
}

void Line::setColour(const QColor& colour) {
    colour_ = colour.isValid() ? colour : QColor(Qt::black);
    update();
}

void Line::setPenWidth(int pixels) {
    width_ = pixels < 1 ? 1 : pixels;
    place();
}

void Line::place() {
    const QRect box = QRect(ends_.p1(), ends_.p2()).normalized();
    setGeometry(box.adjusted(0, 0, width_, width_));
    update();
}

void Line::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    const QPoint origin = geometry().topLeft();
    if (width_ == 1) {
        painter.setPen(QPen(colour_, 1));
        painter.drawLine(ends_.translated(-origin));
        return;
    }
    // A thick line keeps its upper-left edge on the given ends, as the toolkit drew it.
    const QLine line = ends_.translated(-origin);
    const QRect band =
        QRect(line.p1(), line.p2()).normalized().adjusted(0, 0, width_ - 1, width_ - 1);
    if (line.dx() == 0 || line.dy() == 0) {
        painter.fillRect(band, colour_);
        return;
    }
    painter.setPen(QPen(colour_, width_, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(line.translated(width_ / 2, width_ / 2));
}

Controls BuildControls(QWidget* form, std::span<const Control> rows) {
    Controls controls;
    QList<QWidget*> pictures;
    QList<QWidget*> windowed;
    QPushButton* defaultButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QHash<QString, QFrame*> frames;
    for (const Control& row : rows) {
        const QString name = ControlName(row.name, row.index);
        QWidget* parent = form;
        if (row.container != nullptr) {
            parent = frames.value(QString::fromUtf8(row.container));
            if (parent == nullptr) {
                throw std::invalid_argument(std::string("control ") + name.toStdString() +
                                            " names no frame above it: " + row.container);
            }
        }
        const QColor back = row.back != nullptr ? Colour(row.back) : QColor();
        const QColor fore = row.fore != nullptr ? Colour(row.fore) : QColor();
        QWidget* widget = nullptr;
        switch (row.kind) {
            case Kind::Label: {
                auto* label = new Label(parent);
                label->setFont(MakeFont(row.font));
                label->setBackColour(back);
                label->setForeColour(fore);
                label->setBorder(row.border);
                label->setAlign(row.align);
                label->setAutoSize(row.autoSize);
                if (row.singleLine) {
                    label->setWordWrap(false);
                }
                label->setTwipsGeometry(row.left, row.top, row.width, row.height);
                label->setText(QString::fromUtf8(row.caption));
                label->setNarrowBlanks(row.narrowBlanks);
                widget = label;
                break;
            }
            case Kind::Button:
            case Kind::GraphicalButton: {
                auto* button = new Button(parent, row.kind == Kind::GraphicalButton);
                button->setFont(MakeFont(row.font));
                button->setGeometry(TwipsRect(row.left, row.top, row.width, row.height));
                button->setText(QString::fromUtf8(row.caption));
                button->setBackColour(back);
                if (fore.isValid()) {
                    SetForeColour(button, fore);
                }
                if (row.isDefault) {
                    defaultButton = button;
                }
                if (row.isCancel) {
                    cancelButton = button;
                }
                windowed.append(button);
                widget = button;
                break;
            }
            case Kind::TextBox: {
                auto* box = new TextBox(parent);
                box->setFont(MakeFont(row.font));
                box->setGeometry(TwipsRect(row.left, row.top, row.width, row.height));
                box->setBackColour(back);
                box->setForeColour(fore);
                box->setAlign(row.align);
                box->setMaxChars(row.maxLength);
                box->setText(QString::fromUtf8(row.caption));
                windowed.append(box);
                widget = box;
                break;
            }
            case Kind::Line: {
                auto* line = new Line(parent);
                line->setColour(fore.isValid() ? fore : back);
                line->setPenWidth(row.lineWidth);
                line->setEnds(row.left, row.top, row.width, row.height);
                widget = line;
                break;
            }
            case Kind::Picture: {
                auto* picture = new Picture(parent);
                picture->setGeometry(TwipsRect(row.left, row.top, row.width, row.height));
                if (row.picture != nullptr) {
                    picture->setPicture(row.picture());
                }
                pictures.append(picture);
                widget = picture;
                break;
            }
            case Kind::Frame: {
                auto* frame = new QFrame(parent);
                frame->setFrameStyle(QFrame::NoFrame);
                frame->setGeometry(TwipsRect(row.left, row.top, row.width, row.height));
                SetBackColour(frame, back);
                frames.insert(name, frame);
                windowed.append(frame);
                widget = frame;
                break;
            }
        }
        widget->setObjectName(name);
        widget->setEnabled(row.enabled);
        widget->setVisible(row.visible);
        controls.add(name, widget);
    }
    for (const Control& row : rows) {
        if (row.over != nullptr) {
            PlaceOver(controls.widget(ControlName(row.name, row.index)),
                      controls.widget(QString::fromUtf8(row.over)));
        }
    }
    for (QWidget* widget : pictures) {
        widget->raise();
    }
    for (QWidget* widget : windowed) {
        widget->raise();
    }
    if (defaultButton != nullptr) {
        for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
            auto* shortcut = new QShortcut(QKeySequence(key), form);
            QObject::connect(shortcut, &QShortcut::activated, form, [form, defaultButton] {
                auto* focused = qobject_cast<QPushButton*>(form->focusWidget());
                ClickIfEnabled(focused != nullptr ? focused : defaultButton);
            });
        }
    }
    if (cancelButton != nullptr) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), form);
        QObject::connect(shortcut, &QShortcut::activated, cancelButton,
                         [cancelButton] { ClickIfEnabled(cancelButton); });
    }
    return controls;
}

}  // namespace platform::forms
