// Twips and colours turned into pixels and Qt's colours, and set on widgets.
#include "platform/forms/units.h"

#include <QPalette>

namespace platform::forms {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

int Twips(int twips) {
    return twips / kTwipsPerPixel;
}

QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(Twips(left), Twips(top), Twips(width), Twips(height));
}

QSize TwipsSize(int width, int height) {
    return QSize(Twips(width), Twips(height));
}

QColor Colour(std::string_view hex) {
    if (hex.size() != 7 || hex[0] != '#') {
        return QColor();
    }
    int value[6];
    for (int i = 0; i < 6; ++i) {
        value[i] = HexDigit(hex[i + 1]);
        if (value[i] < 0) {
            return QColor();
        }
    }
    return QColor(value[0] * 16 + value[1], value[2] * 16 + value[3], value[4] * 16 + value[5]);
}

QColor RgbColour(std::uint32_t rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

void SetBackColour(QWidget* widget, const QColor& colour) {
    if (!colour.isValid()) {
        widget->setAutoFillBackground(false);
        return;
    }
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void SetForeColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    const QColor text = colour.isValid() ? colour : QColor(Qt::black);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    widget->setPalette(palette);
}

}  // namespace platform::forms
