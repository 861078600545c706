// The application object every game runs on, which lets no exception out of an event handler.
#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>
#include <thread>

namespace platform::forms {

// The platform's run-time error message for what a handler let escape: error 7 when memory ran
// out, 6 for an overflow, and 51, an internal error, for anything else.
QString RunTimeErrorText(const std::exception_ptr& error);

// Shows the run-time error message for error and ends the program (EndProgram), as the
// platform does with an error that no handler traps.
void ReportRunTimeError(const std::exception_ptr& error);

// Runs body; false when it threw and the error was reported, so the caller stops there. For
// what runs before the event loop, such as the first window's load.
bool RunGuarded(const std::function<void()>& body);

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
