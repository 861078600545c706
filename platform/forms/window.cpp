// Window behaviour: the look of a top-level window, close refusal, disabling, centring, modeless
// showing and unloading, the end of the program and the OK message box.
#include "platform/forms/window.h"

#include "platform/forms/accessible.h"
#include "platform/forms/internal.h"
#include "platform/forms/units.h"
#include "platform/forms/window_manager.h"

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace platform::forms {

namespace {

const char kUnloadingProperty[] = "platformFormsUnloading";

// Turns away close requests that the program did not make itself through Unload: always for a
// window without a close box, and while disabled for a window whose close box takes no input.
class CloseRefuser : public QObject {
public:
    enum class When { Always, WhileDisabled };

    CloseRefuser(QWidget* window, When when) : QObject(window), when_(when) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Close || watched->property(kUnloadingProperty).toBool()) {
            return false;
        }
        if (when_ == When::WhileDisabled && static_cast<QWidget*>(watched)->isEnabled()) {
            return false;
        }
        event->ignore();
        return true;
    }

private:
    When when_;
};

// Once per window and kind: disabling a window again must not stack up filters.
void InstallCloseRefuser(QWidget* window, CloseRefuser::When when) {
    const char* installed =
        when == CloseRefuser::When::Always ? "varnRefusesClose" : "varnRefusesCloseWhileDisabled";
    if (window->property(installed).toBool()) {
        return;
    }
    window->setProperty(installed, true);
    window->installEventFilter(new CloseRefuser(window, when));
}

std::function<void()>& EndProgramHandler() {
    static std::function<void()> handler;
    return handler;
}

MessageBoxHandler& MessageHandler() {
    static MessageBoxHandler handler;
    return handler;
}

// The windows that had the keys while they took input, the latest last; a window closed since
// drops out by itself.
QList<QPointer<QWidget>>& EnabledActivations() {
    static QList<QPointer<QWidget>> windows;
    return windows;
}

void NoteEnabledActivation(QWidget* window) {
    QList<QPointer<QWidget>>& windows = EnabledActivations();
    windows.removeIf([window](const QPointer<QWidget>& w) { return w.isNull() || w == window; });
    windows.append(window);
}

// The latest of them still on screen and taking input, other than the window given.
QWidget* LatestEnabledActive(const QWidget* besides) {
    const QList<QPointer<QWidget>>& windows = EnabledActivations();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QWidget* window = *it;
        if (window != nullptr && window != besides && window->isVisible() && window->isEnabled()) {
            return window;
        }
    }
    return nullptr;
}

QWidget* TopLevelWidgetOf(const QWindow* window) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window) {
            return widget;
        }
    }
    return nullptr;
}

// Brings back the window that had the keys, minimised or not.
void GiveKeysTo(QWidget* window) {
    if (window->isMinimized()) {
        window->showNormal();
    }
    window->raise();
    window->activateWindow();
}

// A disabled window cannot be activated on the desktop the games were made for: a click on it
// leaves the keys where they were, with the dialog that disabled it. Here the window system may
// still activate it, so it hands the activation back at once.
void HandBackActivation() {
    const char watching[] = "platformFormsHandsBackActivation";
    if (qApp == nullptr || qApp->property(watching).toBool()) {
        return;
    }
    qApp->setProperty(watching, true);
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* focus) {
        QWidget* widget = TopLevelWidgetOf(focus);
        if (widget == nullptr || widget->windowType() == Qt::Popup ||
            widget->windowType() == Qt::ToolTip) {
            return;
        }
        if (widget->isEnabled()) {
            NoteEnabledActivation(widget);
            return;
        }
        // The window that had the keys may have been put away since (the hi-score table over
        // the game-over dialog): the one before it takes them.
        const QPointer<QWidget> back = LatestEnabledActive(widget);
        if (back == nullptr) {
            return;
        }
        QTimer::singleShot(0, back, [back] { GiveKeysTo(back); });
    });
}

// A dialog put away while it has the keys hands them to the window that had them before it,
// as a closed dialog's owner takes them on the desktop the games were made for. A window
// manager may do so too, or leave the keys nowhere, or with a disabled main window.
class KeysBackOnHide : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = static_cast<QWidget*>(watched);
        if (event->type() != QEvent::Hide || event->spontaneous() ||
            dialog->windowHandle() == nullptr ||
            QGuiApplication::focusWindow() != dialog->windowHandle()) {
            return false;
        }
        QTimer::singleShot(0, qApp, [dialog = QPointer<QWidget>(dialog)] {
            const QWidget* focus = TopLevelWidgetOf(QGuiApplication::focusWindow());
            if (focus != nullptr && focus != dialog && focus->isEnabled()) {
                return;
            }
            if (QWidget* back = LatestEnabledActive(dialog)) {
                GiveKeysTo(back);
            }
        });
        return false;
    }
};

// The window's border and boxes as the description gives them. A dialog shown in the task bar is
// still a dialog to the window manager, one that belongs to the main window.
void SetWindowBoxes(QWidget* window, const WindowSpec& look, internal::TopLevel role) {
    const Qt::WindowType type = !look.inTaskBar                          ? Qt::Tool
                                : role == internal::TopLevel::MainWindow ? Qt::Window
                                                                         : Qt::Dialog;
    Qt::WindowFlags flags =
        type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    if (look.closeBox) {
        flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    }
    if (look.minimiseBox) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if (look.maximiseBox) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    window->setWindowFlags(flags);
    // A tool window would otherwise not keep the program running once the others are closed.
    window->setAttribute(Qt::WA_QuitOnClose, true);
    TellWindowManagerBoxes(window, {.closeBox = look.closeBox,
                                    .minimiseBox = look.minimiseBox,
                                    .maximiseBox = look.maximiseBox});
    if (role == internal::TopLevel::MainWindow) {
        MakeMainWindow(window);
    } else {
        BelongToMainWindow(window);
        HandBackActivation();
        window->installEventFilter(new KeysBackOnHide(window));
    }
}

}  // namespace

void SetUpWindow(QWidget* window, const WindowSpec& look) {
    internal::SetUpTopLevel(window, look, internal::TopLevel::Dialog);
}

void internal::SetUpTopLevel(QWidget* window, const WindowSpec& look, TopLevel role) {
    // Before the title is set: a screen reader that hears of the new window reads a dialog, or
    // the program's own window.
    InstallAccessibleInterfaces();
    SetReadAsDialog(window, role == TopLevel::Dialog);
    SetWindowBoxes(window, look, role);
    window->setWindowTitle(QString::fromUtf8(look.caption));
    window->setFixedSize(TwipsSize(look.clientWidth, look.clientHeight));
    if (look.back != nullptr) {
        SetBackColour(window, Colour(look.back));
    }
    if (!look.closeBox) {
        RefuseWindowManagerClose(window);
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
}

void RefuseWindowManagerClose(QWidget* window) {
    InstallCloseRefuser(window, CloseRefuser::When::Always);
}

void CentreOnScreen(QWidget* window) {
    QScreen* screen =
        window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void ShowModeless(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

void Unload(QWidget* window) {
    window->setProperty(kUnloadingProperty, true);
    if (!window->close()) {
        window->setProperty(kUnloadingProperty, false);
    }
}

void SetWindowEnabled(QWidget* window, bool enabled) {
    InstallCloseRefuser(window, CloseRefuser::When::WhileDisabled);
    HandBackActivation();
    window->setEnabled(enabled);
}

void EndProgram() {
    if (EndProgramHandler()) {
        EndProgramHandler()();
        return;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->hide();
    }
    QCoreApplication::exit(0);
}

void SetEndProgramHandler(std::function<void()> handler) {
    EndProgramHandler() = std::move(handler);
}

void MessageBoxOk(QWidget* parent, const QString& text, const QString& title) {
    const QString caption = title.isEmpty() ? QCoreApplication::applicationName() : title;
    if (MessageHandler()) {
        MessageHandler()(parent, text, caption);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent);
    TellWindowManagerBoxes(&box, {.closeBox = true});
    box.exec();
}

void SetMessageBoxHandler(MessageBoxHandler handler) {
    MessageHandler() = std::move(handler);
}

}  // namespace platform::forms
