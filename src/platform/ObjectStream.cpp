/*
 * Stores and loads an embedded object through one routine, Serialize, in which the archive's
 * direction decides whether each step writes or reads. Keeping both directions in one sequence
 * keeps their field order the same. Bytes and Read wrap it for plain byte vectors.
 */
#include "platform/ObjectStream.h"

#include <algorithm>
#include <array>

#include "base/Archive.h"
#include "base/ClassRegistry.h"

namespace {

constexpr std::array<uint8_t, 4> Magic{'P', 'Z', 'O', 'B'};

[[noreturn]] void Invalid(const std::string& what) { ThrowArchive(ArchiveCause::Generic, "embedded object: " + what); }

// DWORD length, then the bytes; a length above limit is refused before anything is allocated.
void LengthAndBytes(Archive& ar, std::vector<uint8_t>& data, size_t limit, const char* what)
{
    // Storing writes this size; loading overwrites it with the stored one, which then sets how
    // many bytes to read.
    uint32_t length = uint32_t(data.size());
    ar.Dword(length);
    if (ar.IsLoading() && length > limit)
        Invalid(std::string(what) + " longer than " + std::to_string(limit) + " bytes");
    ar.Bytes(data, length);
}

}  // namespace

void ObjectStream::Serialize(Archive& ar)
{
    // Starts out with the expected bytes, so the check below passes when storing and tests the
    // input when loading.
    std::vector<uint8_t> magic(Magic.begin(), Magic.end());
    ar.Bytes(magic, Magic.size());
    if (!std::equal(magic.begin(), magic.end(), Magic.begin()))
        Invalid("not an embedded object");
    uint16_t version = Version;
    ar.Word(version);
    if (version != Version)
        Invalid("version " + std::to_string(version) + " is not known");
    ar.String(className);
    if (className.empty() || className.size() > MaxClassNameLength)
        Invalid("class name of " + std::to_string(className.size()) + " characters");
    LengthAndBytes(ar, nativeData, MaxNativeBytes, "native data");
    std::vector<uint8_t> pictureBytes;
    // Without a picture the vector stays empty and a length of 0 is written, which loading turns
    // back into no picture.
    if (ar.IsStoring() && picture)
        pictureBytes = picture->Bytes();
    LengthAndBytes(ar, pictureBytes, Picture::MaxBytes, "picture");
    if (ar.IsLoading())
        picture = pictureBytes.empty() ? std::nullopt : std::optional<Picture>(Picture::Read(pictureBytes));
    int32_t sides[4] = {bounds.left, bounds.top, bounds.right, bounds.bottom};
    for (int32_t& side : sides)
        ar.Long(side);
    bounds = {sides[0], sides[1], sides[2], sides[3]};
}

std::vector<uint8_t> ObjectStream::Bytes() const
{
    std::vector<uint8_t> out;
    Archive ar(out);
    // Serialize is not const, since it also loads, so it works on a copy.
    ObjectStream copy = *this;
    copy.Serialize(ar);
    return out;
}

ObjectStream ObjectStream::Read(std::span<const uint8_t> bytes)
{
    Archive ar(bytes, ClassRegistry::Empty());
    ObjectStream stream;
    stream.Serialize(ar);
    if (ar.Remaining() != 0)
        Invalid("bytes after the object");
    return stream;
}
