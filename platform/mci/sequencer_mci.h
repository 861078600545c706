// An MCI command interpreter over MIDI sequencers: one open piece per alias.
#pragma once

#include "platform/mci/mci.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform {

// What a play came to.
enum class PlayOutcome {
    Playing,
    Refused,  // the piece would not play; the device stays open
    NoSound,  // no sound can be had at all: no synthesiser, or no sound output
};

// One MIDI file opened for playing.
class MidiSequencer {
public:
    virtual ~MidiSequencer() = default;
    // Starts playing, from the beginning when fromStart is set, else from where it stopped.
    virtual PlayOutcome Play(bool fromStart) = 0;
    virtual bool Stop() = 0;
    // False once stopped, and as soon as the last note of the piece has been played.
    virtual bool Playing() = 0;
};

// Opens path for playing; nothing when the file or the sound bank is missing or unreadable.
using SequencerOpener = std::function<std::unique_ptr<MidiSequencer>(const std::string& path)>;

// Runs the command strings of ParseMciCommand against sequencers made by an opener. A sequencer
// whose play finds NoSound is let go as an open that failed: that play fails as the open, every
// later command on its alias fails as on an alias not open, and the mode query leaves its
// reply as it was, so the game hears the same silence as when the device cannot be opened.
class SequencerMci : public Mci {
public:
    explicit SequencerMci(SequencerOpener opener, std::function<void()> prepare = {})
        : opener_(std::move(opener)), prepare_(std::move(prepare)) {}

    std::uint32_t SendString(std::string_view command, std::string* reply,
                             std::size_t replyLength) override;
    void Prepare() override;

private:
    SequencerOpener opener_;
    std::function<void()> prepare_;
    std::map<std::string, std::unique_ptr<MidiSequencer>> open_;
};

}  // namespace platform
