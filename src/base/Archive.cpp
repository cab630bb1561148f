/*
 * Moves items between memory and a flat byte stream, each call writing or reading according to the
 * direction its constructor fixed. Object references go through a numbered table that writer and
 * reader build in step: a class or object takes the next index at its first occurrence, and later
 * occurrences write just a tag holding that index. Records nest because Serialize calls back into
 * the archive for the objects it refers to. Loaded objects belong to the archive until adopted.
 * State archives bypass the table, storing addresses and side-table positions instead.
 */
#include "base/Archive.h"

#include <bit>
#include <cstring>

#include "base/ClassRegistry.h"

static_assert(std::endian::native == std::endian::little, "the archive copies little-endian items from memory");

namespace {
// The high bit separates the tags: clear means an object index, with 0 for null, and set means a
// class index. The new-class tag would be class index 0x7FFF, which is above the last index handed
// out, so the two cannot collide.
constexpr uint16_t NullTag = 0x0000;
constexpr uint16_t NewClassTag = 0xFFFF;
constexpr uint16_t ClassTag = 0x8000;
}

Archive::Archive(std::vector<uint8_t>& output) : output(&output) {}

Archive::Archive(std::span<const uint8_t> input, const ClassRegistry& registry)
    : input(input), registry(&registry)
{
    // Entry 0 makes tag 0 resolve to null like any back reference, and keeps loaded.size() equal
    // to counter, which starts at 1. Both must grow together.
    loaded.push_back({});
}

Archive::Archive(std::vector<uint8_t>& output, SharedBlocks& blocks) : output(&output), stateBlocks(&blocks) {}

Archive::Archive(std::span<const uint8_t> input, const SharedBlocks& blocks) : input(input), stateInput(&blocks) {}

Archive::~Archive() = default;

void Archive::StateReference(CObject*& object)
{
    // Widened to 64 bits so that the item has one size whatever the pointer size. When storing,
    // the cast back yields the same pointer.
    uint64_t address = reinterpret_cast<uintptr_t>(object);
    Primitive(address);
    object = reinterpret_cast<CObject*>(uintptr_t(address));
}

void Archive::SharedItem(std::shared_ptr<const void>& block, size_t bytes)
{
    assert(IsState() && "Archive::Shared: shared blocks belong to state archives");
    uint32_t index = 0;
    if (IsStoring()) {
        // The index is the block's place in the side table before it is appended. Null blocks take
        // an entry too, and a block stored twice takes two, so indices follow the order of the
        // calls.
        index = uint32_t(stateBlocks->size());
        stateBlocks->push_back({block, block ? bytes : 0});
        Dword(index);
        return;
    }
    Dword(index);
    assert(index < stateInput->size() && "Archive::Shared: a state names a block it was not given");
    block = (*stateInput)[index].block;
}

void Archive::Write(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    output->insert(output->end(), bytes, bytes + size);
}

void Archive::Read(void* data, size_t size)
{
    // Checked before anything moves, so a failed read leaves both data and position unchanged.
    // Position thus never passes the end of the input, which Remaining relies on for its
    // subtraction.
    if (size > Remaining())
        ThrowArchive(ArchiveCause::EndOfFile, "item cut short");
    std::memcpy(data, input.data() + position, size);
    position += size;
}

// Called before a list allocates for its count: a count of 65535 needs at least 131070 more bytes.
void Archive::RequireReferences(size_t count) const
{
    // Every reference is at least its WORD tag.
    if (count * 2 > Remaining())
        ThrowArchive(ArchiveCause::EndOfFile, "list count beyond the end of the stream");
}

void Archive::RequireWordCount(size_t count)
{
    if (count > 0xFFFF)
        ThrowNotSupported("a list of " + std::to_string(count) + " objects; an archive holds at most 65535");
}

// Primitives are copied as held in memory (little-endian, IEEE 754).
template <class T>
void Archive::Primitive(T& v)
{
    if (IsStoring())
        Write(&v, sizeof v);
    else
        Read(&v, sizeof v);
}

void Archive::Byte(uint8_t& v) { Primitive(v); }
void Archive::Word(uint16_t& v) { Primitive(v); }
void Archive::Int16(int16_t& v) { Primitive(v); }
void Archive::Long(int32_t& v) { Primitive(v); }
void Archive::Dword(uint32_t& v) { Primitive(v); }
void Archive::Float(float& v) { Primitive(v); }
void Archive::Double(double& v) { Primitive(v); }

void Archive::Bool(bool& v)
{
    uint16_t word = v ? 1 : 0;
    Word(word);
    v = word != 0;
}

void Archive::String(std::string& v)
{
    if (IsStoring()) {
        if (v.size() > MaxStringLength)
            ThrowNotSupported("a text of " + std::to_string(v.size()) + " characters; an archive holds at most " +
                              std::to_string(MaxStringLength));
        // 254 characters still take one length byte; 255 would equal the escape, so it is written
        // as 0xFF followed by the WORD 255.
        if (v.size() < 0xFF) {
            uint8_t n = uint8_t(v.size());
            Byte(n);
        } else {
            uint8_t escape = 0xFF;
            uint16_t n = uint16_t(v.size());
            Byte(escape);
            Word(n);
        }
        Write(v.data(), v.size());
        return;
    }
    uint8_t shortLength = 0;
    Byte(shortLength);
    size_t length = shortLength;
    if (shortLength == 0xFF) {
        uint16_t longLength = 0;
        Word(longLength);
        length = longLength;
    }
    if (length > Remaining())
        ThrowArchive(ArchiveCause::EndOfFile, "string characters cut short");
    v.assign(reinterpret_cast<const char*>(input.data() + position), length);
    position += length;
}

void Archive::RawBlock(void* data, size_t size)
{
    if (IsStoring()) {
        Write(data, size);
        return;
    }
    const size_t available = std::min(size, Remaining());
    std::memcpy(data, input.data() + position, available);
    // After a short block position is at the end, so a following primitive item raises end of
    // file, while further raw blocks copy nothing.
    position += available;
}

void Archive::Bytes(std::vector<uint8_t>& data, size_t size)
{
    if (IsStoring()) {
        assert(data.size() == size && "Archive::Bytes: size must be the length of data");
        Write(data.data(), size);
        return;
    }
    if (size > Remaining())
        ThrowArchive(ArchiveCause::EndOfFile, "bytes cut short");
    data.assign(input.data() + position, input.data() + position + size);
    position += size;
}

void Archive::WriteObject(const CObject* object)
{
    if (!object) {
        uint16_t tag = NullTag;
        Word(tag);
        return;
    }
    const RuntimeClass& runtimeClass = object->GetRuntimeClass();
    if (runtimeClass.schema < 0)
        ThrowNotSupported(std::string("storing an object of class ") + runtimeClass.name);

    // Objects are recognised by address, so everything stored must stay alive until the archive is
    // finished; a reused address would be written as a back reference to the earlier object.
    if (auto known = storedIndex.find(object); known != storedIndex.end()) {
        uint16_t tag = known->second;
        Word(tag);
        return;
    }
    // Index 0x7FFD brings the counter to 0x7FFE and passes; the next one raises.
    auto handOut = [this](const void* key) {
        storedIndex.emplace(key, uint16_t(counter));
        if (++counter > MaxIndex)
            ThrowArchive(ArchiveCause::BadIndex, "too many objects in one stream");
    };
    if (auto known = storedIndex.find(&runtimeClass); known != storedIndex.end()) {
        uint16_t tag = uint16_t(ClassTag | known->second);
        Word(tag);
    } else {
        uint16_t tag = NewClassTag;
        uint16_t schema = uint16_t(runtimeClass.schema);
        std::string name = runtimeClass.name;
        uint16_t length = uint16_t(name.size());
        Word(tag);
        Word(schema);
        Word(length);
        Write(name.data(), name.size());
        handOut(&runtimeClass);
    }
    // The index is given before the record is written, so a reference back to this object from
    // inside its own record becomes a plain tag instead of endless recursion. In a fresh archive
    // the first class takes 1 and its object 2; a second object of that class is then tagged
    // 0x8001.
    handOut(object);
    // The record of a const object is only read when storing.
    const_cast<CObject*>(object)->Serialize(*this);
}

int Archive::Schema(const CObject& object) const
{
    // The stream's schema matters just for file loading, where a class may have to read an older
    // record.
    if (IsStoring() || IsState())
        return object.GetRuntimeClass().schema;
    assert(&object == reading && "Archive::Schema: only the object whose record is being read");
    return readingSchema;
}

void Archive::RequireEnd() const
{
    if (Remaining() != 0)
        ThrowArchive(ArchiveCause::Generic, std::to_string(Remaining()) + " bytes after the last record");
}

const RuntimeClass& Archive::ReadClassDescription()
{
    if (counter >= MaxIndex)
        ThrowArchive(ArchiveCause::BadIndex, "class description beyond the last index");
    uint16_t schema = 0;
    uint16_t length = 0;
    Word(schema);
    Word(length);
    if (length > MaxClassNameLength || length > Remaining())
        ThrowArchive(ArchiveCause::BadClass, "class name too long or cut short");
    std::string name(reinterpret_cast<const char*>(input.data() + position), length);
    position += length;
    const RuntimeClass* runtimeClass = registry->Find(name);
    if (!runtimeClass)
        ThrowArchive(ArchiveCause::BadClass, "unknown class " + name);
    // A class that is not storable has a negative schema, which every WORD exceeds, so it is
    // refused here before its null factory could be called.
    if (schema < runtimeClass->oldestSchema || schema > runtimeClass->schema)
        ThrowArchive(ArchiveCause::BadSchema, "class " + name + " with schema " + std::to_string(schema));
    loaded.push_back({runtimeClass, nullptr, schema});
    ++counter;
    return *runtimeClass;
}

CObject* Archive::ReadObject()
{
    uint16_t tag = 0;
    Word(tag);
    if (!(tag & ClassTag)) {
        if (tag >= loaded.size())
            ThrowArchive(ArchiveCause::BadIndex, "back reference to index " + std::to_string(tag));
        if (loaded[tag].runtimeClass)
            ThrowArchive(ArchiveCause::BadIndex, "back reference to a class");
        return loaded[tag].object;
    }

    const RuntimeClass* runtimeClass = nullptr;
    int schema = 0;
    if (tag == NewClassTag) {
        runtimeClass = &ReadClassDescription();
        schema = loaded.back().schema;
    } else {
        const size_t k = tag & 0x7FFF;
        // Class index 0 fails here too, since entry 0 has no class.
        if (k >= loaded.size() || !loaded[k].runtimeClass)
            ThrowArchive(ArchiveCause::BadIndex, "class index " + std::to_string(k));
        runtimeClass = loaded[k].runtimeClass;
        schema = loaded[k].schema;
    }

    if (nesting >= MaxNesting)
        ThrowArchive(ArchiveCause::Generic, "objects nested too deeply");
    if (counter >= MaxIndex)
        ThrowArchive(ArchiveCause::BadIndex, "more objects than an archive can store");
    std::unique_ptr<CObject> made = runtimeClass->create();
    // The archive owns the object and lists it under its index before reading the record, so a
    // failure inside leaks nothing and references from within the record resolve. This order must
    // match the writer's: class, object, then nested objects.
    CObject* object = made.get();
    createdAt.emplace(object, created.size());
    created.push_back(std::move(made));
    completed.push_back(false);
    loaded.push_back({nullptr, object});
    ++counter;

    ++nesting;
    // Restores the outer object and its schema on return and on exceptions alike, so an outer
    // record can still ask for its schema after reading a nested object.
    struct Unnest {
        Archive& archive;
        const CObject* outer;
        int outerSchema;
        ~Unnest()
        {
            --archive.nesting;
            archive.reading = outer;
            archive.readingSchema = outerSchema;
        }
    } unnest{*this, reading, readingSchema};
    reading = object;
    readingSchema = schema;
    object->Serialize(*this);
    completed[createdAt.at(object)] = true;
    return object;
}

std::unique_ptr<CObject> Archive::Adopt(CObject* object)
{
    auto at = createdAt.find(object);
    if (at == createdAt.end() || !created[at->second])
        ThrowArchive(ArchiveCause::BadIndex, "object owned twice");
    // Only whole objects are adopted, so ownership cannot form a cycle: an object is owned by
    // one whose record ended after its own.
    if (!completed[at->second])
        ThrowArchive(ArchiveCause::BadIndex, "object owned inside its own record");
    // The moved-from slot stays as null, which marks the object as adopted. Its table entry keeps
    // the plain pointer, so later back references still find it while the new owner keeps it
    // alive.
    return std::move(created[at->second]);
}

std::vector<std::unique_ptr<CObject>> Archive::TakeUnadopted()
{
    std::vector<std::unique_ptr<CObject>> left;
    for (auto& object : created)
        if (object)
            left.push_back(std::move(object));
    // With the bookkeeping emptied, a later Adopt of any of these objects raises bad index.
    createdAt.clear();
    created.clear();
    completed.clear();
    return left;
}
