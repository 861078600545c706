// What a top-level window tells the window manager: its boxes in the Motif hints, written as the
// window is shown, and the main window its dialogs are transient for.
#include "platform/forms/window_manager.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <array>
#include <cstdint>
#include <cstring>

#if !defined(_WIN32) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#define VARN_TELLS_X11 1
#endif

namespace platform::forms {

namespace {

const char kDialogProperty[] = "platformFormsDialog";
const char kUnmappedProperty[] = "platformFormsNeverMapped";

QPointer<QWidget>& MainWindow() {
    static QPointer<QWidget> main;
    return main;
}

#ifdef VARN_TELLS_X11

// The Motif hints as a window manager reads them: flags, functions, decorations, input mode and
// status. Qt writes its own from the window flags, but always lets the window be resized, and
// for a title bar without boxes says nothing of the decorations at all.
enum : std::uint32_t {
    kHintsFunctions = 1U << 0,
    kHintsDecorations = 1U << 1,
    kFunctionResize = 1U << 1,
    kFunctionMove = 1U << 2,
    kFunctionMinimise = 1U << 3,
    kFunctionMaximise = 1U << 4,
    kFunctionClose = 1U << 5,
    kDecorBorder = 1U << 1,
    kDecorResizeHandles = 1U << 2,
    kDecorTitle = 1U << 3,
    kDecorMenu = 1U << 4,
    kDecorMinimise = 1U << 5,
    kDecorMaximise = 1U << 6,
};

xcb_connection_t* Connection() {
    auto* x11 =
        qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (reply == nullptr) {
        return XCB_ATOM_NONE;
    }
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

void WriteBoxes(QWidget* window, const TitleBoxes& boxes) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) {
        return;
    }
    static const xcb_atom_t motifHints = Atom(connection, "_MOTIF_WM_HINTS");
    if (motifHints == XCB_ATOM_NONE) {
        return;
    }
    std::uint32_t functions = kFunctionMove;
    std::uint32_t decorations = kDecorBorder | kDecorTitle;
    if (boxes.resizable) {
        functions |= kFunctionResize;
        decorations |= kDecorResizeHandles;
    }
    if (boxes.closeBox) {
        functions |= kFunctionClose;
        decorations |= kDecorMenu;
    }
    if (boxes.minimiseBox) {
        functions |= kFunctionMinimise;
        decorations |= kDecorMinimise;
    }
    if (boxes.maximiseBox) {
        functions |= kFunctionMaximise;
        decorations |= kDecorMaximise;
    }
    const std::array<std::uint32_t, 5> hints = {kHintsFunctions | kHintsDecorations, functions,
                                                decorations, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->winId()), motifHints, motifHints, 32,
                        hints.size(), hints.data());
}

// Qt tells the owner only as it maps a window; a dialog already on screen is told here.
void WriteOwner(QWidget* dialog, QWidget* owner) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) {
        return;
    }
    const auto ownerWindow = static_cast<xcb_window_t>(owner->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(dialog->winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &ownerWindow);
}

// Before the window is mapped its state is the client's to write; Qt adds its own to it.
void WriteModal(QWidget* dialog) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) {
        return;
    }
    static const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    static const xcb_atom_t modal = Atom(connection, "_NET_WM_STATE_MODAL");
    if (state == XCB_ATOM_NONE || modal == XCB_ATOM_NONE) {
        return;
    }
    xcb_change_property(connection, XCB_PROP_MODE_APPEND,
                        static_cast<xcb_window_t>(dialog->winId()), state, XCB_ATOM_ATOM, 32, 1,
                        &modal);
}

#else

// Elsewhere the window flags say it all.
void WriteBoxes(QWidget*, const TitleBoxes&) {}
void WriteOwner(QWidget*, QWidget*) {}
void WriteModal(QWidget*) {}

#endif

void SetOwner(QWidget* dialog, QWidget* owner) {
    QWindow* window = dialog->windowHandle();
    if (window == nullptr) {
        return;
    }
    window->setTransientParent(owner != nullptr ? owner->windowHandle() : nullptr);
}

bool IsDialog(const QWidget* widget) {
    return widget->property(kDialogProperty).toBool();
}

class BoxesTeller : public QObject {
public:
    BoxesTeller(QWidget* window, TitleBoxes boxes) : QObject(window), boxes_(boxes) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            WriteBoxes(static_cast<QWidget*>(watched), boxes_);
        }
        return false;
    }

private:
    TitleBoxes boxes_;
};

class ModalShow : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && !event->spontaneous() &&
            dialog->property(kUnmappedProperty).toBool()) {
            dialog->setProperty(kUnmappedProperty, false);
            WriteModal(dialog);
        }
        return false;
    }
};

// Shown before the window system maps it, a dialog takes the main window of the moment as its
// owner.
class DialogShow : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* dialog = static_cast<QWidget*>(watched);
            QWidget* main = MainWindow();
            if (main != nullptr && main != dialog) {
                SetOwner(dialog, main);
            }
        }
        return false;
    }
};

// A main window shown takes the dialogs that have no owner; unloaded, it lets its own go, so
// that they keep the program running as windows of their own.
class MainWindowWatch : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* main = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show) {
            MainWindow() = main;
            for (QWidget* dialog : QApplication::topLevelWidgets()) {
                if (IsDialog(dialog) && dialog->isVisible() && dialog->windowHandle() != nullptr &&
                    dialog->windowHandle()->transientParent() == nullptr) {
                    SetOwner(dialog, main);
                    WriteOwner(dialog, main);
                }
            }
        } else if (event->type() == QEvent::Hide && !event->spontaneous()) {
            if (MainWindow() == main) {
                MainWindow() = nullptr;
            }
            for (QWidget* dialog : QApplication::topLevelWidgets()) {
                if (IsDialog(dialog) && dialog->windowHandle() != nullptr &&
                    dialog->windowHandle()->transientParent() == main->windowHandle()) {
                    SetOwner(dialog, nullptr);
                }
            }
        }
        return false;
    }
};

}  // namespace

void TellWindowManagerBoxes(QWidget* window, TitleBoxes boxes) {
    window->installEventFilter(new BoxesTeller(window, boxes));
}

void MakeMainWindow(QWidget* window) {
    window->installEventFilter(new MainWindowWatch(window));
}

void HoldKeysForMainWindow(QWidget* dialog) {
    dialog->setProperty(kUnmappedProperty, true);
    dialog->installEventFilter(new ModalShow(dialog));
}

void BelongToMainWindow(QWidget* window) {
    window->setProperty(kDialogProperty, true);
    window->installEventFilter(new DialogShow(window));
}

}  // namespace platform::forms
