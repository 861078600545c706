// Code page 932 text: the characters the games' files hold, and what happens to the rest.
#include "platform/core/sjis.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::FromShiftJis;
using platform::ToShiftJis;

struct KnownText {
    std::string utf8;
    std::string bytes;
};

class SjisKnownText : public testing::TestWithParam<KnownText> {};

TEST_P(SjisKnownText, EncodesToTheCodePageBytesAndBack) {
    EXPECT_EQ(ToShiftJis(GetParam().utf8), GetParam().bytes);
    EXPECT_EQ(FromShiftJis(GetParam().bytes), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SjisKnownText,
    testing::Values(
        KnownText{"", ""}, KnownText{"ABC 123", "ABC 123"},
        // The full-width tilde is where the plain Shift-JIS table differs from code page 932.
        KnownText{"げ～むお～ば～", "\x82\xB0\x81\x60\x82\xDE\x82\xA8\x81\x60\x82\xCE\x81\x60"},
        KnownText{"ｶﾀｶﾅ", "\xB6\xC0\xB6\xC5"},
        KnownText{"ハイスコア", "\x83\x6E\x83\x43\x83\x58\x83\x52\x83\x41"},
        // Windows-only characters: the circled digit, the minus sign and the NEC row.
        KnownText{"①－∥", "\x87\x40\x81\x7C\x81\x61"},
        KnownText{std::string("a\0b", 3), std::string("a\0b", 3)}));

TEST(Sjis, AFullWidthCharacterTakesTwoBytes) {
    EXPECT_EQ(ToShiftJis("ＡＢＣＤ").size(), 8u);
}

TEST(Sjis, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(ToShiftJis("a€b"), "a?b");
    EXPECT_EQ(ToShiftJis("😀😀"), "??");
    EXPECT_EQ(ToShiftJis("한あ"), "?\x82\xA0");
}

TEST(Sjis, MalformedUtf8BecomesQuestionMarksAndTheRestStillConverts) {
    EXPECT_EQ(ToShiftJis("a\xFF"
                         "b"),
              "a?b");
    EXPECT_EQ(ToShiftJis("\x80\x80あ"), "??\x82\xA0");
    EXPECT_EQ(ToShiftJis("\xED\xA0\x80"
                         "a"),
              "???a");  // a surrogate is not a character
}

TEST(Sjis, InvalidBytesShowAsReplacementCharactersAndDecodingGoesOn) {
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(FromShiftJis("\x80"
                           "A"),
              replacement + "A");
    EXPECT_EQ(FromShiftJis("A\xFF\xFD"
                           "B"),
              "A" + replacement + replacement + "B");
    // A lead byte followed by a byte that cannot trail it: the second byte is read on its own.
    EXPECT_EQ(FromShiftJis("\x82\x20"
                           "C"),
              replacement + " C");
    // A lead byte cut off by the end of the name.
    EXPECT_EQ(FromShiftJis("\x82\xA0\x82"), "あ" + replacement);
}

// The converters are kept from one name to the next: nothing of a name cut off inside a
// character, or of a bad byte, may leak into the name converted after it.
TEST(Sjis, EachNameConvertsOnItsOwnWhateverCameBefore) {
    const std::string replacement = "\xEF\xBF\xBD";
    for (const char* before : {"\x82", "\x82\xA0\x82", "\x80", "\xFF"}) {
        SCOPED_TRACE(before);
        FromShiftJis(before);
        EXPECT_EQ(FromShiftJis("\xA0"), replacement);
        EXPECT_EQ(FromShiftJis("\x82\xA0"), "あ");
        EXPECT_EQ(FromShiftJis("A"), "A");
    }
    for (const char* before : {"\xE3\x81", "\xFF", "あ\xE3"}) {
        SCOPED_TRACE(before);
        ToShiftJis(before);
        EXPECT_EQ(ToShiftJis("\x82"), "?");
        EXPECT_EQ(ToShiftJis("あ"), "\x82\xA0");
    }
}

}  // namespace
