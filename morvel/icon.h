// The program's icon: a small 5 × 5 board in the band colours, one column a step out of place.
#pragma once

#include <QIcon>
#include <QPixmap>

#include <array>

namespace morvel {

// The sizes the icon is drawn at, each on its own pixel grid.
inline constexpr std::array<int, 3> kIconSizes = {16, 32, 48};

// All sizes, for window title bars and the desktop.
QIcon MorvelIcon();
// One size, drawn on its own pixels.
QPixmap MorvelIconPixmap(int size);

}  // namespace morvel
