// The program's icon: a 3 × 3 grid of digit tiles with one scoring line lit, drawn in code, and
// the icon as that code drew it while the program was built.
#pragma once

#include "platform/forms/baked_pictures.h"

#include <QIcon>
#include <QPixmap>

#include <array>

namespace kelvo {

// The sizes the icon is drawn at, each on its own pixel grid.
inline constexpr std::array<int, 3> kIconSizes = {16, 32, 48};

// Every size as it was drawn while the program was built (kelvo_icon_bake), so that a window
// shows the icon without drawing it, and loading the font of its digits, at every start.
extern const std::array<platform::forms::BakedPicture, kIconSizes.size()> kIconPictures;

// All sizes, for window title bars and the desktop.
inline QIcon KelvoIcon() {
    return platform::forms::BakedIcon(kIconPictures);
}
// The 32 × 32 picture, for the about box.
QPixmap KelvoIconPixmap();
// One size; sizes other than those above are drawn on the nearest smaller design grid.
QPixmap KelvoIconPixmap(int size);

}  // namespace kelvo
