// The player's home and the folders under it, from HOME, the account's home and the variables
// that move them.
#include "platform/files/home_folder.h"

#include <gtest/gtest.h>

namespace {

TEST(ChoosePlayerFolder, AnAbsoluteVariableThenAnAbsoluteHomeAndNeverARelativeOne) {
    const struct {
        const char* what;
        // An absolute value is the whole answer, with no ".config" added; an empty or relative one
        // is passed over, so "cfg" with home "/home/u" gives "/home/u/.config".
        const char* movedTo;
        const char* home;
        // Counts only when home is empty or relative: "relhome" with "/home/a" gives
        // "/home/a/.config".
        const char* account;
        // Empty when none of the three is absolute.
        const char* folder;
    } cases[] = {
        {"HOME", "", "/home/u", "/home/a", "/home/u/.config"},
        {"moved by its variable", "/cfg", "/home/u", "/home/a", "/cfg"},
        {"moved, without a home", "/cfg", "", "", "/cfg"},
        {"variable relative", "cfg", "/home/u", "", "/home/u/.config"},
        {"HOME unset or empty", "", "", "/home/a", "/home/a/.config"},
        {"HOME relative", "", "relhome", "/home/a", "/home/a/.config"},
        {"HOME unset, no account home", "", "", "", ""},
        {"HOME and account home relative", "cfg", "relhome", "a", ""},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, since every row fails at the same EXPECT_EQ, which
        // lets the later rows still run.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::ChoosePlayerFolder(
                      QString::fromLatin1(c.movedTo), QString::fromLatin1(c.home),
                      QString::fromLatin1(c.account), QStringLiteral(".config"))
                      .toStdString(),
                  c.folder);
    }
}

}  // namespace
