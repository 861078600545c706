// The program's icon: three guess buttons, the middle one lit where the prize was, over the
// history band, drawn in code, and the icon as that code drew it while the program was built.
#pragma once

#include "platform/forms/baked_pictures.h"

#include <QIcon>
#include <QPixmap>

#include <array>

namespace pellik {

// The sizes the icon is drawn at, each on its own pixel grid.
inline constexpr std::array<int, 3> kIconSizes = {16, 32, 48};

// Every size as it was drawn while the program was built (pellik_icon_bake), so that a window
// shows the icon without drawing it, and loading the font of its digits, at every start.
extern const std::array<platform::forms::BakedPicture, kIconSizes.size()> kIconPictures;

// All sizes, for window title bars and the desktop.
inline QIcon PellikIcon() {
    return platform::forms::BakedIcon(kIconPictures);
}

// One size; sizes other than those above are drawn on the nearest smaller design grid.
QPixmap PellikIconPixmap(int size);

}  // namespace pellik
