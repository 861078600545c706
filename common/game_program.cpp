// The start of every game's program: its names, its font substitutes and its folders.
#include "common/game_program.h"

#include "platform/files/program_folder.h"
#include "platform/forms/forms.h"

#include <QApplication>
#include <QString>

namespace scorekeep {

std::optional<platform::GameFolders> StartGameProgram(const char* game, const char* desktopId) {
    QApplication::setApplicationName(QString::fromLatin1(game));
    QApplication::setDesktopFileName(QString::fromLatin1(desktopId));
    QApplication::setQuitOnLastWindowClosed(true);
    platform::forms::InstallFontSubstitutes();

    std::optional<platform::GameFolders> folders =
        platform::FindGameFolders(QString::fromLatin1(game));
    if (!folders) {
        platform::forms::MessageBoxOk(nullptr, platform::ProgramFolderUnknownText());
    }
    return folders;
}

}  // namespace scorekeep
