/*
 * Checks the stored form of an embedded object: a class name, native data, an optional picture and
 * bounds. One sample object is compared with bytes written out by hand, then read back, so that
 * writer and reader cannot drift together unnoticed. The other tests cut or damage such bytes and
 * expect an archive failure with a definite cause. EndOfFile stands for data that stops too early,
 * Generic for content that is wrong in itself.
 */
#include "platform/ObjectStream.h"

#include <gtest/gtest.h>

#include "base/Archive.h"
#include "base/ClassRegistry.h"
#include "base/Failure.h"
#include "support/RecordBytes.h"
#include "support/EveryCut.h"

namespace {

// The negative extent and bound make sure that signed values are covered by the tests that store
// and read this object.
ObjectStream Sample()
{
    ObjectStream s;
    s.className = "glyphlabel";
    s.nativeData = {1, 2, 3};
    Picture picture;
    picture.Append(PictureRecord::WindowExt{{100, -50}});
    s.picture = picture;
    s.bounds = {0, 0, 2540, -1270};
    return s;
}

TEST(ObjectStreamTest, StoredBytesFieldByField)
{
    // Numbers are stored low byte first. The picture's length of 19 is its 10-byte header plus one
    // 9-byte record, and the bound -1270 is 0xFFFFFB0A.
    RecordBytes expected;
    expected({'P', 'Z', 'O', 'B'})({1, 0})                          // magic, version 1
        ({10})({'g', 'l', 'y', 'p', 'h', 'l', 'a', 'b', 'e', 'l'})  // class name
        ({3, 0, 0, 0})({1, 2, 3})                                   // native data
        ({19, 0, 0, 0})({'P', 'Z', 'P', 'C', 1, 0, 1, 0, 0, 0})     // picture: header, one record
        ({3, 100, 0, 0, 0, 0xCE, 0xFF, 0xFF, 0xFF})                 // window extent 100, -50
        ({0, 0, 0, 0})({0, 0, 0, 0})({0xEC, 0x09, 0, 0})({0x0A, 0xFB, 0xFF, 0xFF});  // bounds
    EXPECT_EQ(Sample().Bytes(), expected.bytes);
    EXPECT_EQ(ObjectStream::Read(expected.bytes), Sample());
}

TEST(ObjectStreamTest, WithoutPictureAndInsideAnotherRecord)
{
    ObjectStream s = Sample();
    s.picture.reset();
    std::vector<uint8_t> bytes;
    Archive out(bytes);
    s.Serialize(out);
    // A number stored right after the object shows that reading stops exactly at the object's end,
    // as it would return something else if a byte too many or too few were consumed.
    int16_t after = 77;
    out.Int16(after);

    // An empty registry is enough, since the object is read without looking up a class.
    const ClassRegistry none;
    Archive in(bytes, none);
    ObjectStream read;
    read.Serialize(in);
    int16_t next = 0;
    in.Int16(next);
    EXPECT_EQ(read, s);
    EXPECT_EQ(next, 77);
}

void ExpectRefused(const std::vector<uint8_t>& bytes, ArchiveCause cause, const std::string& why)
{
    try {
        ObjectStream::Read(bytes);
        // Reached when nothing was thrown. ADD_FAILURE records the failure without throwing, so
        // the handler below does not see it.
        ADD_FAILURE() << why << ": read";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Kind(), FailureKind::Archive) << why;
        EXPECT_EQ(failure.GetArchiveCause(), cause) << why << ": " << failure.Detail();
    }
}

TEST(ObjectStreamTest, CutAtEveryLengthIsEndOfFile)
{
    const std::vector<uint8_t> bytes = Sample().Bytes();
    // A cut inside the picture leaves a picture shorter than its length: end of file too.
    ExpectEveryCutRefused(bytes, [](std::span<const uint8_t> cut) { ObjectStream::Read({cut.begin(), cut.end()}); });
}

TEST(ObjectStreamTest, HostileBytesAreRefused)
{
    // Builds a valid start up to the class name, so that a case fails at the field it is about and
    // not earlier.
    const auto head = [](std::initializer_list<uint8_t> name) {
        RecordBytes b;
        b({'P', 'Z', 'O', 'B', 1, 0})({uint8_t(name.size())})(name);
        return b;
    };
    struct Case {
        const char* why;
        std::vector<uint8_t> bytes;
        ArchiveCause cause;
    };
    // The length byte says 64 and 64 characters do follow, so the refusal is about the limit and
    // not about missing bytes.
    std::vector<uint8_t> longName{'P', 'Z', 'O', 'B', 1, 0, 64};
    longName.resize(longName.size() + 64, 'x');
    // The cause depends on the claimed length. A native length of 0x100000 is acceptable but has
    // one byte behind it, which gives EndOfFile; 0xFFFFFFFF is refused as such with Generic.
    const std::vector<Case> cases{
        {"wrong magic", RecordBytes()({'P', 'Z', 'O', 'X', 1, 0, 1, 'a'}).bytes, ArchiveCause::Generic},
        {"unknown version", RecordBytes()({'P', 'Z', 'O', 'B', 9, 0, 1, 'a'}).bytes, ArchiveCause::Generic},
        {"empty class name", head({})({0, 0, 0, 0, 0, 0, 0, 0}).bytes, ArchiveCause::Generic},
        {"class name of 64", longName, ArchiveCause::Generic},
        {"native data of 4 GB", head({'a'})({0xFF, 0xFF, 0xFF, 0xFF}).bytes, ArchiveCause::Generic},
        {"native beyond the end", head({'a'})({0x00, 0x00, 0x10, 0x00, 1}).bytes, ArchiveCause::EndOfFile},
        {"picture of 4 GB", head({'a'})({0, 0, 0, 0})({0xFF, 0xFF, 0xFF, 0xFF}).bytes, ArchiveCause::Generic},
        {"picture that is none", head({'a'})({0, 0, 0, 0})({2, 0, 0, 0, 'x', 'y'}).bytes, ArchiveCause::EndOfFile},
        {"bytes after", RecordBytes{Sample().Bytes()}({0}).bytes, ArchiveCause::Generic},
    };
    for (const Case& c : cases)
        ExpectRefused(c.bytes, c.cause, c.why);
}

}  // namespace
