// The shipped tunes as the FluidSynth sequencer plays them.
#include "kelvo/tests/shipped_tune.h"
#include "kelvo/tunes/tune.h"

#include "platform/mci/fluid_sequencer.h"
#include "testsupport/file_bytes.h"

#include <gtest/gtest.h>

namespace tunes {
namespace {

using testsupport::ReadFileBytes;

TEST_P(ShippedTune, SoundsForItsWholeLengthAndThenReadsStopped) {
    const std::string midi = std::string(KELVO_PROGRAM_DIR "/") + GetParam() + ".MID";
    const Tune tune =
        Parse(ReadFileBytes(std::string(KELVO_TUNES_SOURCE "/") + GetParam() + ".tune"));
    platform::FluidBackend backend({QStringLiteral(VARN_FLUID_MODULE)});
    auto sequencer = platform::FluidSequencer::Open(
        midi, {"/usr/share/sounds/sf2/TimGM6mb.sf2", platform::fluid::kByHand, &backend});
    ASSERT_NE(sequencer, nullptr);
    ASSERT_EQ(sequencer->Play(true), platform::PlayOutcome::Playing);
    const int second = static_cast<int>(sequencer->SampleRate());
    int seconds = 0;
    int silentSeconds = 0;
    while (sequencer->Playing() && seconds < 120) {
        const float peak = sequencer->Render(second);
        silentSeconds += peak < 0.01F ? 1 : 0;
        EXPECT_LT(peak, 1.0F) << "clipped in second " << seconds;
        ++seconds;
    }
    EXPECT_NEAR(seconds, TuneSeconds(tune), 1.0);
    EXPECT_EQ(silentSeconds, 0);
}

}  // namespace
}  // namespace tunes
