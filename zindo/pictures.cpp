// Draws Zindo's pictures on a 32-unit grid, with hard edges so that every pixel keeps one of the
// sixteen colours.
#include "zindo/pictures.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <functional>

namespace zindo {
namespace {

const QColor kBlack(0x00, 0x00, 0x00);
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kWhite(0xFF, 0xFF, 0xFF);

// A picture of size pixels on a transparent ground, drawn on the 32-unit grid.
QPixmap Draw(int size, const std::function<void(QPainter&)>& draw) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.scale(size / double(kPictureSize), size / double(kPictureSize));
    draw(painter);
    painter.end();
    return QPixmap::fromImage(image);
}

// One-unit edges round a box: light along the top and left, dark along the bottom and right.
void Bevel(QPainter& painter, const QRect& box, const QColor& light, const QColor& dark) {
    painter.fillRect(box.left(), box.top(), box.width(), 1, light);
    painter.fillRect(box.left(), box.top(), 1, box.height(), light);
    painter.fillRect(box.left(), box.bottom(), box.width(), 1, dark);
    painter.fillRect(box.right(), box.top(), 1, box.height(), dark);
}

void DrawTarget(QPainter& painter) {
    const QRect panel(2, 4, 28, 24);
    painter.fillRect(panel, kSilver);
    Bevel(painter, panel, kWhite, kBlack);
    Bevel(painter, panel.adjusted(1, 1, -1, -1), kSilver, kGrey);
    // The slot is cut into the panel, so its edges fall the other way.
    const QRect slot(7, 13, 18, 6);
    Bevel(painter, slot, kGrey, kWhite);
    painter.fillRect(slot.adjusted(1, 1, -1, -1), kBlack);
}

// The shooters stand on the window's bottom edge, which hides their last two rows: the base
// ends above them.
void DrawShooter(QPainter& painter) {
    constexpr int kCheck = 2;
    for (int y = 24; y < kPictureSize - 2; y += kCheck) {
        for (int x = 2; x < kPictureSize - 2; x += kCheck) {
            const bool dark = ((x / kCheck) + (y / kCheck)) % 2 == 0;
            painter.fillRect(x, y, kCheck, kCheck, dark ? kGrey : kWhite);
        }
    }
    painter.setBrush(kBlack);
    painter.drawPolygon(QPolygon({QPoint(7, 24), QPoint(17, 24), QPoint(25, 9), QPoint(15, 9)}));
    painter.drawEllipse(QRect(14, 2, 13, 13));
    // The opening: a light rim round a dark bore, lit at its upper left.
    painter.setBrush(kSilver);
    painter.drawEllipse(QRect(16, 4, 9, 9));
    painter.setBrush(kGrey);
    painter.drawEllipse(QRect(17, 5, 7, 7));
    painter.fillRect(18, 6, 2, 1, kWhite);
}

void DrawIcon(QPainter& painter) {
    // The near edge of the disc shows below its face as a grey band.
    painter.setBrush(kGrey);
    painter.drawEllipse(QRect(1, 12, 30, 14));
    painter.setBrush(kBlack);
    painter.drawEllipse(QRect(1, 8, 30, 14));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kWhite, 2));
    painter.drawArc(QRect(6, 11, 20, 8), 100 * 16, 50 * 16);
}

}  // namespace

QPixmap DrawTargetPicture() {
    return Draw(kPictureSize, DrawTarget);
}

QPixmap DrawShooterPicture() {
    return Draw(kPictureSize, DrawShooter);
}

QPixmap ZindoIconPixmap(int size) {
    return Draw(size, DrawIcon);
}

}  // namespace zindo
