#pragma once
// The object archive: a flat little-endian byte stream into which objects write their records
// and references to other objects as tags, so that shared objects are written once and read
// back with the same sharing. Only this class knows byte order.
//
// Every item operation is symmetric: when storing it writes the field, when loading it reads
// into it, so one Serialize per class serves both directions.
//
// Loading is safe against hostile input: truncation raises end of file before anything is
// allocated for a count or length the stream cannot hold, object nesting deeper than
// MaxNesting is refused, and every object the reader creates is owned by the archive until an
// owner adopts it, so a failed load leaks nothing.
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/CObject.h"
#include "base/Failure.h"

class ClassRegistry;

class Archive {
public:
    // Deepest nesting of object records inside object records that a reader accepts.
    static constexpr int MaxNesting = 256;
    // Longest run-time class name a reader accepts.
    static constexpr size_t MaxClassNameLength = 63;
    // Last index a writer hands out (0x7FFD); the counter may not pass 0x7FFE. The reader keeps
    // the same limit for classes and objects, so that whatever loads can be stored again.
    static constexpr uint32_t MaxIndex = 0x7FFE;
    // Longest string the WORD length can give.
    static constexpr size_t MaxStringLength = 0xFFFF;

    // A storing archive appending to output.
    explicit Archive(std::vector<uint8_t>& output);
    // A loading archive over input (which must outlive it), creating objects from registry.
    Archive(std::span<const uint8_t> input, const ClassRegistry& registry);

    // State archives hold the record of one object as a document's history keeps it, never a
    // file: a reference is the referenced object's address (whoever keeps the state keeps every
    // object it references alive), and a shared block (Shared) goes to a side table instead of
    // the stream, so keeping a state copies no bulk data. Classes store there what their file
    // record leaves out but a restore needs, and restore without the side effects of a load.
    struct SharedBlock {
        std::shared_ptr<const void> block;
        size_t bytes = 0;  // what the block holds, as its owner counts it
        bool operator==(const SharedBlock& other) const { return block == other.block; }
    };
    using SharedBlocks = std::vector<SharedBlock>;
    // A storing state archive appending to output and blocks.
    Archive(std::vector<uint8_t>& output, SharedBlocks& blocks);
    // A loading state archive over input and blocks (both must outlive it).
    Archive(std::span<const uint8_t> input, const SharedBlocks& blocks);
    bool IsState() const { return stateBlocks != nullptr || stateInput != nullptr; }
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool IsStoring() const { return output != nullptr; }
    bool IsLoading() const { return output == nullptr; }

    // Primitive items. Loading raises end of file when the item is cut short.
    void Byte(uint8_t& v);
    void Word(uint16_t& v);
    void Int16(int16_t& v);
    void Long(int32_t& v);
    void Dword(uint32_t& v);
    void Float(float& v);
    void Double(double& v);
    // BOOL: a WORD 0 or 1; any non-zero WORD reads as true.
    void Bool(bool& v);

    // A string: BYTE length 0..254, or BYTE 0xFF then WORD length; then the characters.
    // Storing a string longer than MaxStringLength raises a not-supported failure: its length
    // cannot be written.
    void String(std::string& v);

    // size bytes copied as they are. Loading never raises: when the stream ends inside the
    // block, the bytes read are kept, the rest of data is left as it was, and reading goes on.
    void RawBlock(void* data, size_t size);
    template <size_t N>
    void RawBlock(std::array<uint8_t, N>& bytes) { RawBlock(bytes.data(), N); }

    // Bytes whose length the caller knows from an earlier item. Loading raises end of file when
    // fewer than size bytes remain.
    void Bytes(std::vector<uint8_t>& data, size_t size);

    // A reference to an object (null allowed), written as a tag with, at its first occurrence,
    // the class description and the record. When loading, an object not of class T (or a class
    // derived from it) is bad class. Objects created while loading stay owned by the archive
    // until adopted (see Adopt).
    template <class T>
    void Reference(T*& object)
    {
        if (IsState()) {
            CObject* referenced = object;
            StateReference(referenced);
            T* typed = dynamic_cast<T*>(referenced);
            assert((typed || !referenced) && "Archive::Reference: a state refers to an object of another class");
            object = typed;
        } else if (IsStoring()) {
            WriteObject(object);
        } else {
            CObject* read = ReadObject();
            T* typed = dynamic_cast<T*>(read);
            if (read && !typed)
                ThrowArchive(ArchiveCause::BadClass, "object of an unexpected class");
            object = typed;
        }
    }

    // An owning object list: WORD count, then one reference per element, head to tail. Loading
    // appends each element at the tail and adopts it; a null element is skipped.
    template <class T>
    void OwnedList(std::vector<std::unique_ptr<T>>& list)
    {
        uint16_t count = 0;
        if (IsStoring()) {
            RequireWordCount(list.size());
            count = uint16_t(list.size());
            Word(count);
            for (auto& element : list) {
                T* p = element.get();
                Reference(p);
            }
        } else {
            Word(count);
            RequireReferences(count);
            for (uint16_t i = 0; i < count; ++i) {
                T* p = nullptr;
                Reference(p);
                if (!p)
                    continue;
                Adopt(p).release();
                list.emplace_back(p);
            }
        }
    }

    // A non-owning object array: WORD count, then the references in index order.
    template <class T>
    void ReferenceArray(std::vector<T*>& array)
    {
        uint16_t count = 0;
        if (IsStoring()) {
            RequireWordCount(array.size());
            count = uint16_t(array.size());
            Word(count);
            for (T* p : array)
                Reference(p);
        } else {
            Word(count);
            RequireReferences(count);
            array.assign(count, nullptr);
            for (auto& p : array)
                Reference(p);
        }
    }

    // State archives only: a block (null allowed) shared with whoever else holds it, stored by
    // reference; bytes is what it holds, for the keeper's accounting.
    template <class T>
    void Shared(std::shared_ptr<T>& block, size_t bytes)
    {
        std::shared_ptr<const void> erased = block;
        SharedItem(erased, bytes);
        block = std::const_pointer_cast<T>(std::static_pointer_cast<const T>(erased));
    }

    // Loading: takes ownership of an object this archive created, whose record has been read
    // completely, and that nobody adopted yet. Any other object (owned twice, or owned inside
    // its own record by a crafted stream) is bad index.
    std::unique_ptr<CObject> Adopt(CObject* object);
    // Loading: the created objects that nobody adopted, in creation order.
    std::vector<std::unique_ptr<CObject>> TakeUnadopted();

    // The schema of object's record: loading a file, the one the stream gave the class of object,
    // which must be the object whose record is being read; otherwise (storing, state archives)
    // its class's current schema.
    int Schema(const CObject& object) const;

    // Loading: bytes not yet read.
    size_t Remaining() const { return input.size() - position; }
    // Loading: raises an archive failure unless every byte was read (a stream that goes on
    // after its records is not the stream that was written).
    void RequireEnd() const;

private:
    template <class T>
    void Primitive(T& v);
    void Write(const void* data, size_t size);
    void Read(void* data, size_t size);  // raises end of file when cut short
    void RequireReferences(size_t count) const;
    // Storing: raises FailureKind::NotSupported naming the limit for a list of more elements than
    // its WORD count holds (65535).
    static void RequireWordCount(size_t count);

    void StateReference(CObject*& object);
    void SharedItem(std::shared_ptr<const void>& block, size_t bytes);

    void WriteObject(const CObject* object);
    CObject* ReadObject();
    const RuntimeClass& ReadClassDescription();

    // Storing.
    std::vector<uint8_t>* output = nullptr;
    std::unordered_map<const void*, uint16_t> storedIndex;  // object or class -> index

    // Loading.
    std::span<const uint8_t> input;
    size_t position = 0;
    const ClassRegistry* registry = nullptr;
    struct LoadedEntry {
        const RuntimeClass* runtimeClass = nullptr;  // set for a class entry
        CObject* object = nullptr;                   // set for an object entry
        int schema = 0;                              // a class entry's schema in the stream
    };
    std::vector<LoadedEntry> loaded;                  // index -> entry; entry 0 is null
    std::vector<std::unique_ptr<CObject>> created;    // objects made here; adopted ones are null
    std::vector<bool> completed;                      // per created object: its record was read
    std::unordered_map<const CObject*, size_t> createdAt;
    int nesting = 0;
    // The object whose record is being read, and the schema of its class in the stream.
    const CObject* reading = nullptr;
    int readingSchema = 0;

    uint32_t counter = 1;  // the next index, shared by classes and objects

    // State archives.
    SharedBlocks* stateBlocks = nullptr;              // storing
    const SharedBlocks* stateInput = nullptr;         // loading
};
