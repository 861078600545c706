// Bytes as a file holds them: hex written the way a dump reads, little-endian numbers, counted
// strings, and whole files read and written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace testsupport {

// "D2 04 00 00 41" -> the bytes D2 04 00 00 41. Blanks and line breaks between the pairs are
// free; any other character, or a digit without its pair, fails the test.
std::string Hex(std::string_view text);
// The bytes as "D2 04 00 00 41", for comparisons whose failure a person reads.
std::string ToHex(std::string_view bytes);

std::string Le16(std::uint16_t value);
std::string Le32(std::int32_t value);
// The 16-bit little-endian length, then the bytes: how the hi-score files keep a name.
std::string Counted(std::string_view bytes);

// The whole file; one that cannot be read fails the test and gives "".
std::string ReadFileBytes(const std::string& path);
// Replaces the file with bytes; a file that cannot be written fails the test.
void WriteFileBytes(const std::string& path, std::string_view bytes);

}  // namespace testsupport
