// The recording MCI: what it keeps of each command, and how it answers commands and queries.
#include "testsupport/recording_mci.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::RecordingMci;

TEST(RecordingMci, KeepsEveryCommandAndTellsQueriesApart) {
    RecordingMci mci;
    std::string reply(16, ' ');
    EXPECT_EQ(mci.SendString("play midifile", nullptr, 0), 0u);
    EXPECT_EQ(mci.SendString("status midifile mode", &reply, 15), 0u);
    EXPECT_EQ(mci.SendString("play midifile", nullptr, 0), 0u);

    EXPECT_EQ(mci.Commands(), (std::vector<std::string>{"play midifile", "play midifile"}));
    EXPECT_EQ(mci.Count("play midifile"), 2);
    EXPECT_EQ(mci.Count("status midifile mode"), 1);
    EXPECT_EQ(mci.Queries(), 1);
    ASSERT_EQ(mci.log().size(), 3u);
    EXPECT_TRUE(mci.log()[1].withReply);
    EXPECT_EQ(mci.log()[1].replyGiven, std::string(16, ' '));
    EXPECT_EQ(mci.log()[1].replyLength, 15u);
    EXPECT_LE(mci.log()[0].at, mci.log()[2].at);
    mci.Clear();
    EXPECT_TRUE(mci.log().empty());
}

TEST(RecordingMci, AnswersWithTheStatusAndCutsTheReplyAsTheLayerDoes) {
    const struct {
        const char* modeReply;
        std::uint32_t status;
        std::size_t replyLength;
        std::string expected;
    } cases[] = {
        {"playing", 0, 15, "playing"},
        {"stopped and more", 0, 8, "stopped"},
        {"stopped", 277, 15, "unchanged"},  // a failed query leaves the buffer alone
        {"stopped", 0, 0, ""},
    };
    for (const auto& c : cases) {
        RecordingMci mci;
        mci.modeReply = c.modeReply;
        mci.statuses = {{"status midifile mode", c.status}};
        std::string reply = "unchanged";
        EXPECT_EQ(mci.SendString("status midifile mode", &reply, c.replyLength), c.status);
        EXPECT_EQ(reply, c.expected) << c.modeReply << " " << c.replyLength;
        EXPECT_EQ(mci.SendString("close midifile", nullptr, 0), 0u);
    }
}

}  // namespace
