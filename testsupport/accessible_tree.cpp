// A window's accessible tree as a screen reader walks it, and the name changes it hears.
#include "testsupport/accessible_tree.h"

#include "testsupport/fail_test.h"
#include "testsupport/window_test.h"

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessibleActionInterface>
#include <QCoreApplication>
#include <QHash>
#include <QMetaEnum>
#include <QTest>

namespace testsupport {
namespace {

// Reads Qt's accessible interfaces for a test. One recursive walk feeds both tree listings and the
// search for controls that sound alike, while the single-control queries start from Face, which
// turns an object name into an interface, and give a harmless value when there is none. HeardNames
// works on events instead: its static handler finds the living recorder through this pointer, so
// one recorder at a time can listen.
HeardNames* listening = nullptr;

// An interface need not stand for a QObject; one that doesn't gets an empty name instead of a null
// dereference.
QString ControlNameOf(const QAccessibleInterface* face) {
    const QObject* object = face->object();
    return object != nullptr ? object->objectName() : QString();
}

QString RoleName(QAccessible::Role role) {
    return QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(role));
}

// The window itself is depth 0 and enters neither list, so a window without children gives two
// empty ones. The depth limit ends the recursion even if the tree loops: an object at depth 30 is
// still listed, its children are not.
void Walk(QAccessibleInterface* face, int depth, QList<ReadControl>* leaves, QStringList* all) {
    if (face == nullptr || depth > 30) {
        return;
    }
    if (depth > 0) {
        all->append(ControlNameOf(face));
    }
    const int count = face->childCount();
    if (count == 0 && depth > 0) {
        leaves->append({ControlNameOf(face), face->role(), face->text(QAccessible::Name)});
    }
    for (int i = 0; i < count; ++i) {
        Walk(face->child(i), depth + 1, leaves, all);
    }
}

QStringList Related(const QObject* within, const QString& name, QAccessible::Relation relation) {
    QStringList names;
    QAccessibleInterface* face = Face(within, name);
    if (face == nullptr) {
        return names;
    }
    for (const auto& [other, kind] : face->relations(relation)) {
        names << ControlNameOf(other);
    }
    return names;
}

}  // namespace

QList<ReadControl> ReadControls(QWidget* window) {
    QList<ReadControl> leaves;
    QStringList all;
    Walk(QAccessible::queryAccessibleInterface(window), 0, &leaves, &all);
    return leaves;
}

QStringList ControlsInTree(QWidget* window) {
    QList<ReadControl> leaves;
    QStringList all;
    Walk(QAccessible::queryAccessibleInterface(window), 0, &leaves, &all);
    return all;
}

QStringList IndistinctControls(QWidget* window) {
    const QList<ReadControl> controls = ReadControls(window);
    QHash<QPair<int, QString>, int> seen;
    for (const ReadControl& control : controls) {
        // Names are counted trimmed and per role: push buttons 'OK' and ' OK ' make a count of 2
        // and are both reported, while a check box 'OK' has a count of its own. Counting must be
        // complete before the second pass, or the first of a pair would be missed.
        ++seen[{control.role, control.name.trimmed()}];
    }
    QStringList indistinct;
    for (const ReadControl& control : controls) {
        const QString name = control.name.trimmed();
        if (name.isEmpty() || seen.value({control.role, name}) > 1) {
            // The three-argument form of arg fills all places at once, so a '%1' inside a
            // control's name is not replaced in turn. The name is printed untrimmed, to show stray
            // blanks.
            indistinct << QStringLiteral("%1 %2 '%3'")
                              .arg(control.control, RoleName(control.role), control.name);
        }
    }
    return indistinct;
}

QAccessibleInterface* Face(const QObject* within, const QString& name) {
    QWidget* control = Find<QWidget>(within, name);
    QAccessibleInterface* face =
        control != nullptr ? QAccessible::queryAccessibleInterface(control) : nullptr;
    // Only a widget that exists without an interface is reported here; a null control is passed on
    // as nullptr with no message from this function.
    if (control != nullptr && face == nullptr) {
        FailTest(name.toStdString() + " has no accessible interface");
    }
    return face;
}

QString SpokenNameOf(const QObject* within, const QString& name) {
    QAccessibleInterface* face = Face(within, name);
    // The placeholder keeps a missing control apart from one whose spoken name is empty.
    return face != nullptr ? face->text(QAccessible::Name) : QStringLiteral("<no control>");
}

QAccessible::Role RoleOf(const QObject* within, const QString& name) {
    QAccessibleInterface* face = Face(within, name);
    return face != nullptr ? face->role() : QAccessible::NoRole;
}

QStringList LabelsOf(const QObject* within, const QString& name) {
    return Related(within, name, QAccessible::Label);
}

QStringList LabelledByIt(const QObject* within, const QString& name) {
    return Related(within, name, QAccessible::Labelled);
}

void PressAsAReader(const QObject* within, const QString& name) {
    QAccessibleInterface* face = Face(within, name);
    QAccessibleActionInterface* actions = face != nullptr ? face->actionInterface() : nullptr;
    const QString press = QAccessibleActionInterface::pressAction();
    // The action list is checked first, so that a control without a press action fails the test
    // instead of the press passing unnoticed.
    if (actions == nullptr || !actions->actionNames().contains(press)) {
        FailTest(name.toStdString() + " has no press action for a screen reader");
        return;
    }
    actions->doAction(press);
    // Delivers events the press has queued, so the caller can look at their effects on return.
    QCoreApplication::processEvents();
}

void AddReadingColumns() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
}

void AddReadingRow(const QString& control, QAccessible::Role role, const QString& name) {
    // The values must be streamed in the order and with the types that AddReadingColumns declares.
    QTest::newRow(qPrintable(control)) << control << role << name;
}

void VerifyReadingRow(const QObject* within) {
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    // QCOMPARE returns from this function on a mismatch, so a wrong role leaves the name
    // unchecked, and the calling test function still runs on.
    QCOMPARE(RoleOf(within, control), role);
    QCOMPARE(SpokenNameOf(within, control), name);
}

HeardNames::HeardNames() {
    // Set before the handler is installed, so that Record has a recorder from the first event.
    listening = this;
    // Record does not pass events on, so the earlier handler hears nothing until the destructor
    // puts it back.
    previous_ = QAccessible::installUpdateHandler(&HeardNames::Record);
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
}

HeardNames::~HeardNames() {
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
    QAccessible::installUpdateHandler(previous_);
    listening = nullptr;
}

QStringList HeardNames::Of(const QString& control) const {
    QStringList names;
    for (const auto& [heardControl, name] : heard_) {
        if (heardControl == control) {
            names << name;
        }
    }
    return names;
}

QStringList HeardNames::Controls() const {
    QStringList controls;
    for (const auto& heard : heard_) {
        if (!controls.contains(heard.first)) {
            controls << heard.first;
        }
    }
    return controls;
}

void HeardNames::Record(QAccessibleEvent* event) {
    if (listening == nullptr || event->type() != QAccessible::NameChanged) {
        return;
    }
    QAccessibleInterface* face = event->accessibleInterface();
    if (face != nullptr) {
        // The name is copied as it stands at the event, so a later change adds an entry and leaves
        // this one alone.
        listening->heard_.append({ControlNameOf(face), face->text(QAccessible::Name)});
    }
}

}  // namespace testsupport
