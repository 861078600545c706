// Telling well-formed UTF-8 from broken bytes, one character at a time.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

inline bool IsUtf8Continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length (1 to 4) of the well-formed UTF-8 character that text starts with, or 0 when it
// starts with none: an empty text, a stray continuation byte, an overlong form, a surrogate, a
// code past U+10FFFF or a sequence cut short.
std::size_t Utf8SequenceLength(std::string_view text);

}  // namespace platform
