// Code page 932 conversion through iconv's "CP932" table, which (unlike "SHIFT_JIS") maps
// the full-width tilde and the other Windows-only characters the way the games' files hold them.
#include "platform/core/sjis.h"

#include <iconv.h>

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

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at the start of text, or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char secondMin = 0x80;
    unsigned char secondMax = 0xBF;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        secondMin = lead == 0xE0 ? 0xA0 : 0x80;
        secondMax = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        secondMin = lead == 0xF0 ? 0x90 : 0x80;
        secondMax = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < secondMin || byte(1) > secondMax) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(byte(i))) {
            return 0;
        }
    }
    return length;
}

// Opening a converter loads and sets up iconv's tables, far dearer than converting a name, so
// each thread keeps one of each direction for its whole run.
Converter& ConverterTo(bool shiftJis) {
    thread_local Converter toShiftJis("CP932", "UTF-8");
    thread_local Converter fromShiftJis("UTF-8", "CP932");
    Converter& converter = shiftJis ? toShiftJis : fromShiftJis;
    converter.Reset();
    return converter;
}

}  // namespace

std::string ToShiftJis(std::string_view utf8) {
    Converter& converter = ConverterTo(true);
    std::string out;
    out.reserve(utf8.size());
    while (converter.Convert(utf8, out) != Converter::Stop::Done) {
        out += '?';
        const std::size_t length = Utf8SequenceLength(utf8);
        utf8.remove_prefix(length == 0 ? 1 : length);
    }
    return out;
}

std::string FromShiftJis(std::string_view bytes) {
    Converter& converter = ConverterTo(false);
    std::string out;
    out.reserve(bytes.size() * 2);
    while (converter.Convert(bytes, out) != Converter::Stop::Done) {
        out += kReplacementCharacter;
        bytes.remove_prefix(1);
    }
    return out;
}

}  // namespace platform
