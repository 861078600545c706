// The tune text, the MIDI files made from it, and the shipped tunes as written.
#include "kelvo/tunes/tune.h"
#include "kelvo/tests/shipped_tune.h"

#include "testsupport/file_bytes.h"

#include <gtest/gtest.h>

namespace tunes {
namespace {

using testsupport::ReadFileBytes;

TEST(ParseTune, ReadsPitchesLengthsChordsRestsAndAccents) {
    const Tune tune = Parse(
        "title T\ntempo 100\nmeter 3/4\n"
        "track Lead # the tune\nchannel 2\nprogram 13\nvelocity 80\ngate 50\n"
        "C4/4 F#4/4. Bb3/8 | r/2 C4+E4/4! | kick/8~ A0/8 G9/2 |\n");
    EXPECT_EQ(tune.title, "T");
    EXPECT_EQ(tune.tempo, 100);
    EXPECT_EQ(tune.beatsPerBar, 3);
    ASSERT_EQ(tune.tracks.size(), 1u);
    const Track& track = tune.tracks[0];
    EXPECT_EQ(track.name, "Lead");
    EXPECT_EQ(track.channel, 1);
    EXPECT_EQ(track.program, 12);
    const std::vector<std::tuple<int, int, int, int>> expected = {
        {0, 240, 60, 80},    {480, 360, 66, 80},  {1200, 120, 58, 80}, {2400, 240, 60, 96},
        {2400, 240, 64, 96}, {2880, 120, 36, 56}, {3120, 120, 21, 80}, {3360, 480, 127, 80}};
    ASSERT_EQ(track.notes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto [tick, length, key, velocity] = expected[i];
        EXPECT_EQ(track.notes[i].tick, static_cast<std::uint32_t>(tick)) << i;
        EXPECT_EQ(track.notes[i].length, static_cast<std::uint32_t>(length)) << i;
        EXPECT_EQ(track.notes[i].key, key) << i;
        EXPECT_EQ(track.notes[i].velocity, velocity) << i;
    }
    EXPECT_EQ(tune.length, 4320u);
    EXPECT_DOUBLE_EQ(TuneSeconds(tune), 5.4);
}

TEST(ParseTune, RepeatsNestAndMoveOnByTheirWholeSpan) {
    const Tune tune = Parse("track A\n[ C4/4 [ D4/8 ]x2 ]x3 E4/2 |\n");
    ASSERT_EQ(tune.tracks.size(), 1u);
    std::vector<int> keys;
    std::vector<std::uint32_t> ticks;
    for (const Note& note : tune.tracks[0].notes) {
        keys.push_back(note.key);
        ticks.push_back(note.tick);
    }
    EXPECT_EQ(keys, (std::vector<int>{60, 62, 62, 60, 62, 62, 60, 62, 62, 64}));
    EXPECT_EQ(ticks,
              (std::vector<std::uint32_t>{0, 480, 720, 960, 1440, 1680, 1920, 2400, 2640, 2880}));
    EXPECT_EQ(tune.length, 3840u);
}

TEST(ParseTune, RefusesWhatWouldMakeAWrongTune) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"track A\nC4/4 C4/4 |\n", "line 2: bar ends 960"},
        {"track A\nH4/4\n", "line 2: unknown pitch"},
        {"track A\nC4/3\n", "line 2: a note wants a length"},
        {"track A\nC4\n", "line 2: a note wants a length"},
        {"track A\nC10/4\n", "line 2: unknown pitch"},
        {"track A\n[ C4/4\n", "line 2: \"[\" left open"},
        {"track A\nC4/4 ]x2\n", "line 2: \"]\" without"},
        {"track A\n[ C4/4 ]x0\n", "line 2: a repeat wants"},
        {"channel 3\n", "line 1: channel comes before any track"},
        {"C4/4\n", "line 1: notes come before any track"},
        {"track A\nchannel 17\n", "line 2: channel wants 1 to 16"},
        {"tempo fast\n", "line 1: tempo wants"},
        {"meter 4\n", "line 1: meter wants"},
        {"track A\nloudness 3\nC4/1\n", ""},
        {"track A\nC4/1\ntrack B\nC4/2\n", "track B is 960 ticks long, the longest 1920"},
        {"# nothing\n", "no track"},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<Tune> tune = ParseTune(c.text, &error);
        EXPECT_FALSE(tune.has_value()) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave " << error;
    }
}

TEST(MidiFileBytes, WritesATempoTrackAndOneTrackPerPartEndingTogether) {
    const Tune tune = Parse(
        "title Ab\ntempo 120\nmeter 2/4\ntrack P\nprogram 1\nC4/4 r/4 |\n"
        "track D\nchannel 10\nkick/2 |\n");
    const std::string bytes = MidiFileBytes(tune);
    const std::string header("MThd\0\0\0\6\0\1\0\3\1\xE0", 14);
    const std::string conductor(
        "MTrk\0\0\0\x1A"
        "\0\xFF\x03\x02"
        "Ab"
        "\0\xFF\x51\x03\x07\xA1\x20"      // 500000 microseconds a quarter
        "\0\xFF\x58\x04\x02\x02\x18\x08"  // 2/4
        "\x87\x40\xFF\x2F\0",             // ends at tick 960
        34);
    const std::string part(
        "MTrk\0\0\0\x1E"
        "\0\xFF\x03\x01P"
        "\0\xB0\x07\x64"
        "\0\xB0\x0A\x40"
        "\0\xC0\x00"
        "\0\x90\x3C\x5A"
        "\x83\x30\x80\x3C\x00"  // sounds 432 of its 480 ticks
        "\x84\x10\xFF\x2F\0",
        38);
    EXPECT_EQ(bytes.substr(0, header.size() + conductor.size() + part.size()),
              header + conductor + part);
    // The drum track takes no program change.
    EXPECT_EQ(bytes.find('\xC9'), std::string::npos);
    EXPECT_NE(bytes.find(std::string("\0\x99\x24", 3)), std::string::npos);
}

TEST_P(ShippedTune, IsAShortLoopWithMelodyBassAndDrums) {
    const Tune tune =
        Parse(ReadFileBytes(std::string(KELVO_TUNES_SOURCE "/") + GetParam() + ".tune"));
    EXPECT_GE(TuneSeconds(tune), 30.0);
    EXPECT_LE(TuneSeconds(tune), 90.0);
    EXPECT_GE(tune.tracks.size(), 3u);
    bool drums = false;
    for (const Track& track : tune.tracks) {
        EXPECT_FALSE(track.notes.empty()) << track.name;
        drums = drums || track.channel == 9;
    }
    EXPECT_TRUE(drums);
    EXPECT_EQ(ReadFileBytes(std::string(KELVO_PROGRAM_DIR "/") + GetParam() + ".MID"),
              MidiFileBytes(tune));
}

INSTANTIATE_TEST_SUITE_P(Kelvo, ShippedTune, testing::Values("KELVO1", "KELVO2", "KELVO3"));

}  // namespace
}  // namespace tunes
