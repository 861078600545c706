// The help viewer: opens a program's help file (HTML) on its contents page in a window of its own.
#pragma once

#include <QImage>
#include <QString>
#include <QtGlobal>

class QWidget;

namespace platform {

// Shows the contents page of the help file in a viewer window, or brings the viewer that is already
// open on this file for this owner to the front. A missing or unreadable file is reported inside
// the viewer window; the caller is never told and nothing is thrown. The viewer closes when its
// owner is destroyed (one without an owner stays until the program ends) or the program's event
// loop ends, whichever comes first, and never keeps the program running on its own.
void ShowHelp(QWidget* owner, const QString& helpFilePath);

// Pictures on one page: at most this many pixels each, and this many bytes decoded together.
inline constexpr qint64 kMaxHelpPicturePixels = 2048 * 2048;
inline constexpr qint64 kMaxHelpPagePictureBytes = 64LL << 20;

// What a picture the page may not have (outside the help file's folder, not a regular file, past
// a bound, unreadable) shows instead: one small mark, the same for every refusal.
QImage RefusedHelpPicture();

// Object names of the viewer window and of its text pane, for the program's tests.
inline constexpr char kHelpViewerName[] = "HelpViewer";
inline constexpr char kHelpTextName[] = "HelpText";

}  // namespace platform
