// What a screen reader is told of the forms: each control's spoken name, which control labels
// which, what is left out as drawing for the eye alone, which windows are dialogs, and the name
// changes held back while a window shows a run of steps.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace platform::forms {

// What a screen reader calls widget: spokenName with "%1" standing for the control's caption as
// it stands at each reading ("左上 %1" reads "左上 7"); empty: the caption alone. A name set
// through QWidget::setAccessibleName wins over both.
void SetSpokenName(QWidget* widget, const QString& spokenName);
// The name a screen reader hears for widget now.
QString SpokenName(const QWidget* widget);

// The control of widget's form, by its control name, whose caption heads widget's ("得点" over
// the score): the reader is told that one labels the other, both ways.
void SetLabelledBy(QWidget* widget, const QString& labeller);
// The control name of widget's label, or an empty one.
QString LabelledBy(const QWidget* widget);

// Leaves widget out of what a screen reader walks: a frame's edges, a shadow under a caption, a
// list that is never shown, or a caption that another control says whole.
void SetDecorative(QWidget* widget);
bool IsDecorative(const QWidget* widget);

// The top-level window reads as a dialog, or as the program's own window.
void SetReadAsDialog(QWidget* window, bool dialog);
// A borderless frame that groups controls reads as one group, under its spoken name.
void SetReadAsGroup(QWidget* frame);

// Makes the forms' controls known to Qt's accessibility under the names and roles above; every
// window builder calls it, once is enough.
void InstallAccessibleInterfaces();

// While one lives, the name changes of the given controls reach no screen reader; when it ends,
// each of them that changed meanwhile tells its new name once. A window that shows a cascade of
// rounds, every one of them repainting all its cells, holds them this way, so that a reader hears
// where the cascade ended and not every step of it. Holds may nest.
class HeldNameChanges {
public:
    explicit HeldNameChanges(const QList<QWidget*>& controls);
    ~HeldNameChanges();
    HeldNameChanges(const HeldNameChanges&) = delete;
    HeldNameChanges& operator=(const HeldNameChanges&) = delete;

private:
    QList<QPointer<QWidget>> controls_;
};

}  // namespace platform::forms
