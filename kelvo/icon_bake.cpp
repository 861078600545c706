// Draws Kelvo's icon at its sizes while the program is built, for the program to show as it is.
#include "kelvo/icon.h"
#include "platform/forms/bake/picture_baker.h"

int main(int argc, char** argv) {
    return platform::forms::BakePicturesMain(
        argc, argv, {"kelvo/icon.h", "kelvo"},
        {{"kIconPictures", kelvo::kIconSizes, &kelvo::KelvoIconPixmap}});
}
