// The file-byte helpers: hex both ways, little-endian numbers, counted strings, whole files.
#include "testsupport/file_bytes.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

using namespace testsupport;

// Checks the helpers that turn hex text, numbers and names into bytes and move whole files to and
// from disk. Most expected values with zero bytes are given a length, since a plain literal would
// end at its first zero. Where a helper should fail, gtest's spi macro catches the failure and
// matches part of its text.
TEST(FileBytes, HexReadsADumpAndWritesOne) {
    const struct {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"", ""},
        {"D2 04 00 00 41", std::string("\xD2\x04\x00\x00\x41", 5)},
        {"d204\n  ff\t0a", std::string("\xD2\x04\xFF\x0A", 4)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hex(c.text), c.bytes) << c.text;
        // Compares bytes and not text, as the dump may differ from ToHex in case and spacing.
        EXPECT_EQ(Hex(ToHex(c.bytes)), c.bytes) << c.text;
    }
    EXPECT_EQ(ToHex(std::string("\xD2\x04\x00", 3)), "D2 04 00");
}

TEST(FileBytes, HexFailsOnATypoInsteadOfDroppingIt) {
    EXPECT_NONFATAL_FAILURE(Hex("D2 O4"), "'O' is no hex digit");
    EXPECT_NONFATAL_FAILURE(Hex("D2 0"), "no pair");
}

TEST(FileBytes, NumbersAreLittleEndianAndNamesCounted) {
    EXPECT_EQ(Le16(0x1234), "\x34\x12");
    EXPECT_EQ(Le32(1234), std::string("\xD2\x04\x00\x00", 4));
    // -2 is FFFFFFFE in two's complement, stored lowest byte first.
    EXPECT_EQ(Le32(-2), "\xFE\xFF\xFF\xFF");
    EXPECT_EQ(Counted("ABC"), std::string("\x03\x00"
                                          "ABC",
                                          5));
    EXPECT_EQ(Counted(""), std::string(2, '\0'));
}

TEST(FileBytes, FilesAreWrittenAndReadWhole) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("testsupport_file_bytes_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "record.DAT").string();
    // Zero, 0x1A and CR LF are bytes that text handling could cut or change.
    const std::string bytes("\x00\x01\x1A\r\n\xFF", 6);
    WriteFileBytes(path, bytes);
    EXPECT_EQ(ReadFileBytes(path), bytes);
    // The shorter write must leave no tail of the six bytes.
    WriteFileBytes(path, "ab");
    EXPECT_EQ(ReadFileBytes(path), "ab");
    EXPECT_NONFATAL_FAILURE(ReadFileBytes((folder / "missing").string()), "cannot read");
    EXPECT_NONFATAL_FAILURE(WriteFileBytes((folder / "no" / "such").string(), "x"), "cannot write");
    std::filesystem::remove_all(folder);
}

}  // namespace
