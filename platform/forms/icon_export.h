// Writes a program's icon, drawn by the same code as its window icon, into the PNG files the
// desktop's icon theme holds, for the build to install.
#pragma once

#include <QPixmap>

namespace platform::forms {

// The main of a game's icon tool: tool FOLDER NAME SIZE... writes
// FOLDER/<size>x<size>/apps/NAME.png for every size, each drawn by draw at that size on the
// offscreen platform. Exit status 0 when every file was written, 2 for a wrong command line,
// 1 when a file could not be written (named on standard error).
int ExportIcons(int argc, char** argv, QPixmap (*draw)(int size));

}  // namespace platform::forms
