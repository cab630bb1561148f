/*
 * Reads and writes the face name inside the raw bytes.
 */
#include "platform/FontDescription.h"

#include <algorithm>
#include <cstring>

FontDescription FontDescription::Make(int16_t height, std::string_view face)
{
    FontDescription d;
    d.SetHeight(height);
    d.SetFaceName(face);
    return d;
}

std::string FontDescription::FaceName() const
{
    const char* begin = reinterpret_cast<const char*>(bytes.data() + FaceOffset);
    // Bounded, since stored bytes may lack a terminator.
    const size_t length = strnlen(begin, FaceNameSize);
    return std::string(begin, length);
}

void FontDescription::SetFaceName(std::string_view face)
{
    // Clearing first leaves no remains of a longer name, which the bytewise comparison would see.
    std::fill(bytes.begin() + FaceOffset, bytes.end(), uint8_t(0));
    const size_t n = std::min(face.size(), FaceNameSize - 1);
    std::memcpy(bytes.data() + FaceOffset, face.data(), n);
}
