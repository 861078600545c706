// Times Kelvo's first PlayMidi with music on, through the real FluidSynth module into the null
// sink, in one of four situations, and prints it.
//
// usage: kelvo_first_play_probe TUNE.MID cold|prepared|at-once|new-game
//   cold      nothing loaded ahead: the play loads the module, FluidSynth and the bank itself
//   prepared  loaded in the background first, a second ahead of the play (Start after the
//             window has been on screen for a moment)
//   at-once   the background load is asked for and the play comes straight after it
//   new-game  the piece has played, is closed and another opened, as NEW GAME does
#include "bench/null_sink_mci.h"
#include "kelvo/music.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TUNE.MID cold|prepared|at-once|new-game\n", argv[0]);
        return 2;
    }
    const std::string tune = argv[1];
    const std::string mode = argv[2];

    platform::FluidBackend backend({QStringLiteral(VARN_FLUID_MODULE)});
    const std::unique_ptr<platform::SequencerMci> mci = NullSinkMci(backend);
    kelvo::KelvoMusic music(*mci);
    if (music.OpenMidi(tune) != platform::kMciOk) {
        std::fprintf(stderr, "%s: cannot be opened\n", tune.c_str());
        return 1;
    }
    if (mode == "prepared" || mode == "at-once") {
        music.PrepareMidi();
    }
    if (mode == "prepared") {
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    if (mode == "new-game") {
        music.PlayMidi();
        music.StopMidi();
        music.OpenMidi(tune);
    }

    QElapsedTimer clock;
    clock.start();
    const std::uint32_t status = music.PlayMidi();
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (status != platform::kMciOk) {
        std::fprintf(stderr, "the play failed with %u\n", status);
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("first-play-ms %.3f\nmaxrss-kb %ld\n", ms, usage.ru_maxrss);
    return 0;
}
