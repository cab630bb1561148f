#pragma once
// The 10-byte pen description, kept byte for byte: style int16 (0 solid, 1 dash, 2 dot,
// 3 dash-dot, 4 dash-dot-dot, 5 null), width as two int16 x and y (only x is used; logical units,
// 0 = one device pixel), colour 32-bit.
#include <array>
#include <cstdint>

#include "platform/Color.h"

enum class PenStyle : int16_t { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5 };

struct PenDescription {
    static constexpr size_t Size = 10;

    std::array<uint8_t, Size> bytes{};

    static PenDescription Make(PenStyle style, int16_t width, Color color);

    int16_t Style() const { return Int16At(0); }
    int16_t Width() const { return Int16At(2); }
    int16_t WidthY() const { return Int16At(4); }
    Color GetColor() const
    {
        return Color(bytes[6]) | (Color(bytes[7]) << 8) | (Color(bytes[8]) << 16) | (Color(bytes[9]) << 24);
    }

    void SetStyle(int16_t v) { SetInt16At(0, v); }
    void SetWidth(int16_t v) { SetInt16At(2, v); }
    void SetColor(Color c)
    {
        for (int i = 0; i < 4; ++i)
            bytes[6 + i] = uint8_t((c >> (8 * i)) & 0xFF);
    }

    bool operator==(const PenDescription&) const = default;

private:
    int16_t Int16At(size_t at) const { return int16_t(uint16_t(bytes[at] | (bytes[at + 1] << 8))); }
    void SetInt16At(size_t at, int16_t v)
    {
        bytes[at] = uint8_t(uint16_t(v) & 0xFF);
        bytes[at + 1] = uint8_t(uint16_t(v) >> 8);
    }
};

inline PenDescription PenDescription::Make(PenStyle style, int16_t width, Color color)
{
    PenDescription p;
    p.SetStyle(int16_t(style));
    p.SetWidth(width);
    p.SetColor(color);
    return p;
}
