// Feeds arbitrary bytes to the archive reader through a small class set that uses every kind of
// item: primitives, strings, raw blocks, references (shared and self) and owned lists.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/Archive.h"
#include "base/ClassRegistry.h"

namespace {
class Leaf : public CObject {
public:
    static const RuntimeClass& Class()
    {
        static const RuntimeClass c{"Leaf", 0, &CreateObject<Leaf>};
        return c;
    }
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }
    void Serialize(Archive& ar) override
    {
        ar.Double(value);
        ar.String(text);
        ar.RawBlock(block);
        ar.Reference(peer);
    }
    double value = 0;
    std::string text;
    std::array<uint8_t, 10> block{};
    CObject* peer = nullptr;
};

class Branch : public CObject {
public:
    static const RuntimeClass& Class()
    {
        static const RuntimeClass c{"Branch", 0, &CreateObject<Branch>};
        return c;
    }
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }
    void Serialize(Archive& ar) override
    {
        ar.Int16(flag);
        ar.OwnedList(children);
        ar.Reference(first);
    }
    int16_t flag = 0;
    std::vector<std::unique_ptr<CObject>> children;
    Leaf* first = nullptr;
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ClassRegistry registry = [] {
        ClassRegistry r;
        r.Add(Leaf::Class());
        r.Add(Branch::Class());
        return r;
    }();
    try {
        Archive ar(std::span<const uint8_t>(data, size), registry);
        std::vector<std::unique_ptr<CObject>> top;
        ar.OwnedList(top);
        ar.TakeUnadopted();
    } catch (const Failure&) {
        // A malformed stream is refused; that is the expected outcome for most inputs.
    }
    return 0;
}
