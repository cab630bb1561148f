/*
 * Checks, stores, serializes and replays the records that make up a picture. One set of Fields
 * overloads moves a record through an Archive in both directions, so Bytes and Read share the
 * record layout. Read creates an empty record from its code, fills it, tests it with Violation and
 * appends it. Append keeps the running totals that Violation compares with the limits, so records
 * must be tested one by one in their final order. Play puts the target into a fixed starting state
 * and sends the records through a Player, which maps points, pens and fonts onto the rectangle.
 */
#include "platform/Picture.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>
#include <numbers>

#include "base/Archive.h"
#include "base/ClassRegistry.h"

namespace {

namespace R = PictureRecord;

constexpr std::array<uint8_t, 4> Magic{'P', 'Z', 'P', 'C'};

[[noreturn]] void Invalid(const std::string& what) { ThrowArchive(ArchiveCause::Generic, "picture: " + what); }

// Goes through 32-bit locals: they carry the values out when storing, and bring the loaded values
// back through the last assignment.
void PointField(Archive& ar, Point& p)
{
    int32_t x = p.x;
    int32_t y = p.y;
    ar.Long(x);
    ar.Long(y);
    p = {x, y};
}

template <size_t N> void Block(Archive& ar, std::array<uint8_t, N>& bytes)
{
    std::vector<uint8_t> data(bytes.begin(), bytes.end());
    ar.Bytes(data, N);
    std::copy(data.begin(), data.end(), bytes.begin());
}

// A byte holding an enumeration of count values 0 .. count - 1.
template <class E> void EnumByte(Archive& ar, E& value, uint8_t count, const char* what)
{
    uint8_t b = uint8_t(value);
    ar.Byte(b);
    // Tested before the cast, so a loaded byte outside the enumeration never reaches value.
    if (b >= count)
        Invalid(std::string("unknown ") + what);
    value = E(b);
}

// The fields of each record, symmetric for storing and loading.
void Fields(Archive& ar, R::MapMode& r)
{
    // The byte starts as 1 whatever r.mode holds, as anisotropic is the one mode a picture has.
    // Any other byte is refused on loading.
    uint8_t mode = 1;
    ar.Byte(mode);
    if (mode != 1)
        Invalid("unknown map mode");
    r.mode = MapMode::Anisotropic;
}
void Fields(Archive& ar, R::WindowOrg& r) { PointField(ar, r.origin); }
void Fields(Archive& ar, R::WindowExt& r)
{
    Point p{r.extent.width, r.extent.height};
    PointField(ar, p);
    r.extent = {p.x, p.y};
}
void Fields(Archive& ar, R::TextAlign& r)
{
    EnumByte(ar, r.align.horizontal, 3, "horizontal alignment");
    EnumByte(ar, r.align.vertical, 3, "vertical alignment");
}
void Fields(Archive& ar, R::BkMode& r) { EnumByte(ar, r.mode, 2, "background mode"); }
void Fields(Archive& ar, R::TextColor& r) { ar.Dword(r.color); }
void Fields(Archive& ar, R::BkColor& r) { ar.Dword(r.color); }
void Fields(Archive& ar, R::CreateFont& r) { Block(ar, r.font.bytes); }
void Fields(Archive& ar, R::SelectFont& r) { ar.Word(r.number); }
void Fields(Archive& ar, R::SelectPen& r) { Block(ar, r.pen.bytes); }
void Fields(Archive& ar, R::MoveTo& r) { PointField(ar, r.to); }
void Fields(Archive& ar, R::LineTo& r) { PointField(ar, r.to); }
void Fields(Archive& ar, R::Polyline& r)
{
    uint16_t count = uint16_t(r.points.size());
    ar.Word(count);
    if (ar.IsLoading()) {
        if (count < 2 || count > Picture::MaxPolylinePoints)
            Invalid("polyline point count out of range");
        // Each point takes 8 bytes, so a count of 100 needs 800 more bytes. Testing this before
        // the resize avoids allocating points that the data cannot supply.
        if (size_t(count) * 8 > ar.Remaining())
            ThrowArchive(ArchiveCause::EndOfFile, "picture: polyline cut short");
        r.points.resize(count);
    }
    for (Point& p : r.points)
        PointField(ar, p);
}
void Fields(Archive& ar, R::TextOut& r)
{
    PointField(ar, r.at);
    ar.String(r.text);
}

// The characters a record draws.
size_t CharactersOf(const PictureRecordVariant& record)
{
    const auto* text = std::get_if<R::TextOut>(&record);
    return text ? text->text.size() : 0;
}

// The points a record draws a line through.
size_t PointsOf(const PictureRecordVariant& record)
{
    if (const auto* line = std::get_if<R::Polyline>(&record))
        return line->points.size();
    // A move counts as one point, just as MetafileDC::MoveTo reserves one. Both counts must agree,
    // or a picture could pass the recorder's limit and fail here.
    return std::holds_alternative<R::MoveTo>(record) || std::holds_alternative<R::LineTo>(record) ? 1 : 0;
}

// Why record cannot follow the records of picture, or null when it can.
const char* Violation(const Picture& picture, const PictureRecordVariant& record)
{
    // Player::Stretch divides by both sides of the extent.
    if (const auto* ext = std::get_if<R::WindowExt>(&record); ext && (ext->extent.width == 0 || ext->extent.height == 0))
        return "window extent with a zero side";
    // Only the low 24 bits may be set: 0x00FF8040 passes, while 0x01000000 leaves 1 after the
    // shift and is refused.
    if (const auto* color = std::get_if<R::TextColor>(&record); color && (color->color >> 24) != 0)
        return "text colour with a high byte";
    if (const auto* color = std::get_if<R::BkColor>(&record); color && (color->color >> 24) != 0)
        return "background colour with a high byte";
    if (std::holds_alternative<R::CreateFont>(record) && picture.FontCount() >= Picture::MaxFonts)
        return "too many fonts";
    // Player uses the number as an index into its font list without a test of its own, so this
    // rule keeps that lookup in range. After two CreateFont records the numbers 0 and 1 are valid,
    // besides the two reserved ones.
    if (const auto* select = std::get_if<R::SelectFont>(&record)) {
        const uint16_t n = select->number;
        if (n != Picture::SystemFontNumber && n != Picture::SystemFixedFontNumber && n >= picture.FontCount())
            return "font selected before it is created";
    }
    if (const auto* pen = std::get_if<R::SelectPen>(&record); pen && (pen->pen.Style() < 0 || pen->pen.Style() > 5))
        return "unknown pen style";
    if (const auto* line = std::get_if<R::Polyline>(&record);
        line && (line->points.size() < 2 || line->points.size() > Picture::MaxPolylinePoints))
        return "polyline point count out of range";
    if (const auto* text = std::get_if<R::TextOut>(&record); text && text->text.size() > Picture::MaxTextLength)
        return "text too long";
    // The totals cover the records already appended, so this one is added before comparing.
    // Reaching a limit exactly is allowed.
    if (picture.DrawnCharacters() + CharactersOf(record) > Picture::MaxDrawnCharacters)
        return "more characters than a picture draws";
    if (picture.DrawnPoints() + PointsOf(record) > Picture::MaxDrawnPoints)
        return "more points than a picture draws";
    return nullptr;
}

// An empty record of the alternative with this index.
template <size_t I = 0> PictureRecordVariant EmptyRecord(size_t index)
{
    if constexpr (I < std::variant_size_v<PictureRecordVariant>) {
        if (index == I)
            return PictureRecordVariant(std::in_place_index<I>);
        return EmptyRecord<I + 1>(index);
    } else {
        Invalid("unknown record");
    }
}

}  // namespace

// Adds the record and updates the totals. The rules are only asserted, so a caller working from
// outside input tests them first, as Read does with the same Violation function.
void Picture::Append(PictureRecordVariant record)
{
    [[maybe_unused]] const char* violation = Violation(*this, record);
    assert(!violation && "Picture::Append: the record must keep the picture's rules (see Picture.h)");
    if (std::holds_alternative<R::CreateFont>(record))
        ++fonts;
    // Both totals must be taken before the move below, which may leave the record's text and
    // points empty.
    characters += CharactersOf(record);
    points += PointsOf(record);
    records.push_back(std::move(record));
}

std::vector<uint8_t> Picture::Bytes() const
{
    std::vector<uint8_t> out;
    Archive ar(out);
    std::vector<uint8_t> magic(Magic.begin(), Magic.end());
    ar.Bytes(magic, magic.size());
    uint16_t version = Version;
    ar.Word(version);
    uint32_t count = uint32_t(records.size());
    ar.Dword(count);
    for (const PictureRecordVariant& record : records) {
        // The code is the position in the variant plus one, which leaves 0 unused. The order of
        // the alternatives is therefore part of the stored format: reordering them would change
        // the meaning of stored pictures.
        uint8_t code = uint8_t(record.index() + 1);
        ar.Byte(code);
        // Fields takes a non-const reference because it also loads, so storing works on a copy.
        PictureRecordVariant copy = record;
        std::visit([&](auto& r) { Fields(ar, r); }, copy);
    }
    return out;
}

Picture Picture::Read(std::span<const uint8_t> bytes)
{
    if (bytes.size() > MaxBytes)
        Invalid("larger than " + std::to_string(MaxBytes) + " bytes");
    Archive ar(bytes, ClassRegistry::Empty());
    std::vector<uint8_t> magic;
    ar.Bytes(magic, Magic.size());
    if (!std::equal(magic.begin(), magic.end(), Magic.begin()))
        Invalid("not a picture");
    uint16_t version = 0;
    ar.Word(version);
    if (version != Version)
        Invalid("version " + std::to_string(version) + " is not known");
    uint32_t count = 0;
    ar.Dword(count);
    // Every record is at least two bytes.
    if (size_t(count) * 2 > ar.Remaining())
        ThrowArchive(ArchiveCause::EndOfFile, "picture: record count beyond the end");
    Picture picture;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t code = 0;
        ar.Byte(code);
        if (code == 0)
            Invalid("unknown record");
        PictureRecordVariant record = EmptyRecord(size_t(code) - 1);
        std::visit([&](auto& r) { Fields(ar, r); }, record);
        // Judged against the records read so far. Input that breaks a rule thus raises an archive
        // error here instead of reaching the assertion in Append.
        if (const char* violation = Violation(picture, record))
            Invalid(violation);
        picture.Append(std::move(record));
    }
    // The input must end with the last record, so a container has to pass exactly the picture's
    // own bytes.
    if (ar.Remaining() != 0)
        Invalid("bytes after the last record");
    return picture;
}

namespace {

// Replays records onto a target: picture logical units -> target logical units through the
// window stretched onto the rectangle, then the turn done in device pixels so that it is a true
// rotation on the device whatever the target's mapping.
class Player {
public:
    // The target's scales are read once, so its mapping must stay unchanged while the player is in
    // use.
    Player(DeviceContext& target, const Rect& into, int angleTenths)
        : target(target), into(into), kx(target.GetMapping().ScaleX()), ky(target.GetMapping().ScaleY())
    {
        // Tenths of a degree to radians: 900 gives pi / 2.
        const double a = angleTenths * std::numbers::pi / 1800.0;
        cosA = std::cos(a);
        sinA = std::sin(a);
        centreX = (into.left + double(into.right)) / 2.0;
        centreY = (into.top + double(into.bottom)) / 2.0;
        Stretch();
    }

    // Nothing to do: the target keeps its own mapping, and the player does the window's arithmetic
    // itself.
    void operator()(const R::MapMode&) {}
    void operator()(const R::WindowOrg& r)
    {
        origin = r.origin;
        Stretch();
    }
    void operator()(const R::WindowExt& r)
    {
        extent = r.extent;
        Stretch();
    }
    void operator()(const R::TextAlign& r) { target.SetTextAlign(r.align); }
    void operator()(const R::BkMode& r) { target.SetBkMode(r.mode); }
    void operator()(const R::TextColor& r) { target.SetTextColor(r.color); }
    void operator()(const R::BkColor& r) { target.SetBkColor(r.color); }
    // The position in this list is the number that later SelectFont records use.
    void operator()(const R::CreateFont& r) { fonts.push_back(r.font); }
    void operator()(const R::SelectFont& r)
    {
        if (r.number == Picture::SystemFontNumber)
            target.SelectFont(Stock::SystemFont());
        else if (r.number == Picture::SystemFixedFontNumber)
            target.SelectFont(Stock::SystemFixedFont());
        else
            target.SelectFont(TurnedFont(fonts[r.number]));
    }
    void operator()(const R::SelectPen& r)
    {
        PenDescription pen = r.pen;
        // Width follows the horizontal scale, without its sign because the window may be mirrored.
        // A width of 20 at 0.25 becomes 5. A width of 0 stays 0, one device pixel, and so does one
        // that rounds to 0, such as 1 at 0.25.
        pen.SetWidth(ToInt16(pen.Width() * std::abs(sx)));
        target.SelectPen(pen);
    }
    void operator()(const R::MoveTo& r)
    {
        const Point p = Map(r.to);
        target.MoveTo(p.x, p.y);
    }
    void operator()(const R::LineTo& r)
    {
        const Point p = Map(r.to);
        target.LineTo(p.x, p.y);
    }
    void operator()(const R::Polyline& r)
    {
        std::vector<Point> points(r.points.size());
        std::transform(r.points.begin(), r.points.end(), points.begin(), [&](Point p) { return Map(p); });
        target.Polyline(points);
    }
    void operator()(const R::TextOut& r)
    {
        const Point p = Map(r.at);
        target.TextOut(p.x, p.y, r.text);
    }

private:
    struct Vector {
        double x;
        double y;
    };

    // Must run after every change of extent. A rectangle 200 wide and an extent of 1000 give sx =
    // 0.2; an extent of opposite sign gives a negative scale, which mirrors that axis.
    void Stretch()
    {
        sx = into.Width() / double(extent.width);
        sy = into.Height() / double(extent.height);
    }

    // A device vector turned counter-clockwise as seen (device y grows downwards).
    Vector Turn(double dx, double dy) const { return {dx * cosA + dy * sinA, -dx * sinA + dy * cosA}; }
    // A picture vector in device pixels of the target, turned.
    Vector DeviceVector(double x, double y) const { return Turn(x * sx * kx, y * sy * ky); }

    static int ToInt(double v)
    {
        // Clamping to 2^30 either way keeps the rounded result within int, even for points far
        // outside the window.
        constexpr double limit = 1 << 30;
        return int(std::lround(std::clamp(v, -limit, limit)));
    }
    static int16_t ToInt16(double v)
    {
        return int16_t(std::lround(std::clamp(v, double(std::numeric_limits<int16_t>::min()),
                                              double(std::numeric_limits<int16_t>::max()))));
    }

    // A picture point in target logical units, turned about the centre of the rectangle.
    Point Map(Point p) const
    {
        // Subtracting as double avoids integer overflow for distant coordinates. With the
        // rectangle (0, 0)-(200, 100), an extent of 1000 by 500, origin (0, 0) and target scales
        // of 1, the point (1000, 250) lies at (100, 0) from the centre (100, 50). A turn of 900
        // makes that (0, -100), so the result is (100, -50), straight above the centre.
        const double x = into.left + (double(p.x) - origin.x) * sx - centreX;
        const double y = into.top + (double(p.y) - origin.y) * sy - centreY;
        const Vector turned = Turn(x * kx, y * ky);
        return {ToInt(centreX + turned.x / kx), ToInt(centreY + turned.y / ky)};
    }

    // The font as the target must draw it: its direction (from logical x towards logical -y by
    // the escapement) and its height (along the perpendicular) carried through the mapping.
    FontDescription TurnedFont(FontDescription font) const
    {
        const double e = font.Escapement() * std::numbers::pi / 1800.0;
        // Unit vectors along the baseline and at right angles to it are sent through the stretch
        // and the turn. Their new direction and lengths give the escapement, height and width.
        const Vector along = DeviceVector(std::cos(e), -std::sin(e));
        const Vector across = DeviceVector(std::sin(e), std::cos(e));
        const double lx = along.x / kx;
        const double ly = along.y / ky;
        // The sign of ly is reversed because escapement is measured towards negative y. With
        // scales of 1, a level text in a picture turned by 900 has along = (0, -1) and gets
        // escapement 900. The result lies within -1800 to 1800, so it fits int16_t.
        font.SetEscapement(int16_t(std::lround(std::atan2(-ly, lx) * 1800.0 / std::numbers::pi)));
        // Zero is kept as it is. A size that rounds to zero becomes 1 with its old sign, as zero
        // would no longer state a size: 3 at 0.1 gives 1, and -3 gives -1.
        const auto scaled = [](int16_t value, double factor) {
            if (value == 0)
                return int16_t(0);
            const int16_t v = ToInt16(value * factor);
            return v != 0 ? v : int16_t(value < 0 ? -1 : 1);
        };
        // The length is in device pixels, so dividing by the target's scale returns it to logical
        // units. A height of 100 in an unturned picture with sy = 0.5 becomes 50.
        font.SetHeight(scaled(font.Height(), std::hypot(across.x, across.y) / std::abs(ky)));
        font.SetWidth(scaled(font.Width(), std::hypot(along.x, along.y) / std::abs(kx)));
        return font;
    }

    DeviceContext& target;
    Rect into;
    double kx;  // device pixels per target logical unit, signed
    double ky;
    double cosA = 1;
    double sinA = 0;
    double centreX = 0;
    double centreY = 0;
    Point origin;
    // Not zero, because the constructor calls Stretch before any WindowExt record has arrived.
    Size extent{1, 1};
    double sx = 1;  // target logical units per picture unit, signed
    double sy = 1;
    std::vector<FontDescription> fonts;
};

}  // namespace

void Picture::Play(DeviceContext& target, const Rect& into, int angleTenths) const
{
    const int saved = target.SaveDC();
    // These settings replace whatever the target had selected, so a picture that leaves one of
    // them unset does not depend on the target's earlier state.
    target.SelectFont(Stock::SystemFont());
    target.SetTextAlign({});
    target.SetBkMode(BackgroundMode::Opaque);
    target.SetBkColor(MakeColor(255, 255, 255));
    target.SetTextColor(MakeColor(0, 0, 0));
    target.SelectPen(Stock::BlackPen());
    Player player(target, into, angleTenths);
    // Gives a picture that begins with LineTo a defined starting point instead of the target's old
    // position. No window record has been played yet, so this is the rectangle's top left corner,
    // turned.
    player(R::MoveTo{});
    // The same player visits every record, as window, scale and font list carry over from one
    // record to the next.
    for (const PictureRecordVariant& record : records)
        std::visit(player, record);
    target.Flush();
    target.RestoreDC(saved);
}
