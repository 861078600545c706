// The interpreter over sequencers: open under an alias, address it, reply to the mode query.
#include "platform/mci/sequencer_mci.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

struct FakeState {
    std::vector<std::string> opened;
    std::vector<std::string> calls;
    bool playing = false;
    int alive = 0;
    PlayOutcome playOutcome = PlayOutcome::Playing;
};

class FakeSequencer : public MidiSequencer {
public:
    explicit FakeSequencer(FakeState& state) : state_(state) { ++state_.alive; }
    ~FakeSequencer() override { --state_.alive; }
    PlayOutcome Play(bool fromStart) override {
        state_.calls.push_back(fromStart ? "play from start" : "play");
        state_.playing = state_.playOutcome == PlayOutcome::Playing;
        return state_.playOutcome;
    }
    bool Stop() override {
        state_.calls.push_back("stop");
        state_.playing = false;
        return true;
    }
    bool Playing() override { return state_.playing; }

private:
    FakeState& state_;
};

class SequencerMciTest : public testing::Test {
protected:
    FakeState state;
    SequencerMci mci{[this](const std::string& path) -> std::unique_ptr<MidiSequencer> {
        state.opened.push_back(path);
        if (path.find("missing") != std::string::npos) {
            return nullptr;
        }
        return std::make_unique<FakeSequencer>(state);
    }};

    std::uint32_t Send(std::string_view command) { return mci.SendString(command, nullptr, 0); }
};

TEST_F(SequencerMciTest, CommandsReachTheSequencerOpenUnderTheAliasInAnyCase) {
    ASSERT_EQ(Send("open \"/my games/KELVO1.MID\" type sequencer alias midifile"), kMciOk);
    EXPECT_EQ(state.opened, std::vector<std::string>{"/my games/KELVO1.MID"});
    EXPECT_EQ(Send("PLAY MIDIFILE FROM 0"), kMciOk);
    EXPECT_EQ(Send("stop midifile "), kMciOk);
    EXPECT_EQ(Send("play MidiFile"), kMciOk);
    EXPECT_EQ(state.calls, (std::vector<std::string>{"play from start", "stop", "play"}));
}

TEST_F(SequencerMciTest, ModeQueryRepliesPlayingOrStoppedCutToTheBuffer) {
    ASSERT_EQ(Send("open /g/a.mid type sequencer alias midifile"), kMciOk);
    std::string reply(16, ' ');
    EXPECT_EQ(mci.SendString("status midifile mode", &reply, 15), kMciOk);
    EXPECT_EQ(reply, "stopped");
    Send("play midifile from 0");
    EXPECT_EQ(mci.SendString("status midifile mode", &reply, 15), kMciOk);
    EXPECT_EQ(reply, "playing");
    EXPECT_EQ(mci.SendString("status midifile mode", &reply, 4), kMciOk);
    EXPECT_EQ(reply, "pla");
    EXPECT_EQ(mci.SendString("status midifile mode", nullptr, 0), kMciOk);
}

TEST_F(SequencerMciTest, CommandsToAnAliasNotOpenFailAndLeaveTheReplyAlone) {
    std::string reply(16, ' ');
    EXPECT_EQ(mci.SendString("status midifile mode", &reply, 15), kMciAliasNotOpen);
    EXPECT_EQ(reply, std::string(16, ' '));
    EXPECT_EQ(Send("play midifile from 0"), kMciAliasNotOpen);
    EXPECT_EQ(Send("stop midifile "), kMciAliasNotOpen);
    EXPECT_EQ(Send("close midifile"), kMciAliasNotOpen);
    ASSERT_EQ(Send("open /g/a.mid alias other"), kMciOk);
    EXPECT_EQ(Send("play midifile"), kMciAliasNotOpen);
    EXPECT_TRUE(state.calls.empty());
}

TEST_F(SequencerMciTest, FailedOpenLeavesNothingOpen) {
    EXPECT_EQ(Send("open /g/missing.mid type sequencer alias midifile"), kMciCannotOpen);
    EXPECT_EQ(Send("play midifile from 0"), kMciAliasNotOpen);
    EXPECT_EQ(Send("bogus midifile"), kMciUnknownCommand);
    EXPECT_EQ(state.alive, 0);
}

TEST_F(SequencerMciTest, CloseReleasesTheAliasForTheNextOpen) {
    ASSERT_EQ(Send("open /g/a.mid alias midifile"), kMciOk);
    EXPECT_EQ(Send("open /g/b.mid alias MIDIFILE"), kMciAliasInUse);
    EXPECT_EQ(state.alive, 1);
    EXPECT_EQ(Send("close midifile"), kMciOk);
    EXPECT_EQ(state.alive, 0);
    EXPECT_EQ(Send("open /g/b.mid alias midifile"), kMciOk);
    EXPECT_EQ(state.opened, (std::vector<std::string>{"/g/a.mid", "/g/b.mid"}));
}

TEST_F(SequencerMciTest, RefusedPlayKeepsTheDeviceOpenAndStopped) {
    ASSERT_EQ(Send("open /g/a.mid alias midifile"), kMciOk);
    state.playOutcome = PlayOutcome::Refused;
    EXPECT_EQ(Send("play midifile from 0"), kMciDeviceFailed);
    std::string reply(16, ' ');
    EXPECT_EQ(mci.SendString("status midifile mode", &reply, 15), kMciOk);
    EXPECT_EQ(reply, "stopped");
    EXPECT_EQ(state.alive, 1);
}

// Without any sound to be had the game must hear what it hears when the open fails: nothing
// answers the mode query, so its replay monitor never sends another play.
TEST_F(SequencerMciTest, PlayWithoutSoundLetsTheDeviceGoAsAFailedOpen) {
    ASSERT_EQ(Send("open /g/a.mid type sequencer alias midifile"), kMciOk);
    state.playOutcome = PlayOutcome::NoSound;
    EXPECT_EQ(Send("play midifile from 0"), kMciCannotOpen);
    EXPECT_EQ(state.alive, 0);
    std::string reply(16, ' ');
    EXPECT_EQ(mci.SendString("status midifile mode", &reply, 15), kMciAliasNotOpen);
    EXPECT_EQ(reply, std::string(16, ' '));
    for (const char* command : {"stop midifile ", "PLAY MIDIFILE FROM 0", "close midifile"}) {
        EXPECT_EQ(Send(command), kMciAliasNotOpen) << command;
    }
    EXPECT_EQ(state.calls, std::vector<std::string>{"play from start"});
    EXPECT_EQ(Send("open /g/b.mid type sequencer alias midifile"), kMciOk);
    EXPECT_EQ(state.alive, 1);
}

TEST_F(SequencerMciTest, PrepareReachesTheBackendAndOpensNothing) {
    int prepared = 0;
    SequencerMci preparing([](const std::string&) { return nullptr; }, [&] { ++prepared; });
    preparing.Prepare();
    EXPECT_EQ(prepared, 1);
    mci.Prepare();
    EXPECT_TRUE(state.opened.empty());
}

}  // namespace
}  // namespace platform
