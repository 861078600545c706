// The application object every game runs on, which lets no exception out of an event handler.
#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <thread>

namespace platform::forms {

// The platform's run-time error message for what a handler let escape: error 7 when memory ran
// out, 6 for an overflow, and 51, an internal error, for anything else.
QString RunTimeErrorText(const std::exception_ptr& error);

// Shows the run-time error message for error over window (none: over no window) and ends the
// program (EndProgram), as the platform does with an error that no handler traps.
void ReportRunTimeError(const std::exception_ptr& error, QWidget* window = nullptr);

// Runs one step of the program: the first window's load, or a game's click, key or tick. What
// it lets escape, a counter leaving its width among it, is reported over window and ends the
// program at once; the step then gives false, so the caller goes no further.
bool RunGuarded(const std::function<void()>& step, QWidget* window = nullptr);

// Delivers every event, so every click, key, timer tick and slot, under the same report.
// While it connects to the display, the system's font configuration is read on a thread of its
// own, ready for the first font the program asks for.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    Application(std::jthread fontConfiguration, int& argc, char** argv);
};

}  // namespace platform::forms
