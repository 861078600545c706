// One line of text fitted to its label: the font steps down until the whole text fits, and only
// past a floor is the text cut short, at its end.
#pragma once

#include "platform/forms/forms.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace scorekeep {

// The smallest size a fitted text is stepped down to before it is cut short.
inline constexpr double kFitFloorPoints = 6;

// Shows text on label's one line and whole where it can: from the size the label was built
// with, the font steps down 0.75 pt at a time until the text fits the label's width. A text still
// too wide at the floor keeps its beginning and ends in "…", with the whole text as the label's
// tool tip. A text in a smaller font stands midway down the label, where the built size stood
// it at the label's top. Fitting the same label again starts over from its built size.
void FitText(platform::forms::Label* label, const QString& text,
             double floorPoints = kFitFloorPoints);

// The size FitText steps font down to for the widest of texts in a room that many pixels wide:
// the font's own where they all fit, else 0.75 pt smaller at a time, never below floorPoints.
// For labels that show one of several texts in turn and keep one size for all of them.
double FittingPoints(const QFont& font, const QStringList& texts, int room,
                     double floorPoints = kFitFloorPoints);

}  // namespace scorekeep
