/*
 * Checks the byte format of the archive by storing small objects and comparing bytes, then loading
 * those bytes or hand-written ones and looking at the objects or the cause of the refusal. An
 * Archive built on an output vector stores, one built on bytes and a class registry loads, and the
 * same Serialize runs in both directions. Classes and objects share one row of indices from 1,
 * given in stream order, with a class numbered before its first object; the hand-written
 * references below rest on that count. Loaded objects stay with the archive until a list or Adopt
 * takes them over.
 */
#include "base/Archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "base/ClassRegistry.h"
#include "support/EveryCut.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A record with a value and a reference to another object (possibly itself).
class Node : public CObject {
public:
    static const RuntimeClass& Class()
    {
        // The name and the schema go into the stream with the first object of the class; on
        // loading, the name finds this entry in the registry and the function makes the empty
        // object that Serialize then fills.
        static const RuntimeClass c{"Node", 0, &CreateObject<Node>};
        return c;
    }
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }
    void Serialize(Archive& ar) override
    {
        // The order here is the order in the stream: two bytes of value, then a reference that is
        // one tag word when null or already stored and a whole nested record otherwise.
        ar.Int16(value);
        ar.Reference(next);
    }
    int16_t value = 0;
    Node* next = nullptr;
};

// A record with a raw block between two typed items, and an owned list of children.
class Holder : public CObject {
public:
    static const RuntimeClass& Class()
    {
        static const RuntimeClass c{"Holder", 0, &CreateObject<Holder>};
        return c;
    }
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }
    void Serialize(Archive& ar) override
    {
        ar.String(name);
        ar.OwnedList(children);
    }
    std::string name;
    std::vector<std::unique_ptr<Node>> children;
};

class Unstorable : public CObject {
public:
    const RuntimeClass& GetRuntimeClass() const override
    {
        static const RuntimeClass c{"Unstorable", NotStorable, nullptr};
        return c;
    }
};

ClassRegistry Registry()
{
    ClassRegistry registry;
    registry.Add(Node::Class());
    registry.Add(Holder::Class());
    return registry;
}

template <class Fn>
Bytes Store(Fn&& fn)
{
    Bytes out;
    Archive ar(out);
    fn(ar);
    return out;
}

// An empty result means fn ran through. A Failure of another kind is reported as a test failure
// here but its cause is still returned; an exception of another type passes through to the test
// framework.
std::optional<ArchiveCause> ArchiveCauseOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Kind(), FailureKind::Archive) << failure.what();
        return failure.GetArchiveCause();
    }
    return std::nullopt;
}

// Loads one reference to a Node from bytes and returns the cause of the failure (none: loaded).
std::optional<ArchiveCause> LoadNodeCause(const Bytes& bytes)
{
    const ClassRegistry registry = Registry();
    return ArchiveCauseOf([&] {
        Archive ar(bytes, registry);
        Node* node = nullptr;
        ar.Reference(node);
    });
}

TEST(ArchiveTest, PrimitivesAreLittleEndianWithoutPadding)
{
    // The values sit in named variables because the calls take them by reference, the same calls
    // being used for loading. The hex values have different bytes, so a swapped order shows:
    // 0x3456 is stored as 56 34.
    const Bytes bytes = Store([](Archive& ar) {
        uint8_t b = 0x12;
        uint16_t w = 0x3456;
        int16_t i = -2;
        int32_t l = 0x789ABCDE;
        float f = 1.0f;
        double d = -2.0;
        bool t = true;
        ar.Byte(b);
        ar.Word(w);
        ar.Int16(i);
        ar.Long(l);
        ar.Float(f);
        ar.Double(d);
        ar.Bool(t);
    });
    const Bytes expected = {
        0x12,                                            // BYTE
        0x56, 0x34,                                      // WORD
        0xFE, 0xFF,                                      // int16 -2
        0xDE, 0xBC, 0x9A, 0x78,                          // LONG
        0x00, 0x00, 0x80, 0x3F,                          // float 1.0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0,  // double -2.0
        0x01, 0x00,                                      // BOOL
    };
    EXPECT_EQ(bytes, expected);
}

TEST(ArchiveTest, StringPrefixes)
{
    // Lengths up to 254 take one byte. From 255 on, which is the marker itself, 0xFF is followed
    // by the length as a little-endian word: 32768 is 0x8000, so FF 00 80. The values around 32767
    // show that the word is unsigned.
    struct Case {
        size_t length;
        Bytes prefix;
    };
    const Case cases[] = {
        {0, {0x00}},
        {3, {0x03}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {32767, {0xFF, 0xFF, 0x7F}},
        {32768, {0xFF, 0x00, 0x80}},
        {65535, {0xFF, 0xFF, 0xFF}},
    };
    const ClassRegistry registry = Registry();
    for (const Case& c : cases) {
        std::string text(c.length, 'a');
        const Bytes bytes = Store([&](Archive& ar) { ar.String(text); });
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin())) << c.length;

        Archive in(bytes, registry);
        // Starts non-empty so that reading the length 0 is seen to replace the text.
        std::string back = "old";
        in.String(back);
        EXPECT_EQ(back, text);
        EXPECT_EQ(in.Remaining(), 0u);
    }
}

TEST(ArchiveTest, AStringLongerThanTheWordLengthIsRefusedWhenStored)
{
    // One more than a word can count: the low 16 bits of 65536 are 0, which would read back as an
    // empty string followed by stray bytes.
    std::string text(65536, 'a');
    Bytes out;
    Archive ar(out);
    try {
        ar.String(text);
        FAIL() << "stored a string of 65536 characters";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Kind(), FailureKind::NotSupported);
    }
    EXPECT_TRUE(out.empty()) << "no wrapped length is written";
}

TEST(ArchiveTest, AListLongerThanTheWordCountIsRefusedWhenStored)
{
    // Null elements are enough, as the count is refused before any element is written.
    std::vector<std::unique_ptr<CObject>> owned(65536);
    std::vector<CObject*> referenced(65536, nullptr);
    for (const bool owning : {true, false}) {
        Bytes out;
        Archive ar(out);
        try {
            if (owning)
                ar.OwnedList(owned);
            else
                ar.ReferenceArray(referenced);
            // Unlike FAIL, this does not leave the test, so the other kind of list is still tried.
            ADD_FAILURE() << "stored a list of 65536 objects";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.Kind(), FailureKind::NotSupported);
            EXPECT_EQ(failure.Detail(), "a list of 65536 objects; an archive holds at most 65535");
        }
        EXPECT_TRUE(out.empty()) << "no wrapped count is written";
    }
}

TEST(ArchiveTest, PrefixByte0xFFAlwaysMeansWordLength)
{
    // A short string written with the long form still reads.
    const Bytes bytes = {0xFF, 0x02, 0x00, 'o', 'k'};
    const ClassRegistry registry = Registry();
    Archive in(bytes, registry);
    std::string text;
    in.String(text);
    EXPECT_EQ(text, "ok");
}

TEST(ArchiveTest, NewClassThenClassIndexThenBackReference)
{
    Node second;
    second.value = 2;
    Node first;
    first.value = 1;
    first.next = &second;
    // Storing first writes second inside its record, so second is known by index 3 when its turn
    // comes and costs a single word.
    const Bytes bytes = Store([&](Archive& ar) {
        Node* p = &first;
        ar.Reference(p);
        p = &second;
        ar.Reference(p);
        p = nullptr;
        ar.Reference(p);
    });
    const Bytes expected = {
        0xFF, 0xFF, 0x00, 0x00, 0x04, 0x00, 'N', 'o', 'd', 'e',  // new class "Node", schema 0 (index 1)
        0x01, 0x00,                                              // first.value (object index 2)
        0x01, 0x80,                                              // first.next: class index 1 (object index 3)
        0x02, 0x00,                                              // second.value
        0x00, 0x00,                                              // second.next: null
        0x03, 0x00,                                              // second again: back reference
        0x00, 0x00,                                              // null reference
    };
    EXPECT_EQ(bytes, expected);

    const ClassRegistry registry = Registry();
    Archive in(bytes, registry);
    Node *a = nullptr, *b = nullptr, *c = &first;
    in.Reference(a);
    in.Reference(b);
    in.Reference(c);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->value, 1);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->value, 2);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(in.TakeUnadopted().size(), 2u);
}

TEST(ArchiveTest, TraceClassDescriptionBytes)
{
    class Trace : public CObject {
    public:
        const RuntimeClass& GetRuntimeClass() const override
        {
            // Serialize is not overridden here, so the record is the class description alone with
            // no bytes after the name. The missing create function does not matter for storing.
            static const RuntimeClass c{"Trace", 0, nullptr};
            return c;
        }
    } trace;
    const Bytes bytes = Store([&](Archive& ar) {
        CObject* p = &trace;
        ar.Reference(p);
    });
    EXPECT_EQ(bytes, (Bytes{0xFF, 0xFF, 0x00, 0x00, 0x05, 0x00, 'T', 'r', 'a', 'c', 'e'}));
}

TEST(ArchiveTest, ObjectMayReferToItself)
{
    Node node;
    node.value = 7;
    node.next = &node;
    const Bytes bytes = Store([&](Archive& ar) {
        Node* p = &node;
        ar.Reference(p);
    });
    EXPECT_EQ(bytes.size(), 10u + 2 + 2);
    // The object gets index 2 before its body is written, so its own next is already a known
    // object. The header takes 10 bytes and the value 2, so the reference starts at byte 12.
    EXPECT_EQ(bytes[12], 0x02);  // back reference to the object being written

    const ClassRegistry registry = Registry();
    Archive in(bytes, registry);
    Node* back = nullptr;
    in.Reference(back);
    EXPECT_EQ(back->next, back);
    in.TakeUnadopted();
}

TEST(ArchiveTest, OwnedListRoundTripAndEmptyList)
{
    Holder holder;
    holder.name = "h";
    for (int16_t v : {5, 6}) {
        holder.children.push_back(std::make_unique<Node>());
        holder.children.back()->value = v;
    }
    // Child 1 is written in full inside child 0, ahead of its own turn in the list, where just its
    // index follows. The list must still be able to take it over when it arrives as a back
    // reference. The indices are 1 and 2 for the class Holder and the holder, 3 for the class
    // Node, 4 and 5 for the children.
    holder.children[0]->next = holder.children[1].get();  // shared: written once
    const Bytes bytes = Store([&](Archive& ar) {
        Holder* p = &holder;
        ar.Reference(p);
    });
    const ClassRegistry registry = Registry();
    Archive in(bytes, registry);
    Holder* back = nullptr;
    in.Reference(back);
    // Keeps the holder alive for the checks below. Its children were taken over by the list as it
    // loaded, so adopting the holder leaves the archive with nothing.
    auto owned = in.Adopt(back);
    ASSERT_EQ(back->children.size(), 2u);
    EXPECT_EQ(back->children[0]->value, 5);
    EXPECT_EQ(back->children[0]->next, back->children[1].get());
    EXPECT_TRUE(in.TakeUnadopted().empty());

    std::vector<std::unique_ptr<Node>> empty;
    EXPECT_EQ(Store([&](Archive& ar) { ar.OwnedList(empty); }), (Bytes{0x00, 0x00}));
}

TEST(ArchiveTest, RefusesUnknownClassWrongSchemaAndBadTags)
{
    struct Case {
        const char* what;
        Bytes bytes;
        ArchiveCause cause;
    };
    // Names are compared with case, so node is not Node. In the longer Node streams the class has
    // index 1 and the object being loaded index 2: the tag 01 00 then asks for an object and finds
    // a class, and 02 80 asks for a class and finds an object.
    const Case cases[] = {
        {"unknown class", {0xFF, 0xFF, 0x00, 0x00, 0x04, 0x00, 'n', 'o', 'd', 'e'}, ArchiveCause::BadClass},
        {"other schema", {0xFF, 0xFF, 0x01, 0x00, 0x04, 0x00, 'N', 'o', 'd', 'e'}, ArchiveCause::BadSchema},
        {"name of 64", [] {
             // All 64 characters follow, so the refusal comes from the length and not from running
             // out of bytes.
             Bytes b = {0xFF, 0xFF, 0x00, 0x00, 64, 0x00};
             b.resize(b.size() + 64, 'x');
             return b;
         }(),
         ArchiveCause::BadClass},
        {"name cut short", {0xFF, 0xFF, 0x00, 0x00, 0x04, 0x00, 'N', 'o'}, ArchiveCause::BadClass},
        {"back reference ahead", {0x01, 0x00}, ArchiveCause::BadIndex},
        {"class index ahead", {0x01, 0x80}, ArchiveCause::BadIndex},
        {"back reference to a class",
         {0xFF, 0xFF, 0x00, 0x00, 0x04, 0x00, 'N', 'o', 'd', 'e', 0x00, 0x00, 0x01, 0x00},
         ArchiveCause::BadIndex},
        {"class tag naming an object",
         {0xFF, 0xFF, 0x00, 0x00, 0x04, 0x00, 'N', 'o', 'd', 'e', 0x00, 0x00, 0x02, 0x80},
         ArchiveCause::BadIndex},
        {"holder where a node is expected",
         {0xFF, 0xFF, 0x00, 0x00, 0x06, 0x00, 'H', 'o', 'l', 'd', 'e', 'r', 0x00, 0x00, 0x00},
         ArchiveCause::BadClass},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadNodeCause(c.bytes), c.cause) << c.what;
}

TEST(ArchiveTest, EveryTruncationOfAValidStreamIsEndOfFile)
{
    Holder holder;
    // Longer than 254, so the cuts also fall inside the three-byte length prefix.
    holder.name = std::string(300, 'n');
    for (int16_t v : {1, 2, 3}) {
        holder.children.push_back(std::make_unique<Node>());
        holder.children.back()->value = v;
    }
    holder.children[2]->next = holder.children[0].get();
    const Bytes bytes = Store([&](Archive& ar) {
        Holder* p = &holder;
        ar.Reference(p);
    });
    const ClassRegistry registry = Registry();
    ExpectEveryCutRefused(
        bytes,
        [&](std::span<const uint8_t> cut) {
            Archive in(cut, registry);
            Holder* p = nullptr;
            in.Reference(p);
        },
        {"Holder", "Node"});
}

TEST(ArchiveTest, RawBlockCutShortKeepsWhatWasRead)
{
    const Bytes bytes = {1, 2, 3};
    const ClassRegistry registry = Registry();
    Archive in(bytes, registry);
    std::array<uint8_t, 5> block = {9, 9, 9, 9, 9};
    in.RawBlock(block);
    EXPECT_EQ(block, (std::array<uint8_t, 5>{1, 2, 3, 9, 9}));
    in.RawBlock(block);  // nothing left: still no failure
    EXPECT_EQ(ArchiveCauseOf([&] {
                  uint16_t w;
                  in.Word(w);
              }),
              ArchiveCause::EndOfFile);
}

TEST(ArchiveTest, HugeCountsFailBeforeAllocating)
{
    const ClassRegistry registry = Registry();
    // A list count of 65535 in a stream of six bytes.
    const Bytes list = {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};
    // Even null elements take two bytes each, so 65535 of them need at least 131070 bytes while
    // four are left.
    EXPECT_EQ(ArchiveCauseOf([&] {
                  Archive in(list, registry);
                  std::vector<std::unique_ptr<Node>> nodes;
                  in.OwnedList(nodes);
              }),
              ArchiveCause::EndOfFile);
    // A string length of 32767 with three characters.
    const Bytes text = {0xFF, 0xFF, 0x7F, 'a', 'b', 'c'};
    EXPECT_EQ(ArchiveCauseOf([&] {
                  Archive in(text, registry);
                  std::string s;
                  in.String(s);
              }),
              ArchiveCause::EndOfFile);
}

TEST(ArchiveTest, DeepNestingIsRefusedWithoutExhaustingTheStack)
{
    // Node records nested through their next reference, 100000 deep.
    Bytes bytes = {0xFF, 0xFF, 0x00, 0x00, 0x04, 0x00, 'N', 'o', 'd', 'e', 0x00, 0x00};
    // Each round adds a tag for class index 1 and a value of 0, leaving next to be filled by the
    // round after. The expected cause is Generic and not BadIndex, so the depth limit must be met
    // before the object indices run out at 0x7FFD.
    for (int i = 0; i < 100000; ++i)
        bytes.insert(bytes.end(), {0x01, 0x80, 0x00, 0x00});
    bytes.insert(bytes.end(), {0x00, 0x00});
    EXPECT_EQ(LoadNodeCause(bytes), ArchiveCause::Generic);

    // Exactly the limit still loads.
    Bytes ok = {0xFF, 0xFF, 0x00, 0x00, 0x04, 0x00, 'N', 'o', 'd', 'e', 0x00, 0x00};
    // Counts from 1 because the record above is the first level, giving MaxNesting nodes in all.
    for (int i = 1; i < Archive::MaxNesting; ++i)
        ok.insert(ok.end(), {0x01, 0x80, 0x00, 0x00});
    ok.insert(ok.end(), {0x00, 0x00});
    EXPECT_EQ(LoadNodeCause(ok), std::nullopt);
}

TEST(ArchiveTest, ObjectOwnedTwiceByACraftedListIsRefused)
{
    // A list of two elements whose second is a back reference to the first.
    const Bytes bytes = {0x02, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x04, 0x00, 'N', 'o', 'd', 'e',
                         0x00, 0x00, 0x00, 0x00, 0x02, 0x00};
    const ClassRegistry registry = Registry();
    // The first element is object 2 and already belongs to the list when the tag 02 00 asks for it
    // again; two unique_ptr to one object would delete it twice.
    EXPECT_EQ(ArchiveCauseOf([&] {
                  Archive in(bytes, registry);
                  std::vector<std::unique_ptr<Node>> nodes;
                  in.OwnedList(nodes);
              }),
              ArchiveCause::BadIndex);
}

TEST(ArchiveTest, ObjectOwnedInsideItsOwnRecordIsRefused)
{
    // A Branch-like holder whose child list names the holder itself would own itself.
    class SelfOwner : public CObject {
    public:
        static const RuntimeClass& Class()
        {
            static const RuntimeClass c{"SelfOwner", 0, &CreateObject<SelfOwner>};
            return c;
        }
        const RuntimeClass& GetRuntimeClass() const override { return Class(); }
        void Serialize(Archive& ar) override { ar.OwnedList(children); }
        std::vector<std::unique_ptr<CObject>> children;
    };
    ClassRegistry registry;
    registry.Add(SelfOwner::Class());
    Bytes bytes = {0xFF, 0xFF, 0x00, 0x00, 0x09, 0x00};
    for (char c : std::string("SelfOwner"))
        bytes.push_back(uint8_t(c));
    bytes.insert(bytes.end(), {0x01, 0x00, 0x02, 0x00});  // one child: back reference to itself
    EXPECT_EQ(ArchiveCauseOf([&] {
                  Archive in(bytes, registry);
                  CObject* p = nullptr;
                  in.Reference(p);
              }),
              ArchiveCause::BadIndex);
}

TEST(ArchiveTest, WriterIndexLimit)
{
    // Index 1 is the class; objects take 2 .. 0x7FFD; the next object is refused.
    std::vector<Node> nodes(0x7FFD - 1);
    Bytes out;
    Archive ar(out);
    // The first node brings the class description and each later one a class tag, so 32764 nodes
    // use up the indices 2 .. 32765.
    for (Node& node : nodes) {
        Node* p = &node;
        ar.Reference(p);
    }
    Node one_more;
    EXPECT_EQ(ArchiveCauseOf([&] {
                  Node* p = &one_more;
                  ar.Reference(p);
              }),
              ArchiveCause::BadIndex);
}

TEST(ArchiveTest, TheReaderRefusesMoreObjectsThanTheWriterStores)
{
    // As many objects as the writer stores: the class takes index 1, the nodes 2 .. 0x7FFD.
    std::vector<Node> nodes(0x7FFD - 1);
    Bytes most;
    {
        Archive ar(most);
        for (Node& node : nodes) {
            Node* p = &node;
            ar.Reference(p);
        }
    }
    const ClassRegistry registry = Registry();
    const auto loadAll = [&](const Bytes& bytes, size_t references) {
        return ArchiveCauseOf([&] {
            Archive in(bytes, registry);
            for (size_t i = 0; i < references; ++i) {
                Node* p = nullptr;
                in.Reference(p);
            }
        });
    };
    EXPECT_EQ(loadAll(most, nodes.size()), std::nullopt);

    Bytes oneObjectMore = most;
    oneObjectMore.insert(oneObjectMore.end(), {0x01, 0x80, 0x07, 0x00, 0x00, 0x00});  // class 1, value 7, null
    EXPECT_EQ(loadAll(oneObjectMore, nodes.size() + 1), ArchiveCause::BadIndex);

    // A class description needs an index as well. Nothing follows the name, yet the cause is
    // BadIndex and not EndOfFile, so the refusal comes before the record is read.
    Bytes oneClassMore = most;
    oneClassMore.insert(oneClassMore.end(), {0xFF, 0xFF, 0x00, 0x00, 0x04, 0x00, 'N', 'o', 'd', 'e'});
    EXPECT_EQ(loadAll(oneClassMore, nodes.size() + 1), ArchiveCause::BadIndex);
}

TEST(ArchiveTest, StoringANonStorableObjectIsNotSupported)
{
    Unstorable object;
    Bytes out;
    Archive ar(out);
    try {
        CObject* p = &object;
        ar.Reference(p);
        FAIL() << "stored a non-storable object";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Kind(), FailureKind::NotSupported);
    }
}

}  // namespace

namespace {
// A record that grew: schema 2 added a value after a reference; schema 1 records still load.
class Grown : public CObject {
public:
    static const RuntimeClass& Class()
    {
        // The last argument is the oldest schema still read, so 1 and 2 load, and 2 is what gets
        // stored.
        static const RuntimeClass c{"Grown", 2, &CreateObject<Grown>, 1};
        return c;
    }
    const RuntimeClass& GetRuntimeClass() const override { return Class(); }
    void Serialize(Archive& ar) override
    {
        ar.Reference(node);
        // On loading, this gives the schema found in the stream for this object's class; on
        // storing, the current one, so the value is written. In a schema 1 record the next bytes
        // belong to the next item, and reading them here would shift the rest of the stream.
        if (ar.Schema(*this) >= 2)
            ar.Int16(added);
    }
    Node* node = nullptr;
    int16_t added = -1;
};
}  // namespace

// The schema a record is read by is its class's in the stream, also for a second object of the
// class (a class tag) and after a nested object of another class was read inside the record.
TEST(ArchiveTest, AGrownClassReadsItsOlderSchemaAndRefusesOthers)
{
    ClassRegistry registry = Registry();
    registry.Add(Grown::Class());
    const auto loadGrown = [&](const Bytes& bytes) {
        Archive ar(bytes, registry);
        Grown* first = nullptr;
        Grown* second = nullptr;
        ar.Reference(first);
        ar.Reference(second);
        // Catches a record read by the wrong schema that would otherwise leave bytes over.
        ar.RequireEnd();
        return std::pair{first->added, second->added};
    };
    // Schema 1: the first Grown (new class, a new Node inside), then a second by class tag
    // (index 1) referring back to the Node (index 3).
    const Bytes old = {0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00, 'G', 'r', 'o', 'w', 'n',
                       0xFF, 0xFF, 0x00, 0x00, 0x04, 0x00, 'N', 'o', 'd', 'e', 0x07, 0x00, 0x00, 0x00,
                       0x01, 0x80, 0x04, 0x00};
    EXPECT_EQ(loadGrown(old), (std::pair<int16_t, int16_t>{-1, -1}));
    // Each Grown record now ends in its added value, 5 and 6. The second one refers to the Node by
    // index 4: Grown is 1, its first object 2, the class Node 3.
    const Bytes current = {0xFF, 0xFF, 0x02, 0x00, 0x05, 0x00, 'G', 'r', 'o', 'w', 'n',
                           0xFF, 0xFF, 0x00, 0x00, 0x04, 0x00, 'N', 'o', 'd', 'e', 0x07, 0x00, 0x00, 0x00,
                           0x05, 0x00,
                           0x01, 0x80, 0x04, 0x00, 0x06, 0x00};
    EXPECT_EQ(loadGrown(current), (std::pair<int16_t, int16_t>{5, 6}));

    // Stored: the current schema and the added value.
    Grown object;
    object.added = 9;
    const Bytes stored = Store([&](Archive& ar) {
        Grown* p = &object;
        ar.Reference(p);
    });
    EXPECT_EQ(stored, (Bytes{0xFF, 0xFF, 0x02, 0x00, 0x05, 0x00, 'G', 'r', 'o', 'w', 'n', 0x00, 0x00, 0x09, 0x00}));

    // One below the oldest schema and one above the current one. Byte 2 is the low byte of the
    // schema word that follows the new-class tag.
    for (const uint8_t schema : {uint8_t(0), uint8_t(3)}) {
        Bytes other = current;
        other[2] = schema;
        EXPECT_EQ(ArchiveCauseOf([&] { loadGrown(other); }), ArchiveCause::BadSchema) << int(schema);
    }
}
