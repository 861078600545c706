// Byte fixtures for the hi-score record tests, written as hex the way a file dump reads.
#pragma once

#include "testsupport/file_bytes.h"

#include <string>

namespace scorekeep::testing {

using testsupport::Hex;

// The Zindo table holding only score 1234 by "ABC" with 42 shots, saved after that entry.
inline const std::string kZindoWorkedExample =
    Hex("D2 04 00 00  03 00 41 42 43  2A 00 00 00"
        "00 00 00 00  00 00  00 00 00 00"
        "00 00 00 00  00 00  00 00 00 00"
        "78 00 00 00");

}  // namespace scorekeep::testing
