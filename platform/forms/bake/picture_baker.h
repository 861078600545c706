// The build step that bakes pictures: it draws a picture at each of its sizes with the code the
// program would draw it with, and writes the pixels as a C++ source of BakedPicture rows.
#pragma once

#include <QPixmap>

#include <span>

namespace platform::forms {

// Where the written source puts the pictures: the header it includes, which declares the array
// as `extern const std::array<platform::forms::BakedPicture, N> name`, its namespace and name.
struct BakedSource {
    const char* header;
    const char* nameSpace;
    const char* array;
};

// The main function of a baking tool: draws draw(size) for every size, in that order, on the
// offscreen platform (a build machine may have no display) and writes the source to the one
// path on its command line. 0 when written, 2 for a wrong command line, 1 when the file cannot
// be written.
int BakePicturesMain(int argc, char** argv, const BakedSource& source, std::span<const int> sizes,
                     QPixmap (*draw)(int size));

}  // namespace platform::forms
