// Draws Pellik's icon at its sizes while the program is built, for the program to show as it is.
#include "pellik/icon.h"
#include "platform/forms/bake/picture_baker.h"

int main(int argc, char** argv) {
    return platform::forms::BakePicturesMain(
        argc, argv, {"pellik/icon.h", "pellik"},
        {{"kIconPictures", pellik::kIconSizes, &pellik::PellikIconPixmap}});
}
