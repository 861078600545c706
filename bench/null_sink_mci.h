// The MCI interpreter the music probes run Kelvo's music on: the real FluidSynth module, sounding
// into the real-time null sink, so that a machine without a sound device measures it too.
#pragma once

#include "platform/mci/fluid_sequencer.h"
#include "platform/mci/sequencer_mci.h"

#include <memory>
#include <string>

// The interpreter over backend, with the system's SoundFont; backend outlives it.
inline std::unique_ptr<platform::SequencerMci> NullSinkMci(platform::FluidBackend& backend) {
    const std::string soundFont = platform::SystemSoundFont();
    return std::make_unique<platform::SequencerMci>(
        [&backend, soundFont](const std::string& path) {
            return std::unique_ptr<platform::MidiSequencer>(platform::FluidSequencer::Open(
                path, {soundFont, platform::fluid::kNullSink, &backend}));
        },
        [&backend, soundFont] { backend.Prepare(soundFont, platform::fluid::kNullSink); });
}
