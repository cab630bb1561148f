#pragma once
#include <cstdint>

// A colour as stored: bytes red, green, blue, 0 (red in the low byte).
using Color = uint32_t;

constexpr Color MakeColor(uint8_t red, uint8_t green, uint8_t blue)
{
    return Color(red) | (Color(green) << 8) | (Color(blue) << 16);
}
constexpr uint8_t RedOf(Color c) { return uint8_t(c & 0xFF); }
constexpr uint8_t GreenOf(Color c) { return uint8_t((c >> 8) & 0xFF); }
constexpr uint8_t BlueOf(Color c) { return uint8_t((c >> 16) & 0xFF); }
