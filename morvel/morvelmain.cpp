// Morvel's main window: its control table, menus, load step and the game's events.
#include "morvel/morvelmain.h"

#include "common/free_software.h"
#include "common/hi_s.h"
#include "morvel/icon.h"
#include "platform/forms/application.h"
#include "platform/forms/caption_lines.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPalette>
#include <QRectF>
#include <QSize>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace morvel {
namespace {

namespace forms = platform::forms;
using forms::Align;
using forms::Control;
using forms::FontSpec;
using forms::Kind;

constexpr int kTickInterval = 1000;

const forms::MainWindowSpec kWindow = {
    .window = {.caption = "Morvel",
               .clientWidth = 2760,
               .clientHeight = 3375,
               .back = "#8080FF",
               .minimiseBox = true},
    .icon = &MorvelIcon,
};

constexpr FontSpec kLabelFont{forms::kPGothic, 11.25};
constexpr FontSpec kTileFont{forms::kPGothic, 15.75};
constexpr const char* kLabelBack = "#C0C0FF";

// The board is a 7 × 7 grid of 360-twip steps inside Frame1: the tiles fill the inner 5 × 5,
// the arrows the four edges, and each tile is one pixel wider than its step, so neighbours
// overlap on the seams the lines are drawn along.
constexpr int kStep = 360;
constexpr int kTileSize = 375;
constexpr int kFarEdge = 6 * kStep;

// A colour 0xRRGGBB as the control table writes it, "#RRGGBB".
constexpr std::array<char, 8> HexColour(std::uint32_t rgb) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::array<char, 8> text{'#'};
    for (int i = 0; i < 6; ++i) {
        text[1 + i] = kDigits[(rgb >> (20 - 4 * i)) & 0xF];
    }
    return text;
}

// The band colours of the game, band 0 first: the tiles' and the row arrows' back colours.
constexpr std::array<std::array<char, 8>, kBands.size()> kBandColour = {
    HexColour(kBands[0].colour), HexColour(kBands[1].colour), HexColour(kBands[2].colour),
    HexColour(kBands[3].colour), HexColour(kBands[4].colour)};

// What a screen reader calls each tile, by its row and column, with the number it shows; and
// each arrow, by the line it turns and which way.
// clang-format off
constexpr const char* kTileNames[kCellCount] = {
    "1行1列 %1", "1行2列 %1", "1行3列 %1", "1行4列 %1", "1行5列 %1",
    "2行1列 %1", "2行2列 %1", "2行3列 %1", "2行4列 %1", "2行5列 %1",
    "3行1列 %1", "3行2列 %1", "3行3列 %1", "3行4列 %1", "3行5列 %1",
    "4行1列 %1", "4行2列 %1", "4行3列 %1", "4行4列 %1", "4行5列 %1",
    "5行1列 %1", "5行2列 %1", "5行3列 %1", "5行4列 %1", "5行5列 %1",
};
constexpr const char* kArrowNames[kButtonCount] = {
    "1行目を左へ", "2行目を左へ", "3行目を左へ", "4行目を左へ", "5行目を左へ",
    "1列目を下へ", "2列目を下へ", "3列目を下へ", "4列目を下へ", "5列目を下へ",
    "1列目を上へ", "2列目を上へ", "3列目を上へ", "4列目を上へ", "5列目を上へ",
    "1行目を右へ", "2行目を右へ", "3行目を右へ", "4行目を右へ", "5行目を右へ",
};
// clang-format on

constexpr Control Tile(int k) {
    return {.name = "Label1",
            .index = k,
            .container = "Frame1",
            .left = kStep + kStep * (k % kLineLength),
            .top = kStep + kStep * (k / kLineLength),
            .width = kTileSize,
            .height = kTileSize,
            .caption = "0",
            .accessibleName = kTileNames[k],
            .back = kBandColour[k / kLineLength].data(),
            .font = kTileFont,
            .align = Align::Centre,
            .singleLine = true};
}

// "←" down the left edge (0 to 4), "↓" along the bottom (5 to 9), "↑" along the top (10 to 14)
// and "→" down the right edge (15 to 19); the row arrows wear their row's band colour.
constexpr Control Arrow(int b) {
    const int line = b % kLineLength;
    const int along = kStep + kStep * line;
    Control arrow{.name = "Command1",
                  .index = b,
                  .kind = Kind::Button,
                  .container = "Frame1",
                  .width = kTileSize,
                  .height = kTileSize,
                  .accessibleName = kArrowNames[b]};
    switch (b / kLineLength) {
        case 0:
            arrow.kind = Kind::GraphicalButton;
            arrow.top = along;
            arrow.caption = "←";
            arrow.back = kBandColour[line].data();
            break;
        case 1:
            arrow.left = along;
            arrow.top = kFarEdge;
            arrow.caption = "↓";
            break;
        case 2:
            arrow.left = along;
            arrow.caption = "↑";
            break;
        default:
            arrow.kind = Kind::GraphicalButton;
            arrow.left = kFarEdge;
            arrow.top = along;
            arrow.caption = "→";
            arrow.back = kBandColour[line].data();
            break;
    }
    return arrow;
}

// Four vertical seams, then four horizontal ones from the bottom up, drawn over the tiles:
// x1, y1, x2, y2 in the line's left, top, width and height.
constexpr Control Seam(int i) {
    Control seam{.name = "Line1", .index = i, .kind = Kind::Line, .container = "Frame1"};
    if (i < 4) {
        const int x = 2 * kStep + kStep * i;
        seam.left = x;
        seam.top = kStep;
        seam.width = x;
        seam.height = kFarEdge;
    } else {
        const int y = 5 * kStep - kStep * (i - 4);
        seam.left = kFarEdge;
        seam.top = y;
        seam.width = kStep;
        seam.height = y;
    }
    return seam;
}

// The spread-out caption "手　　　数" stands as wide as "経過時間" above it. A counter is
// labelled by the caption beside it, and a screen reader says the two together.
constexpr Control CounterLabel(const char* name, int left, int top, int width, const char* caption,
                               const char* spoken = nullptr, const char* labelledBy = nullptr,
                               bool spread = false) {
    return {.name = name,
            .left = left,
            .top = top,
            .width = width,
            .height = 255,
            .caption = caption,
            .accessibleName = spoken,
            .labelledBy = labelledBy,
            .back = kLabelBack,
            .font = kLabelFont,
            .align = Align::Centre,
            .singleLine = true,
            .narrowBlanks = spread};
}

// One row a control, as the window was designed; the arrows follow one another in the tab
// order by index, and the seams come after the tiles so that they lie over them.
// clang-format off
const Control kControls[] = {
    CounterLabel("Label4", 360, 120, 975, "経過時間"),
    CounterLabel("Label2", 1320, 120, 1095, "0", "経過時間 %1", "Label4"),
    CounterLabel("Label5", 360, 360, 975, "手　　　数", "手数", nullptr, true),
    CounterLabel("Label3", 1320, 360, 1095, "0", "手数 %1", "Label5"),
    {.name = "Frame1", .kind = Kind::Frame, .left = 120, .top = 720, .width = 2535,
     .height = 2535, .accessibleName = "盤面", .back = "#8080FF"},
    Tile(0), Tile(1), Tile(2), Tile(3), Tile(4),
    Tile(5), Tile(6), Tile(7), Tile(8), Tile(9),
    Tile(10), Tile(11), Tile(12), Tile(13), Tile(14),
    Tile(15), Tile(16), Tile(17), Tile(18), Tile(19),
    Tile(20), Tile(21), Tile(22), Tile(23), Tile(24),
    Arrow(0), Arrow(1), Arrow(2), Arrow(3), Arrow(4),
    Arrow(5), Arrow(6), Arrow(7), Arrow(8), Arrow(9),
    Arrow(10), Arrow(11), Arrow(12), Arrow(13), Arrow(14),
    Arrow(15), Arrow(16), Arrow(17), Arrow(18), Arrow(19),
    Seam(0), Seam(1), Seam(2), Seam(3), Seam(4), Seam(5), Seam(6), Seam(7),
};
// clang-format on

const forms::Menu<MORVELMAIN> kMenus[] = {
    {.name = "mfile",
     .caption = "File",
     .items = {{.name = "mnew", .caption = "New Game", .click = &MORVELMAIN::mnew_Click},
               {.name = "mhi", .caption = "Hi-Score", .click = &MORVELMAIN::mhi_Click},
               {.name = "mend", .caption = "End", .click = &MORVELMAIN::mend_Click}}},
    {.name = "mver", .caption = "Version", .click = &MORVELMAIN::mver_Click},
};

// The version box: its title, and its lines as the player reads them, which the box parts by
// CR LF: the version, a blank, the credit and contact, a blank, the latest version, the close.
constexpr const char* kVersionTitle = "Morvel";
constexpr std::array<const char*, 6> kVersionLines = {
    "Morvel VER 1.11",
    "",
    "数字を 1 から 25 の順に並べ直すパズル　作：VARN ゲーム工房（ご意見・不具合は配布元へ）",
    "",
    "最新版は、このゲームを手に入れた配布元にあります",
    scorekeep::kFreeSoftwareLine,
};

}  // namespace

MORVELMAIN::MORVELMAIN(MorvelSetup setup) : setup_(std::move(setup)) {
    setObjectName("MORVELMAIN");
    QWidget* client = forms::SetUpMainWindow(this, kWindow);
    controls_ = forms::BuildControls(client, kControls);
    for (int k = 0; k < kCellCount; ++k) {
        tiles_[k] = controls_.label(forms::ControlName("Label1", k));
        // Midway between the seams above and below, as between those left and right.
        tiles_[k]->setAlignment(Qt::AlignCenter);
    }
    FitTileFont();
    for (int b = 0; b < kButtonCount; ++b) {
        arrows_[b] = controls_.button(forms::ControlName("Command1", b));
        connect(arrows_[b], &QPushButton::clicked, this, [this, b] { Command1_Click(b); });
    }
    clockLabel_ = controls_.label("Label2");
    movesLabel_ = controls_.label("Label3");

    clock_ = new forms::Timer(this);
    clock_->setObjectName("Timer1");
    connect(clock_, &forms::Timer::timeout, this, [this] { Timer1_Timer(); });

    menus_ = forms::BuildMenuBar<MORVELMAIN>(this, kMenus);
    Form_Load();
}

MORVELMAIN::~MORVELMAIN() = default;

MORVELMAIN* MORVELMAIN::Load(const MorvelSetup& setup) {
    auto* window = new MORVELMAIN(setup);
    window->show();
    return window;
}

void MORVELMAIN::Form_Load() {
    clock_->setTickInterval(0);
    forms::RunGuarded([this] { game().StartGame(); }, this);
    clockLabel_->setText(QStringLiteral("0"));
    movesLabel_->setText(QStringLiteral("0"));
    ShowTiles();
    ColourTiles();
}

namespace {

// The seams lie over a tile's outer rows and columns of pixels; a number's ink keeps this many
// pixels of the tile's own colour between itself and each of them, so that "22 | 14" never
// reads as "2214".
constexpr int kClearOfSeams = 2;
constexpr double kTileStepPoints = 0.75;
constexpr double kTileFloorPoints = 6;

// Whether the number's ink, centred as the tile centres its line, stands clear of all four seams.
bool StandsClear(const QFont& font, const QString& number, const QSize& tile) {
    const QFontMetricsF metrics(font);
    const QRectF ink = metrics.tightBoundingRect(number);
    const qreal left = (tile.width() - metrics.horizontalAdvance(number)) / 2;
    const qreal top = (tile.height() - metrics.height()) / 2 + metrics.ascent();
    const qreal room = 1 + kClearOfSeams;
    return left + ink.left() >= room && left + ink.right() <= tile.width() - room &&
           top + ink.top() >= room && top + ink.bottom() <= tile.height() - room;
}

}  // namespace

// Every tile keeps one size for all the numbers it may show: the designed one, or as much
// smaller as the font's digits need to stand clear of the seams.
void MORVELMAIN::FitTileFont() {
    QStringList numbers;
    for (int n = 1; n <= kCellCount; ++n) {
        numbers << QString::number(n);
    }
    const QSize room = tiles_[0]->contentsRect().size();
    QFont font = tiles_[0]->font();
    const auto allClear = [&] {
        return std::all_of(numbers.cbegin(), numbers.cend(),
                           [&](const QString& number) { return StandsClear(font, number, room); });
    };
    while (!allClear() && font.pointSizeF() - kTileStepPoints >= kTileFloorPoints) {
        font.setPointSizeF(font.pointSizeF() - kTileStepPoints);
    }
    for (forms::Label* tile : tiles_) {
        tile->setFont(font);
    }
}

void MORVELMAIN::ShowTiles() {
    for (int k = 0; k < kCellCount; ++k) {
        tiles_[k]->setText(QString::number(game().cells[k]));
    }
}

// Only the tiles whose band changed take a new colour, so a press repaints the tiles it moved.
void MORVELMAIN::ColourTiles() {
    for (int k = 0; k < kCellCount; ++k) {
        const std::optional<int> band = MorvelGame::TileBand(game().cells[k]);
        if (!band) {
            continue;
        }
        const QColor colour = forms::RgbColour(kBands[*band].colour);
        if (tiles_[k]->palette().color(QPalette::Window) != colour) {
            tiles_[k]->setBackColour(colour);
        }
    }
}

scorekeep::ScoreContext MORVELMAIN::Context() const {
    return {scorekeep::Game::Morvel, setup_.scoreFolder, setup_.rankingUrl};
}

void MORVELMAIN::Command1_Click(int b) {
    PressOutcome outcome;
    if (!forms::RunGuarded([this, b, &outcome] { outcome = game().PressArrow(b); }, this)) {
        return;
    }
    if (outcome.clockStarted) {
        clock_->setTickInterval(kTickInterval);
    }
    movesLabel_->setText(QString::number(game().moveCount));
    ShowTiles();
    ColourTiles();
    if (outcome.solved) {
        EndGame();
    }
}

void MORVELMAIN::EndGame() {
    const MorvelResult finished = game().Result();
    scorekeep::GameResult result;
    result.rankedValue = finished.elapsedSeconds;
    result.companionValue = finished.moveCount;
    scorekeep::GameActions actions;
    // The fresh window deals from an empty board; the counters start again from 0.
    actions.retry = gameOver_.ReopenWindow([game = setup_.game] { game->ResetForRetry(); },
                                           [setup = setup_] { Load(setup); });
    actions.quit = [] { forms::EndProgram(); };
    gameOver_.Show(
        Context(), [this] { clock_->setTickInterval(0); }, std::move(result), std::move(actions));
}

void MORVELMAIN::Timer1_Timer() {
    QString text;
    if (forms::RunGuarded([this, &text] { text = QString::fromStdString(game().TickClock()); },
                          this)) {
        clockLabel_->setText(text);
    }
}

void MORVELMAIN::mnew_Click() {
    clock_->setTickInterval(0);
    game().ClearBoard();
    ShowTiles();
    Form_Load();
}

void MORVELMAIN::mhi_Click() {
    scorekeep::HI_S::Show(Context());
}

void MORVELMAIN::mend_Click() {
    forms::EndProgram();
}

void MORVELMAIN::mver_Click() {
    forms::MessageBoxOk(this, forms::JoinLines(kVersionLines, "\r\n"),
                        QString::fromUtf8(kVersionTitle));
}

}  // namespace morvel
