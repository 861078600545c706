// Draws Zindo's pictures while the program is built, for the window to show as they are.
#include "platform/forms/bake/picture_baker.h"
#include "zindo/pictures.h"

namespace {

constexpr std::array<int, 1> kOneSize = {zindo::kPictureSize};

}  // namespace

int main(int argc, char** argv) {
    return platform::forms::BakePicturesMain(
        argc, argv, {"zindo/pictures.h", "zindo"},
        {{"kTargetPictures", kOneSize, [](int) { return zindo::DrawTargetPicture(); }},
         {"kShooterPictures", kOneSize, [](int) { return zindo::DrawShooterPicture(); }},
         {"kIconPictures", zindo::kIconSizes, &zindo::ZindoIconPixmap}});
}
