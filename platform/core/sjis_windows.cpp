// Code page 932 conversion through Windows' own tables, MultiByteToWideChar and
// WideCharToMultiByte. Windows either converts a whole text or refuses it, so a text it refuses
// is walked a character at a time, and each byte or character it cannot take is replaced on its
// own, as the conversion on the other systems replaces it.
#include "platform/core/sjis.h"

#include "platform/core/sjis_bytes.h"
#include "platform/core/utf8.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace platform {
namespace {

constexpr UINT kCodePage = 932;
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

int Length(std::size_t size) {
    return static_cast<int>(size);
}

// The UTF-16 of bytes in the code page; false when the code page refuses any of them (a byte
// that cannot lead or trail, a pair with no character, a lead byte cut off by the end).
bool Decode(UINT codePage, std::string_view bytes, std::wstring& wide) {
    wide.clear();
    if (bytes.empty()) {
        return true;
    }
    const int count = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                          Length(bytes.size()), nullptr, 0);
    if (count <= 0) {
        return false;
    }
    wide.resize(static_cast<std::size_t>(count));
    return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), Length(bytes.size()),
                               wide.data(), count) == count;
}

// Appends wide in codePage. A character the code page lacks becomes "?", never Windows' own
// guess at a look-alike, which differs from system to system.
void Encode(UINT codePage, std::wstring_view wide, std::string& out) {
    if (wide.empty()) {
        return;
    }
    const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const char* standIn = codePage == CP_UTF8 ? nullptr : "?";
    const int count = WideCharToMultiByte(codePage, flags, wide.data(), Length(wide.size()),
                                          nullptr, 0, standIn, nullptr);
    if (count <= 0) {
        out.append(wide.size(), '?');
        return;
    }
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(count));
    WideCharToMultiByte(codePage, flags, wide.data(), Length(wide.size()), out.data() + at, count,
                        standIn, nullptr);
}

// Characters Windows' table leaves out that the conversion on the other systems writes as the
// code page's look-alike, one way only (reading the bytes back gives the look-alike): the
// Shift-JIS forms of the wave dash, the minus sign and their kin. Taking them here too keeps a
// name's bytes the same whichever system saved it.
struct OneWay {
    wchar_t from;
    wchar_t to;
};
constexpr OneWay kOneWay[] = {
    {L'\u00A2', L'\uFFE0'}, {L'\u00A3', L'\uFFE1'}, {L'\u00A5', L'\\'},
    {L'\u00AC', L'\uFFE2'}, {L'\u2014', L'\u2015'}, {L'\u2016', L'\u2225'},
    {L'\u203E', L'~'},      {L'\u2212', L'\uFF0D'}, {L'\u301C', L'\uFF5E'},
};

// What a character becomes before Windows encodes it. Windows' table gives the bytes that are
// no character here (0x80, 0xA0, 0xFD to 0xFF) to U+0080 and U+F8F0 to U+F8F3; those are
// refused as the bytes are refused when read, so no name is saved that reads back otherwise.
wchar_t BeforeEncoding(wchar_t c) {
    if (c == L'\u0080' || (c >= L'\uF8F0' && c <= L'\uF8F3')) {
        return L'\uFFFD';
    }
    for (const OneWay& oneWay : kOneWay) {
        if (c == oneWay.from) {
            return oneWay.to;
        }
    }
    return c;
}

// A run of characters handed to Windows in one call is cut after about this many bytes, so that
// a text refused again and again is tried again only over short runs.
constexpr std::size_t kRunBytes = 64;

unsigned char ByteAt(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]);
}

// The bytes of the characters from from on up to the next byte that is no character at all,
// ending after a whole character; a lead byte takes the byte after it along, whatever it is.
std::size_t RunEnd(std::string_view bytes, std::size_t from) {
    std::size_t end = from;
    while (end < bytes.size() && end - from < kRunBytes &&
           !IsInvalidSingleByte(ByteAt(bytes, end))) {
        end += IsLeadByte(ByteAt(bytes, end)) ? 2 : 1;
    }
    return std::min(end, bytes.size());
}

}  // namespace

std::string ToShiftJis(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::wstring wide;
    std::size_t at = 0;
    while (at < utf8.size()) {
        // Well-formed characters of the basic plane, converted together; none past it is in
        // the code page.
        std::size_t end = at;
        for (std::size_t length = 0;
             end < utf8.size() && (length = Utf8SequenceLength(utf8.substr(end))) != 0 &&
             length < 4;
             end += length) {
        }
        if (end > at) {
            Decode(CP_UTF8, utf8.substr(at, end - at), wide);
            for (wchar_t& c : wide) {
                c = BeforeEncoding(c);
            }
            Encode(kCodePage, wide, out);
            at = end;
            continue;
        }
        const std::size_t length = Utf8SequenceLength(utf8.substr(at));
        out += '?';
        at += length == 0 ? 1 : length;
    }
    return out;
}

std::string FromShiftJis(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 3);
    std::wstring wide;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (IsInvalidSingleByte(ByteAt(bytes, at))) {
            out += kReplacementCharacter;
            ++at;
            continue;
        }
        const std::size_t end = RunEnd(bytes, at);
        if (Decode(kCodePage, bytes.substr(at, end - at), wide)) {
            Encode(CP_UTF8, wide, out);
            at = end;
            continue;
        }
        // Refused somewhere in the run: its characters one at a time up to the one refused,
        // whose first byte alone shows as the replacement character. The walk goes on from the
        // byte after it, which may lead a character of its own.
        while (at < end) {
            const std::size_t length = IsLeadByte(ByteAt(bytes, at)) ? 2 : 1;
            if (at + length > bytes.size() || !Decode(kCodePage, bytes.substr(at, length), wide)) {
                out += kReplacementCharacter;
                ++at;
                break;
            }
            Encode(CP_UTF8, wide, out);
            at += length;
        }
    }
    return out;
}

}  // namespace platform
