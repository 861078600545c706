// Pictures drawn while the program is built and kept in it as pixels, so that a window shows
// them at start without drawing them, and without loading the fonts they were drawn with.
#pragma once

#include <QIcon>
#include <QImage>

#include <cstdint>
#include <span>

namespace platform::forms {

// One picture as its drawing code drew it: rows top to bottom, one 0xAARRGGBB word a pixel
// (alpha 0xFF throughout for an opaque format).
struct BakedPicture {
    int width;
    int height;
    QImage::Format format;  // QImage::Format_RGB32 or QImage::Format_ARGB32
    const std::uint32_t* pixels;
};

// The picture over its pixels, without copying them.
QImage BakedImage(const BakedPicture& picture);
// An icon of every picture, one size each.
QIcon BakedIcon(std::span<const BakedPicture> pictures);

}  // namespace platform::forms
