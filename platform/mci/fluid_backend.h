// The FluidSynth module as the program reaches it: found beside the program, loaded the first
// time a piece is to sound (or ahead of that, in the background), and its synthesisers kept.
#pragma once

#include "platform/mci/fluid_module.h"

#include <QString>

#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class FluidBackend {
public:
    // Tries the module files in order; a path that is not absolute is never tried, so no search
    // of the library path or of the current folder can bring in a stranger's file. Where
    // systemSoundMayOpen says that the system's sound output cannot open (by default as
    // SoundOutputMayOpen finds the system), a piece for it loads nothing at all.
    explicit FluidBackend(std::vector<QString> modulePaths,
                          std::function<bool()> systemSoundMayOpen = SystemSoundMayOpen);
    ~FluidBackend();
    FluidBackend(const FluidBackend&) = delete;
    FluidBackend& operator=(const FluidBackend&) = delete;

    // The running program's backend, over SystemModulePaths.
    static FluidBackend& System();
    // The module file in the program's folder, then in the library folder of the installation
    // the program belongs to.
    static std::vector<QString> SystemModulePaths();

    // Whether the system's sound output could open, as SoundOutputMayOpen finds it now.
    static bool SystemSoundMayOpen();

    // Starts loading the module and FluidSynth on a thread of its own and, when the output can
    // be started, an engine for soundFont; unless an engine for it is ready or on its way, or
    // the output cannot open at all.
    void Prepare(const std::string& soundFont, fluid::Output output);

    enum class Outcome { Ready, NoSound, BankFailed };
    struct Lease {
        Outcome outcome = Outcome::NoSound;
        const fluid::Table* table = nullptr;
        fluid::Engine* engine = nullptr;  // the caller's until handed back with Return
    };
    // An engine with soundFont loaded, waiting only for what Prepare has not finished yet.
    // NoSound: the output cannot open at all (nothing is loaded then), the module or FluidSynth
    // cannot be loaded, or the output cannot be started (an engine is made only once it can);
    // BankFailed: the bank does not load.
    Lease Take(const std::string& soundFont, fluid::Output output);
    // Takes back an engine whose piece has been deleted; it serves the next Take.
    void Return(const std::string& soundFont, fluid::Engine* engine);

    // The loaded table, loading the module now if need be; null when it cannot be loaded.
    const fluid::Table* Table();

private:
    struct Made {
        std::string soundFont;
        fluid::Engine* engine = nullptr;
        bool noOutput = false;  // the output was tried and could not be started
    };

    void Keep(Made made);
    void CollectPending();

    bool MayOpen(fluid::Output output) const;

    std::vector<QString> modulePaths_;
    std::function<bool()> systemSoundMayOpen_;
    std::once_flag loadOnce_;
    const fluid::Table* table_ = nullptr;
    std::future<Made> pending_;
    Made warm_;                   // an idle engine, ready for the next piece
    bool noOutputFound_ = false;  // what Prepare found, for the next Take
};

// Whether path names a regular file of a sound bank's size that begins as a sound bank does
// (RIFF of the form "sfbk"); only its first bytes are read, and a FIFO is never opened.
bool LooksLikeSoundBank(const std::string& path);

}  // namespace platform
