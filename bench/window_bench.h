// What the window benchmarks share beside their main: a window's pending paint put on screen.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace bench {

// Paints whatever the step left dirty and hands it to the screen, as the event loop would next.
inline void PaintNow(QWidget* window) {
    QEvent flush(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window, &flush);
}

}  // namespace bench
