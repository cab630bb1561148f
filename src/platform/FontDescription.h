#pragma once
// The 50-byte font description, kept byte for byte as given so that a stored font is written back
// unchanged. Layout (little-endian): height, width, escapement, orientation, weight as int16; then
// italic, underline, strike-out, character set, output precision, clip precision, quality,
// pitch-and-family as bytes; then a 32-byte zero-terminated face name.
// Heights are in logical units (1/1000 inch on the page), negative for a character height and
// positive for a cell height; escapement is in tenths of a degree counter-clockwise.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct FontDescription {
    static constexpr size_t Size = 50;
    static constexpr size_t FaceNameSize = 32;
    static constexpr uint8_t SymbolCharSet = 2;
    static constexpr uint8_t RotationSafeClip = 16;

    std::array<uint8_t, Size> bytes{};

    // A description with all fields zero except the height and the face (cut to 31 characters).
    static FontDescription Make(int16_t height, std::string_view face);

    int16_t Height() const { return Int16At(0); }
    int16_t Width() const { return Int16At(2); }
    int16_t Escapement() const { return Int16At(4); }
    int16_t Orientation() const { return Int16At(6); }
    int16_t Weight() const { return Int16At(8); }
    uint8_t Italic() const { return bytes[10]; }
    uint8_t Underline() const { return bytes[11]; }
    uint8_t StrikeOut() const { return bytes[12]; }
    uint8_t CharSet() const { return bytes[13]; }
    uint8_t OutPrecision() const { return bytes[14]; }
    uint8_t ClipPrecision() const { return bytes[15]; }
    uint8_t Quality() const { return bytes[16]; }
    uint8_t PitchAndFamily() const { return bytes[17]; }
    // The face name up to its terminator (or all 32 bytes when there is none).
    std::string FaceName() const;

    void SetHeight(int16_t v) { SetInt16At(0, v); }
    void SetWidth(int16_t v) { SetInt16At(2, v); }
    void SetEscapement(int16_t v) { SetInt16At(4, v); }
    void SetOrientation(int16_t v) { SetInt16At(6, v); }
    void SetWeight(int16_t v) { SetInt16At(8, v); }
    void SetItalic(uint8_t v) { bytes[10] = v; }
    void SetUnderline(uint8_t v) { bytes[11] = v; }
    void SetStrikeOut(uint8_t v) { bytes[12] = v; }
    void SetCharSet(uint8_t v) { bytes[13] = v; }
    void SetOutPrecision(uint8_t v) { bytes[14] = v; }
    void SetClipPrecision(uint8_t v) { bytes[15] = v; }
    void SetQuality(uint8_t v) { bytes[16] = v; }
    void SetPitchAndFamily(uint8_t v) { bytes[17] = v; }
    // Replaces the whole 32-byte face field: the name cut to 31 characters, then zeros.
    void SetFaceName(std::string_view face);

    bool operator==(const FontDescription&) const = default;

private:
    static constexpr size_t FaceOffset = 18;
    int16_t Int16At(size_t at) const { return int16_t(uint16_t(bytes[at] | (bytes[at + 1] << 8))); }
    void SetInt16At(size_t at, int16_t v)
    {
        bytes[at] = uint8_t(uint16_t(v) & 0xFF);
        bytes[at + 1] = uint8_t(uint16_t(v) >> 8);
    }
};
