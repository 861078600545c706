// Paths joined with the system's separator: added only when the folder does not end in one.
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

INSTANTIATE_TEST_SUITE_P(Folders, JoinPath,
                         testing::Values(JoinCase{"/games", "A.MID", "/games/A.MID"},
                                         JoinCase{"/games/", "A.MID", "/games/A.MID"},
                                         JoinCase{"/", "A.MID", "/A.MID"},
                                         JoinCase{"", "A.MID", "/A.MID"},
                                         JoinCase{"/games//", "A.MID", "/games//A.MID"},
                                         JoinCase{"C:\\GAMES", "A.MID", "C:\\GAMES/A.MID"},
                                         JoinCase{"/ゲーム", "曲.MID", "/ゲーム/曲.MID"}));

}  // namespace
