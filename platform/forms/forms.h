// The forms toolkit the games' windows are built with: twips, colours, fonts, control tables,
// labels, buttons, text boxes, lines, a hidden file list, and the top-level window behaviour of
// the original desktop.
#pragma once

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <utility>

namespace platform::forms {

// One pixel is 15 twips at 96 dots per inch; Qt scales logical pixels for high-DPI screens.
inline constexpr int kTwipsPerPixel = 15;

int Twips(int twips);
QRect TwipsRect(int left, int top, int width, int height);
QSize TwipsSize(int width, int height);

// "#RRGGBB"; anything else gives an invalid colour.
QColor Colour(std::string_view hex);
// A colour the games keep as a number, 0xRRGGBB.
QColor RgbColour(std::uint32_t rgb);

// The two font names the windows ask for.
inline constexpr const char* kPGothic = "ＭＳ Ｐゴシック";
inline constexpr const char* kPMincho = "ＭＳ Ｐ明朝";

// Maps the two names to the IPA P-fonts where the originals are missing. Called once at start,
// before any window is built; calling it again changes nothing.
void InstallFontSubstitutes();
// The family a window's font asks for by one of those names: the name itself where the system
// has it, else its substitute alone. A character the face lacks is still drawn, from the fonts
// the system ranks after it.
QString FontFamily(const char* name);

struct FontSpec {
    const char* family = nullptr;  // none: the platform's default dialog font
    double points = 0;             // 0: the default font's size
    bool bold = false;
    bool italic = false;
};
QFont MakeFont(const FontSpec& wanted);

enum class Kind {
    Label,
    Button,           // a standard push button: the style's own face colour
    GraphicalButton,  // a push button that shows its back colour, changeable at run time
    TextBox,
    Line,     // left, top, width, height hold x1, y1, x2, y2
    Frame,    // a borderless panel in its back colour
    Picture,  // a picture on a transparent ground, with a Click
};

enum class Align { Left, Right, Centre };

// One row of a form's control table, as the windows' tables read: positions in twips, colours
// as "#RRGGBB" (none: a transparent label, a standard face, black text). The order of the rows
// is the tab order.
struct Control {
    const char* name;
    int index = -1;  // an element of a control array, named "Command1(5)"; -1: no array
    Kind kind = Kind::Label;
    // The Frame row, earlier in the same table, that holds this control; its position is then
    // relative to the frame. None: the form itself.
    const char* container = nullptr;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    const char* caption = "";
    const char* back = nullptr;
    const char* fore = nullptr;
    FontSpec font = {};
    Align align = Align::Left;
    bool border = false;    // single border
    bool autoSize = false;  // labels: sized to the text
    bool visible = true;
    bool enabled = true;
    int maxLength = 0;       // text boxes: characters the player may type; 0 no limit
    bool multiLine = false;  // text boxes: kept one line, so alignment and Enter behave alike
    int lineWidth = 1;       // lines: pen width in pixels
    bool isDefault = false;  // buttons: Enter anywhere in the window clicks it
    bool isCancel = false;   // buttons: Esc anywhere in the window clicks it
    // Labels: a text too wide for the label stays on its one line and is cut off, instead of
    // wrapping onto a line below the label's height.
    bool singleLine = false;
    // Labels: a caption spread out with blanks ("手　　　数") stays whole on its one line: where it
    // is wider than the label, its blanks narrow until it fits.
    bool narrowBlanks = false;
    // Labels and lines: lies just above the control of this name ("Label1(0)") instead of
    // above every earlier row, as a shadow lies beneath its text; none: in the order of the rows.
    const char* over = nullptr;
    QPixmap (*picture)() = nullptr;  // pictures: what they show; none: an empty box
};

// "Command1" or, for an element of an array, "Command1(5)".
QString ControlName(const char* name, int index = -1);

class AutoSizeWatch;
class Label;
class Button;
class TextBox;
class Line;
class Picture;

// The widgets of one form by their control names.
class Controls {
public:
    QWidget* widget(const QString& name) const { return widgets_.value(name); }
    Label* label(const QString& name) const;
    Button* button(const QString& name) const;
    TextBox* textBox(const QString& name) const;
    Line* line(const QString& name) const;
    Picture* picture(const QString& name) const;
    QFrame* frame(const QString& name) const;
    const QHash<QString, QWidget*>& all() const { return widgets_; }

    void add(const QString& name, QWidget* widget) { widgets_.insert(name, widget); }

private:
    QHash<QString, QWidget*> widgets_;
};

// Creates the controls of a table as children of form, or of the frame a row names as its
// container, each with its control name as objectName. Within one container, labels and lines
// lie beneath pictures, and pictures beneath buttons, text boxes and frames, as the toolkit drew
// them, and among themselves a later row lies above an earlier one unless it names the control
// it lies over. A container that is no Frame row above its control throws
// std::invalid_argument.
Controls BuildControls(QWidget* form, std::span<const Control> rows);

// The character code a KeyPress handler sees: Enter 13, Backspace 8, Esc 27, else the character.
// Setting it to 0 swallows the key. Runs before the widget acts on the key; the handler may hide
// or delete the widget.
using KeyPressHandler = std::function<void(int& keyAscii)>;
void SetKeyPress(QWidget* widget, KeyPressHandler handler);

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

    // Keeps the left edge for left alignment, the right edge for right alignment and the
    // centre for centred text when it sizes itself. A text set through QLabel's own setText is
    // fitted as well: at once while the label is shown or ready to be, else when it is shown.
    void setText(const QString& text);
    void setAlign(Align align);
    void setAutoSize(bool on);
    void setBorder(bool on);
    // An invalid colour makes the label transparent.
    void setBackColour(const QColor& colour);
    void setForeColour(const QColor& colour);
    // A caption spread out with blanks stays whole on its one line: where it is wider than the
    // label, its blanks are drawn narrower, shared alike, and its other characters as they are.
    void setNarrowBlanks(bool on);
    bool narrowBlanks() const { return narrowBlanks_; }
    // Places the label and makes that its anchor for auto-size.
    void setTwipsGeometry(int left, int top, int width, int height);

signals:
    // A press and release of the left button on the label; each press of a double-click is one.
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class AutoSizeWatch;
    void fitToText();
    // Draws the caption with its blanks narrowed; false when it fits as it stands.
    bool paintNarrowed();

    Align align_ = Align::Left;
    bool autoSize_ = false;
    bool narrowBlanks_ = false;
    bool pressed_ = false;
    QRect anchor_;
};

// A push button with the classic face: raised, sunken while pressed, a dotted mark inside while
// it has the focus, and an etched caption while disabled.
class Button : public QPushButton {
    Q_OBJECT
public:
    explicit Button(QWidget* parent = nullptr, bool graphical = false);

    bool graphical() const { return graphical_; }
    // Only a graphical button shows it.
    void setBackColour(const QColor& colour);
    QColor backColour() const { return back_; }

protected:
    // Enter on the focused button, from the main keys or the keypad, clicks it, as Space does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool graphical_;
    QColor back_;
};

// A box of one line: the line breaks of pasted text are dropped, and of a paste too long for the
// room left as much goes in as fits.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    // Limits what the player types to this many characters (code points, not bytes); text set by
    // the program may be longer. 0: no limit.
    void setMaxChars(int maxChars);
    int maxChars() const { return maxChars_; }
    void setAlign(Align align);
    void setBackColour(const QColor& colour);
    void setForeColour(const QColor& colour);

private:
    int maxChars_ = 0;
};

// A straight line from (x1, y1) to (x2, y2) in the parent's twips.
class Line : public QWidget {
    Q_OBJECT
public:
    explicit Line(QWidget* parent = nullptr);

    void setEnds(int x1, int y1, int x2, int y2);
    void setColour(const QColor& colour);
    QColor colour() const { return colour_; }
    void setPenWidth(int pixels);
    QLine ends() const { return ends_; }  // in the parent's pixels

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    QLine ends_;
    QColor colour_ = Qt::black;
    int width_ = 1;
};

// A picture drawn from its box's top-left corner at its own size; the form shows through wherever
// the picture is transparent. A click anywhere in the box is the picture's.
class Picture : public QWidget {
    Q_OBJECT
public:
    explicit Picture(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }

signals:
    // A press and release of the left button in the box; each press of a double-click is one.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
    bool pressed_ = false;
};

// A file list that is never shown, as a form keeps one to pick a file from: the names it is
// given, in their order. It is a widget only so that the form finds it by its control name; it
// stays hidden when its form is shown, and draws nothing.
class FileList : public QWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);

    void setNames(QStringList names) { names_ = std::move(names); }
    int count() const { return static_cast<int>(names_.size()); }
    // The name at index; an empty one for an index outside the list.
    QString item(int index) const { return names_.value(index); }

private:
    QStringList names_;
};

// A timer set by its interval alone, as the windows' timers are: 0 stops it, a new interval
// starts a fresh wait of that length, and the interval it already runs at leaves its wait as
// it is, so a handler that sets it on every event cannot hold off the next tick.
class Timer : public QTimer {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr, Qt::TimerType type = Qt::CoarseTimer);

    void setTickInterval(int milliseconds);
    // The interval it runs at; 0 while stopped.
    int tickInterval() const { return isActive() ? interval() : 0; }
};

void SetBackColour(QWidget* widget, const QColor& colour);
void SetForeColour(QWidget* widget, const QColor& colour);

// How a top-level window looks and behaves. Every window has a fixed border: not resizable.
struct WindowSpec {
    const char* caption = "";
    int clientWidth = 0;  // twips
    int clientHeight = 0;
    const char* back = nullptr;
    bool closeBox = true;  // without one the window manager's close request is refused
    bool minimiseBox = false;
    bool maximiseBox = false;
    bool inTaskBar = true;  // off: a tool window, still top-level and still keeping the program up
};

// Applies a window's look to a parentless window: flags, caption, fixed client size, colour, close
// refusal; deleted when closed.
void SetUpWindow(QWidget* window, const WindowSpec& look);
// Close requests reach the window only through Unload.
void RefuseWindowManagerClose(QWidget* window);
void CentreOnScreen(QWidget* window);
// Shows the window without blocking; one already open is brought to the front.
void ShowModeless(QWidget* window);
// Closes the window through its close event (which a refusing window then accepts).
void Unload(QWidget* window);
// No click, key, shortcut, menu or close box reaches a disabled window; the program can still
// unload it. Activated by the desktop, it hands the keys back to the window that last had them.
void SetWindowEnabled(QWidget* window, bool enabled);

// Ends the program at once: every window disappears and the event loop returns, with no
// window's unload steps. Replaceable, so a test can record the call.
void EndProgram();
void SetEndProgramHandler(std::function<void()> handler);

// A message box with an OK button; the title defaults to the application's name.
// Replaceable, so a test can record the message instead of blocking.
void MessageBoxOk(QWidget* parent, const QString& text, const QString& title = QString());
using MessageBoxHandler =
    std::function<void(QWidget* parent, const QString& text, const QString& title)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace platform::forms
