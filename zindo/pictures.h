// Zindo's pictures, drawn in code in the sixteen classic colours: the target, the shooter and the
// window icon.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

#include <array>

namespace zindo {

// The sixteen colours every picture is drawn in, besides the transparent ground.
inline constexpr std::array<QRgb, 16> kPictureColours = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

inline constexpr int kPictureSize = 32;

// A grey raised panel with a horizontal slot, 32 × 32 on a transparent ground.
QPixmap TargetPicture();
// A black slanted launcher with a round opening over a chequered base, 32 × 32 on a transparent
// ground.
QPixmap ShooterPicture();

// The sizes the window icon is drawn at.
inline constexpr std::array<int, 3> kIconSizes = {16, 32, 48};
// A black disc seen at a slant, at every size above.
QIcon ZindoIcon();
QPixmap ZindoIconPixmap(int size);

}  // namespace zindo
