// The program's icon: three guess buttons, the middle one lit where the prize was, over the
// history band, drawn in code.
#pragma once

#include <QIcon>
#include <QPixmap>

#include <array>

namespace pellik {

// The sizes the icon is drawn at, each on its own pixel grid.
inline constexpr std::array<int, 3> kIconSizes = {16, 32, 48};

// All sizes, for window title bars and the desktop.
QIcon PellikIcon();
// One size; sizes other than those above are drawn on the nearest smaller design grid.
QPixmap PellikIconPixmap(int size);

}  // namespace pellik
