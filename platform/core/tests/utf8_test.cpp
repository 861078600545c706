// UTF-8 well-formedness at the start of a text: each form of character, and each way to be broken.
#include "platform/core/utf8.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace {

struct Sequence {
    const char* what;
    std::string_view bytes;
    std::size_t length;  // 0: no character starts there
};

class Utf8Sequence : public testing::TestWithParam<Sequence> {};

TEST_P(Utf8Sequence, HasTheLengthOfItsFirstCharacter) {
    EXPECT_EQ(platform::Utf8SequenceLength(GetParam().bytes), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, Utf8Sequence,
    testing::Values(
        Sequence{"ascii", "A\x80", 1}, Sequence{"nul", std::string_view("\0", 1), 1},
        Sequence{"two bytes", "\xC3\xA9z", 2}, Sequence{"three bytes", "\xE3\x81\x82", 3},
        Sequence{"four bytes", "\xF0\x9F\x8E\xB2", 4},
        Sequence{"the last code", "\xF4\x8F\xBF\xBF", 4}, Sequence{"empty", "", 0},
        Sequence{"continuation", "\x80", 0}, Sequence{"overlong two", "\xC1\xBF", 0},
        Sequence{"overlong three", "\xE0\x9F\xBF", 0},
        Sequence{"overlong four", "\xF0\x8F\xBF\xBF", 0}, Sequence{"surrogate", "\xED\xA0\x80", 0},
        Sequence{"past the last code", "\xF4\x90\x80\x80", 0},
        Sequence{"no such lead", "\xF8\x88\x80\x80\x80", 0}, Sequence{"cut short", "\xE3\x81", 0},
        Sequence{"broken inside", "\xE3\x81\x41", 0}),
    [](const testing::TestParamInfo<Sequence>& info) {
        std::string name;
        for (const char c : std::string_view(info.param.what)) {
            name += c == ' ' ? '_' : c;
        }
        return name;
    });

}  // namespace
