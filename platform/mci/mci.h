// The multimedia command-string layer: a command text in, a 32-bit status and a reply out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Status values of SendString; 0 is success, anything else is a failure the caller may ignore.
enum MciStatus : std::uint32_t {
    kMciOk = 0,
    kMciUnknownCommand = 256,  // a verb, device type or keyword the layer does not know
    kMciBadCommand = 257,      // a known verb with missing or malformed arguments
    kMciAliasNotOpen = 258,    // no device is open under the alias
    kMciAliasInUse = 259,      // open under an alias that is already taken
    kMciCannotOpen = 260,      // the file, the sound bank or the sound device is missing
    kMciDeviceFailed = 261,    // the device refused a play or stop
};

// The command interpreter the games send their MIDI commands to. Commands are matched without
// regard to case, blanks between words are free, and a path in double quotes is taken whole.
class Mci {
public:
    virtual ~Mci() = default;

    // Runs one command. When reply is given and the command succeeds, *reply becomes the
    // command's answer cut to replyLength - 1 characters (room for the terminator of the
    // caller's buffer); on failure *reply is left as it was.
    virtual std::uint32_t SendString(std::string_view command, std::string* reply,
                                     std::size_t replyLength) = 0;

    // Told that a piece is soon to sound: what playing needs may be loaded now, in the
    // background, so that the first play finds it ready. No command sees any difference.
    virtual void Prepare() {}
};

// The system's own interpreter: the multimedia library on Windows, FluidSynth elsewhere. It
// never fails to be created. FluidSynth is loaded only for the first play (or by Prepare);
// without it or without a sound device, the first play fails and the game stays silent.
std::unique_ptr<Mci> CreateSystemMci();

}  // namespace platform
