// The window-test fixture and the helpers that find, wait for and click the real widgets.
#include "testsupport/window_test.h"

#include "platform/forms/forms.h"
#include "testsupport/fail_test.h"
#include "testsupport/user_registry.h"

#include <qpa/qwindowsysteminterface.h>
#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

#include <algorithm>

namespace testsupport {
namespace {

// Names an object for a failure message: its object name, else its class name. Null is allowed, so
// callers need no check of their own.
std::string Described(const QObject* object) {
    if (object == nullptr) {
        return "nothing";
    }
    const QString name = object->objectName();
    return (name.isEmpty() ? QString::fromLatin1(object->metaObject()->className()) : name)
        .toStdString();
}

}  // namespace

// Runs before each test on the same object, so the records of the previous test are emptied here.
// The handlers capture this and stay installed until CleanupWindowTest takes them out.
void WindowTest::InitWindowTest() {
    programFolder_ = std::make_unique<QTemporaryDir>();
    settingsFolder_ = std::make_unique<QTemporaryDir>();
    if (!programFolder_->isValid() || !settingsFolder_->isValid()) {
        FailTest("no temporary folder for the program or its settings");
    }
    messageBoxes_.clear();
    endProgramCalls_ = 0;
    platform::forms::SetEndProgramHandler([this] { ++endProgramCalls_; });
    platform::forms::SetMessageBoxHandler(
        [this](QWidget* over, const QString& text, const QString& title) {
            // Visibility is read at the moment of the call, since the window may be hidden or gone
            // when the test looks at the record.
            messageBoxes_.append({over, over != nullptr && over->isVisible(), text, title});
        });
}

// The windows go first, while the handlers and folders are still there, so that whatever a window
// does on its way out is still recorded and still finds its files.
void WindowTest::CleanupWindowTest() {
    // A window may take others with it as it goes, so each is held by a guarded pointer.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A top-level window with a parent, such as a dialog, is deleted along with that parent.
        if (window->parentWidget() == nullptr) {
            windows << window;
        }
    }
    for (const QPointer<QWidget>& window : windows) {
        // The pointer is null when an earlier deletion took this window along, and deleting null
        // does nothing.
        delete window.data();
    }
    // Objects given to deleteLater() would otherwise wait for an event loop; this carries out
    // their deletion now, before the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::forms::SetEndProgramHandler({});
    platform::forms::SetMessageBoxHandler({});
    programFolder_.reset();
    settingsFolder_.reset();
}

// Like programFile and settingsFolder, usable only between InitWindowTest and CleanupWindowTest,
// because the folder object is null outside them.
QString WindowTest::programFolder() const {
    return programFolder_->path();
}

QString WindowTest::programFile(const QString& name) const {
    return programFolder_->filePath(name);
}

// WriteOnly empties a file that is already there, so the file holds exactly bytes afterwards. A
// write that takes fewer bytes than given fails the test just as a failed open does.
void WindowTest::PutProgramFile(const QString& name, const QByteArray& bytes) {
    QFile file(programFile(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        FailTest("cannot write " + programFile(name).toStdString());
    }
}

QString WindowTest::settingsFolder() const {
    return settingsFolder_->path();
}

QStringList WindowTest::messages() const {
    QStringList texts;
    for (const ShownMessage& message : messageBoxes_) {
        texts << message.text;
    }
    return texts;
}

// Looks by name first and by type second, which lets the failure message tell a control of the
// wrong type from one that does not exist. Failing the test does not stop it here, so callers
// still have to cope with null.
QObject* FindChild(const QObject* within, const QString& name, const QMetaObject& type) {
    if (within == nullptr) {
        FailTest("no window to look for " + name.toStdString() + " in");
        return nullptr;
    }
    const QList<QObject*> named = within->findChildren<QObject*>(name);
    for (QObject* object : named) {
        // inherits also accepts subclasses, so asking for QWidget finds a button; among several
        // objects of one name the first of a fitting type wins.
        if (object->metaObject()->inherits(&type)) {
            return object;
        }
    }
    std::string message = "no " + std::string(type.className()) + " named " + name.toStdString() +
                          " in " + Described(within);
    // Asking for a QPushButton named FILE in Form1, where FILE is a menu, gives "no QPushButton
    // named FILE in Form1, only a QMenu".
    if (!named.isEmpty()) {
        message += ", only a " + std::string(named.front()->metaObject()->className());
    } else {
        QStringList names;
        for (const QObject* child : within->findChildren<QObject*>()) {
            // Names beginning with qt_ belong to Qt's own inner widgets and would only clutter the
            // list.
            if (!child->objectName().isEmpty() && !child->objectName().startsWith("qt_")) {
                names << child->objectName();
            }
        }
        names.sort();
        names.removeDuplicates();
        message += "; it holds " + names.join(", ").toStdString();
    }
    FailTest(message);
    return nullptr;
}

// A missing control has already failed in Find, and the casts below turn its null into null, so
// only an existing widget of another kind fails here. For the name Command9 both cases return "<no
// Command9>", which cannot pass for a real caption by accident.
QString TextOf(const QObject* within, const QString& name) {
    const auto* widget = Find<QWidget>(within, name);
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (widget != nullptr) {
        FailTest(name.toStdString() + " is neither a label nor a button");
    }
    return QStringLiteral("<no %1>").arg(name);
}

// Gives null without failing the test, so WaitForWindow can ask again and again. Hidden windows of
// the same name are passed over.
QWidget* TopLevel(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

// qWaitFor keeps handling events while it waits, which is what lets the window appear at all;
// after its default time limit the test fails and null comes back.
QWidget* WaitForWindow(const QString& name) {
    if (!QTest::qWaitFor([&] { return TopLevel(name) != nullptr; })) {
        FailTest("no window " + name.toStdString() + " came up");
        return nullptr;
    }
    return TopLevel(name);
}

// Waits until the window has the keyboard focus. The handle is checked for null first because it
// exists only once the native window is made; otherwise it would equal a null focusWindow() and
// pass too early. A timeout gives false and leaves the failing to the caller.
bool WaitForKeys(QWidget* window) {
    return window != nullptr && QTest::qWaitFor([window] {
               return window->windowHandle() != nullptr &&
                      QGuiApplication::focusWindow() == window->windowHandle();
           });
}

// Clicks with the mouse on bar and menu instead of triggering the action, and refuses beforehand
// whatever a player could not click. A refusal fails the test and returns false with nothing
// clicked.
bool ClickMenuItem(QWidget* window, const QString& name) {
    auto* main = qobject_cast<QMainWindow*>(window);
    auto* item = window != nullptr ? window->findChild<QAction*>(name) : nullptr;
    if (main == nullptr || item == nullptr) {
        FailTest("no menu item " + name.toStdString() + " in " + Described(window));
        return false;
    }
    QMenuBar* bar = main->menuBar();
    // An action of the bar that opens a menu is a menu's title, not an item to click, and goes on
    // to the search below.
    if (bar->actions().contains(item) && item->menu() == nullptr) {
        // An item of the bar itself, with a Click of its own.
        if (!item->isVisible() || !item->isEnabled()) {
            FailTest("the menu item " + name.toStdString() + " is hidden or greyed");
            return false;
        }
        if (!window->isEnabled()) {
            FailTest(Described(window) + " takes no clicks while it is disabled");
            return false;
        }
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(item).center());
        return true;
    }
    QMenu* menu = nullptr;
    // The search is recursive and so finds submenus too, but the check after it accepts only a
    // menu whose title stands on the bar: one level is opened, never two.
    for (QMenu* candidate : bar->findChildren<QMenu*>()) {
        if (candidate->actions().contains(item)) {
            menu = candidate;
        }
    }
    if (menu == nullptr || !bar->actions().contains(menu->menuAction())) {
        FailTest("the menu item " + name.toStdString() + " stands in no menu of the menu bar");
        return false;
    }
    // A greyed or hidden title blocks its items even when they are enabled themselves.
    if (!menu->menuAction()->isVisible() || !menu->menuAction()->isEnabled() ||
        !item->isVisible() || !item->isEnabled()) {
        FailTest("the menu item " + name.toStdString() + " or its menu " +
                 menu->objectName().toStdString() + " is hidden or greyed");
        return false;
    }
    if (!window->isEnabled()) {
        FailTest(Described(window) + " takes no clicks while it is disabled");
        return false;
    }
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                      bar->actionGeometry(menu->menuAction()).center());
    // The second click goes to the popup itself, so the menu has to be on screen first.
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); })) {
        FailTest("the menu " + menu->objectName().toStdString() + " did not open");
        return false;
    }
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
    return true;
}

// Sends the close request along the window system's path, as a click on the close box does.
// Synchronous delivery means it has been handled when this returns. The window needs its native
// handle, so it must have been shown before.
void ClickCloseBox(QWidget* window) {
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
        window->windowHandle());
}

QColor PixelAt(QWidget* widget, QPoint at) {
    const QImage image = widget->grab().toImage();
    const qreal scale = image.devicePixelRatio();
    // The grabbed image is in device pixels while at is in widget coordinates: with a ratio of 2,
    // the point (20, 15) is read at (40, 30).
    return image.pixelColor(QPoint(qRound(at.x() * scale), qRound(at.y() * scale)));
}

QStringList ControlsOutside(const QWidget* client) {
    QStringList outside;
    for (const QWidget* child : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // isVisibleTo asks whether the child would show along with client, so client itself need
        // not be on screen. Children that are windows are left out because their geometry is not
        // relative to client.
        if (child->isVisibleTo(client) && !child->isWindow() &&
            !client->rect().contains(child->geometry())) {
            outside << child->objectName();
        }
    }
    return outside;
}

// Compares the size each caption needs in its widget's font with the room it has, at any depth
// below within. A caption that fits exactly is not clipped.
QStringList ClippedCaptions(const QWidget* within) {
    QStringList clipped;
    for (const QWidget* widget : within->findChildren<QWidget*>()) {
        QString text;
        QRect room;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            text = label->text();
            room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                  -label->margin(), -label->margin());
            if (label->wordWrap() || label->textFormat() == Qt::RichText) {
                continue;  // laid out by the label itself
            }
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            text = button->text();
            // The mark of the shortcut key takes no room: "&Start" is measured as "Start".
            text.remove(QLatin1Char('&'));
            room = button->rect();
        } else {
            continue;
        }
        if (text.isEmpty() || !widget->isVisibleTo(within)) {
            continue;
        }
        // A caption whose blanks narrow needs room for its other characters alone.
        if (const auto* label = qobject_cast<const platform::forms::Label*>(widget);
            label != nullptr && label->narrowBlanks()) {
            text.removeIf([](QChar c) { return c.isSpace(); });
        }
        const QFontMetrics metrics(widget->font());
        const QStringList lines = text.split(QLatin1Char('\n'));
        // The first line takes the font's height and each further one a line spacing: with a
        // height of 15 and a spacing of 16, three lines need 15 + 2 * 16 = 47. The text is not
        // empty here, so there is at least one line.
        QSize needed(0, metrics.height() + metrics.lineSpacing() * (lines.size() - 1));
        for (const QString& line : lines) {
            needed.setWidth(std::max(needed.width(), metrics.horizontalAdvance(line)));
        }
        if (needed.width() > room.width() || needed.height() > room.height()) {
            // The name stands first, followed by a blank, so that a test can cut it off from the
            // measurements.
            clipped << QStringLiteral("%1 (\"%2\" needs %3 x %4, has %5 x %6)")
                           .arg(widget->objectName(), text)
                           .arg(needed.width())
                           .arg(needed.height())
                           .arg(room.width())
                           .arg(room.height());
        }
    }
    return clipped;
}

// Follows the focus chain, which is a ring, from the window round to itself. The list of widgets
// seen ends the walk even if the chain runs into a loop that misses the window.
QStringList TabOrder(QWidget* window) {
    QStringList order;
    QList<QWidget*> seen;
    for (QWidget* widget = window->nextInFocusChain(); widget != window && !seen.contains(widget);
         widget = widget->nextInFocusChain()) {
        seen << widget;
        // Tests the Tab bit alone, so a widget that takes focus only by a click is left out, as
        // are hidden and disabled ones.
        if ((widget->focusPolicy() & Qt::TabFocus) != 0 && widget->isVisibleTo(window) &&
            widget->isEnabled() && !widget->objectName().startsWith(QLatin1String("qt_"))) {
            order << widget->objectName();
        }
    }
    return order;
}

int RunWindowTests(int argc, char** argv, QObject* (*makeTest)()) {
    // Nothing of the tests may reach the real home: the settings store and the dialogs are
    // pointed at temporary folders by each test, and home itself is one for the whole run, as
    // is the per-user registry, where Windows keeps the settings.
    QTemporaryDir home;
    // Declared before the application and the test object, and so destroyed after them: the real
    // registry returns only when neither can write any more.
    const ScratchUserRegistry registry;
    if (!home.isValid() || !registry.ready()) {
        return 1;
    }
    qputenv("HOME", QFile::encodeName(home.path()));
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                               "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString path = home.filePath(QString::fromLatin1(folder).toLower());
        QDir().mkpath(path);
        // The runtime folder must be open to its owner alone, or Qt complains about its
        // permissions.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(folder, QFile::encodeName(path));
    }
    // Runs without a display unless the caller has chosen a platform. Like the folders above, this
    // must be set before QApplication is made, which reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // Font sizes no longer depend on the screen's resolution, which keeps the measurements of
    // ClippedCaptions steady.
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    platform::forms::InstallFontSubstitutes();
    // Made only now, so that a test object may hold widgets, which need the application; it is
    // also destroyed before the application.
    const std::unique_ptr<QObject> test(makeTest());
    return QTest::qExec(test.get(), argc, argv);
}

}  // namespace testsupport
