// The fonts the windows ask for: the two designed faces by name, their substitutes where the
// system lacks them, and a font made from a table's font row.
#pragma once

#include "platform/forms/tables.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace platform::forms {

// The face that stands in for a designed one (kPGothic, kPMincho) on a system that has these
// families: nothing where it has the designed face; else the first of its substitutes that it
// has, in the one order every system uses (the designed face's English name, Meiryo UI, Yu
// Gothic UI, IPA P Gothic; the English name, Yu Mincho, IPA P Mincho); else the last of them.
QString FontSubstitute(const char* designed, const QStringList& families);
// Maps the two names to their substitutes where the designed faces are missing. Called once at
// start, before any window is built; calling it again changes nothing.
void InstallFontSubstitutes();
// The family a window's font asks for by one of those names: the name itself where the system
// has it, else its substitute alone. A character the face lacks is still drawn, from the fonts
// the system ranks after it.
QString FontFamily(const char* name);
QFont MakeFont(const FontSpec& wanted);

}  // namespace platform::forms
