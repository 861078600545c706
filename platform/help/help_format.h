// The help page format: the small part of HTML a help page needs, checked within fixed bounds and
// written out afresh, so the text layout only ever sees a page we have read through ourselves.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Bounds of one help page. Our own help file keeps well inside each of them; the widest page they
// let through still lays out in well under a second.
inline constexpr std::size_t kMaxHelpPageBytes = 256 * 1024;
inline constexpr int kMaxHelpElements = 4000;
inline constexpr int kMaxHelpNesting = 24;  // elements open at once inside the body
inline constexpr int kMaxHelpTableNesting = 2;
inline constexpr int kMaxHelpListNesting = 3;
inline constexpr int kMaxHelpImages = 32;
inline constexpr std::size_t kMaxHelpValueBytes = 2048;  // one attribute's value

// Why a page was refused.
enum class HelpFault {
    None,
    TooLarge,         // more bytes than a page may hold
    TooManyElements,  // more tags than a page may hold
    NestedTooDeep,    // too many elements inside one another
    TablesTooDeep,    // a table inside a table inside a table
    ListsTooDeep,     // lists inside lists past the bound
    TooManyImages,
    UnknownElement,  // name: a tag that is not part of the format
    Misplaced,    // name: a tag where it cannot stand (a cell outside a row, a title in the body)
    Misnested,    // name: the end tag; other: the element still open inside it
    StrayText,    // name: the table or list that holds text outside its rows or items
    BadValue,     // name: the element; other: the attribute and its value
    UnclosedTag,  // a tag, comment-free declaration or title that never ends
};

struct HelpPageCheck {
    HelpFault fault = HelpFault::None;
    int line = 0;  // the line of the page where the fault starts, from 1
    std::string name;
    std::string other;

    bool ok() const { return fault == HelpFault::None; }
};

struct HelpPage {
    HelpPageCheck check;
    // The page written out again in the format, as UTF-8: every element closed, only the
    // attributes the format knows, text escaped. Empty when the page was refused.
    std::string html;
    // What the page's pictures name as their sources, each once, in the order they first come.
    // The html names picture i by HelpPictureName(i) instead, so that the text layout never
    // sees a name it could look for on the disk by itself; only the viewer's loader reads these.
    std::vector<std::string> pictures;
};

// The name the written page gives its picture number index: an address of our own scheme,
// which names no file.
std::string HelpPictureName(std::size_t index);

// Reads a help page (UTF-8 HTML bytes) and either writes it out afresh or says why not.
HelpPage CheckHelpPage(std::string_view bytes);

// The reason for a refusal, in the player's words (Japanese, UTF-8); the line is told apart.
std::string HelpFaultText(const HelpPageCheck& check);

}  // namespace platform
