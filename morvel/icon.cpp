// Draws the program's icon: the solved board in its band colours on dark seams, with the middle
// column moved one place down, as one press of its "↓" leaves it.
#include "morvel/icon.h"

#include "morvel/model/morvel_game.h"
#include "platform/forms/forms.h"

#include <QColor>
#include <QPainter>

#include <algorithm>

namespace morvel {
namespace {

const QColor kSeam(0x00, 0x00, 0x00);
constexpr int kShiftedColumn = 2;

// The band of the number that stands in row r and column c of the pictured board.
int BandAt(int row, int column) {
    return column == kShiftedColumn ? (row + kLineLength - 1) % kLineLength : row;
}

}  // namespace

// Seams of one pixel (two from 48 up) and as large tiles as fit between them; a pixel left over
// stays seam colour along the right and bottom edges.
QPixmap MorvelIconPixmap(int size) {
    const int seam = std::max(1, size / 24);
    const int tile = std::max(1, (size - (kLineLength + 1) * seam) / kLineLength);
    QPixmap pixmap(size, size);
    pixmap.fill(kSeam);
    QPainter painter(&pixmap);
    for (int row = 0; row < kLineLength; ++row) {
        for (int column = 0; column < kLineLength; ++column) {
            painter.fillRect(seam + column * (tile + seam), seam + row * (tile + seam), tile, tile,
                             platform::forms::RgbColour(kBands[BandAt(row, column)].colour));
        }
    }
    return pixmap;
}

QIcon MorvelIcon() {
    QIcon icon;
    for (const int size : kIconSizes) {
        icon.addPixmap(MorvelIconPixmap(size));
    }
    return icon;
}

}  // namespace morvel
