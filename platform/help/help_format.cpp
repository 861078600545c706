// Reading a help page through the format's elements and bounds, and writing it out again.
#include "platform/help/help_format.h"

#include "platform/core/utf8.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace platform {
namespace {

// Where an element may stand, and what it may hold.
enum class Kind {
    Inline,      // text-level: may stand in the body, a block, an item, a cell or another inline
    Block,       // p, headings, hr, tables and lists: in the body, an item or a cell
    List,        // ul, ol, dl: hold items only
    ListItem,    // li, in ul or ol
    Definition,  // dt and dd, in dl
    Table,       // holds rows only
    Row,         // tr, in a table; holds cells only
    Cell,        // td and th, in a row
    Document,    // html, head, title, meta, body: the page's frame, read apart from the rest
};

enum class Value {
    Colour,
    Align,
    VAlign,
    Pixels,
    Length,
    Span,
    FontSize,
    Text,
    TableStyle,
    Picture,  // a picture's source: kept apart, and written as the picture's own name
};

struct Attribute {
    std::string_view name;
    Value value;
    int max = 0;  // the largest number a Pixels, Length or Span value may give
};

struct Element {
    std::string_view name;
    Kind kind;
    bool isVoid;
    std::span<const Attribute> attributes;
};

constexpr int kMaxPixels = 4096;
constexpr int kMaxSpacing = 64;
constexpr int kMaxBorder = 16;
constexpr int kMaxSpan = 64;

constexpr Attribute kBody[] = {{"bgcolor", Value::Colour}, {"text", Value::Colour}};
constexpr Attribute kAligned[] = {{"align", Value::Align}};
constexpr Attribute kRule[] = {{"width", Value::Length, kMaxPixels}};
constexpr Attribute kTable[] = {{"width", Value::Length, kMaxPixels},
                                {"border", Value::Pixels, kMaxBorder},
                                {"cellspacing", Value::Pixels, kMaxSpacing},
                                {"cellpadding", Value::Pixels, kMaxSpacing},
                                {"bgcolor", Value::Colour},
                                {"align", Value::Align},
                                {"style", Value::TableStyle}};
constexpr Attribute kRow[] = {
    {"bgcolor", Value::Colour}, {"align", Value::Align}, {"valign", Value::VAlign}};
constexpr Attribute kCell[] = {{"width", Value::Length, kMaxPixels},
                               {"height", Value::Pixels, kMaxPixels},
                               {"bgcolor", Value::Colour},
                               {"align", Value::Align},
                               {"valign", Value::VAlign},
                               {"colspan", Value::Span, kMaxSpan},
                               {"rowspan", Value::Span, kMaxSpan}};
constexpr Attribute kFont[] = {
    {"size", Value::FontSize}, {"color", Value::Colour}, {"face", Value::Text}};
constexpr Attribute kLink[] = {{"href", Value::Text}, {"name", Value::Text}};
constexpr Attribute kImage[] = {{"src", Value::Picture},
                                {"alt", Value::Text},
                                {"width", Value::Pixels, kMaxPixels},
                                {"height", Value::Pixels, kMaxPixels}};

constexpr std::span<const Attribute> kNoAttributes{};

constexpr Element kElements[] = {
    {"html", Kind::Document, false, kNoAttributes},
    {"head", Kind::Document, false, kNoAttributes},
    {"title", Kind::Document, false, kNoAttributes},
    {"meta", Kind::Document, true, kNoAttributes},
    {"body", Kind::Document, false, kBody},
    {"p", Kind::Block, false, kAligned},
    {"h1", Kind::Block, false, kAligned},
    {"h2", Kind::Block, false, kAligned},
    {"h3", Kind::Block, false, kAligned},
    {"h4", Kind::Block, false, kAligned},
    {"h5", Kind::Block, false, kAligned},
    {"h6", Kind::Block, false, kAligned},
    {"hr", Kind::Block, true, kRule},
    {"ul", Kind::List, false, kNoAttributes},
    {"ol", Kind::List, false, kNoAttributes},
    {"dl", Kind::List, false, kNoAttributes},
    {"li", Kind::ListItem, false, kNoAttributes},
    {"dt", Kind::Definition, false, kNoAttributes},
    {"dd", Kind::Definition, false, kNoAttributes},
    {"table", Kind::Table, false, kTable},
    {"tr", Kind::Row, false, kRow},
    {"td", Kind::Cell, false, kCell},
    {"th", Kind::Cell, false, kCell},
    {"a", Kind::Inline, false, kLink},
    {"b", Kind::Inline, false, kNoAttributes},
    {"i", Kind::Inline, false, kNoAttributes},
    {"u", Kind::Inline, false, kNoAttributes},
    {"em", Kind::Inline, false, kNoAttributes},
    {"strong", Kind::Inline, false, kNoAttributes},
    {"small", Kind::Inline, false, kNoAttributes},
    {"big", Kind::Inline, false, kNoAttributes},
    {"sub", Kind::Inline, false, kNoAttributes},
    {"sup", Kind::Inline, false, kNoAttributes},
    {"code", Kind::Inline, false, kNoAttributes},
    {"tt", Kind::Inline, false, kNoAttributes},
    {"font", Kind::Inline, false, kFont},
    {"br", Kind::Inline, true, kNoAttributes},
    {"img", Kind::Inline, true, kImage},
};

const Element* FindElement(std::string_view name) {
    for (const Element& element : kElements) {
        if (element.name == name) {
            return &element;
        }
    }
    return nullptr;
}

struct NamedCharacter {
    std::string_view name;
    char32_t code;
};

constexpr NamedCharacter kNamedCharacters[] = {
    {"amp", U'&'},    {"lt", U'<'},       {"gt", U'>'},      {"quot", U'"'},    {"apos", U'\''},
    {"nbsp", 0xA0},   {"copy", 0xA9},     {"reg", 0xAE},     {"yen", 0xA5},     {"times", 0xD7},
    {"divide", 0xF7}, {"middot", 0xB7},   {"deg", 0xB0},     {"plusmn", 0xB1},  {"laquo", 0xAB},
    {"raquo", 0xBB},  {"hellip", 0x2026}, {"mdash", 0x2014}, {"ndash", 0x2013}, {"larr", 0x2190},
    {"uarr", 0x2191}, {"rarr", 0x2192},   {"darr", 0x2193},
};

constexpr char32_t kReplacement = 0xFFFD;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), Lower);
    return lowered;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsCharacter(char32_t code) {
    return code != 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

// A character reference at the start of text ("&amp;", "&#12354;", "&#x3042;"): the character
// and the bytes it took, or nothing when the text is a plain ampersand.
std::optional<std::pair<char32_t, std::size_t>> CharacterReference(std::string_view text) {
    const std::size_t end = text.find(';', 1);
    if (end == std::string_view::npos || end > 12) {
        return std::nullopt;
    }
    const std::string_view body = text.substr(1, end - 1);
    if (body.size() >= 2 && body[0] == '#') {
        const bool hex = body[1] == 'x' || body[1] == 'X';
        const std::string_view digits = body.substr(hex ? 2 : 1);
        if (digits.empty()) {
            return std::nullopt;
        }
        char32_t code = 0;
        for (const char c : digits) {
            int digit = -1;
            if (IsDigit(c)) {
                digit = c - '0';
            } else if (hex && Lower(c) >= 'a' && Lower(c) <= 'f') {
                digit = Lower(c) - 'a' + 10;
            }
            if (digit < 0) {
                return std::nullopt;
            }
            code = std::min<char32_t>(code * (hex ? 16 : 10) + digit, 0x110000);
        }
        return std::pair{IsCharacter(code) ? code : kReplacement, end + 1};
    }
    for (const NamedCharacter& named : kNamedCharacters) {
        if (named.name == body) {
            return std::pair{named.code, end + 1};
        }
    }
    return std::nullopt;
}

// Page bytes as the characters they stand for: references resolved, broken UTF-8 replaced.
std::string DecodeText(std::string_view raw) {
    std::string text;
    text.reserve(raw.size());
    std::size_t at = 0;
    while (at < raw.size()) {
        if (raw[at] == '&') {
            if (const auto reference = CharacterReference(raw.substr(at))) {
                AppendUtf8(text, reference->first);
                at += reference->second;
                continue;
            }
        }
        // A broken sequence, and a NUL, shows as the replacement character for its first byte.
        const std::size_t length = Utf8SequenceLength(raw.substr(at));
        if (length == 0 || raw[at] == '\0') {
            AppendUtf8(text, kReplacement);
            ++at;
            continue;
        }
        text.append(raw.substr(at, length));
        at += length;
    }
    return text;
}

// Decoded text written back as HTML: markup characters and the no-break space as references.
void AppendEscaped(std::string& out, std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                if (c == '\xC2' && at + 1 < text.size() && text[at + 1] == '\xA0') {
                    out += "&nbsp;";
                    ++at;
                } else {
                    out += c;
                }
        }
    }
}

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), IsSpace);
}

std::optional<int> Number(std::string_view digits, int max) {
    if (digits.empty() || digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), IsDigit)) {
        return std::nullopt;
    }
    int number = 0;
    for (const char c : digits) {
        number = number * 10 + (c - '0');
    }
    if (number > max) {
        return std::nullopt;
    }
    return number;
}

bool IsHex(char c) {
    return IsDigit(c) || (Lower(c) >= 'a' && Lower(c) <= 'f');
}

std::optional<std::string> Colour(std::string_view text) {
    static constexpr std::string_view kNames[] = {
        "black", "silver", "gray",  "white",  "maroon", "red",  "purple", "fuchsia",
        "green", "lime",   "olive", "yellow", "navy",   "blue", "teal",   "aqua"};
    text = Trim(text);
    if (!text.empty() && text[0] == '#' && (text.size() == 4 || text.size() == 7) &&
        std::all_of(text.begin() + 1, text.end(), IsHex)) {
        return std::string(text);
    }
    const std::string lowered = LowerAscii(text);
    if (std::find(std::begin(kNames), std::end(kNames), lowered) != std::end(kNames)) {
        return lowered;
    }
    return std::nullopt;
}

std::optional<std::string> OneOf(std::string_view text,
                                 std::initializer_list<std::string_view> words) {
    const std::string lowered = LowerAscii(Trim(text));
    if (std::find(words.begin(), words.end(), lowered) != words.end()) {
        return lowered;
    }
    return std::nullopt;
}

// The style of a table: its border's collapse and colour, nothing else. Other properties are
// left out, as unknown attributes are.
std::optional<std::string> TableStyle(std::string_view text) {
    std::string written;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(';'), text.size());
        const std::string_view declaration = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (IsBlank(declaration)) {
            continue;
        }
        const std::size_t colon = declaration.find(':');
        if (colon == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string property = LowerAscii(Trim(declaration.substr(0, colon)));
        const std::string_view value = declaration.substr(colon + 1);
        std::optional<std::string> checked;
        if (property == "border-collapse") {
            checked = OneOf(value, {"collapse", "separate"});
        } else if (property == "border-color") {
            checked = Colour(value);
        } else {
            continue;
        }
        if (!checked) {
            return std::nullopt;
        }
        written += written.empty() ? "" : "; ";
        written += property + ": " + *checked;
    }
    return written;
}

std::optional<std::string> CheckValue(const Attribute& attribute, std::string_view value) {
    if (value.size() > kMaxHelpValueBytes) {
        return std::nullopt;
    }
    switch (attribute.value) {
        case Value::Colour:
            return Colour(value);
        case Value::Align:
            return OneOf(value, {"left", "center", "right", "justify"});
        case Value::VAlign:
            return OneOf(value, {"top", "middle", "bottom", "baseline"});
        case Value::Pixels:
            if (const auto number = Number(Trim(value), attribute.max)) {
                return std::to_string(*number);
            }
            return std::nullopt;
        case Value::Length: {
            std::string_view digits = Trim(value);
            const bool percent = !digits.empty() && digits.back() == '%';
            if (percent) {
                digits.remove_suffix(1);
            }
            if (const auto number = Number(digits, percent ? 100 : attribute.max)) {
                return std::to_string(*number) + (percent ? "%" : "");
            }
            return std::nullopt;
        }
        case Value::Span:
            if (const auto number = Number(Trim(value), attribute.max); number && *number > 0) {
                return std::to_string(*number);
            }
            return std::nullopt;
        case Value::FontSize: {
            const std::string_view size = Trim(value);
            const std::size_t sign = !size.empty() && (size[0] == '+' || size[0] == '-') ? 1 : 0;
            if (size.size() == sign + 1 && size[sign] >= '1' && size[sign] <= '7') {
                return std::string(size);
            }
            return std::nullopt;
        }
        case Value::Text:
        case Value::Picture:
            return std::string(value);
        case Value::TableStyle:
            return TableStyle(value);
    }
    return std::nullopt;
}

// A tag's name for a notice: short, and only plain characters.
std::string Shown(std::string_view text, std::size_t most = 24) {
    std::string shown;
    for (const char c : text.substr(0, most)) {
        const auto byte = static_cast<unsigned char>(c);
        shown += byte >= 0x20 && byte < 0x7F ? c : '?';
    }
    if (text.size() > most) {
        shown += "...";
    }
    return shown;
}

struct RawAttribute {
    const Attribute* known;
    std::string_view value;  // as the page has it, references unresolved
};

class PageReader {
public:
    explicit PageReader(std::string_view bytes) : in_(bytes) {}

    HelpPage Read() {
        HelpPage page;
        if (in_.size() > kMaxHelpPageBytes) {
            page.check.fault = HelpFault::TooLarge;
            return page;
        }
        if (in_.substr(0, 3) == "\xEF\xBB\xBF") {
            at_ = 3;
        }
        out_.reserve(in_.size() + in_.size() / 8 + 64);
        out_ += "<html>";
        while (at_ < in_.size() && check_.ok()) {
            if (in_[at_] == '<' && ReadMarkup()) {
                continue;
            }
            if (!check_.ok()) {
                break;
            }
            // Text up to the next tag; a '<' that starts no tag is text of its own.
            const std::size_t from = at_;
            at_ = in_.find('<', at_ + 1);
            at_ = at_ == std::string_view::npos ? in_.size() : at_;
            Text(from, DecodeText(in_.substr(from, at_ - from)));
        }
        if (check_.ok()) {
            StartBody();
            while (!open_.empty()) {
                Close();
            }
            out_ += "</body></html>";
            page.html = std::move(out_);
            page.pictures = std::move(pictures_);
        }
        page.check = std::move(check_);
        return page;
    }

private:
    bool Fail(HelpFault fault, std::size_t where, std::string name = {}, std::string other = {}) {
        check_.fault = fault;
        check_.line = LineAt(where);
        check_.name = std::move(name);
        check_.other = std::move(other);
        return false;
    }

    // Lines are counted forward only, as far as each fault or tag needs them.
    int LineAt(std::size_t where) {
        for (; counted_ < where && counted_ < in_.size(); ++counted_) {
            if (in_[counted_] == '\n') {
                ++line_;
            }
        }
        return line_;
    }

    // At a '<': reads a comment, declaration or tag. False when the '<' starts none of them (it
    // is then text) or the page was refused.
    bool ReadMarkup() {
        const std::size_t from = at_;
        const std::string_view rest = in_.substr(at_);
        if (rest.substr(0, 4) == "<!--") {
            const std::size_t end = in_.find("-->", at_ + 4);
            at_ = end == std::string_view::npos ? in_.size() : end + 3;
            return true;
        }
        if (rest.size() >= 2 && (rest[1] == '!' || rest[1] == '?')) {
            const std::size_t end = in_.find('>', at_);
            if (end == std::string_view::npos) {
                return Fail(HelpFault::UnclosedTag, from);
            }
            at_ = end + 1;
            return true;
        }
        const bool end = rest.size() >= 2 && rest[1] == '/';
        const std::size_t nameAt = at_ + (end ? 2 : 1);
        if (nameAt >= in_.size() || !IsAsciiLetter(in_[nameAt])) {
            return false;
        }
        std::size_t nameEnd = nameAt;
        while (nameEnd < in_.size() && !IsSpace(in_[nameEnd]) && in_[nameEnd] != '/' &&
               in_[nameEnd] != '>') {
            ++nameEnd;
        }
        const std::string name = LowerAscii(in_.substr(nameAt, nameEnd - nameAt));
        at_ = nameEnd;
        if (end) {
            const std::size_t close = in_.find('>', at_);
            if (close == std::string_view::npos) {
                return Fail(HelpFault::UnclosedTag, from);
            }
            at_ = close + 1;
            EndTag(from, name);
            return check_.ok();
        }
        const Element* element = FindElement(name);
        if (element == nullptr) {
            return Fail(HelpFault::UnknownElement, from, Shown(name));
        }
        std::vector<RawAttribute> attributes;
        if (!ReadAttributes(from, *element, attributes)) {
            return false;
        }
        StartTag(from, *element, attributes);
        return check_.ok();
    }

    // Reads a start tag's attributes up to its end, keeping the first of each that the element
    // knows.
    bool ReadAttributes(std::size_t from, const Element& element,
                        std::vector<RawAttribute>& attributes) {
        for (;;) {
            while (at_ < in_.size() && IsSpace(in_[at_])) {
                ++at_;
            }
            if (at_ >= in_.size()) {
                return Fail(HelpFault::UnclosedTag, from);
            }
            if (in_[at_] == '>') {
                ++at_;
                return true;
            }
            if (in_[at_] == '/') {
                ++at_;
                continue;
            }
            const std::size_t nameAt = at_++;
            while (at_ < in_.size() && !IsSpace(in_[at_]) && in_[at_] != '/' && in_[at_] != '>' &&
                   in_[at_] != '=') {
                ++at_;
            }
            std::string name = LowerAscii(in_.substr(nameAt, at_ - nameAt));
            while (at_ < in_.size() && IsSpace(in_[at_])) {
                ++at_;
            }
            std::string_view value;
            if (at_ < in_.size() && in_[at_] == '=') {
                ++at_;
                while (at_ < in_.size() && IsSpace(in_[at_])) {
                    ++at_;
                }
                if (at_ < in_.size() && (in_[at_] == '"' || in_[at_] == '\'')) {
                    const std::size_t close = in_.find(in_[at_], at_ + 1);
                    if (close == std::string_view::npos) {
                        return Fail(HelpFault::UnclosedTag, from);
                    }
                    value = in_.substr(at_ + 1, close - at_ - 1);
                    at_ = close + 1;
                } else {
                    const std::size_t valueAt = at_;
                    while (at_ < in_.size() && !IsSpace(in_[at_]) && in_[at_] != '>') {
                        ++at_;
                    }
                    value = in_.substr(valueAt, at_ - valueAt);
                }
            }
            const auto known =
                std::find_if(element.attributes.begin(), element.attributes.end(),
                             [&](const Attribute& attribute) { return attribute.name == name; });
            if (known == element.attributes.end()) {
                continue;
            }
            const Attribute* attribute = &*known;
            if (std::none_of(attributes.begin(), attributes.end(),
                             [&](const RawAttribute& kept) { return kept.known == attribute; })) {
                attributes.push_back({attribute, value});
            }
        }
    }

    // The attributes kept from the tag, checked and written in the page's order.
    bool AppendAttributes(std::size_t from, const Element& element,
                          const std::vector<RawAttribute>& attributes, std::string& tag) {
        for (const RawAttribute& raw : attributes) {
            const std::string value = DecodeText(raw.value);
            const std::optional<std::string> checked = CheckValue(*raw.known, value);
            if (!checked) {
                return Fail(HelpFault::BadValue, from, std::string(element.name),
                            std::string(raw.known->name) + "=\"" + Shown(value, 32) + "\"");
            }
            tag += ' ';
            tag += raw.known->name;
            tag += "=\"";
            AppendEscaped(tag, raw.known->value == Value::Picture
                                   ? HelpPictureName(PictureIndex(*checked))
                                   : *checked);
            tag += '"';
        }
        return true;
    }

    // The picture's number in the page's list; a source named again keeps its first number.
    std::size_t PictureIndex(const std::string& source) {
        const auto found = std::find(pictures_.begin(), pictures_.end(), source);
        if (found != pictures_.end()) {
            return static_cast<std::size_t>(found - pictures_.begin());
        }
        pictures_.push_back(source);
        return pictures_.size() - 1;
    }

    void StartTag(std::size_t from, const Element& start,
                  const std::vector<RawAttribute>& attributes) {
        const Element* element = &start;
        if (element->kind == Kind::Document) {
            DocumentTag(from, *element, attributes);
            return;
        }
        StartBody();
        if (++elements_ > kMaxHelpElements) {
            Fail(HelpFault::TooManyElements, from);
            return;
        }
        if (element->name == "img" && ++images_ > kMaxHelpImages) {
            Fail(HelpFault::TooManyImages, from);
            return;
        }
        while (!open_.empty() && ClosedBy(*open_.back(), *element)) {
            Close();
        }
        if (!Holds(open_.empty() ? nullptr : open_.back(), *element) ||
            (element->name == "a" && IsOpen("a"))) {
            Fail(HelpFault::Misplaced, from, std::string(element->name));
            return;
        }
        if (element->kind == Kind::Table && Count(Kind::Table) >= kMaxHelpTableNesting) {
            Fail(HelpFault::TablesTooDeep, from);
            return;
        }
        if (element->kind == Kind::List && Count(Kind::List) >= kMaxHelpListNesting) {
            Fail(HelpFault::ListsTooDeep, from);
            return;
        }
        if (!element->isVoid && open_.size() >= static_cast<std::size_t>(kMaxHelpNesting)) {
            Fail(HelpFault::NestedTooDeep, from);
            return;
        }
        std::string tag = "<";
        tag += element->name;
        if (!AppendAttributes(from, *element, attributes, tag)) {
            return;
        }
        tag += '>';
        out_ += tag;
        if (!element->isVoid) {
            open_.push_back(element);
        }
    }

    // html, head, title, meta and body frame the page; they stand before its content only.
    void DocumentTag(std::size_t from, const Element& element,
                     const std::vector<RawAttribute>& attributes) {
        if (inBody_) {
            Fail(HelpFault::Misplaced, from, std::string(element.name));
            return;
        }
        if (element.name == "head" && !headDone_ && !headOpen_) {
            out_ += "<head>";
            headOpen_ = true;
        } else if (element.name == "title") {
            ReadTitle(from);
        } else if (element.name == "body") {
            std::string tag = "<body";
            if (!AppendAttributes(from, element, attributes, tag)) {
                return;
            }
            StartBody(tag + ">");
        }
    }

    // A title holds text only, up to its end tag.
    void ReadTitle(std::size_t from) {
        std::size_t end = at_;
        for (;;) {
            end = in_.find("</", end);
            if (end == std::string_view::npos) {
                Fail(HelpFault::UnclosedTag, from, "title");
                return;
            }
            if (LowerAscii(in_.substr(end + 2, 5)) == "title") {
                break;
            }
            end += 2;
        }
        const std::size_t close = in_.find('>', end);
        if (close == std::string_view::npos) {
            Fail(HelpFault::UnclosedTag, end, "title");
            return;
        }
        if (!headOpen_) {
            out_ += "<head>";
            headOpen_ = true;
        }
        out_ += "<title>";
        AppendEscaped(out_, DecodeText(in_.substr(at_, end - at_)));
        out_ += "</title>";
        at_ = close + 1;
    }

    void StartBody(std::string_view tag = "<body>") {
        if (inBody_) {
            return;
        }
        if (headOpen_) {
            out_ += "</head>";
            headOpen_ = false;
        }
        headDone_ = true;
        inBody_ = true;
        out_ += tag;
    }

    void EndTag(std::size_t from, const std::string& name) {
        const Element* element = FindElement(name);
        if (element == nullptr) {
            Fail(HelpFault::UnknownElement, from, Shown(name));
            return;
        }
        if (element->kind == Kind::Document) {
            if (name == "head" && headOpen_) {
                out_ += "</head>";
                headOpen_ = false;
                headDone_ = true;
            }
            return;
        }
        if (element->isVoid) {
            return;
        }
        StartBody();
        // The end tags a page may leave out (paragraphs, items, rows and cells) close with the
        // element around them; any other element left open is a fault.
        for (std::size_t depth = open_.size(); depth-- > 0;) {
            const Element& open = *open_[depth];
            if (open.name == element->name) {
                while (open_.size() > depth) {
                    Close();
                }
                return;
            }
            if (!EndMayBeLeftOut(open)) {
                const bool isOpen = std::any_of(open_.begin(), open_.begin() + depth,
                                                [&](const Element* o) { return o == element; });
                if (isOpen) {
                    Fail(HelpFault::Misnested, from, std::string(element->name),
                         std::string(open.name));
                }
                return;
            }
        }
    }

    void Text(std::size_t from, const std::string& text) {
        if (!inBody_) {
            if (IsBlank(text)) {
                return;
            }
            StartBody();
        }
        if (!open_.empty()) {
            const Element& holder = *open_.back();
            if ((holder.kind == Kind::List || holder.kind == Kind::Table ||
                 holder.kind == Kind::Row) &&
                !IsBlank(text)) {
                Fail(HelpFault::StrayText, from, std::string(holder.name));
                return;
            }
        }
        AppendEscaped(out_, text);
    }

    static bool EndMayBeLeftOut(const Element& element) {
        return element.name == "p" || element.kind == Kind::ListItem ||
               element.kind == Kind::Definition || element.kind == Kind::Row ||
               element.kind == Kind::Cell;
    }

    // Whether opening next closes the open element first, as a new paragraph ends the last.
    static bool ClosedBy(const Element& open, const Element& next) {
        if (open.name == "p") {
            return next.kind != Kind::Inline;
        }
        switch (open.kind) {
            case Kind::ListItem:
                return next.kind == Kind::ListItem;
            case Kind::Definition:
                return next.kind == Kind::Definition;
            case Kind::Cell:
                return next.kind == Kind::Cell || next.kind == Kind::Row;
            case Kind::Row:
                return next.kind == Kind::Row;
            default:
                return false;
        }
    }

    // Whether holder (the body when null) may hold child.
    static bool Holds(const Element* holder, const Element& child) {
        const Kind kind = holder == nullptr ? Kind::Cell : holder->kind;
        switch (child.kind) {
            case Kind::Inline:
                return kind == Kind::Inline || kind == Kind::Block || kind == Kind::ListItem ||
                       kind == Kind::Definition || kind == Kind::Cell;
            case Kind::Block:
            case Kind::List:
            case Kind::Table:
                return kind == Kind::ListItem || kind == Kind::Definition || kind == Kind::Cell;
            case Kind::ListItem:
                return holder != nullptr && (holder->name == "ul" || holder->name == "ol");
            case Kind::Definition:
                return holder != nullptr && holder->name == "dl";
            case Kind::Row:
                return kind == Kind::Table;
            case Kind::Cell:
                return holder != nullptr && kind == Kind::Row;
            case Kind::Document:
                return false;
        }
        return false;
    }

    int Count(Kind kind) const {
        return static_cast<int>(std::count_if(open_.begin(), open_.end(),
                                              [&](const Element* o) { return o->kind == kind; }));
    }

    bool IsOpen(std::string_view name) const {
        return std::any_of(open_.begin(), open_.end(),
                           [&](const Element* o) { return o->name == name; });
    }

    void Close() {
        out_ += "</";
        out_ += open_.back()->name;
        out_ += '>';
        open_.pop_back();
    }

    std::string_view in_;
    std::size_t at_ = 0;
    std::size_t counted_ = 0;
    int line_ = 1;
    std::string out_;
    std::vector<const Element*> open_;
    int elements_ = 0;
    int images_ = 0;
    std::vector<std::string> pictures_;
    bool headOpen_ = false;
    bool headDone_ = false;
    bool inBody_ = false;
    HelpPageCheck check_;
};

}  // namespace

std::string HelpPictureName(std::size_t index) {
    return "varn-help:picture/" + std::to_string(index);
}

HelpPage CheckHelpPage(std::string_view bytes) {
    return PageReader(bytes).Read();
}

std::string HelpFaultText(const HelpPageCheck& check) {
    switch (check.fault) {
        case HelpFault::None:
            return {};
        case HelpFault::TooLarge:
            return "ページが大きすぎます（" + std::to_string(kMaxHelpPageBytes / 1024) +
                   " KBまで）。";
        case HelpFault::TooManyElements:
            return "タグが多すぎます（" + std::to_string(kMaxHelpElements) + "個まで）。";
        case HelpFault::NestedTooDeep:
            return "タグの入れ子が深すぎます（" + std::to_string(kMaxHelpNesting) + "段まで）。";
        case HelpFault::TablesTooDeep:
            return "表の中の表に、さらに表があります（表の入れ子は" +
                   std::to_string(kMaxHelpTableNesting) + "段まで）。";
        case HelpFault::ListsTooDeep:
            return "箇条書きの入れ子が深すぎます（" + std::to_string(kMaxHelpListNesting) +
                   "段まで）。";
        case HelpFault::TooManyImages:
            return "画像が多すぎます（" + std::to_string(kMaxHelpImages) + "個まで）。";
        case HelpFault::UnknownElement:
            return "ヘルプでは使えないタグ <" + check.name + "> があります。";
        case HelpFault::Misplaced:
            return "タグ <" + check.name + "> はこの場所には置けません。";
        case HelpFault::Misnested:
            return "</" + check.name + "> の前に、閉じていないタグ <" + check.other +
                   "> があります。";
        case HelpFault::StrayText:
            return "<" + check.name + "> の中の、項目の外に文字があります。";
        case HelpFault::BadValue:
            return "タグ <" + check.name + "> の " + check.other + " は使えない値です。";
        case HelpFault::UnclosedTag:
            return "終わりのないタグがあります。";
    }
    return {};
}

}  // namespace platform
