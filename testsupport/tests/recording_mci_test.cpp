// The recording MCI: what it keeps of each command, and how it answers commands and queries.
#include "testsupport/recording_mci.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::RecordingMci;

// Drives the recorder both ways: answering by itself from modeReply and statuses, and wrapped
// round a second recorder that plays the real interpreter. Each test sends commands with and
// without a reply buffer, then compares the answers and the log with what was sent.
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
    // The buffer itself holds "playing" by now, so the blanks can only come from a copy taken
    // before the answer.
    EXPECT_EQ(mci.log()[1].replyGiven, std::string(16, ' '));
    EXPECT_EQ(mci.log()[1].replyLength, 15u);
    // Two sends may fall within one tick of the clock, so equal times pass.
    EXPECT_LE(mci.log()[0].at, mci.log()[2].at);
    mci.Clear();
    EXPECT_TRUE(mci.log().empty());
}

TEST(RecordingMci, AnswersWithTheStatusAndCutsTheReplyAsTheLayerDoes) {
    const struct {
        const char* modeReply;
        std::uint32_t status;
        std::size_t replyLength;
        // With a length of 8 "stopped and more" is cut to 7 characters, "stopped"; with 0 the old
        // text is replaced by an empty reply.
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

TEST(RecordingMci, HandsCommandsOnToARealInterpreterAndKeepsItsAnswers) {
    RecordingMci real;
    real.modeReply = "stopped";
    real.statuses = {{"play midifile", 261}};
    RecordingMci noting(&real);
    // Answers that would show if the wrapper used its own: the query would give "ignored" and the
    // close 5.
    noting.modeReply = "ignored";
    noting.statuses = {{"close midifile", 5}};
    std::string reply(16, ' ');
    EXPECT_EQ(noting.SendString("close midifile", nullptr, 0), 0u);
    EXPECT_EQ(noting.SendString("play midifile", nullptr, 0), 261u);
    EXPECT_EQ(noting.SendString("status midifile mode", &reply, 15), 0u);
    EXPECT_EQ(reply, "stopped");
    EXPECT_EQ(real.Commands(), noting.Commands());

    // Index 1 skips the close, and the query at index 2 has a reply buffer.
    EXPECT_EQ(noting.Commands(1), std::vector<std::string>{"play midifile"});
    EXPECT_EQ(noting.QueryStatuses(), std::vector<std::uint32_t>{0});
    // Three entries are logged, so 3 is just past the end.
    EXPECT_TRUE(noting.QueryStatuses(3).empty());
    EXPECT_EQ(noting.StatusOf("play midifile"), 261u);
    EXPECT_EQ(noting.StatusOf("open"), 0xFFFFFFFFu);
}

}  // namespace
