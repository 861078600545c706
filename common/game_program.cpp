// The start of every game's program: its names, its font substitutes and its folders.
#include "common/game_program.h"

#include "common/game_rows.h"
#include "platform/files/program_folder.h"
#include "platform/forms/forms.h"

#include <QApplication>
#include <QString>

namespace scorekeep {

// Runs once the Application object stands and before the game's Program is made, so the names and
// the font substitutes are set before the first window or message box.
std::optional<platform::GameFolders> StartGameProgram(Game game, const char* desktopId) {
    const QString name = QString::fromLatin1(RowOf(game).name);
    QApplication::setApplicationName(name);
    QApplication::setDesktopFileName(QString::fromLatin1(desktopId));
    QApplication::setQuitOnLastWindowClosed(true);
    platform::forms::InstallFontSubstitutes();

    std::optional<platform::GameFolders> folders = platform::FindGameFolders(name);
    if (!folders) {
        // No game window exists yet, hence the null parent. Neither message ends the start:
        // RunGameProgram replaces a missing result with empty folders.
        platform::forms::MessageBoxOk(nullptr, platform::ProgramFolderUnknownText());
    } else if (folders->writable.isEmpty()) {
        platform::forms::MessageBoxOk(nullptr, platform::NoScoreFolderText());
    }
    return folders;
}

}  // namespace scorekeep
