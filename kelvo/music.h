// Kelvo's background music: open, play and stop one MIDI piece and start it again when it ends.
#pragma once

#include "platform/mci/mci.h"

#include <QTimer>

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

// The music module. It outlives the main window, which is made afresh for every new game, so
// the program owns it and hands it to each window. Its monitor is a timer of the interface
// thread: make the module after the application object and end it before.
class KelvoMusic {
public:
    // How often the replay monitor asks whether the piece has run out.
    static constexpr int kMonitorIntervalMs = 80;

    explicit KelvoMusic(platform::Mci& mci);
    KelvoMusic(const KelvoMusic&) = delete;
    KelvoMusic& operator=(const KelvoMusic&) = delete;

    // Stops and closes the piece open under "midifile" and opens path in its place. An empty
    // path sends nothing and returns 0; a path holding a double quote cannot be put into the
    // command and is not opened.
    std::uint32_t OpenMidi(const std::string& path);
    // Plays the piece from the beginning, turns replay on and starts the monitor once, or wakes
    // it.
    std::uint32_t PlayMidi();
    // Stops the piece and turns replay off; the monitor goes on polling.
    std::uint32_t StopMidi();
    // Music will soon be asked for: lets the MCI layer load what playing needs in the
    // background. Sends no command.
    void PrepareMidi() { mci_.Prepare(); }

    // Whether the replay monitor is polling. Once started it runs until the program ends, but
    // for the while its query finds nothing open (a piece that could not open, a machine with no
    // sound): then it sleeps until the next PlayMidi.
    bool MonitorRunning() const { return monitor_.isActive(); }

    // 1 while music is on: the monitor plays a piece that has run out again.
    std::int16_t MidiRepeat = 0;

private:
    void PollMode();

    platform::Mci& mci_;
    QTimer monitor_;
};

// The names of the regular files in folder whose names match "*.MID" in any case (links are
// followed; a FIFO, a device or a folder is left out), sorted by name so that the list is the
// same on every run; an unreadable or missing folder gives an empty list.
std::vector<std::string> ListMidiFiles(const std::string& folder);

}  // namespace kelvo
