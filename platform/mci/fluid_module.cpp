// The FluidSynth module: synthesisers, players and sound outputs behind the function table,
// with the end of a piece judged by its ticks.
#include "platform/mci/fluid_module.h"

#include <fluidsynth.h>
#ifdef __linux__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

namespace platform::fluid {

struct Engine {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
};

struct Piece {
    Engine* engine = nullptr;
    fluid_player_t* player = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    Output output = kByHand;
    bool wanted = false;      // a play has been asked for and no stop since
    bool restarting = false;  // asked to start over; the player has not yet gone back
};

namespace {

#ifdef __linux__
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// FluidSynth and the ALSA library report a missing device on stderr; the game stays silent.
void SilenceLogs() {
    static std::once_flag silenced;
    std::call_once(silenced, [] {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
            fluid_set_log_function(level, nullptr, nullptr);
        }
#ifdef __linux__
        // The ALSA library came in with FluidSynth; asking for it by name loads nothing new.
        if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD)) {
            using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
            if (void* set = dlsym(alsa, "snd_lib_error_set_handler")) {
                reinterpret_cast<int (*)(AlsaErrorHandler)>(set)(IgnoreAlsaError);
            }
            dlclose(alsa);
        }
#endif
    });
}

void DeleteEngine(Engine* engine) {
    if (engine == nullptr) {
        return;
    }
    if (engine->synth != nullptr) {
        delete_fluid_synth(engine->synth);
    }
    if (engine->settings != nullptr) {
        delete_fluid_settings(engine->settings);
    }
    delete engine;
}

Engine* NewEngine(const char* soundFont) {
    SilenceLogs();
    auto* engine = new Engine;
    engine->settings = new_fluid_settings();
    if (engine->settings == nullptr) {
        DeleteEngine(engine);
        return nullptr;
    }
    // Sample timing: the piece advances with the sound rendered, so a stopped output cannot
    // run the piece on unheard, and a finished player can be started again.
    fluid_settings_setstr(engine->settings, "player.timing-source", "sample");
    fluid_settings_setint(engine->settings, "synth.lock-memory", 0);
    engine->synth = new_fluid_synth(engine->settings);
    if (engine->synth == nullptr ||
        fluid_synth_sfload(engine->synth, soundFont, 1) == FLUID_FAILED) {
        DeleteEngine(engine);
        return nullptr;
    }
    return engine;
}

double SampleRate(const Engine* engine) {
    double rate = 44100.0;
    fluid_settings_getnum(engine->settings, "synth.sample-rate", &rate);
    return rate;
}

float Render(Engine* engine, int frames) {
    std::array<float, 512> left{};
    std::array<float, 512> right{};
    float peak = 0.0F;
    while (frames > 0) {
        const int block = std::min<int>(frames, static_cast<int>(left.size()));
        fluid_synth_write_float(engine->synth, block, left.data(), 0, 1, right.data(), 0, 1);
        for (int i = 0; i < block; ++i) {
            peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
        }
        frames -= block;
    }
    return peak;
}

bool OutputAvailable(Output output) {
    if (output != kSystemAudio) {
        return true;
    }
    SilenceLogs();
    fluid_settings_t* settings = new_fluid_settings();
    if (settings == nullptr) {
        return false;
    }
    // The drivers hand silence to the device until a synthesiser is there to fill it.
    const fluid_audio_func_t silence = [](void*, int, int, float*[], int, float*[]) {
        return static_cast<int>(FLUID_OK);
    };
    bool available = false;
    for (const char* name : {"pulseaudio", "alsa"}) {
        fluid_settings_setstr(settings, "audio.driver", name);
        if (fluid_audio_driver_t* tried = new_fluid_audio_driver2(settings, silence, nullptr)) {
            delete_fluid_audio_driver(tried);
            available = true;
            break;
        }
    }
    delete_fluid_settings(settings);
    return available;
}

bool StartOutput(Piece& piece) {
    if (piece.output == kByHand || piece.driver != nullptr) {
        return true;
    }
    fluid_settings_t* settings = piece.engine->settings;
    if (piece.output == kSystemAudio) {
        for (const char* name : {"pulseaudio", "alsa"}) {
            fluid_settings_setstr(settings, "audio.driver", name);
            piece.driver = new_fluid_audio_driver(settings, piece.engine->synth);
            if (piece.driver != nullptr) {
                return true;
            }
        }
        return false;
    }
    fluid_settings_setstr(settings, "audio.driver", "file");
    fluid_settings_setstr(settings, "audio.file.name", "/dev/null");
    fluid_settings_setstr(settings, "audio.file.type", "raw");
    piece.driver = new_fluid_audio_driver(settings, piece.engine->synth);
    return piece.driver != nullptr;
}

void StopOutput(Piece& piece) {
    if (piece.driver != nullptr) {
        // Nothing renders the player's own note ends once the output is gone.
        fluid_synth_all_sounds_off(piece.engine->synth, -1);
        delete_fluid_audio_driver(piece.driver);
        piece.driver = nullptr;
    }
}

Piece* NewPiece(Engine* engine, const void* midi, std::size_t size, Output output) {
    fluid_player_t* player = new_fluid_player(engine->synth);
    if (player == nullptr) {
        return nullptr;
    }
    if (fluid_player_add_mem(player, midi, size) != FLUID_OK) {
        delete_fluid_player(player);
        return nullptr;
    }
    auto* piece = new Piece;
    piece->engine = engine;
    piece->player = player;
    piece->output = output;
    return piece;
}

void DeletePiece(Piece* piece) {
    if (piece == nullptr) {
        return;
    }
    // The rendering thread goes first; deleting in any other order has crashed.
    StopOutput(*piece);
    delete_fluid_player(piece->player);
    // The next piece finds every channel as a fresh synthesiser has it, and nothing of this
    // piece still sounding: the tails of the reverb and chorus are rendered away, at most two
    // seconds of them.
    Engine* engine = piece->engine;
    fluid_synth_all_sounds_off(engine->synth, -1);
    fluid_synth_system_reset(engine->synth);
    const int limit = static_cast<int>(SampleRate(engine) * 2);
    constexpr int kBlock = 512;
    for (int done = 0; done < limit && Render(engine, kBlock) > 1e-5F; done += kBlock) {
    }
    delete piece;
}

PlayResult Play(Piece* piece, bool fromStart) {
    if (!StartOutput(*piece)) {
        return kNoOutput;
    }
    if (fromStart) {
        // A playing player takes one seek at a time; a second start-over while the first is
        // still pending is already on its way back to the beginning.
        if (fluid_player_seek(piece->player, 0) != FLUID_OK &&
            fluid_player_get_status(piece->player) != FLUID_PLAYER_PLAYING) {
            return kRefused;
        }
        piece->restarting = true;
    }
    if (fluid_player_play(piece->player) != FLUID_OK) {
        return kRefused;
    }
    piece->wanted = true;
    return kPlaying;
}

bool Stop(Piece* piece) {
    piece->wanted = false;
    piece->restarting = false;
    const bool stopped = fluid_player_get_status(piece->player) != FLUID_PLAYER_PLAYING ||
                         fluid_player_stop(piece->player) == FLUID_OK;
    StopOutput(*piece);
    return stopped;
}

bool Playing(Piece* piece) {
    if (!piece->wanted || fluid_player_get_status(piece->player) != FLUID_PLAYER_PLAYING) {
        return false;
    }
    // The player stays busy for a few seconds of dying notes after the last event; the piece
    // itself has run out as soon as its ticks have. The tick count is known only once the
    // player has read the file, and a seek shows only after the next rendering.
    const int total = fluid_player_get_total_ticks(piece->player);
    const int current = fluid_player_get_current_tick(piece->player);
    const bool ranOut = total > 0 && current >= total;
    if (piece->restarting) {
        if (total == 0 || ranOut) {
            return true;
        }
        piece->restarting = false;
    }
    return !ranOut;
}

constexpr Table kTable{kTableVersion, sizeof(Table), OutputAvailable, NewEngine,   DeleteEngine,
                       SampleRate,    Render,        NewPiece,        DeletePiece, Play,
                       Stop,          Playing};

}  // namespace
}  // namespace platform::fluid

extern "C" __attribute__((visibility("default"))) const platform::fluid::Table* varn_fluid_table(
    std::uint32_t version) {
    return version == platform::fluid::kTableVersion ? &platform::fluid::kTable : nullptr;
}
