// Draws Zindo's window icon into the desktop's icon files at build time.
#include "platform/forms/icon_export.h"
#include "zindo/pictures.h"

int main(int argc, char** argv) {
    return platform::forms::ExportIcons(argc, argv,
                                        [](int size) { return zindo::ZindoIconPixmap(size); });
}
