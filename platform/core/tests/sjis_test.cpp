// Code page 932 text: the characters the games' files hold, and what happens to the rest.
#include "platform/core/sjis.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <cstdint>
#include <iterator>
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

// Characters of other Japanese encodings that the code page has no place for are written as the
// code page's look-alikes, one way only: a name with a wave dash keeps its tilde.
TEST(Sjis, LookAlikesAreWrittenAsTheCodePagesOwnCharacters) {
    EXPECT_EQ(ToShiftJis("〜−¢£¥¬—‖‾"),
              "\x81\x60\x81\x7C\x81\x91\x81\x92\x5C\x81\xCA\x81\x5C\x81\x61\x7E");
    EXPECT_EQ(FromShiftJis(ToShiftJis("〜−")), "～－");
}

// Nothing is written as a byte that reads back as no character at all.
TEST(Sjis, NoCharacterBecomesAByteThatReadsAsNone) {
    EXPECT_EQ(ToShiftJis("\u0080\uF8F0\uF8F1\uF8F2\uF8F3"), "?????");
}

// Every byte and pair of bytes of the code page read, and every character of the basic plane
// written, folded into one number that is the same on every system: a name saved on one reads
// the same on the others. Where it differs, the two systems' tables differ somewhere.
TEST(Sjis, TheWholeCodePageConvertsTheSameOnEverySystem) {
    std::uint64_t hash = 14695981039346656037u;
    const auto fold = [&hash](std::string_view text) {
        for (const unsigned char c : std::to_string(text.size()) + ":" + std::string(text)) {
            hash = (hash ^ c) * 1099511628211u;
        }
    };
    for (int first = 0; first < 256; ++first) {
        fold(FromShiftJis(std::string(1, static_cast<char>(first))));
        if ((first >= 0x81 && first <= 0x9F) || (first >= 0xE0 && first <= 0xFC)) {
            for (int second = 0; second < 256; ++second) {
                fold(
                    FromShiftJis(std::string{static_cast<char>(first), static_cast<char>(second)}));
            }
        }
    }
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c < 0xE000) {
            continue;
        }
        std::string utf8;
        if (c < 0x80) {
            utf8 = {static_cast<char>(c)};
        } else if (c < 0x800) {
            utf8 = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        } else {
            utf8 = {static_cast<char>(0xE0 | (c >> 12)),
                    static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (c & 0x3F))};
        }
        fold(ToShiftJis(utf8));
    }
    EXPECT_EQ(hash, 0xB9A58A1AB7C54E15u);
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

// A long text converts as its parts do one after the other, however its characters fall on
// the pieces the conversion works in.
TEST(Sjis, ALongTextConvertsAsItsPartsDo) {
    const std::string parts[] = {"あ",   "\xEF\xBF\xBD", "A",       "\xF0\x9F\x98\x80",
                                 "\x80", "～",           "\xE3\x81"};
    std::string text;
    std::string expected;
    for (int i = 0; i < 400; ++i) {
        const std::string& part = parts[(i * 3) % std::size(parts)];
        text += part;
        expected += ToShiftJis(part);
    }
    EXPECT_EQ(ToShiftJis(text), expected);
}

// The length of the well-formed UTF-8 sequence text starts with (Unicode's table of them), or 1.
std::size_t WellFormedLength(std::string_view text) {
    struct Form {
        unsigned char lead, leadLast, second, secondLast;
        std::size_t length;
    };
    const Form forms[] = {{0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
                          {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3},
                          {0xEE, 0xEF, 0x80, 0xBF, 3}, {0xF0, 0xF0, 0x90, 0xBF, 4},
                          {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4}};
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (const Form& form : forms) {
        if (at(0) < form.lead || at(0) > form.leadLast) {
            continue;
        }
        if (text.size() < form.length || at(1) < form.second || at(1) > form.secondLast) {
            return 1;
        }
        for (std::size_t i = 2; i < form.length; ++i) {
            if ((at(i) & 0xC0) != 0x80) {
                return 1;
            }
        }
        return form.length;
    }
    return 1;
}

#ifdef _WIN32

// The plain way to convert on Windows: one character at a time through the code page's own
// table, a refused byte (or UTF-8 sequence) replaced on its own: what the conversions must
// give, however they go about it.
std::string PlainFromShiftJis(std::string_view text) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const bool lead = (at(i) >= 0x81 && at(i) <= 0x9F) || (at(i) >= 0xE0 && at(i) <= 0xFC);
        const bool alone = at(i) == 0x80 || at(i) == 0xA0 || at(i) >= 0xFD;
        const int length = lead ? 2 : 1;
        wchar_t wide[2];
        const int count =
            alone || i + length > text.size()
                ? 0
                : MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, text.data() + i, length, wide, 2);
        if (count == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        char utf8[8];
        out.append(utf8, static_cast<std::size_t>(WideCharToMultiByte(
                             CP_UTF8, 0, wide, count, utf8, sizeof utf8, nullptr, nullptr)));
        i += static_cast<std::size_t>(length);
    }
    return out;
}

std::string PlainToShiftJis(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const std::size_t length = WellFormedLength(text);
        wchar_t wide[2];
        const int count = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                              static_cast<int>(length), wide, 2);
        char bytes[8];
        BOOL standIn = FALSE;
        const int written = count == 0 ? 0
                                       : WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide, count,
                                                             bytes, sizeof bytes, "?", &standIn);
        if (written == 0 || standIn) {
            out += '?';
        } else {
            out.append(bytes, static_cast<std::size_t>(written));
        }
        text.remove_prefix(length);
    }
    return out;
}

#else

// The plain way to convert, one iconv call after another over the whole text, skipping one
// byte (or one UTF-8 sequence) where it stops: what the conversions must give, however they
// go about it.
std::string ConvertWhole(const char* to, const char* from, std::string_view text,
                         std::string_view stand, bool utf8In) {
    iconv_t cd = iconv_open(to, from);
    std::string out;
    while (!text.empty()) {
        char buffer[4096];
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        text.remove_prefix(text.size() - inLeft);
        if (result != static_cast<std::size_t>(-1) || text.empty()) {
            continue;
        }
        out += stand;
        const std::size_t skip = utf8In ? WellFormedLength(text) : 1;
        text.remove_prefix(skip);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

std::string PlainFromShiftJis(std::string_view text) {
    return ConvertWhole("UTF-8", "CP932", text, "\xEF\xBF\xBD", false);
}

std::string PlainToShiftJis(std::string_view text) {
    return ConvertWhole("CP932", "UTF-8", text, "?", true);
}

#endif

void ExpectAsAPlainConversion(const std::string& text) {
    ASSERT_EQ(FromShiftJis(text), PlainFromShiftJis(text)) << ::testing::PrintToString(text);
    const std::string shown = FromShiftJis(text);
    ASSERT_EQ(ToShiftJis(shown), PlainToShiftJis(shown)) << ::testing::PrintToString(shown);
    ASSERT_EQ(ToShiftJis(text), PlainToShiftJis(text)) << ::testing::PrintToString(text);
}

// Texts of every kind of byte, from a fixed generator: plain ASCII, lead bytes with trail bytes
// in the ASCII range, bytes that are no character at all, UTF-8 of every length. The long ones
// are mostly bytes past ASCII, so that the pieces iconv gets reach their full length and end
// in the middle of characters, runs of bad bytes and runs of replacement characters.
TEST(Sjis, TheFastWaysGiveWhatAPlainConversionGives) {
    struct Kind {
        std::string pool;
        int maxLength;
        int count;
    };
    const Kind kinds[] = {
        {"A\\~\x7F\x80\x81\x82\x83\x85\x9F\xA0\xA1\xDF\xE0\xE3\xEF\xBF\xBD\xF0\xFC\xFD\xFF\x40\x5C"
         "\x7E\xA0\x9F\x8F\x90\xC3",
         90, 3000},
        {"A\x80\x81\x82\x83\x88\x9F\xA0\xA4\xB1\xBD\xBF\xC3\xE3\xEF\xF0\xFC\xFD\xFF\x40", 300,
         1000},
    };
    std::uint32_t state = 12345;
    for (const Kind& kind : kinds) {
        for (int n = 0; n < kind.count; ++n) {
            std::string text;
            state = state * 1103515245 + 12345;
            const int length = static_cast<int>((state >> 16) % kind.maxLength);
            for (int i = 0; i < length; ++i) {
                state = state * 1103515245 + 12345;
                text += kind.pool[(state >> 16) % kind.pool.size()];
            }
            ASSERT_NO_FATAL_FAILURE(ExpectAsAPlainConversion(text));
        }
    }
}

// Where a piece handed to iconv ends, and how long runs of bad bytes and of plain ASCII are.
TEST(Sjis, CharactersAtTheEndsOfPiecesConvertAsInAWholeText) {
    const auto repeat = [](std::string_view part, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) {
            text += part;
        }
        return text;
    };
    const std::string texts[] = {
        // A two-byte character whose first byte is a piece's last, then stray continuations.
        repeat("\xC3\xA9", 30) + "\xC3\xBD\x80\x80\x80" + "A",
        repeat("\xC3\xA9", 31) + "\xF0\x9F\x98\x80\x80" + "A",
        repeat("\xE3\x81\x82", 21) + "\xE3\x81\x82\x80\x80",
        // Plain ASCII runs either side of the length that is copied rather than converted.
        repeat("\x82\xA0"
               "abcdefg",
               12),
        repeat("\x82\xA0"
               "abcdefgh",
               12),
        repeat("\x82"
               "abcdefg\xFF",
               9),
        "abcdefg\xEF\xBF\xBD"
        "abc",
        // Runs of bytes that are nothing on their own, and of replacement characters.
        repeat("\xFD\x80\xA0\xFF", 20) + "\x82\xA0", repeat("\xEF\xBF\xBD", 40) + "\x82",
        repeat("\x80\xBF\xC0\xC1\xF5\xFF", 15) + "\xE3\x81\x82", repeat("\x82\xA0\x81", 40)};
    for (const std::string& text : texts) {
        ASSERT_NO_FATAL_FAILURE(ExpectAsAPlainConversion(text));
    }
}

}  // namespace
