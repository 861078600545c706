// Pictures kept in the program as pixels, turned back into images and icons.
#include "platform/forms/baked_pictures.h"

#include <QPixmap>

namespace platform::forms {

QImage BakedImage(const BakedPicture& picture) {
    return QImage(reinterpret_cast<const uchar*>(picture.pixels), picture.width, picture.height,
                  picture.width * int(sizeof(std::uint32_t)), picture.format);
}

QIcon BakedIcon(std::span<const BakedPicture> pictures) {
    QIcon icon;
    for (const BakedPicture& picture : pictures) {
        icon.addPixmap(QPixmap::fromImage(BakedImage(picture)));
    }
    return icon;
}

}  // namespace platform::forms
