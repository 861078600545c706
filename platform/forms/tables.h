// What the windows' tables are written in: font names, control rows and window descriptions,
// in twips and "#RRGGBB". Plain data without Qt, so that any layer can hold a table.
#pragma once

class QPixmap;

namespace platform::forms {

// The two font names the windows ask for.
inline constexpr const char* kPGothic = "ＭＳ Ｐゴシック";
inline constexpr const char* kPMincho = "ＭＳ Ｐ明朝";

struct FontSpec {
    const char* family = nullptr;  // none: the platform's default dialog font
    double points = 0;             // 0: the default font's size
    bool bold = false;
    bool italic = false;
};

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
    // What a screen reader calls the control, "%1" standing for its caption as it stands
    // ("左上 %1" reads "左上 7"); none: the caption alone.
    const char* accessibleName = nullptr;
    // The row whose caption heads this control's ("Label3", "得点", over the score): a screen
    // reader is told that the one labels the other.
    const char* labelledBy = nullptr;
    // Left out of what a screen reader walks: a shadow under a caption, or a caption that
    // another control says whole. Lines and file lists always are.
    bool decorative = false;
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

}  // namespace platform::forms
