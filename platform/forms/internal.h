// What the forms toolkit's own files share with one another and no window needs.
#pragma once

#include "platform/forms/tables.h"

#include <QString>
#include <Qt>

class QMouseEvent;
class QStyle;
class QWidget;

namespace platform::forms::internal {

Qt::Alignment HorizontalAlignment(Align align);

// A top-level window's look applied, as the program's main window or as one of its dialogs.
enum class TopLevel { MainWindow, Dialog };
void SetUpTopLevel(QWidget* window, const WindowSpec& look, TopLevel role);

// The characters of a text as the player counts them: a surrogate pair is one.
int CodePoints(const QString& text);

// A control's Click is the left button pressed on it and released over it. pressed is the
// control's own mark: a press sets it, a release clears it and tells whether it ended a click.
void NoteClickPress(bool& pressed, const QMouseEvent& press);
bool EndsClick(bool& pressed, const QWidget& control, const QMouseEvent& release);

// The style every push button of the toolkit is drawn with; null where the platform has none.
QStyle* ButtonFaceStyle();

}  // namespace platform::forms::internal
