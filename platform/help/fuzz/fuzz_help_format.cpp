// Feeds arbitrary bytes to the help page format: nothing may crash, every refusal has words for
// the player, and a page written out afresh is accepted again and written out unchanged.
#include "platform/help/help_format.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// Whether text is whole UTF-8 with no NUL: all the text layout is ever handed.
bool IsCleanUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (lead == 0 || (lead >= 0x80 && lead < 0xC2) || lead > 0xF4 ||
            at + length > text.size()) {
            return false;
        }
        for (std::size_t i = 1; i < length; ++i) {
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
                return false;
            }
        }
        at += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const platform::HelpPage page = platform::CheckHelpPage(bytes);
    if (!page.check.ok()) {
        Check(page.html.empty());
        Check(!platform::HelpFaultText(page.check).empty());
        return 0;
    }
    Check(IsCleanUtf8(page.html));
    const platform::HelpPage again = platform::CheckHelpPage(page.html);
    Check(again.check.ok());
    Check(again.html == page.html);
    return 0;
}
