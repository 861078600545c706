// Runs Kelvo's music module alone for a while and reports the processor time it took.
//
// usage: kelvo_music_cpu_probe TUNE.MID SECONDS on|off|busy
//   on    music playing, the replay monitor polling on its timer
//   off   music stopped with StopMidi, the monitor still polling
//   busy  for comparison: a monitor that polls again as soon as events are handled
#include "kelvo/music.h"
#include "platform/mci/fluid_sequencer.h"
#include "platform/mci/sequencer_mci.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s TUNE.MID SECONDS on|off|busy\n", argv[0]);
        return 2;
    }
    const std::string midi = argv[1];
    const int seconds = std::atoi(argv[2]);
    const std::string mode = argv[3];

    // The real sound output when there is one, else the real-time null sink.
    platform::FluidBackend backend({QStringLiteral(VARN_FLUID_MODULE)});
    const std::string soundFont = platform::SystemSoundFont();
    platform::fluid::Output output = platform::fluid::kSystemAudio;
    {
        auto trial = platform::FluidSequencer::Open(midi, {soundFont, output, &backend});
        if (!trial || trial->Play(true) != platform::PlayOutcome::Playing) {
            output = platform::fluid::kNullSink;
        }
    }
    const char* outputName = output == platform::fluid::kSystemAudio ? "system audio" : "null sink";
    platform::SequencerMci mci([&](const std::string& path) {
        return std::unique_ptr<platform::MidiSequencer>(
            platform::FluidSequencer::Open(path, {soundFont, output, &backend}));
    });

    kelvo::KelvoMusic music(mci);
    if (music.OpenMidi(midi) != platform::kMciOk) {
        std::fprintf(stderr, "%s: cannot be opened\n", midi.c_str());
        return 1;
    }
    music.PlayMidi();
    if (mode == "off") {
        music.StopMidi();
    }

    const double threadBefore = CpuSeconds(RUSAGE_THREAD);
    const double processBefore = CpuSeconds(RUSAGE_SELF);
    QElapsedTimer wall;
    wall.start();
    int polls = 0;
    if (mode == "busy") {
        while (wall.elapsed() < seconds * 1000) {
            QCoreApplication::processEvents();
            std::string reply(16, ' ');
            mci.SendString("status midifile mode", &reply, 15);
            ++polls;
        }
    } else {
        QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &app, &QCoreApplication::quit);
        QCoreApplication::exec();
    }
    const double elapsed = static_cast<double>(wall.elapsed()) / 1000.0;
    const double thread = CpuSeconds(RUSAGE_THREAD) - threadBefore;
    const double process = CpuSeconds(RUSAGE_SELF) - processBefore;

    std::printf(
        "mode %-4s output %-12s wall %5.2f s  interface thread %6.3f s = %6.3f %% of a core"
        "  whole process %6.3f s = %6.2f %%%s\n",
        mode.c_str(), outputName, elapsed, thread, 100.0 * thread / elapsed, process,
        100.0 * process / elapsed,
        mode == "busy" ? (" polls " + std::to_string(polls)).c_str() : "");
    return 0;
}
