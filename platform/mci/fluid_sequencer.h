// A MIDI sequencer over the FluidSynth module: one file, one synthesiser, one General MIDI sound
// bank.
#pragma once

#include "platform/mci/fluid_backend.h"
#include "platform/mci/sequencer_mci.h"

#include <QByteArray>

#include <memory>
#include <string>

namespace platform {

struct FluidOptions {
    std::string soundFont;
    fluid::Output output = fluid::kSystemAudio;  // where the synthesiser's sound goes
    FluidBackend* backend = nullptr;  // where FluidSynth comes from; null: the program's own
};

class FluidSequencer : public MidiSequencer {
public:
    // Nothing when the file is no MIDI file within a MIDI file's size, or the sound bank is
    // missing or is no sound bank; a FIFO or a device in either place is refused unopened.
    // None of this needs FluidSynth: the module, the synthesiser with the bank's samples and
    // the sound output come with the first Play. That play fails, then and ever after, when
    // the bank does not load; it finds NoSound when FluidSynth or the output cannot be had.
    static std::unique_ptr<FluidSequencer> Open(const std::string& midiPath,
                                                const FluidOptions& options);
    ~FluidSequencer() override;
    FluidSequencer(const FluidSequencer&) = delete;
    FluidSequencer& operator=(const FluidSequencer&) = delete;

    PlayOutcome Play(bool fromStart) override;
    bool Stop() override;
    bool Playing() override;

    // By-hand output: renders the next frames of sound, moving the piece on by that much; the
    // loudest sample among them (1 is full scale).
    float Render(int frames);
    double SampleRate() const;

private:
    FluidSequencer(FluidBackend& backend, FluidOptions options, QByteArray midi);

    FluidBackend& backend_;
    FluidOptions options_;
    QByteArray midi_;  // the player reads the piece from here
    FluidBackend::Lease lease_;
    fluid::Piece* piece_ = nullptr;
    bool loadFailed_ = false;
};

// The sound bank the system sequencer loads: the "SoundFont" key of the settings section
// VARN/MCI when it is set, else the first of the usual General MIDI sound banks that exists.
std::string SystemSoundFont();

}  // namespace platform
