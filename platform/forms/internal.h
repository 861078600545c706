// What the forms toolkit's own files share with one another and no window needs.
#pragma once

#include "platform/forms/forms.h"

#include <QString>

class QStyle;

namespace platform::forms::internal {

Qt::Alignment HorizontalAlignment(Align align);

// The characters of a text as the player counts them: a surrogate pair is one.
int CodePoints(const QString& text);

// The style every push button of the toolkit is drawn with; null where the platform has none.
QStyle* ButtonFaceStyle();

}  // namespace platform::forms::internal
