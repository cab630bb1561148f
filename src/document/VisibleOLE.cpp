/*
 * Puts an embedded object on the page as a picture that can be scaled and turned. Insert, Paste
 * and Embed each build an object around an item and hand it to Add, which gives it a view, a
 * natural size and a place in the document. The item keeps the native data and the picture; when
 * it notifies, OnNotification takes the size again and recomputes the bounds. The natural size is
 * in himetric, the position is the bottom-left corner in inches, and the bounds are device pixels.
 * The listener sits on the item, so a new item needs Attach again.
 */
#include "document/VisibleOLE.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "axes/AxisMapping.h"
#include "base/Archive.h"
#include "document/AnzaDoc.h"
#include "document/DocumentDialogs.h"
#include "model/CommandBoundary.h"
#include "model/PageView.h"
#include "model/oledoc.h"
#include "platform/DeviceContext.h"
#include "platform/Host.h"
#include "platform/Mapping.h"

namespace {
// Program-wide: every object made (insertion, paste) takes the next number.
long long objectCounter = 0;

constexpr double TenthsToRadians = 3.14159265358979323846 / 1800.0;

// Zero becomes 1 and a negative extent its magnitude, so a size taken here passes the check for
// values below 1 when the object is loaded again.
int16_t AtLeastOne(long long v) { return v == 0 ? int16_t(1) : ClampToInt16(std::llabs(v)); }

// The size (w, h) turned by angle tenths of a degree: the box that holds the turned one.
Size Turned(double w, double h, int angleTenths)
{
    // The absolute values make this hold in every quadrant. A 200 by 100 box at 900 tenths gives
    // 100 by 200; at 300 tenths it gives 223 by 186, fractions cut off.
    const double a = angleTenths * TenthsToRadians;
    return {int(std::fabs(w * std::cos(a)) + std::fabs(h * std::sin(a))),
            int(std::fabs(w * std::sin(a)) + std::fabs(h * std::cos(a)))};
}
}

const RuntimeClass& VisibleOLE::Class()
{
    static const RuntimeClass c{"VisibleOLE", 0, &CreateObject<VisibleOLE>};
    return c;
}

// Leaves the object without a document until Attach; the item exists from the start, so the other
// methods use it without a null test.
VisibleOLE::VisibleOLE() : item(std::make_unique<EmbeddedItem>()) {}

VisibleOLE::VisibleOLE(oledoc& owningDocument) : VisibleOLE()
{
    itemName = NextObjectName(owningDocument);
    Attach(owningDocument);
}

VisibleOLE::~VisibleOLE() = default;

std::string VisibleOLE::NextObjectName(const oledoc& document)
{
    // A graph saved by an earlier run holds names of a counter that started at 0 as this one did:
    // the counter goes past every number such a name of the document carries, dots after it or not.
    constexpr std::string_view prefix = "PNZOB#";
    // Only ever raises the counter: with the counter at 3, a name starting PNZOB#0012 moves it to
    // 13, while PNZOB#0001 leaves it. A name without digits after the prefix, or with a number too
    // large to parse, is passed over.
    const auto passName = [&](const std::string& name) {
        if (!name.starts_with(prefix))
            return;
        long long number = 0;
        const char* digits = name.data() + prefix.size();
        const auto [end, error] = std::from_chars(digits, name.data() + name.size(), number);
        if (error == std::errc() && end != digits && number >= objectCounter)
            objectCounter = number + 1;
    };
    for (const auto& object : document.objects) {
        passName(object->name);
        if (const auto* embedded = dynamic_cast<const VisibleOLE*>(object.get()))
            passName(embedded->itemName);
    }
    // The number is padded to four digits and grows beyond them when needed: 7 gives PNZOB#0007,
    // 12345 gives PNZOB#12345.
    char text[32];
    std::snprintf(text, sizeof text, "PNZOB#%04lld", objectCounter++);
    return text;
}

void VisibleOLE::Attach(oledoc& owningDocument)
{
    document = &owningDocument;
    // The listener captures this object's address, so the object must stay where it is in memory
    // while the item can notify.
    item->SetListener([this](EmbeddedItem::Notification n, const EmbeddingFailure* failure) { OnNotification(n, failure); });
}

void VisibleOLE::Serialize(Archive& ar)
{
    scaleableobject::Serialize(ar);
    uint16_t type = uint16_t(itemType);
    ar.Word(type);
    // Checked before the cast, so that a record cannot leave itemType outside its three values.
    if (ar.IsLoading() && (type < 1 || type > 3))
        ThrowArchive(ArchiveCause::BadSchema, "embedded item type " + std::to_string(type));
    itemType = ItemType(type);
    ar.String(itemName);
    if (ar.IsState()) {
        // The kept object is shared with the state; a restored one takes the state's.
        std::shared_ptr<const ObjectStream> kept = item->SharedKept();
        // The size passed along counts the native data plus the picture's records, or the native
        // data alone when there is no picture.
        ar.Shared(kept, kept->nativeData.size() + (kept->picture ? kept->picture->Records().size() * sizeof(PictureRecordVariant) : 0));
        ar.Int16(naturalWidth);
        ar.Int16(naturalHeight);
        ar.Int16(angle);
        ar.Int16(xScale);
        ar.Int16(yScale);
        // A state that differs only in place, scale or angle shares the same kept object, and the
        // item is then left alone. The item itself is not exchanged here, so its listener needs no
        // new Attach.
        if (ar.IsLoading() && kept != item->SharedKept())
            item->Replace(std::move(kept));
        return;
    }
    // Works on a copy: when loading, the stream read becomes the item only after the checks below
    // have passed.
    ObjectStream stream = item->Kept();
    stream.Serialize(ar);
    ar.Int16(naturalWidth);
    ar.Int16(naturalHeight);
    ar.Int16(angle);
    ar.Int16(xScale);
    ar.Int16(yScale);
    if (ar.IsLoading()) {
        // ResizeTo divides by the scales, so a zero from a record must not get through.
        if (naturalWidth < 1 || naturalHeight < 1 || xScale < 1 || yScale < 1)
            ThrowArchive(ArchiveCause::BadSchema, "embedded object size or scale below 1");
        item = std::make_unique<EmbeddedItem>(std::move(stream));
        // What shown holds was made from the previous item's picture.
        shown.Drop();
        // The new item has no listener yet. When no document is being loaded into, the object
        // stays unattached.
        if (loadingDocument)
            Attach(*loadingDocument);
    }
}

void VisibleOLE::TakeNaturalSize()
{
    const Rect& b = item->Kept().bounds;
    // The differences are taken in 64 bits, so far-apart corners cannot overflow before the clamp.
    // Himetric y grows upwards, hence top minus bottom: a top of 0 and a bottom of -2540 give
    // 2540, one inch.
    naturalWidth = AtLeastOne(static_cast<long long>(b.right) - b.left);
    naturalHeight = AtLeastOne(static_cast<long long>(b.top) - b.bottom);
}

VisibleOLE& VisibleOLE::Insert(oledoc& document, PageView& view, EmbeddingLauncher& launcher,
                               const std::string& className, const Rect& focus)
{
    auto object = std::make_unique<VisibleOLE>(document);
    Rect himetric;
    // Turns the focus rectangle from pixels into himetric, undoing the view's magnification: 192
    // pixels at 96 per inch are 5080 at view scale 1, but 2540 at view scale 2. The height is
    // negative because himetric y grows upwards. An empty focus passes an empty rectangle on.
    if (!focus.IsEmpty()) {
        const Rect f = focus.Normalized();
        const float ppiX = view.PpiX() * view.ViewScale();
        const float ppiY = view.PpiY() * view.ViewScale();
        himetric = {0, 0, int(f.Width() * HimetricPerInch / ppiX), -int(f.Height() * HimetricPerInch / ppiY)};
    }
    object->item->CreateNew(launcher, className, himetric, true);
    return Add(document, view, std::move(object), focus);
}

VisibleOLE& VisibleOLE::Paste(oledoc& document, PageView& view, std::span<const uint8_t> stream, const Rect& focus)
{
    auto object = std::make_unique<VisibleOLE>(document);
    object->item = std::make_unique<EmbeddedItem>(ObjectStream::Read(stream));
    // The constructor attached to the item that was just replaced, so the new one needs its own
    // listener.
    object->Attach(document);
    return Add(document, view, std::move(object), focus);
}

VisibleOLE& VisibleOLE::Embed(oledoc& document, PageView& view, EmbeddingLauncher& launcher,
                              const std::string& className, std::vector<uint8_t> nativeData, float xInches,
                              float yInches)
{
    auto object = std::make_unique<VisibleOLE>(document);
    ObjectStream stored;
    stored.className = className;
    stored.nativeData = std::move(nativeData);
    object->item = std::make_unique<EmbeddedItem>(std::move(stored));
    // Opened and closed before Attach, so nothing the item notifies meanwhile reaches this object;
    // Add reads the resulting size afterwards.
    object->item->Open(launcher, false);
    object->item->Close();
    object->Attach(document);
    object->x = xInches;
    object->y = yInches;
    return Add(document, view, std::move(object), {});
}

std::optional<ClipboardRendering> VisibleOLE::RenderClipboard()
{
    return ClipboardRendering{ClipboardFormat, item->Kept().Bytes()};
}

VisibleOLE& VisibleOLE::Add(oledoc& document, PageView& view, std::unique_ptr<VisibleOLE> object, const Rect& focus)
{
    // The owner is set first because ComputeBounds does nothing without one, and the natural size
    // is taken before the bounds that are derived from it.
    object->owner = &view;
    if (!focus.IsEmpty()) {
        const Rect f = focus.Normalized();
        // The focus is in pixels, where y grows downwards, so its bottom-left corner is the one
        // that becomes x and y. With an empty focus the position set by the caller stays.
        const Point bottomLeft = view.MeasuringDC().DPtoLP(Point{f.left, f.bottom});
        object->x = NarrowToFloat(bottomLeft.x / PageUnitsPerInch);
        object->y = NarrowToFloat(bottomLeft.y / PageUnitsPerInch);
    }
    object->TakeNaturalSize();
    // Taken before the move, which leaves the pointer null; the object itself keeps its address.
    VisibleOLE& added = *object;
    document.objects.AddIfAbsent(std::move(object));
    added.MakeDefaultName();
    added.ComputeBounds();
    document.SetModifiedFlag();
    document.UpdateAllViews(UpdateHint::All);
    return added;
}

void VisibleOLE::Activate(EmbeddingLauncher& launcher) { item->Open(launcher, true); }

void VisibleOLE::MakeDefaultName() { name = itemName.empty() ? "Untitled" : itemName; }

void VisibleOLE::Repaint()
{
    if (document)
        document->UpdateAllViews(UpdateHint::Object, this);
}

void VisibleOLE::OnNotification(EmbeddedItem::Notification notification, const EmbeddingFailure* failure)
{
    if (!document)
        return;
    // Repaints twice, once with the old bounds and once with the new, so that a shrinking picture
    // leaves no remains.
    const auto takeSize = [this] {
        Repaint();
        TakeNaturalSize();
        ComputeBounds();
        Repaint();
    };
    RunCommand(document->GetHost(), [&] {
        if (notification == EmbeddedItem::Notification::Saved && item->BeforeLastSave()) {
            // One history step from the object as it was to what the server saved.
            const std::shared_ptr<const ObjectStream> saved = item->SharedKept();
            // The saved content is fetched first, as this puts the earlier one back. The step then
            // begins from the earlier content, and restoring the saved one inside it makes the
            // change undoable.
            item->Restore(item->BeforeLastSave());
            document->RecordStep(LoadString(MessageId::StepLabelUpdate), [&] {
                item->Restore(saved);
                takeSize();
                document->SetModifiedFlag();
            });
        } else {
            takeSize();
        }
        // A picture saved without the extent step (glyphora's Save) draws beyond the box: the
        // whole page is shown again, so that all of the new picture shows at once.
        if (notification == EmbeddedItem::Notification::Saved)
            document->UpdateAllViews(UpdateHint::All);
        if (failure)
            ReportEmbeddingFailure(document->GetHost(), *failure, MessageId::ResourceError);
    });
}

Rect VisibleOLE::PictureBoxLogical() const
{
    // Gives the box of the picture before turning, centred in the turned box, so that a turn about
    // the centre fills that box. A 200 by 100 picture at 900 tenths has a turned box of 0 to 100
    // across and 0 to 200 up; its own box runs from -50 to 150 across and 50 to 150 up.
    const double w = double(naturalWidth) * xScale / 100.0 * PageUnitsPerInch / HimetricPerInch;
    const double h = double(naturalHeight) * yScale / 100.0 * PageUnitsPerInch / HimetricPerInch;
    const Rect turned = TurnedBoxLogical();
    const double cx = (turned.left + double(turned.right)) / 2.0;
    const double cy = (turned.top + double(turned.bottom)) / 2.0;
    return {TruncToLogical(cx - w / 2), TruncToLogical(cy + h / 2), TruncToLogical(cx + w / 2), TruncToLogical(cy - h / 2)};
}

Rect VisibleOLE::TurnedBoxLogical() const
{
    const double w = double(naturalWidth) * xScale / 100.0 * PageUnitsPerInch / HimetricPerInch;
    const double h = double(naturalHeight) * yScale / 100.0 * PageUnitsPerInch / HimetricPerInch;
    const Size size = angle == 0 ? Size{int(w), int(h)} : Turned(w, h, angle);
    // x and y fix the bottom-left corner of the turned box, not of the picture, so this corner
    // stays put when the angle changes.
    const int left = TruncToLogical(x * PageUnitsPerInch);
    const int bottom = TruncToLogical(y * PageUnitsPerInch);
    return {left, bottom + size.height, left + size.width, bottom};
}

void VisibleOLE::ComputeBounds()
{
    if (!owner)
        return;
    // Kept because bounds is overwritten below, before the case that needs the old size.
    const int oldWidth = bounds.Width();
    const int oldHeight = bounds.Height();
    DeviceContext& dc = owner->MeasuringDC();
    // The natural size in screen pixels at scale 1, then in page units.
    const int w = MulDiv(MulDiv(naturalWidth, int(owner->PpiX()), HimetricPerInch), int(PageUnitsPerInch), int(owner->PpiX()));
    const int h = MulDiv(MulDiv(naturalHeight, int(owner->PpiY()), HimetricPerInch), int(PageUnitsPerInch), int(owner->PpiY()));
    const int left = TruncToLogical(x * PageUnitsPerInch);
    const int bottom = TruncToLogical(y * PageUnitsPerInch);
    const Point topLeft = dc.LPtoDP(Point{left, bottom + h});
    const Point bottomRight = dc.LPtoDP(Point{left + w, bottom});
    bounds = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    // A natural width of 1 is what TakeNaturalSize stores for a picture without extent. The box
    // then moves to the new position but keeps its former size instead of collapsing.
    if (naturalWidth == 1) {
        bounds.right = bounds.left + oldWidth;
        bounds.top = bounds.bottom - std::abs(oldHeight);
        return;
    }
    int width = bounds.Width();
    int height = bounds.Height();
    if (angle != 0) {
        const Size turned = Turned(width, height, angle);
        width = turned.width;
        height = turned.height;
    }
    // Scaling leaves the left and bottom sides fixed: a 200 by 100 box turned by 900 tenths is 100
    // by 200, and at 50 percent both ways ends as 50 by 100.
    height = MulDiv(height, yScale, 100);
    width = MulDiv(width, xScale, 100);
    bounds.right = bounds.left + width;
    bounds.top = bounds.bottom - height;
}

// The bounds come from the layout pass before painting; drawing only shows the kept picture.
void VisibleOLE::Draw(DeviceContext& dc)
{
    // The kept pixels cover the box and as much again on every side: a picture saved without the
    // extent step (glyphora's Save after typing) draws beyond its box.
    const Rect box = TurnedBoxLogical();
    const int w = box.Width();
    const int h = box.Height();
    const Rect covered{box.left - w, box.top + h, box.right + w, box.bottom - h};
    if (const auto& picture = item->Kept().picture)
        shown.Draw(dc, *picture, item->SharedKept(), PictureBoxLogical(), covered, angle);
}

void VisibleOLE::Print(DeviceContext& dc)
{
    // Plays the picture's records straight to the device, without the pixels that shown keeps for
    // the screen.
    if (const auto& picture = item->Kept().picture)
        picture->Play(dc, PictureBoxLogical(), angle);
}

// Both scales take the ratio of the dragged side's new distance from the opposite side to the
// unscaled size. The arithmetic is 32-bit, so boxes wider or taller than 655 pixels resize
// like small ones (16-bit arithmetic would wrap there).
Rect VisibleOLE::ResizeTo(int y, int x)
{
    enum class Edge { Right, Left, Top, Bottom };
    // Finds the dragged side by exact comparison, so grabPoint must lie on a side of the current
    // bounds; whatever matches none of the first three counts as the bottom.
    const Edge edge = grabPoint.x == bounds.right ? Edge::Right
                      : grabPoint.x == bounds.left ? Edge::Left
                      : grabPoint.y == bounds.top  ? Edge::Top
                                                   : Edge::Bottom;
    Repaint();
    // The size at 100 percent, worked back from the present one and at least 1, as it is divided
    // by. With left at 100, a width of 150 at 150 percent gives 100; dragging the right side to
    // 300 then gives a scale of 200.
    const int baseX = std::max(1, bounds.Width() * 100 / xScale);
    const int baseY = std::max(1, bounds.Height() * 100 / yScale);
    int scale = xScale;
    switch (edge) {
    case Edge::Right: scale = (x - bounds.left) * 100 / baseX; break;
    case Edge::Left: scale = (bounds.right - x) * 100 / baseX; break;
    case Edge::Top: scale = (bounds.bottom - y) * 100 / baseY; break;
    case Edge::Bottom: scale = (y - bounds.top) * 100 / baseY; break;
    }
    // A drag across the opposite side or past the stored range keeps the scale in 1 .. 32767.
    xScale = yScale = int16_t(std::clamp(scale, 1, 32767));
    ComputeBounds();
    // Puts the grab point back on the side as it now lies, or the next call of the same drag would
    // take it for another side.
    switch (edge) {
    case Edge::Right: grabPoint.x = bounds.right; break;
    case Edge::Left: grabPoint.x = bounds.left; break;
    case Edge::Top: grabPoint.y = bounds.top; break;
    case Edge::Bottom: grabPoint.y = bounds.bottom; break;
    }
    Repaint();
    return bounds;
}

bool VisibleOLE::EditProperties(const Dialogs& dialogs)
{
    const std::optional<OleObjectFormat> confirmed =
        dialogs.document.FormatOleObject({x, y, angle / 10.0, xScale, yScale});
    if (confirmed) {
        // An angle left as shown is not sent through the truncating conversion. A new one keeps
        // tenths only: 12.34 degrees is stored as 123.
        if (confirmed->angle != angle / 10.0)
            angle = int16_t(10.0 * confirmed->angle);
        x = confirmed->x;
        y = confirmed->y;
        xScale = int16_t(confirmed->xScale);
        yScale = int16_t(confirmed->yScale);
    }
    // Runs after Cancel as well, with the values unchanged.
    ComputeBounds();
    return confirmed.has_value();
}

bool VisibleOLE::OnContextCommand(int command, const Dialogs& dialogs)
{
    // The dialog opens only for the format command; any other command returns false at once.
    return command == CommandId::FormatObject && EditProperties(dialogs);
}

void ReportEmbeddingFailure(Host& host, const EmbeddingFailure& failure, MessageId otherwise)
{
    // A busy server has its own message, whichever one the caller passed for other failures.
    const MessageId id = failure.Why() == EmbeddingCause::Busy ? MessageId::ServerBusy : otherwise;
    host.Message(LoadString(id), {}, MessageButtons::Ok, MessageIcon::Warning, failure.Detail());
}
