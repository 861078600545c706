// Whether the system could take the synthesiser's sound at all, told from the places a sound
// server or an ALSA device is reached by, without loading any sound library.
#pragma once

#include <QString>

namespace platform {

// Where the synthesiser's two outputs, the PulseAudio (or PipeWire) server and ALSA, are found.
struct SoundPlaces {
    QString pulseServer;    // PULSE_SERVER
    QString alsaConfig;     // ALSA_CONFIG_PATH
    QString display;        // DISPLAY: a remote one may name a server on its root window
    QString runtimeFolder;  // XDG_RUNTIME_DIR, else /run/user/<uid>: the servers' sockets
    QString configFolder;   // XDG_CONFIG_HOME, else ~/.config
    QString home;
    QString systemRoot = QStringLiteral("/");  // where /etc, /run and /dev are
};

// The places as the running program finds them.
SoundPlaces SystemSoundPlaces();

// False only when nothing could play: no server socket, no server named by the environment or
// by a client configuration, no ALSA playback device, and no ALSA configuration of the player's
// or the system's that could send the sound elsewhere. Anything else may play, and is left for
// the synthesiser itself to try.
bool SoundOutputMayOpen(const SoundPlaces& places);

}  // namespace platform
