// Zindo's pictures, drawn in code in the sixteen classic colours: the target, the shooter and the
// window icon; and the pictures the window shows, as that code drew them while the program was
// built.
#pragma once

#include "platform/forms/baked_pictures.h"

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
QPixmap DrawTargetPicture();
// A black slanted launcher with a round opening over a chequered base, 32 × 32 on a transparent
// ground.
QPixmap DrawShooterPicture();

// The sizes the window icon is drawn at.
inline constexpr std::array<int, 3> kIconSizes = {16, 32, 48};
// A black disc seen at a slant, at one of the sizes above.
QPixmap ZindoIconPixmap(int size);

// Every picture as it was drawn while the program was built (zindo_pictures_bake), so that the
// window shows them without drawing them at every start.
extern const std::array<platform::forms::BakedPicture, 1> kTargetPictures;
extern const std::array<platform::forms::BakedPicture, 1> kShooterPictures;
extern const std::array<platform::forms::BakedPicture, kIconSizes.size()> kIconPictures;

// The pictures the window shows.
inline QPixmap TargetPicture() {
    return QPixmap::fromImage(platform::forms::BakedImage(kTargetPictures[0]));
}
inline QPixmap ShooterPicture() {
    return QPixmap::fromImage(platform::forms::BakedImage(kShooterPictures[0]));
}
inline QIcon ZindoIcon() {
    return platform::forms::BakedIcon(kIconPictures);
}

}  // namespace zindo
