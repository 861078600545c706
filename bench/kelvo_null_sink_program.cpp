// Kelvo's program with its music sent to the real-time null sink instead of the sound device,
// so that the start-up script can measure a game started with music on where the machine has
// no sound device. Everything else is the program's own: the window, the music module and its
// replay monitor, the background load once the window is up.
// usage: kelvo_null_sink_program PROGRAM_FOLDER   (run under the first-paint shim)
#include "bench/null_sink_mci.h"
#include "kelvo/form1.h"
#include "kelvo/music.h"
#include "platform/core/random.h"
#include "platform/forms/application.h"
#include "platform/forms/forms.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    platform::forms::Application app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER\n", argv[0]);
        return 2;
    }
    QApplication::setApplicationName("kelvo");
    platform::forms::InstallFontSubstitutes();

    platform::FluidBackend backend({QStringLiteral(VARN_FLUID_MODULE)});
    const std::unique_ptr<platform::SequencerMci> mci = NullSinkMci(backend);
    kelvo::KelvoMusic music(*mci);
    platform::ClockMixedRandom random;

    kelvo::Form1Setup setup;
    setup.dataFolder = QString::fromLocal8Bit(argv[1]);
    setup.scoreFolder = setup.dataFolder;
    setup.music = &music;
    setup.random = &random;
    kelvo::Form1* form = nullptr;
    if (!platform::forms::RunGuarded([&] { form = kelvo::Form1::Load(setup); })) {
        return 1;
    }
    // As the program does once its window is on screen with music on.
    QTimer::singleShot(0, form, [&music] { music.PrepareMidi(); });
    return QApplication::exec();
}
