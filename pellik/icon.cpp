// Draws the program's icon in the window's own colours: a violet ground, three raised buttons
// with the prize's one yellow, and the pale history band with a few digits of it.
#include "pellik/icon.h"

#include <QFont>
#include <QPainter>

#include <algorithm>

namespace pellik {
namespace {

// The picture is laid out on a grid of 16 units: three buttons four units wide with a unit
// between them and round them, seven units tall, and the band five units tall below them.
constexpr int kUnits = 16;
constexpr int kButtonUnits = 4;
constexpr int kButtonTopUnits = 1;
constexpr int kButtonHeightUnits = 7;
constexpr int kBandTopUnits = 10;
constexpr int kBandHeightUnits = 5;
// The band's digits need a few pixels of height to be digits and not a smudge.
constexpr int kSmallestBandWithDigits = 10;
constexpr int kPrizeButton = 1;

const QColor kGround(0x80, 0x80, 0xFF);
const QColor kFace(0xC0, 0xC0, 0xC0);
const QColor kLight(0xFF, 0xFF, 0xFF);
const QColor kShade(0x80, 0x80, 0x80);
const QColor kPrize(0xFF, 0xFF, 0x00);
const QColor kPrizeShade(0xC0, 0xC0, 0x00);
const QColor kBand(0xC0, 0xC0, 0xFF);
const QColor kDigits(0x00, 0x00, 0x00);

// A raised face: light along the top and left, shaded along the bottom and right.
void DrawButton(QPainter& painter, const QRect& box, const QColor& face, const QColor& shade) {
    painter.fillRect(box, face);
    painter.fillRect(QRect(box.topLeft(), QSize(box.width(), 1)), kLight);
    painter.fillRect(QRect(box.topLeft(), QSize(1, box.height())), kLight);
    painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), shade);
    painter.fillRect(QRect(box.right(), box.top(), 1, box.height()), shade);
}

}  // namespace

QPixmap PellikIconPixmap(int size) {
    const int unit = std::max(1, size / kUnits);
    const int margin = (size - kUnits * unit) / 2;

    QPixmap pixmap(size, size);
    pixmap.fill(kGround);
    QPainter painter(&pixmap);
    for (int b = 0; b < 3; ++b) {
        const QRect box(margin + unit + b * (kButtonUnits + 1) * unit,
                        margin + kButtonTopUnits * unit, kButtonUnits * unit,
                        kButtonHeightUnits * unit);
        const bool prize = b == kPrizeButton;
        DrawButton(painter, box, prize ? kPrize : kFace, prize ? kPrizeShade : kShade);
    }
    const QRect band(margin + unit, margin + kBandTopUnits * unit, (kUnits - 2) * unit,
                     kBandHeightUnits * unit);
    painter.fillRect(band, kBand);
    if (band.height() >= kSmallestBandWithDigits) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setStyleHint(QFont::SansSerif);
        font.setBold(true);
        font.setPixelSize(band.height() * 4 / 5);
        painter.setFont(font);
        painter.setPen(kDigits);
        painter.drawText(band, Qt::AlignCenter, QStringLiteral("2 3 2"));
    }
    return pixmap;
}

}  // namespace pellik
