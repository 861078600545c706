// Draws Kelvo's window icon into the desktop's icon files at build time.
#include "kelvo/icon.h"
#include "platform/forms/icon_export.h"

int main(int argc, char** argv) {
    return platform::forms::ExportIcons(argc, argv,
                                        [](int size) { return kelvo::KelvoIconPixmap(size); });
}
