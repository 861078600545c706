// The fonts the windows ask for: the two designed faces by name, their substitutes where the
// system lacks them, and a font made from a table's font row.
#pragma once

#include "platform/forms/tables.h"

#include <QFont>
#include <QString>

namespace platform::forms {

// Maps the two names to the IPA P-fonts where the originals are missing. Called once at start,
// before any window is built; calling it again changes nothing.
void InstallFontSubstitutes();
// The family a window's font asks for by one of those names: the name itself where the system
// has it, else its substitute alone. A character the face lacks is still drawn, from the fonts
// the system ranks after it.
QString FontFamily(const char* name);
QFont MakeFont(const FontSpec& wanted);

}  // namespace platform::forms
