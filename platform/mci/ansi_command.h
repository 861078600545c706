// The MCI command strings as Windows' multimedia library takes them: in the system's ANSI code
// page.
#pragma once

#ifdef _WIN32
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The command in the ANSI code page; nothing when a character of it has no place there. No
// character is ever written as a look-alike, so that a tune's path cannot change what the
// command says (a full-width quote would otherwise come out as the quote that ends the path).
std::optional<std::string> MciCommandInAnsi(std::string_view utf8);

}  // namespace platform
#endif
