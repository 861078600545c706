// Draws the program's icon: navy ground, nine yellow tiles, the rising diagonal lit red as 7-7-7.
#include "kelvo/icon.h"

#include <QFont>
#include <QPainter>

#include <algorithm>

namespace kelvo {
namespace {

// The picture is laid out on a grid of 16 units: a gap of one unit round and between the tiles,
// each tile four units square, so every size that is a multiple of 16 stays on whole pixels.
constexpr int kUnits = 16;
constexpr int kTileUnits = 4;
// Below this tile size a digit would be a smudge; the small icon shows the colours alone.
constexpr int kSmallestTileWithDigit = 8;

const QColor kGround(0x00, 0x00, 0x80);
const QColor kTile(0xFF, 0xFF, 0x80);
const QColor kLitTile(0xFF, 0x00, 0x00);
const QColor kDigit(0x00, 0x00, 0x80);
const QColor kLitDigit(0xFF, 0xFF, 0xFF);

// The digits shown, rows top to bottom as on the keypad (7 8 9 / 4 5 6 / 1 2 3): the diagonal
// from cell 1 to cell 9 holds the three 7s that the product rule clears.
constexpr char kDigits[3][3] = {{'2', '4', '7'}, {'3', '7', '1'}, {'7', '5', '6'}};
constexpr bool kLit[3][3] = {{false, false, true}, {false, true, false}, {true, false, false}};

}  // namespace

QPixmap KelvoIconPixmap(int size) {
    const int unit = std::max(1, size / kUnits);
    const int tile = kTileUnits * unit;
    const int margin = (size - (3 * tile + 4 * unit)) / 2;

    QPixmap pixmap(size, size);
    pixmap.fill(kGround);
    QPainter painter(&pixmap);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(tile);
    painter.setFont(font);

    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRect cell(margin + unit + column * (tile + unit),
                             margin + unit + row * (tile + unit), tile, tile);
            const bool lit = kLit[row][column];
            painter.fillRect(cell, lit ? kLitTile : kTile);
            if (tile >= kSmallestTileWithDigit) {
                painter.setPen(lit ? kLitDigit : kDigit);
                painter.drawText(cell, Qt::AlignCenter, QString(QChar(kDigits[row][column])));
            }
        }
    }
    return pixmap;
}

QPixmap KelvoIconPixmap() {
    return KelvoIconPixmap(32);
}

}  // namespace kelvo
