// The zindo program: the game with its fixed generator for the whole run, and the first window.
#include "platform/forms/forms.h"
#include "zindo/model/zindo_game.h"
#include "zindo/zindo_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("zindo");
    // The hi-score dialog keeps the program running after the main window has been closed.
    QApplication::setQuitOnLastWindowClosed(true);
    platform::forms::InstallFontSubstitutes();

    // Never seeded: every run sees the same falls, and a new game goes on where the last stopped.
    zindo::FixedSeedRandom random;
    zindo::ZindoGame game(random);

    zindo::ZindoSetup setup;
    setup.programFolder = QCoreApplication::applicationDirPath();
    setup.game = &game;
    zindo::ZindoWindow::Load(setup);
    return QApplication::exec();
}
