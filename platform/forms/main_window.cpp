// A game's main window: the description applied, the client area kept at its designed size below
// the menu bar, and the menus and items of the menu table.
#include "platform/forms/main_window.h"

#include "platform/forms/internal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHash>
#include <QLayout>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

namespace platform::forms {

namespace {

const char kClientSizeProperty[] = "platformFormsClientSize";

// Fits the client area again when the window is shown, since the desktop's style and fonts may
// have changed the menu bar's height by then, and centres it the first time.
class MainWindowShow : public QObject {
public:
    MainWindowShow(QMainWindow* window, bool centred) : QObject(window), centre_(centred) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* window = static_cast<QMainWindow*>(watched);
            FitClientArea(window);
            if (centre_) {
                centre_ = false;
                CentreOnScreen(window);
            }
        }
        return false;
    }

private:
    bool centre_;
};

// The menu bar holds the keys only while the player walks it. A box opened from the bar (Version,
// ABOUT) takes the keys; once it is gone the desktop hands the window back its keys later, and
// Qt then gives them to the control that had them last, the bar, which no longer walks and
// hears no key. So a bar that is handed the keys by its window's coming back passes them on to
// the control that had them before the bar.
class IdleMenuBarKeys : public QObject {
public:
    IdleMenuBarKeys(QMainWindow* window, QMenuBar* bar) : QObject(bar), window_(window), bar_(bar) {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now != nullptr && now != bar_ && now->window() == window_) {
                control_ = now;
            }
        });
        bar->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == bar_ && event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason &&
            bar_->activeAction() == nullptr && control_ != nullptr && control_->isVisible() &&
            control_->isEnabled()) {
            // After the bar has its focus: Qt sends FocusIn while it is still being handed over.
            QTimer::singleShot(0, control_, [control = control_, bar = bar_] {
                if (control != nullptr && bar != nullptr && bar->hasFocus() &&
                    bar->activeAction() == nullptr) {
                    control->setFocus(Qt::ActiveWindowFocusReason);
                }
            });
        }
        return false;
    }

private:
    QMainWindow* window_;
    QMenuBar* bar_;
    QPointer<QWidget> control_;
};

}  // namespace

void KeepKeysOffTheIdleMenuBar(QMainWindow* window) {
    new IdleMenuBarKeys(window, window->menuBar());
}

QIcon ProgramIcon(QIcon (*draw)()) {
    static QHash<QIcon (*)(), QIcon> drawn;
    auto found = drawn.find(draw);
    if (found == drawn.end()) {
        if (drawn.isEmpty()) {
            // The pixmaps go with the application object, as the pixmap cache does.
            qAddPostRoutine([] { drawn.clear(); });
        }
        found = drawn.insert(draw, draw());
    }
    return *found;
}

QWidget* SetUpMainWindow(QMainWindow* window, const MainWindowSpec& look) {
    // Sized to its client area at first; FitClientArea then adds the menu bar and the frame.
    internal::SetUpTopLevel(window, look.window, internal::TopLevel::MainWindow);
    if (look.icon != nullptr) {
        window->setWindowIcon(ProgramIcon(look.icon));
    }
    auto* client = new QWidget(window);
    client->setObjectName(QStringLiteral("client"));
    if (look.window.back != nullptr) {
        SetBackColour(client, Colour(look.window.back));
    }
    window->setCentralWidget(client);
    window->setProperty(kClientSizeProperty,
                        TwipsSize(look.window.clientWidth, look.window.clientHeight));
    window->installEventFilter(new MainWindowShow(window, look.centred));
    FitClientArea(window);
    return client;
}

// The bar's height for the window's width is known only once the bar has that width: so the
// window is laid out, measured and set again until the client area comes out right.
void FitClientArea(QMainWindow* window) {
    const QSize client = window->property(kClientSizeProperty).toSize();
    if (!client.isValid()) {
        return;
    }
    QSize outer = client;
    for (int attempt = 0; attempt < 3; ++attempt) {
        window->setFixedSize(outer);
        window->layout()->invalidate();
        window->layout()->activate();
        const QSize shown = window->centralWidget()->size();
        if (shown == client) {
            return;
        }
        outer += client - shown;
    }
}

QMenu* MenuActions::addMenu(QMainWindow* window, const char* name, const char* caption) {
    QMenu* menu = window->menuBar()->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(QString::fromUtf8(name));
    menus_.insert(menu->objectName(), menu);
    return menu;
}

QAction* MenuActions::addItem(QMainWindow* window, QMenu* menu, const char* name,
                              const char* caption, QKeyCombination shortcut) {
    const QString text = QString::fromUtf8(caption);
    QAction* action = menu != nullptr ? menu->addAction(text) : window->menuBar()->addAction(text);
    action->setObjectName(QString::fromUtf8(name));
    if (shortcut.key() != Qt::Key_unknown) {
        action->setShortcut(QKeySequence(shortcut));
    }
    actions_.insert(action->objectName(), action);
    return action;
}

}  // namespace platform::forms
