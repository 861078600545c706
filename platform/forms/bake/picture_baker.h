// The build step that bakes pictures: it draws a picture at each of its sizes with the code the
// program would draw it with, and writes the pixels as a C++ source of BakedPicture rows.
#pragma once

#include <QPixmap>

#include <initializer_list>
#include <span>

namespace platform::forms {

// Where the written source puts the pictures: the header it includes, which declares each array
// as `extern const std::array<platform::forms::BakedPicture, N> name`, and their namespace.
struct BakedSource {
    const char* header;
    const char* nameSpace;
};

// One array of the source: its name, the sizes it holds in their order, and the code that draws
// the picture at one of them.
struct BakedSet {
    const char* array;
    std::span<const int> sizes;
    QPixmap (*draw)(int size);
};

// The main function of a baking tool: draws every picture of every set on the offscreen
// platform (a build machine may have no display) and writes the source to the one path on its
// command line. 0 when written, 2 for a wrong command line, 1 when the file cannot be written.
int BakePicturesMain(int argc, char** argv, const BakedSource& source,
                     std::initializer_list<BakedSet> sets);

}  // namespace platform::forms
