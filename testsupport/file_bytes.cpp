// The file-byte helpers.
#include "testsupport/file_bytes.h"

#include "testsupport/fail_test.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>

namespace testsupport {
namespace {

const char kDigits[] = "0123456789ABCDEF";

// The value of a hex digit in either case, or -1.
int HexDigit(char c) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const char* at = upper != '\0' ? std::strchr(kDigits, upper) : nullptr;
    return at != nullptr ? static_cast<int>(at - kDigits) : -1;
}

}  // namespace

std::string Hex(std::string_view text) {
    std::string bytes;
    int high = -1;
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\t') {
            continue;
        }
        const int digit = HexDigit(c);
        if (digit < 0) {
            FailTest(std::string("Hex: '") + c + "' is no hex digit in \"" + std::string(text) +
                     "\"");
            return {};
        }
        if (high < 0) {
            high = digit;
        } else {
            bytes += static_cast<char>(high * 16 + digit);
            high = -1;
        }
    }
    if (high >= 0) {
        FailTest("Hex: the last digit has no pair in \"" + std::string(text) + "\"");
    }
    return bytes;
}

std::string ToHex(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (!text.empty()) {
            text += ' ';
        }
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

std::string Le16(std::uint16_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

std::string Le32(std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    return {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
            static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
}

std::string Counted(std::string_view bytes) {
    return Le16(static_cast<std::uint16_t>(bytes.size())) + std::string(bytes);
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        FailTest("cannot read " + path);
        return {};
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        FailTest("cannot write " + path);
    }
}

}  // namespace testsupport
