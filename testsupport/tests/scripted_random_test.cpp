// The scripted random source: draws in script order, and a draw past the script fails the test.
#include "testsupport/scripted_random.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(ScriptedRandom, HandsOutTheScriptInOrderAndLogsReseeds) {
    testsupport::ScriptedRandom random{0.25, 0.5};
    random.SeedFromClock();
    EXPECT_EQ(random.Next(), 0.25);
    random.Script({0.75});
    EXPECT_EQ(random.Next(), 0.5);
    EXPECT_EQ(random.Next(), 0.75);
    EXPECT_EQ(random.log(), (std::vector<std::string>{"SeedFromClock", "Next", "Next", "Next"}));
    EXPECT_EQ(random.seeds(), 1);
    EXPECT_EQ(random.draws(), 3);
    EXPECT_EQ(random.remaining(), 0u);
}

TEST(ScriptedRandom, ADrawThatWasNotScriptedFailsTheTest) {
    testsupport::ScriptedRandom random{0.5};
    random.Next();
    EXPECT_NONFATAL_FAILURE(random.Next(), "draw 2 was not scripted");
}

}  // namespace
