// Which bytes of code page 932 begin a two-byte character, and which are no character at all:
// the rules both conversions walk a text by.
#pragma once

namespace platform {

// The lead bytes of the code page's two-byte characters; their second byte may be anything,
// plain ASCII included.
inline bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Bytes that are no character of the code page on their own. Windows' own table gives these
// private or control characters of its own; the games' files never hold them, and both
// conversions show them as the replacement character.
inline bool IsInvalidSingleByte(unsigned char byte) {
    return byte == 0x80 || byte == 0xA0 || byte >= 0xFD;
}

}  // namespace platform
