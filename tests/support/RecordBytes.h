#pragma once
// Expected bytes of stored records, written field by field in tests.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

struct RecordBytes {
    std::vector<uint8_t> bytes;
    RecordBytes& operator()(std::initializer_list<uint8_t> more)
    {
        bytes.insert(bytes.end(), more);
        return *this;
    }
    // text, then zeros up to size bytes.
    RecordBytes& Padded(const std::string& text, size_t size)
    {
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.resize(bytes.size() + size - text.size(), 0);
        return *this;
    }
    // A float as held in memory (little-endian IEEE 754).
    RecordBytes& Float(float v)
    {
        uint8_t raw[4];
        std::memcpy(raw, &v, 4);
        bytes.insert(bytes.end(), raw, raw + 4);
        return *this;
    }
    // A little-endian 16-bit word.
    RecordBytes& Word(uint16_t v) { return (*this)({uint8_t(v & 0xFF), uint8_t(v >> 8)}); }
    // A double as held in memory (little-endian IEEE 754).
    RecordBytes& Double(double v)
    {
        uint8_t raw[8];
        std::memcpy(raw, &v, 8);
        bytes.insert(bytes.end(), raw, raw + 8);
        return *this;
    }
};
