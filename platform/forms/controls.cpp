// The widgets of a form made from its control table, stacked as the toolkit stacked them, and
// found again by their control names.
#include "platform/forms/controls.h"

#include "platform/forms/accessible.h"
#include "platform/forms/button.h"
#include "platform/forms/fonts.h"
#include "platform/forms/label.h"
#include "platform/forms/line.h"
#include "platform/forms/picture.h"
#include "platform/forms/text_box.h"
#include "platform/forms/units.h"

#include <QKeySequence>
#include <QShortcut>

#include <stdexcept>
#include <string>

namespace platform::forms {

namespace {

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

Controls BuildControls(QWidget* form, std::span<const Control> rows) {
    InstallAccessibleInterfaces();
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
                SetReadAsGroup(frame);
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
        if (row.accessibleName != nullptr) {
            SetSpokenName(widget, QString::fromUtf8(row.accessibleName));
        }
        if (row.labelledBy != nullptr) {
            SetLabelledBy(widget, QString::fromUtf8(row.labelledBy));
        }
        if (row.decorative) {
            SetDecorative(widget);
        }
        widget->setEnabled(row.enabled);
        widget->setVisible(row.visible);
        controls.add(name, widget);
    }
    // A text box keeps Qt's own interface, which reads its name and label from its buddy.
    for (const Control& row : rows) {
        if (row.kind == Kind::TextBox && row.labelledBy != nullptr) {
            if (Label* label = controls.label(QString::fromUtf8(row.labelledBy))) {
                label->setBuddy(controls.widget(ControlName(row.name, row.index)));
            }
        }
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
