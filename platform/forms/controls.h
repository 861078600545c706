// A form's controls built from its control table, and found again by their control names.
#pragma once

#include "platform/forms/tables.h"

#include <QFrame>
#include <QHash>
#include <QString>
#include <QWidget>

#include <span>

namespace platform::forms {

// "Command1" or, for an element of an array, "Command1(5)".
QString ControlName(const char* name, int index = -1);

class AutoSizeWatch;
class Label;
class Button;
class TextBox;
class Line;
class Picture;

// The widgets of one form by their control names.
class Controls {
public:
    QWidget* widget(const QString& name) const { return widgets_.value(name); }
    Label* label(const QString& name) const;
    Button* button(const QString& name) const;
    TextBox* textBox(const QString& name) const;
    Line* line(const QString& name) const;
    Picture* picture(const QString& name) const;
    QFrame* frame(const QString& name) const;
    const QHash<QString, QWidget*>& all() const { return widgets_; }

    void add(const QString& name, QWidget* widget) { widgets_.insert(name, widget); }

private:
    QHash<QString, QWidget*> widgets_;
};

// Creates the controls of a table as children of form, or of the frame a row names as its
// container, each with its control name as objectName. Within one container, labels and lines
// lie beneath pictures, and pictures beneath buttons, text boxes and frames, as the toolkit drew
// them, and among themselves a later row lies above an earlier one unless it names the control
// it lies over. A container that is no Frame row above its control throws
// std::invalid_argument.
Controls BuildControls(QWidget* form, std::span<const Control> rows);

}  // namespace platform::forms
