// Code page 932 conversion through iconv's "CP932" table, which (unlike "SHIFT_JIS") maps
// the full-width tilde and the other Windows-only characters the way the games' files hold them.
#include "platform/core/sjis.h"

#include "platform/core/utf8.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace platform {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " +
                                     to);
        }
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Back to the initial state, ready for a new text.
    void Reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

    enum class Stop { Done, Invalid, Incomplete };

    // Converts as much of in as it can onto out; in is left at the first byte not converted.
    Stop Convert(std::string_view& in, std::string& out) {
        char buffer[256];
        while (!in.empty()) {
            char* inPtr = const_cast<char*>(in.data());
            std::size_t inLeft = in.size();
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            const int savedErrno = errno;
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            in.remove_prefix(in.size() - inLeft);
            if (result != static_cast<std::size_t>(-1)) {
                continue;
            }
            if (savedErrno == E2BIG) {
                continue;
            }
            return savedErrno == EINVAL ? Stop::Incomplete : Stop::Invalid;
        }
        return Stop::Done;
    }

private:
    iconv_t cd_;
};

// Opening a converter loads and sets up iconv's tables, far dearer than converting a name, so
// each thread keeps one of each direction for its whole run.
Converter& ConverterTo(bool shiftJis) {
    thread_local Converter toShiftJis("CP932", "UTF-8");
    thread_local Converter fromShiftJis("UTF-8", "CP932");
    Converter& converter = shiftJis ? toShiftJis : fromShiftJis;
    converter.Reset();
    return converter;
}

// iconv reads ahead of a character the code page cannot hold and reads it all again after the
// stop, and each stop costs a call. Plain ASCII is the same in both encodings and the
// replacement character is never in the code page, so both are written here at once, and iconv
// gets the rest in short pieces, each cut before the start of a character.
constexpr std::size_t kPieceBytes = 64;

unsigned char ByteAt(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]);
}

// How many plain ASCII bytes text starts with.
std::size_t AsciiRun(std::string_view text) {
    std::size_t end = 0;
    while (end < text.size() && ByteAt(text, end) < 0x80) {
        ++end;
    }
    return end;
}

bool IsReplacementAt(std::string_view text, std::size_t i) {
    return i + 2 < text.size() && ByteAt(text, i) == 0xEF && ByteAt(text, i + 1) == 0xBF &&
           ByteAt(text, i + 2) == 0xBD;
}

std::string_view NextPiece(std::string_view text) {
    std::size_t cut = 1;
    while (cut < text.size() && cut < kPieceBytes && ByteAt(text, cut) >= 0x80 &&
           !IsReplacementAt(text, cut)) {
        ++cut;
    }
    for (int back = 0;
         back < 3 && cut < text.size() && cut > 1 && IsUtf8Continuation(ByteAt(text, cut));
         ++back) {
        --cut;
    }
    return text.substr(0, cut);
}

}  // namespace

std::string ToShiftJis(std::string_view utf8) {
    Converter& converter = ConverterTo(true);
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        if (const std::size_t ascii = AsciiRun(utf8); ascii > 0) {
            out.append(utf8.substr(0, ascii));
            utf8.remove_prefix(ascii);
            continue;
        }
        if (IsReplacementAt(utf8, 0)) {
            out += '?';
            utf8.remove_prefix(kReplacementCharacter.size());
            continue;
        }
        std::string_view piece = NextPiece(utf8);
        utf8.remove_prefix(piece.size());
        while (converter.Convert(piece, out) != Converter::Stop::Done) {
            out += '?';
            const std::size_t length = Utf8SequenceLength(piece);
            piece.remove_prefix(length == 0 ? 1 : length);
        }
    }
    return out;
}

// The lead bytes of the code page's two-byte characters; their second byte may be anything,
// plain ASCII included.
bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Bytes that are no character of the code page on their own.
bool IsInvalidSingleByte(unsigned char byte) {
    return byte == 0x80 || byte == 0xA0 || byte >= 0xFD;
}

std::string FromShiftJis(std::string_view bytes) {
    Converter& converter = ConverterTo(false);
    std::string out;
    out.reserve(bytes.size() * 2);
    while (!bytes.empty()) {
        if (const std::size_t ascii = AsciiRun(bytes); ascii > 0) {
            out.append(bytes.substr(0, ascii));
            bytes.remove_prefix(ascii);
            continue;
        }
        if (IsInvalidSingleByte(ByteAt(bytes, 0))) {
            out += kReplacementCharacter;
            bytes.remove_prefix(1);
            continue;
        }
        // The characters up to the next plain ASCII one, a pair at a time where a lead byte
        // begins one; after a byte iconv refuses, the walk starts again from the byte after it,
        // as a conversion of the whole text would.
        std::size_t end = 0;
        while (end < bytes.size() && end < kPieceBytes && ByteAt(bytes, end) >= 0x80) {
            end += IsLeadByte(ByteAt(bytes, end)) ? 2 : 1;
        }
        std::string_view piece = bytes.substr(0, std::min(end, bytes.size()));
        const std::size_t length = piece.size();
        const bool stopped = converter.Convert(piece, out) != Converter::Stop::Done;
        bytes.remove_prefix(length - piece.size());
        if (stopped) {
            out += kReplacementCharacter;
            bytes.remove_prefix(1);
            converter.Reset();
        }
    }
    return out;
}

}  // namespace platform
