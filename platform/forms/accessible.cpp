// The accessible interfaces of the forms' labels, buttons, pictures and containers, read from
// what each control's table row told it, and the hold on name changes.
#include "platform/forms/accessible.h"

#include "platform/forms/button.h"
#include "platform/forms/label.h"
#include "platform/forms/picture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QMetaObject>
#include <QPair>

namespace platform::forms {

namespace {

const char kSpokenNameProperty[] = "platformFormsSpokenName";
const char kLabelledByProperty[] = "platformFormsLabelledBy";
const char kDecorativeProperty[] = "platformFormsDecorative";
const char kDialogProperty[] = "platformFormsDialog";
const char kGroupProperty[] = "platformFormsGroup";

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// What a control shows in words: a label's or button's text, a picture's spoken value.
QString CaptionOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (const auto* picture = qobject_cast<const Picture*>(widget)) {
        return picture->spokenValue();
    }
    return {};
}

// A control of widget's form by its control name; control names are unique within a form.
QWidget* FormControl(const QWidget* widget, const QString& name) {
    const QWidget* form = widget->window();
    return form == nullptr ? nullptr : form->findChild<QWidget*>(name);
}

// The label relations the table gave: the control that labels widget, and those it labels.
Relations TableRelations(const QWidget* widget, QAccessible::Relation match) {
    Relations found;
    if (match & QAccessible::Label) {
        const QString labeller = LabelledBy(widget);
        QWidget* label = labeller.isEmpty() ? nullptr : FormControl(widget, labeller);
        if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(label)) {
            found.append({face, QAccessible::Label});
        }
    }
    const QString name = widget->objectName();
    if ((match & QAccessible::Labelled) && !name.isEmpty() && widget->window() != nullptr) {
        for (QWidget* other : widget->window()->findChildren<QWidget*>()) {
            if (other != widget && LabelledBy(other) == name) {
                if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(other)) {
                    found.append({face, QAccessible::Labelled});
                }
            }
        }
    }
    return found;
}

// A control of a table: its spoken name and the table's label relations.
class ControlInterface : public QAccessibleWidget {
public:
    ControlInterface(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return SpokenName(widget());
        }
        return QAccessibleWidget::text(kind);
    }

    Relations relations(QAccessible::Relation match) const override {
        return QAccessibleWidget::relations(match) + TableRelations(widget(), match);
    }
};

// A control a reader may press. The press runs from the event loop, as a click of the mouse
// does: the reader has its answer at once, and the game's step never runs inside its request.
template <class Control>
class PressableInterface : public ControlInterface {
public:
    PressableInterface(Control* control, QAccessible::Role role)
        : ControlInterface(control, role) {}

    QStringList actionNames() const override {
        QStringList names = ControlInterface::actionNames();
        if (Pressable()) {
            names.prepend(pressAction());
        }
        return names;
    }

    void doAction(const QString& action) override {
        if (action != pressAction() || !Pressable()) {
            ControlInterface::doAction(action);
            return;
        }
        Control* pressed = control();
        QMetaObject::invokeMethod(
            pressed, [pressed] { pressed->click(); }, Qt::QueuedConnection);
    }

protected:
    Control* control() const { return static_cast<Control*>(widget()); }
    virtual bool Pressable() const { return true; }
};

class ButtonInterface : public PressableInterface<QAbstractButton> {
public:
    explicit ButtonInterface(QAbstractButton* button)
        : PressableInterface(button, QAccessible::PushButton) {}

    QAccessible::State state() const override {
        QAccessible::State state = PressableInterface::state();
        state.pressed = control()->isDown();
        return state;
    }
};

// A picture that answers clicks is a button to a reader, one that does not a graphic.
class PictureInterface : public PressableInterface<Picture> {
public:
    explicit PictureInterface(Picture* picture)
        : PressableInterface(picture, QAccessible::Graphic) {}

    QAccessible::Role role() const override {
        return Pressable() ? QAccessible::PushButton : QAccessible::Graphic;
    }

protected:
    bool Pressable() const override { return control()->takesClicks(); }
};

// A window or a frame that holds controls: its children without the decorative ones, and the
// role it was given.
class FormInterface : public QAccessibleWidget {
public:
    FormInterface(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QAccessible::Role role() const override {
        if (widget()->property(kDialogProperty).toBool()) {
            return QAccessible::Dialog;
        }
        if (widget()->property(kGroupProperty).toBool()) {
            return QAccessible::Grouping;
        }
        return QAccessibleWidget::role();
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && !widget()->isWindow()) {
            const QString spoken = SpokenName(widget());
            if (!spoken.isEmpty()) {
                return spoken;
            }
        }
        return QAccessibleWidget::text(kind);
    }

    int childCount() const override { return static_cast<int>(Shown().size()); }

    QAccessibleInterface* child(int index) const override { return Shown().value(index); }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return static_cast<int>(Shown().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

private:
    QList<QAccessibleInterface*> Shown() const {
        QList<QAccessibleInterface*> shown;
        for (int i = 0, count = QAccessibleWidget::childCount(); i < count; ++i) {
            QAccessibleInterface* child = QAccessibleWidget::child(i);
            const auto* control =
                child != nullptr ? qobject_cast<QWidget*>(child->object()) : nullptr;
            if (control != nullptr && !IsDecorative(control)) {
                shown.append(child);
            }
        }
        return shown;
    }
};

// Asked first for every widget's most derived class, then for each class above it.
QAccessibleInterface* FormsInterfaceFactory(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (qobject_cast<Label*>(widget) != nullptr) {
        return new ControlInterface(widget, QAccessible::StaticText);
    }
    if (auto* picture = qobject_cast<Picture*>(widget)) {
        return new PictureInterface(picture);
    }
    if (auto* button = qobject_cast<Button*>(widget)) {
        return new ButtonInterface(button);
    }
    if (className == QLatin1String("QFrame") && widget->property(kGroupProperty).toBool()) {
        return new FormInterface(widget, QAccessible::Grouping);
    }
    if (className == QLatin1String("QWidget")) {
        return new FormInterface(widget, QAccessible::Client);
    }
    return nullptr;
}

// The controls held now, each with the number of holds on it, and those that changed meanwhile.
struct Holds {
    QHash<QObject*, int> held;
    QList<QObject*> changed;
    int depth = 0;
    QAccessible::UpdateHandler previous = nullptr;
};

Holds& TheHolds() {
    static Holds holds;
    return holds;
}

void HoldingHandler(QAccessibleEvent* event);

// Hands the event on to where it would have gone without the hold: the platform's screen-reader
// bridge, or whoever was listening before.
void PassOn(QAccessibleEvent* event) {
    QAccessible::installUpdateHandler(TheHolds().previous);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&HoldingHandler);
}

void HoldingHandler(QAccessibleEvent* event) {
    Holds& holds = TheHolds();
    QObject* object = event->object();
    const bool nameChange =
        event->type() == QAccessible::NameChanged || event->type() == QAccessible::ValueChanged;
    if (nameChange && event->child() < 0 && holds.held.contains(object)) {
        if (!holds.changed.contains(object)) {
            holds.changed.append(object);
        }
        return;
    }
    PassOn(event);
}

}  // namespace

void SetSpokenName(QWidget* widget, const QString& spokenName) {
    widget->setProperty(kSpokenNameProperty, spokenName);
}

QString SpokenName(const QWidget* widget) {
    const QString own = widget->accessibleName();
    if (!own.isEmpty()) {
        return own;
    }
    const QString pattern = widget->property(kSpokenNameProperty).toString();
    const QString caption = CaptionOf(widget);
    if (pattern.isEmpty()) {
        return caption;
    }
    return (pattern.contains(QLatin1String("%1")) ? pattern.arg(caption) : pattern).trimmed();
}

void SetLabelledBy(QWidget* widget, const QString& labeller) {
    widget->setProperty(kLabelledByProperty, labeller);
}

QString LabelledBy(const QWidget* widget) {
    return widget->property(kLabelledByProperty).toString();
}

void SetDecorative(QWidget* widget) {
    widget->setProperty(kDecorativeProperty, true);
}

bool IsDecorative(const QWidget* widget) {
    return widget->property(kDecorativeProperty).toBool();
}

void SetReadAsDialog(QWidget* window, bool dialog) {
    window->setProperty(kDialogProperty, dialog);
}

void SetReadAsGroup(QWidget* frame) {
    frame->setProperty(kGroupProperty, true);
}

// Qt's own factory comes with the application object; one installed after it is asked first.
void InstallAccessibleInterfaces() {
    if (QCoreApplication::instance() != nullptr) {
        QAccessible::installFactory(&FormsInterfaceFactory);
    }
}

HeldNameChanges::HeldNameChanges(const QList<QWidget*>& controls) {
    Holds& holds = TheHolds();
    for (QWidget* control : controls) {
        controls_.append(control);
        ++holds.held[control];
    }
    if (holds.depth++ == 0) {
        holds.previous = QAccessible::installUpdateHandler(&HoldingHandler);
    }
}

HeldNameChanges::~HeldNameChanges() {
    Holds& holds = TheHolds();
    QList<QPointer<QWidget>> released;
    for (const QPointer<QWidget>& control : controls_) {
        const auto found = holds.held.find(control.data());
        if (found == holds.held.end() || --found.value() > 0) {
            continue;
        }
        holds.held.erase(found);
        if (holds.changed.removeAll(control.data()) > 0 && !control.isNull()) {
            released.append(control);
        }
    }
    if (--holds.depth == 0) {
        QAccessible::installUpdateHandler(holds.previous);
        holds.previous = nullptr;
        holds.changed.clear();
        holds.held.clear();
    }
    for (const QPointer<QWidget>& control : released) {
        if (!control.isNull()) {
            QAccessibleEvent told(control.data(), QAccessible::NameChanged);
            QAccessible::updateAccessibility(&told);
        }
    }
}

}  // namespace platform::forms
