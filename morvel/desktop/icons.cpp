// Draws Morvel's window icon into the desktop's icon files at build time.
#include "morvel/icon.h"
#include "platform/forms/icon_export.h"

int main(int argc, char** argv) {
    return platform::forms::ExportIcons(argc, argv,
                                        [](int size) { return morvel::MorvelIconPixmap(size); });
}
