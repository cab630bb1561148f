#pragma once
// What a client keeps and stores of an embedded object, so that it draws and saves the object
// while no server runs: the class, the server's native data, its last picture and its bounds.
//
// Stored layout (little-endian, through the archive's primitives), self-delimiting so that it
// can sit inside another record:
//   4 bytes "PZOB", WORD version (1),
//   string class name (the archive's string, 1 to 63 characters),
//   DWORD n, then n bytes of native data (n at most MaxNativeBytes),
//   DWORD m, then m bytes of the picture (Picture.h; m = 0: no picture yet),
//   LONG left, top, right, bottom: the bounds in HIMETRIC units (0.01 mm) as the server gave them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Picture.h"

class Archive;

struct ObjectStream {
    static constexpr uint16_t Version = 1;
    static constexpr size_t MaxClassNameLength = 63;
    static constexpr size_t MaxNativeBytes = 16u << 20;

    std::string className;
    std::vector<uint8_t> nativeData;
    std::optional<Picture> picture;
    Rect bounds;

    // Writes or reads the layout above. Loading raises FailureKind::Archive: end of file when cut
    // short, Generic for a wrong header, a class name out of range, data beyond the limits or a
    // picture that does not read (see Picture::Read).
    void Serialize(Archive& ar);

    std::vector<uint8_t> Bytes() const;
    // The stream in bytes, which must hold nothing after it.
    static ObjectStream Read(std::span<const uint8_t> bytes);

    bool operator==(const ObjectStream&) const = default;
};
