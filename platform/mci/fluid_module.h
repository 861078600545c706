// The function table of the FluidSynth module: all the program asks of FluidSynth, so that the
// program itself never links it and its libraries load only when a piece is first to sound.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::fluid {

// One synthesiser with its sound bank loaded; it plays one piece at a time.
struct Engine;
// One MIDI piece handed to an engine, with its own sound output.
struct Piece;

// Where a piece's sound goes.
enum Output : int {
    kSystemAudio = 0,  // the desktop's sound server (PulseAudio), else ALSA
    kNullSink = 1,     // rendered in real time and thrown away
    kByHand = 2,       // nothing renders until render is called; the piece advances only then
};

// What a play came to.
enum PlayResult : int {
    kPlaying = 0,
    kRefused = 1,   // the player would not start or go back to the beginning
    kNoOutput = 2,  // the sound output could not be started: there is no sound to be had
};

struct Table {
    // The version the module was built for, and the size of the table it hands out.
    std::uint32_t version;
    std::uint32_t size;

    // Whether a sound output of this kind can be started, tried without a synthesiser (always
    // for the outputs that need no device).
    bool (*outputAvailable)(Output output);
    // Makes a synthesiser and loads soundFont into it; null when either fails.
    Engine* (*newEngine)(const char* soundFont);
    void (*deleteEngine)(Engine* engine);
    double (*sampleRate)(const Engine* engine);
    // By-hand output: renders the next frames, moving the piece on by that much; the loudest
    // sample among them (1 is full scale).
    float (*render)(Engine* engine, int frames);

    // Hands the bytes of a Standard MIDI File (kept alive by the caller while the piece lives)
    // to a player on engine; null when the player refuses them. The output starts at the first
    // play. An engine carries at most one piece at a time.
    Piece* (*newPiece)(Engine* engine, const void* midi, std::size_t size, Output output);
    // Stops the output and the player and leaves the engine as it was made, for the next piece.
    void (*deletePiece)(Piece* piece);
    PlayResult (*play)(Piece* piece, bool fromStart);
    bool (*stop)(Piece* piece);
    // False once stopped, and as soon as the last note of the piece has been played.
    bool (*playing)(Piece* piece);
};

inline constexpr std::uint32_t kTableVersion = 1;
// The module's one exported function, `const Table* varn_fluid_table(std::uint32_t version)`:
// its table when it was built for version, else null.
inline constexpr const char* kTableSymbol = "varn_fluid_table";
using TableFunction = const Table* (*)(std::uint32_t version);

}  // namespace platform::fluid
