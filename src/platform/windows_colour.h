#pragma once

#include <QColor>

// Colours in the stored and compared form of the original platform:
// red + 256 * green + 65536 * blue.
namespace windows_colour {

constexpr int green = 65280;
constexpr int red = 255;
constexpr int black = 0;
constexpr int white = 16777215;

inline QColor to_qcolor(int value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

inline int from_qcolor(const QColor& colour) {
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

}  // namespace windows_colour
