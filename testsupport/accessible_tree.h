// What a screen reader finds in a window, read through Qt's own accessibility on the offscreen
// platform: the controls of the window's tree with their roles and names, those a reader could
// not tell apart, the labels the tree relates, and the name changes a reader hears.
#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace testsupport {

// One control as a reader lands on it: an object of the tree that holds no others.
struct ReadControl {
    QString control;  // its control name: the object name of its widget or menu item
    QAccessible::Role role;
    QString name;
};

// The controls of window's tree, in the tree's order.
QList<ReadControl> ReadControls(QWidget* window);
// The control names of every object in window's tree, the containers among them.
QStringList ControlsInTree(QWidget* window);
// The controls of window a reader cannot tell apart, as "Command1(3) PushButton '0'": those
// without a name, and those whose role and name another control of the window shares.
QStringList IndistinctControls(QWidget* window);

// The accessible interface of the control named name within within; a missing one fails the
// test and gives nullptr.
QAccessibleInterface* Face(const QObject* within, const QString& name);
// What a reader is told of the control named name within within.
QString SpokenNameOf(const QObject* within, const QString& name);
QAccessible::Role RoleOf(const QObject* within, const QString& name);
// The control names of the controls that label it, and of those it labels.
QStringList LabelsOf(const QObject* within, const QString& name);
QStringList LabelledByIt(const QObject* within, const QString& name);
// Runs the control's press action as a screen reader does, then the events that follow it.
void PressAsAReader(const QObject* within, const QString& name);

// A data-driven table of how a reader reads controls: its columns (control, role, name), one
// row named after its control, and the check of the running row against a window.
void AddReadingColumns();
void AddReadingRow(const QString& control, QAccessible::Role role, const QString& name);
void VerifyReadingRow(const QObject* within);

// While one lives, accessibility is on as a screen reader's bridge turns it on, and every name
// change the program tells is recorded with the name it gave.
class HeardNames {
public:
    HeardNames();
    ~HeardNames();
    HeardNames(const HeardNames&) = delete;
    HeardNames& operator=(const HeardNames&) = delete;

    // The names the control named control was heard to take, in order.
    QStringList Of(const QString& control) const;
    // Every control heard, once each, in the order first heard.
    QStringList Controls() const;
    void Clear() { heard_.clear(); }

private:
    static void Record(QAccessibleEvent* event);

    QList<QPair<QString, QString>> heard_;  // control name, name heard
    QAccessible::UpdateHandler previous_ = nullptr;
};

}  // namespace testsupport
