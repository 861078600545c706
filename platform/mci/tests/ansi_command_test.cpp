// The commands Windows' multimedia library is handed: in the ANSI code page, and never with a
// character written as a look-alike that could change what the command says.
#include "platform/mci/ansi_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <windows.h>

namespace {

TEST(MciCommandInAnsi, APlainCommandGoesAsItStands) {
    EXPECT_EQ(platform::MciCommandInAnsi("open \"C:\\GAMES\\KELVO1.MID\" type sequencer alias "
                                         "MIDIFILE"),
              "open \"C:\\GAMES\\KELVO1.MID\" type sequencer alias MIDIFILE");
    EXPECT_EQ(platform::MciCommandInAnsi(""), "");
}

struct LookAlike {
    const char* path;
    char lookAlike;  // what best fit would write for the path's odd character
};

// Each path has a character that the common code pages lack but write by best fit as a
// look-alike: a full-width quote as the quote that ends the path, a full-width space as a space,
// a full-width letter as the letter. The command is refused, or holds the character itself
// (where the code page has it, as a Japanese system's does), never the look-alike.
TEST(MciCommandInAnsi, NoCharacterBecomesALookAlike) {
    const LookAlike cases[] = {{"C:\\a\xEF\xBC\x82 alias X", '"'},
                               {"C:\\a\xE3\x80\x80"
                                "b",
                                ' '},
                               {"C:\\\xEF\xBC\xA1.MID", 'A'}};
    for (const LookAlike& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string utf8 = std::string("open \"") + c.path + "\" type sequencer";
        const std::optional<std::string> command = platform::MciCommandInAnsi(utf8);
        if (GetACP() == 1252) {
            EXPECT_FALSE(command.has_value());
        }
        if (command) {
            EXPECT_EQ(std::count(command->begin(), command->end(), c.lookAlike),
                      std::count(utf8.begin(), utf8.end(), c.lookAlike));
        }
    }
}

TEST(MciCommandInAnsi, BytesThatAreNoUtf8AreRefused) {
    EXPECT_FALSE(platform::MciCommandInAnsi("open \"\xFF\xFE\" type sequencer").has_value());
}

}  // namespace
