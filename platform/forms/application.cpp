// The run-time error report for exceptions that escape a handler, and the application object.
#include "platform/forms/application.h"

#include "platform/core/checked.h"
#include "platform/forms/window.h"

#include <new>

#if VARN_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace platform::forms {

QString RunTimeErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("実行時エラー '7':\n\nメモリが不足しています。");
    } catch (const OverflowError&) {
        return QStringLiteral("実行時エラー '6':\n\nオーバーフローしました。");
    } catch (...) {
    }
    return QStringLiteral("実行時エラー '51':\n\n内部エラーです。");
}

void ReportRunTimeError(const std::exception_ptr& error, QWidget* window) {
    // While the message is up its own event loop runs; what fails meanwhile adds no second one.
    static bool reporting = false;
    if (reporting) {
        return;
    }
    reporting = true;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qCritical("run-time error: %s", e.what());
    } catch (...) {
        qCritical("run-time error: an exception of an unknown kind");
    }
    MessageBoxOk(window, RunTimeErrorText(error));
    reporting = false;
    EndProgram();
}

bool RunGuarded(const std::function<void()>& step, QWidget* window) {
    try {
        step();
        return true;
    } catch (...) {
        ReportRunTimeError(std::current_exception(), window);
        return false;
    }
}

namespace {

// Fontconfig reads its configuration files and font caches once, the first time it is used:
// the largest single step of a start, which Qt takes only when the first font is asked for,
// after the display is connected. Started first, it overlaps that connection.
std::jthread ReadFontConfiguration() {
#if VARN_HAVE_FONTCONFIG
    return std::jthread([] { FcInit(); });
#else
    return {};
#endif
}

}  // namespace

Application::Application(int& argc, char** argv)
    : Application(ReadFontConfiguration(), argc, argv) {}

Application::Application(std::jthread fontConfiguration, int& argc, char** argv)
    : QApplication(argc, argv) {
    // Nothing else in the program uses the configuration before this returns.
    if (fontConfiguration.joinable()) {
        fontConfiguration.join();
    }
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportRunTimeError(std::current_exception());
        return false;
    }
}

}  // namespace platform::forms
