// Shared libraries seen from a test: whether one is mapped, and a copy of a module that asks for
// a library no system has, to stand for a machine where that library is missing.
#pragma once

#include <string>

namespace testsupport {

// Whether a library whose file name begins with name (such as "libfluidsynth.so") is mapped
// into this test program.
bool LibraryMapped(const std::string& name);

// Copies the shared object at from to to with every mention of the library stem (such as
// "libfluidsynth") turned into a name of the same length that no system has; false when the
// copy cannot be made or from never mentions stem.
bool CopyWithLibraryMissing(const std::string& from, const std::string& to,
                            const std::string& stem);

}  // namespace testsupport
