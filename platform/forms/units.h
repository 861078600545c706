// Twips and colours: the design's units turned into Qt's pixels and colours, and a widget's
// back and fore colours set from them.
#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <string_view>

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

void SetBackColour(QWidget* widget, const QColor& colour);
void SetForeColour(QWidget* widget, const QColor& colour);

}  // namespace platform::forms
