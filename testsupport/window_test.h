// What every window test shares: the program folder and the settings in temporary folders,
// message boxes and the end of the program recorded instead of shown or done, the real widgets
// found by their object names, and the main function that keeps the whole run out of home.
#pragma once

#include <QApplication>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

class QAction;

namespace testsupport {

// A message box the program showed: the window it stood over, whether that window was on
// screen then, its text and its title.
struct ShownMessage {
    QPointer<QWidget> over;
    bool overShown = false;
    QString text;
    QString title;
};

// The base of a window test class (beside QObject): call InitWindowTest() from init() and
// CleanupWindowTest() from cleanup().
class WindowTest {
protected:
    // Fresh, empty program and settings folders; message boxes and the end of the program are
    // recorded from now on.
    void InitWindowTest();
    // Deletes every top-level window, stops recording and removes the folders.
    void CleanupWindowTest();

    // Where the program looks for the files beside it (help, tunes, hi-score files).
    QString programFolder() const;
    QString programFile(const QString& name) const;
    // Puts a file into the program folder.
    void PutProgramFile(const QString& name, const QByteArray& bytes = {});
    // The folder a platform::SettingsStore of the test keeps its settings in.
    QString settingsFolder() const;

    // The texts of the message boxes shown, in order, and the boxes themselves.
    QStringList messages() const;
    const QList<ShownMessage>& messageBoxes() const { return messageBoxes_; }
    // How often the program asked to end.
    int endProgramCalls() const { return endProgramCalls_; }

private:
    std::unique_ptr<QTemporaryDir> programFolder_;
    std::unique_ptr<QTemporaryDir> settingsFolder_;
    QList<ShownMessage> messageBoxes_;
    int endProgramCalls_ = 0;
};

// The object named name of type T inside within. A missing one, or one of another type, fails
// the test with the names that are there, and gives nullptr.
QObject* FindChild(const QObject* within, const QString& name, const QMetaObject& type);
template <typename T = QWidget>
T* Find(const QObject* within, const QString& name) {
    return static_cast<T*>(FindChild(within, name, T::staticMetaObject));
}

// The text of the label or button named name inside within; a missing one fails the test and
// reads "<no name>".
QString TextOf(const QObject* within, const QString& name);

// The visible top-level window named name, or nullptr.
QWidget* TopLevel(const QString& name);
// Runs events until the top-level window named name is visible; fails the test when it does not
// come within a few seconds.
QWidget* WaitForWindow(const QString& name);
// Runs events until the window system has given window the keys. QTest::qWaitForWindowActive
// takes a dialog's own word for being active while its main window still holds them.
bool WaitForKeys(QWidget* window);

// Opens the menu that holds the item named name in window's menu bar and clicks the item, as
// the player does; an item of the bar itself is clicked on the bar. Fails the test, and gives
// false, when the item or its menu is missing, hidden or disabled.
bool ClickMenuItem(QWidget* window, const QString& name);
// The title-bar close box of window, as the window system hands the click in.
void ClickCloseBox(QWidget* window);

// The colour widget paints at point at (in its own pixels).
QColor PixelAt(QWidget* widget, QPoint at);

// Properties every window's layout keeps, each giving the names of the controls that break it
// (empty when all is well), so a failure names them.
// The visible controls laid directly on client that do not lie wholly inside it.
QStringList ControlsOutside(const QWidget* client);
// The visible labels and buttons inside within whose caption, in their own font, is wider or
// taller than the room their box leaves for it; a label that narrows its blanks needs room for
// its other characters alone.
QStringList ClippedCaptions(const QWidget* within);
// The controls of window the Tab key visits, in order, once round from the first.
QStringList TabOrder(QWidget* window);

// The main of a window test program: HOME, XDG_CONFIG_HOME and the other XDG folders in one
// temporary folder for the whole run, the offscreen platform unless another is asked for, the
// substitute fonts, then the tests of one test object.
int RunWindowTests(int argc, char** argv, QObject* (*makeTest)());

}  // namespace testsupport

#define VARN_WINDOW_TEST_MAIN(TestClass)                                                         \
    int main(int argc, char** argv) {                                                            \
        return testsupport::RunWindowTests(argc, argv,                                           \
                                           [] { return static_cast<QObject*>(new TestClass); }); \
    }
