// Paths joined with the system's separator: added only when the folder does not end in one,
// where what ends a folder is the system's own answer.
#include "platform/files/paths.h"

#include <gtest/gtest.h>

namespace {

struct JoinCase {
    const char* folder;
    const char* name;
    const char* path;
};

class JoinPath : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinPath, AddsTheSeparatorOnlyWhenTheFolderDoesNotEndInOne) {
    EXPECT_EQ(platform::JoinPath(QString::fromUtf8(GetParam().folder),
                                 QString::fromUtf8(GetParam().name)),
              QString::fromUtf8(GetParam().path));
}

#ifdef _WIN32
// Windows joins with its own "\", and a folder that ends in "/", as Qt writes the folders it
// hands back, gets no second separator.
const JoinCase kCases[] = {
    {"C:\\GAMES", "A.MID", "C:\\GAMES\\A.MID"},
    {"C:\\", "A.MID", "C:\\A.MID"},
    {"", "A.MID", "\\A.MID"},
    {"C:/GAMES", "A.MID", "C:/GAMES\\A.MID"},
    {"C:/GAMES/", "A.MID", "C:/GAMES/A.MID"},
    {"C:/", "A.MID", "C:/A.MID"},
    {"C:\\GAMES\\\\", "A.MID", "C:\\GAMES\\\\A.MID"},
    {"C:\\ゲーム", "曲.MID", "C:\\ゲーム\\曲.MID"},
};
#else
const JoinCase kCases[] = {
    {"/games", "A.MID", "/games/A.MID"},
    {"/games/", "A.MID", "/games/A.MID"},
    {"/", "A.MID", "/A.MID"},
    {"", "A.MID", "/A.MID"},
    {"/games//", "A.MID", "/games//A.MID"},
    // A backslash is a character of the name here.
    {"C:\\GAMES", "A.MID", "C:\\GAMES/A.MID"},
    {"/ゲーム", "曲.MID", "/ゲーム/曲.MID"},
};
#endif

INSTANTIATE_TEST_SUITE_P(Folders, JoinPath, testing::ValuesIn(kCases));

}  // namespace
