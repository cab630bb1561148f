/*
 * Fixes the stored form of axes, ticks and titles byte for byte and checks how loading treats
 * streams that are cut, altered or inconsistent. Serialize handles the bare fields of an object
 * whose type is already known, while Reference also stores the class, so that the registry can
 * create the right object on reading. Objects created by loading stay with the archive until
 * TakeUnadopted hands them over; a test that uses them must keep that list alive. Comparing stored
 * bytes again after a load stands in for comparing objects field by field.
 */
#include <algorithm>
#include <cmath>

#include "AxesTestSupport.h"
#include "axes/AxisTitle.h"
#include "axes/TickLayout.h"
#include "axes/XAxis.h"
#include "axes/YAxis.h"
#include "support/EveryCut.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Joins the pieces in the order given, which lets an expected record be written with one field per
// row.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Neighbouring small integers differ in stored order (digits 3, autoDigits 0, labelFormat 2,
// autoTicks 1, showLabels 0), so a record that swapped two of them would not match.
tickstruct SampleTicks()
{
    tickstruct t;
    t.firstLabel = 0.5;
    t.spacing = -1.25;
    t.labelInterval = 2;
    t.tickAngle = -90;
    t.majorLength = 0.15f;
    t.minorLength = 0.1f;
    t.labelOffsetX = 0.0f;
    t.labelOffsetY = -0.1f;
    t.labelFormat = 2;
    t.digits = 3;
    t.autoDigits = 0;
    t.autoTicks = 1;
    t.showLabels = 0;
    // The height is in thousandths of an inch: 12 points * 1000 / 72 = 166.6, cut to 166 and
    // negative. The point size below is the same 12 points in tenths.
    t.labelFont = FontDescription::Make(-166, "Arial");
    t.labelPointSize = 120;
    t.labelColor = MakeColor(1, 2, 3);
    return t;
}

// Numbers are little-endian, with 16-bit integers and IEEE floats and doubles. The face name is
// padded with zeros to a fixed 32 bytes: five letters and 27 zeros. Changing the order or a width
// here means that existing records no longer load.
const Bytes SampleTicksRecord = Concat({
    {0, 0, 0, 0, 0, 0, 0xE0, 0x3F},     // firstLabel 0.5
    {0, 0, 0, 0, 0, 0, 0xF4, 0xBF},     // spacing -1.25
    {0x02, 0x00},                       // labelInterval 2
    {0xA6, 0xFF},                       // tickAngle -90
    {0x9A, 0x99, 0x19, 0x3E},           // majorLength 0.15
    {0xCD, 0xCC, 0xCC, 0x3D},           // minorLength 0.1
    {0, 0, 0, 0},                       // labelOffsetX 0
    {0xCD, 0xCC, 0xCC, 0xBD},           // labelOffsetY -0.1
    {0x03, 0x00},                       // digits 3
    {0x00, 0x00},                       // autoDigits 0
    {0x02, 0x00},                       // labelFormat 2, after the digits
    {0x01, 0x00},                       // autoTicks 1
    {0x00, 0x00},                       // showLabels 0
    {0x5A, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0},  // font: height -166, width, escapement, orientation, weight
    {0, 0, 0, 0, 0, 0, 0, 0},           // italic .. pitch and family
    {'A', 'r', 'i', 'a', 'l'}, Bytes(27, 0),  // face, 32 bytes
    {0x78, 0x00},                       // labelPointSize 120
    {0x01, 0x02, 0x03, 0x00},           // labelColor
});

// The record is loaded into default ticks and stored again. Nothing may remain unread, because in
// an axis record a surplus or missing byte would shift whatever follows.
TEST(tickstructTest, Record)
{
    tickstruct t = SampleTicks();
    EXPECT_EQ(Stored(t), SampleTicksRecord);
    const ClassRegistry registry = AxesRegistry();
    Archive in(SampleTicksRecord, registry);
    tickstruct loaded;
    loaded.Serialize(in);
    EXPECT_EQ(Stored(loaded), SampleTicksRecord);
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST_F(AxesTest, AxisRecordWithoutTitle)
{
    XAxis axis;
    axis.x = 1.0f;
    axis.y = 2.0f;
    axis.name = "X-Axis 1";
    axis.length = 6.0f;
    axis.end = 10.0;
    // The scale has no place in the record. This odd value shows that it is neither stored nor
    // taken over: loading computes 6 inches / 10 units = 0.6.
    axis.scale = 99.0;
    axis.ticks = SampleTicks();
    const Bytes record = Concat({
        {0, 0, 0x80, 0x3F, 0, 0, 0, 0x40},               // x 1, y 2
        {8, 'X', '-', 'A', 'x', 'i', 's', ' ', '1'},     // name
        {0, 0, 0xC0, 0x40},                              // length 6
        {0x00, 0x00},                                    // angle 0
        {0, 0, 0, 0, 0, 0, 0xF0, 0x3F},                  // cosine 1
        {0, 0, 0, 0, 0, 0, 0, 0},                        // sine 0
        {0, 0, 0, 0, 0, 0, 0, 0},                        // start 0
        {0, 0, 0, 0, 0, 0, 0x24, 0x40},                  // end 10
        {0x01, 0x00},                                    // autoLimits 1
        {0x00, 0x00},                                    // logScale 0
        {0x00, 0x00},                                    // no title, no reference
        SampleTicksRecord,
    });
    EXPECT_EQ(Stored(axis), record);

    const ClassRegistry registry = AxesRegistry();
    Archive in(record, registry);
    // An X axis record is read into a Y axis on purpose. The direction comes from the record, so
    // the angle 90 that a Y axis starts with must become 0.
    YAxis loaded;
    loaded.Serialize(in);
    EXPECT_EQ(loaded.title, nullptr);
    EXPECT_EQ(loaded.angle, 0);
    EXPECT_EQ(loaded.scale, 0.6);  // computed on loading
    EXPECT_EQ(Stored(loaded), record);
}

// The originals stay in the fixture so that tests can compare loaded objects with them.
class AxisRecordTest : public AxesTest {
protected:
    // A logarithmic X axis with a title, stored through a reference as a graph file holds it.
    Bytes StoredWithTitle()
    {
        axis = std::make_unique<XAxis>(&view, 1.0, 100.0, 6.0f, 1.0f, 1.0f);
        axis->name = "X-Axis 3";
        // The constructor's linear layout may have moved the start to its first tick. A
        // logarithmic axis needs a start above zero, so it is set back to 1 before the switch.
        axis->start = 1.0;
        axis->SetLogScale(1);
        // Constructing the title also links it to the axis; nothing here sets axis->title, yet the
        // stored axis carries the title.
        title = std::make_unique<AxisTitle>(&view, *axis);
        title->text = "Frequency (Hz)";
        title->color = MakeColor(0, 128, 0);
        Bytes bytes;
        Archive out(bytes);
        // Reference needs a variable of the base pointer type, because the same call also assigns
        // the pointer when loading. The object's real class is still what gets stored.
        Axis* stored = axis.get();
        out.Reference(stored);
        return bytes;
    }
    std::unique_ptr<XAxis> axis;
    std::unique_ptr<AxisTitle> title;
};

TEST_F(AxisRecordTest, AxisWithTitleRoundTrip)
{
    const Bytes bytes = StoredWithTitle();
    const ClassRegistry registry = AxesRegistry();
    Archive in(bytes, registry);
    Axis* loaded = nullptr;
    in.Reference(loaded);
    EXPECT_EQ(in.Remaining(), 0u);
    // Axis and title name each other, yet just two objects may result: the title's link back must
    // resolve to the axis already being loaded, not create a second one.
    const std::vector<std::unique_ptr<CObject>> objects = in.TakeUnadopted();
    ASSERT_EQ(objects.size(), 2u);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(&loaded->GetRuntimeClass(), &XAxis::Class());
    ASSERT_NE(loaded->title, nullptr);
    EXPECT_EQ(loaded->title->axis, loaded);
    EXPECT_EQ(loaded->title->text, "Frequency (Hz)");
    EXPECT_EQ(loaded->title->color, MakeColor(0, 128, 0));
    EXPECT_EQ(loaded->title->font, title->font);
    EXPECT_EQ(loaded->title->name, "X-Axis 3 Title");
    EXPECT_EQ(loaded->logScale, 1);
    // 100 / 1 spans two decades, so the scale is 6 / 2 = 3 inches per decade.
    EXPECT_DOUBLE_EQ(loaded->scale, 3.0);  // 6 inches over two decades

    Bytes again;
    Archive out(again);
    out.Reference(loaded);
    EXPECT_EQ(again, bytes);
}

TEST_F(AxisRecordTest, CutRecordsEndTheFile)
{
    const Bytes bytes = StoredWithTitle();
    const ClassRegistry registry = AxesRegistry();
    // Each shortened stream gets its own archive, so a failed load leaves nothing behind for the
    // next one.
    ExpectEveryCutRefused(
        bytes,
        [&](std::span<const uint8_t> cut) {
            Archive in(cut, registry);
            Axis* loaded = nullptr;
            in.Reference(loaded);
        },
        {"XAxis", "AxisTitle"});
}

// Every byte of a stored axis with its title replaced by values that make doubles and floats
// huge, tiny, infinite or NaN and counts negative: each stream loads or fails with a Failure, and
// what loads lays out, draws and measures in bounded time.
TEST_F(AxisRecordTest, DamagedBytesLoadOrFailAndDraw)
{
    const Bytes bytes = StoredWithTitle();
    const ClassRegistry registry = AxesRegistry();
    for (size_t at = 0; at < bytes.size(); ++at) {
        // One byte is changed at a time in a fresh copy, so a failure can be traced to the
        // position printed with it.
        for (const uint8_t value : {0x00, 0x7F, 0x80, 0xFF}) {
            Bytes damaged = bytes;
            damaged[at] = value;
            Archive in(damaged, registry);
            Axis* loaded = nullptr;
            try {
                in.Reference(loaded);
            } catch (const Failure&) {
                // A Failure is an accepted outcome and ends this variant. Any other exception is
                // not caught here and fails the test.
                continue;
            }
            const std::vector<std::unique_ptr<CObject>> objects = in.TakeUnadopted();
            // Loaded objects belong to no view yet. Layout reaches the settings and the data range
            // through the owner, so it has to be set before Recalculate.
            for (const auto& object : objects)
                if (auto* page = dynamic_cast<visibleobject*>(object.get()))
                    page->owner = &view;
            loaded->Recalculate();
            dc.Clear();
            loaded->Draw(dc);
            if (loaded->title)
                loaded->title->Draw(dc);
            // A tick takes two calls for its mark and one for its label. The fourth share leaves
            // room for the axis line and the title.
            EXPECT_LE(dc.Calls().size(), size_t(4 * MaxTicks)) << at;
        }
    }
}

// Titles and axes whose records name each other inconsistently (only a crafted file does):
// loading refuses them and leaves no one-sided link among the objects it made.
TEST_F(AxesTest, InconsistentTitleLinksAreBadIndex)
{
    struct Case {
        const char* what;
        bool twoClaimants;  // two axes name one title; otherwise a title names another axis
    };
    for (const Case& c : {Case{"title of another axis", false}, Case{"two axes, one title", true}}) {
        XAxis first;
        XAxis second;
        AxisTitle title;
        Bytes bytes;
        {
            Archive out(bytes);
            if (c.twoClaimants) {
                // The first axis and the title agree with each other, so the conflict arises when
                // the second axis claims the same title.
                first.title = &title;
                second.title = &title;
                title.axis = &first;
                Axis* a = &first;
                Axis* b = &second;
                out.Reference(a);
                out.Reference(b);
            } else {
                // The second axis names a title that in turn names the first, so a single
                // reference is enough to bring in the contradiction.
                second.title = &title;
                title.axis = &first;
                Axis* b = &second;
                out.Reference(b);
            }
        }
        // The forged links are undone before the local objects are destroyed, so no destructor
        // meets them.
        first.title = second.title = nullptr;
        title.axis = nullptr;
        const ClassRegistry registry = AxesRegistry();
        Archive in(bytes, registry);
        try {
            Axis* a = nullptr;
            in.Reference(a);
            if (c.twoClaimants)
                in.Reference(a);
            ADD_FAILURE() << c.what << " loaded";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.GetArchiveCause(), ArchiveCause::BadIndex) << c.what;
        }
        // Objects made before the failure are still held by the archive. A link in one direction
        // must be matched by the link back; otherwise both should have been cleared.
        for (const auto& object : in.TakeUnadopted()) {
            if (const auto* axis = dynamic_cast<const Axis*>(object.get()); axis && axis->title) {
                EXPECT_EQ(axis->title->axis, axis) << c.what;
            }
            if (const auto* t = dynamic_cast<const AxisTitle*>(object.get()); t && t->axis) {
                EXPECT_EQ(t->axis->title, t) << c.what;
            }
        }
    }
}

// Loading finds a class by its stored name and creates the object through the entry. The created
// object must therefore report that very entry as its class, or a stored axis would come back as
// another type.
TEST(AxesClassesTest, Registered)
{
    const ClassRegistry registry = AxesRegistry();
    for (const char* name : {"Axis", "XAxis", "YAxis", "tickstruct", "AxisTitle"}) {
        const RuntimeClass* c = registry.Find(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->schema, 0);
        EXPECT_EQ(&c->create()->GetRuntimeClass(), c);
    }
}

}  // namespace
