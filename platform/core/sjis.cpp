// Code page 932 conversion through iconv's "CP932" table, which (unlike "SHIFT_JIS") maps
// the full-width tilde and the other Windows-only characters the way the games' files hold them.
#include "platform/core/sjis.h"

#include "platform/core/sjis_bytes.h"
#include "platform/core/utf8.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace platform {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// A converted text written in place, into room taken once for the longest the text can come to.
class Output {
public:
    explicit Output(std::size_t most) { text_.resize(most); }

    void Append(const char* bytes, std::size_t count) {
        Room(count);
        std::memcpy(text_.data() + used_, bytes, count);
        used_ += count;
    }
    void Append(std::size_t count, char byte) {
        Room(count);
        std::memset(text_.data() + used_, byte, count);
        used_ += count;
    }
    void AppendRepeated(std::string_view bytes, std::size_t times) {
        Room(bytes.size() * times);
        for (std::size_t i = 0; i < times; ++i, used_ += bytes.size()) {
            std::memcpy(text_.data() + used_, bytes.data(), bytes.size());
        }
    }

    // The free room after the text, for iconv to write into, made at least count long.
    char* Free(std::size_t count) {
        Room(count);
        return text_.data() + used_;
    }
    std::size_t FreeSize() const { return text_.size() - used_; }
    void Wrote(std::size_t count) { used_ += count; }

    std::string Take() {
        text_.resize(used_);
        return std::move(text_);
    }

private:
    void Room(std::size_t count) {
        if (text_.size() - used_ < count) {
            text_.resize(std::max(text_.size() * 2, used_ + count));
        }
    }

    std::string text_;
    std::size_t used_ = 0;
};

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

    // Back to the initial state, ready for a new text. Only a stop can leave anything behind:
    // a text converted to its end leaves the converter as it found it.
    void Reset() {
        if (stopped_) {
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            stopped_ = false;
        }
    }

    enum class Stop { Done, Invalid, Incomplete };

    // Converts as much of in as it can onto out; in is left at the first byte not converted.
    Stop Convert(std::string_view& in, Output& out) {
        while (!in.empty()) {
            char* inPtr = const_cast<char*>(in.data());
            std::size_t inLeft = in.size();
            char* const start = out.Free(in.size());
            char* outPtr = start;
            std::size_t outLeft = out.FreeSize();
            const std::size_t result = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            const int savedErrno = errno;
            out.Wrote(static_cast<std::size_t>(outPtr - start));
            in.remove_prefix(in.size() - inLeft);
            if (result != static_cast<std::size_t>(-1)) {
                continue;
            }
            if (savedErrno == E2BIG) {
                out.Free(out.FreeSize() + 16);
                continue;
            }
            stopped_ = true;
            return savedErrno == EINVAL ? Stop::Incomplete : Stop::Invalid;
        }
        return Stop::Done;
    }

private:
    iconv_t cd_;
    bool stopped_ = false;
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
// stop, and each call costs far more than a byte of plain ASCII. Long ASCII runs are the same
// in both encodings and copied at once, the replacement character is never in the code page
// and written here, and iconv gets the rest, short ASCII runs included, in short pieces, each
// cut before the start of a character.
constexpr std::size_t kPieceBytes = 64;

// A run of plain ASCII this long is copied rather than handed to iconv with its neighbours.
constexpr std::size_t kCopiedAsciiRun = 8;

unsigned char ByteAt(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]);
}

// How many plain ASCII bytes text has from from on, looked at eight bytes at a time while it
// lasts.
std::size_t AsciiRun(std::string_view text, std::size_t from) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    std::size_t end = from;
    for (std::uint64_t word = 0; text.size() - end >= sizeof word; end += sizeof word) {
        std::memcpy(&word, text.data() + end, sizeof word);
        if ((word & kHighBits) != 0) {
            break;
        }
    }
    while (end < text.size() && ByteAt(text, end) < 0x80) {
        ++end;
    }
    return end - from;
}

// Whether the plain ASCII run of length ascii at from is copied at once: long enough, or with
// nothing after it for iconv to take along.
bool IsCopiedAsciiRun(std::string_view text, std::size_t from, std::size_t ascii) {
    return ascii >= kCopiedAsciiRun || from + ascii == text.size();
}

bool IsReplacementAt(std::string_view text, std::size_t i) {
    return i + 2 < text.size() && ByteAt(text, i) == 0xEF && ByteAt(text, i + 1) == 0xBF &&
           ByteAt(text, i + 2) == 0xBD;
}

// How many replacement characters follow one another from from on.
std::size_t ReplacementRun(std::string_view text, std::size_t from) {
    std::size_t count = 0;
    while (IsReplacementAt(text, from + count * kReplacementCharacter.size())) {
        ++count;
    }
    return count;
}

// Bytes no UTF-8 character starts with, whatever follows them: a continuation byte, the two
// leads of overlong forms, and leads past U+10FFFF.
bool NeverStartsUtf8(unsigned char byte) {
    return IsUtf8Continuation(byte) || byte == 0xC0 || byte == 0xC1 || byte >= 0xF5;
}

// The end of the piece from from on: the next replacement character or long ASCII run, cut
// before the start of a character and after kPieceBytes or little more.
std::size_t PieceEnd(std::string_view text, std::size_t from) {
    const std::size_t last = std::min(text.size(), from + kPieceBytes);
    std::size_t cut = from + 1;
    while (cut < last) {
        if (ByteAt(text, cut) < 0x80) {
            const std::size_t ascii = AsciiRun(text, cut);
            if (ascii >= kCopiedAsciiRun) {
                break;
            }
            cut += ascii;
            continue;
        }
        if (IsReplacementAt(text, cut)) {
            break;
        }
        ++cut;
    }
    // A cut inside a well-formed character moves to the character's start, or past its end
    // where the piece starts with it; a cut among stray continuation bytes can stay, as iconv
    // refuses those one at a time wherever they fall.
    if (cut < text.size() && IsUtf8Continuation(ByteAt(text, cut))) {
        std::size_t start = cut;
        for (int back = 0; back < 3 && start > from && IsUtf8Continuation(ByteAt(text, start));
             ++back) {
            --start;
        }
        if (const std::size_t length = Utf8SequenceLength(text.substr(start));
            start + length > cut) {
            cut = start > from ? start : start + length;
        }
    }
    return cut;
}

}  // namespace

std::string ToShiftJis(std::string_view utf8) {
    Converter& converter = ConverterTo(true);
    // No character takes more bytes in the code page than in UTF-8.
    Output out(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        if (const std::size_t ascii = AsciiRun(utf8, at);
            ascii > 0 && (IsCopiedAsciiRun(utf8, at, ascii) || IsReplacementAt(utf8, at + ascii))) {
            out.Append(utf8.data() + at, ascii);
            at += ascii;
            continue;
        }
        if (const std::size_t replacements = ReplacementRun(utf8, at); replacements > 0) {
            out.Append(replacements, '?');
            at += replacements * kReplacementCharacter.size();
            continue;
        }
        const std::size_t end = PieceEnd(utf8, at);
        std::string_view piece = utf8.substr(at, end - at);
        at = end;
        while (converter.Convert(piece, out) != Converter::Stop::Done) {
            // iconv refuses these at once, so a run of them needs no call each.
            if (NeverStartsUtf8(ByteAt(piece, 0))) {
                std::size_t broken = 1;
                while (broken < piece.size() && NeverStartsUtf8(ByteAt(piece, broken))) {
                    ++broken;
                }
                out.Append(broken, '?');
                piece.remove_prefix(broken);
                continue;
            }
            out.Append(1, '?');
            const std::size_t length = Utf8SequenceLength(piece);
            piece.remove_prefix(length == 0 ? 1 : length);
        }
    }
    return out.Take();
}

std::string FromShiftJis(std::string_view bytes) {
    Converter& converter = ConverterTo(false);
    // No byte of the code page takes more than three bytes of UTF-8.
    Output out(bytes.size() * 3);
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (const std::size_t ascii = AsciiRun(bytes, at);
            ascii > 0 && (IsCopiedAsciiRun(bytes, at, ascii) ||
                          IsInvalidSingleByte(ByteAt(bytes, at + ascii)))) {
            out.Append(bytes.data() + at, ascii);
            at += ascii;
            continue;
        }
        if (IsInvalidSingleByte(ByteAt(bytes, at))) {
            std::size_t end = at + 1;
            while (end < bytes.size() && IsInvalidSingleByte(ByteAt(bytes, end))) {
                ++end;
            }
            out.AppendRepeated(kReplacementCharacter, end - at);
            at = end;
            continue;
        }
        // The characters up to the next invalid byte or long ASCII run, a pair at a time where
        // a lead byte begins one; after a byte iconv refuses, the walk starts again from the
        // byte after it, as a conversion of the whole text would.
        const std::size_t last = std::min(bytes.size(), at + kPieceBytes);
        std::size_t end = at;
        while (end < last) {
            const unsigned char byte = ByteAt(bytes, end);
            if (byte < 0x80) {
                const std::size_t ascii = AsciiRun(bytes, end);
                if (ascii >= kCopiedAsciiRun) {
                    break;
                }
                end += ascii;
                continue;
            }
            if (IsInvalidSingleByte(byte)) {
                break;
            }
            end += IsLeadByte(byte) ? 2 : 1;
        }
        std::string_view piece = bytes.substr(at, std::min(end, bytes.size()) - at);
        const std::size_t length = piece.size();
        const bool stopped = converter.Convert(piece, out) != Converter::Stop::Done;
        at += length - piece.size();
        if (stopped) {
            out.Append(kReplacementCharacter.data(), kReplacementCharacter.size());
            ++at;
            converter.Reset();
        }
    }
    return out.Take();
}

}  // namespace platform
