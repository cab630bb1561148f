#pragma once
// The drawing surface. Callers draw in logical units through the current mapping; this class
// keeps the drawing state, converts to device pixels and hands device-level primitives to a
// concrete surface (Qt painter, recording surface, metafile).
//
// Every state object is a value: selecting a pen, brush or font returns the previous one so the
// caller may select it back; nothing is created or deleted. SaveDC/RestoreDC save and restore all
// of the state below (mapping, pen, brush, font, text colour, background mode and colour, text
// alignment, raster operation, clip rectangle, current position).
//
// Consecutive LineTo calls (and polylines continuing where the last one ended) are collected into
// one device polyline, drawn when anything else is drawn, the state changes or Flush is called.
// With a solid pen drawn by copying, many points in one pixel column or row are cut down to those
// that reach the same pixels (a dense trace then draws as a few points per column); columns are
// cut down while the points come, so a run never holds many more points than device columns
// (CollapseRun.h gives the rule). A one-pixel patterned pen on a surface that walks patterns is
// cut into its dashes here (DashWalk.h), each dash then cut down as a solid run is.
// Concrete surfaces call Flush in their destructor.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/DashWalk.h"
#include "platform/FontDescription.h"
#include "platform/Geometry.h"
#include "platform/Mapping.h"
#include "platform/PenDescription.h"

enum class BackgroundMode { Transparent, Opaque };

// How a pen combines with the picture: P pen colour, D picture.
enum class RasterOp {
    CopyPen,     // P
    XorPen,      // P ^ D
    NotXorPen,   // ~(P ^ D)
    NotCopyPen,  // ~P
    Nop,         // D: nothing is drawn
    Not,         // ~D
};

enum class PatternOp { Blackness, Whiteness, DstInvert };

// How a bitmap copy combines source S with destination D.
enum class BlitOp {
    SrcCopy,  // S
    SrcAnd,   // S & D: white source pixels leave the destination unchanged
};

enum class HAlign { Left, Center, Right };
// Where TextOut's reference point lies on the unrotated text box.
enum class VAlign { Top, Baseline, Bottom };
// Where DrawText puts the line inside its rectangle.
enum class BoxVAlign { Top, Center, Bottom };

struct TextAlign {
    HAlign horizontal = HAlign::Left;
    VAlign vertical = VAlign::Top;
    bool operator==(const TextAlign&) const = default;
};

struct DrawTextFormat {
    HAlign horizontal = HAlign::Left;
    BoxVAlign vertical = BoxVAlign::Top;
    bool operator==(const DrawTextFormat&) const = default;
};

enum class BrushStyle { Solid, Null };

struct Brush {
    BrushStyle style = BrushStyle::Solid;
    Color color = MakeColor(255, 255, 255);
    bool operator==(const Brush&) const = default;
};

enum class StockFont {
    None,         // the font is made from its description
    System,       // the desktop's default proportional font, 16 device pixels cell height
    SystemFixed,  // the desktop's fixed-pitch font, 16 device pixels cell height
};

// A selected font: a description (heights in logical units) or a stock font sized in device
// pixels whatever the mapping.
struct Font {
    FontDescription description;
    StockFont stock = StockFont::None;

    Font() = default;
    Font(const FontDescription& d) : description(d) {}
    explicit Font(StockFont s) : stock(s) {}
    bool operator==(const Font&) const = default;
};

// Metrics of the selected font in logical units (positive lengths).
struct TextMetrics {
    int height = 0;  // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int averageCharWidth = 0;
    bool operator==(const TextMetrics&) const = default;
};

// GetPixel's answer outside the surface.
inline constexpr Color InvalidColor = 0xFFFFFFFFu;

namespace Stock {
inline PenDescription BlackPen() { return PenDescription::Make(PenStyle::Solid, 0, MakeColor(0, 0, 0)); }
inline PenDescription NullPen() { return PenDescription::Make(PenStyle::Null, 0, MakeColor(0, 0, 0)); }
inline Brush NullBrush() { return {BrushStyle::Null, 0}; }
inline Brush WhiteBrush() { return {BrushStyle::Solid, MakeColor(255, 255, 255)}; }
inline Brush BlackBrush() { return {BrushStyle::Solid, MakeColor(0, 0, 0)}; }
inline Font SystemFont() { return Font(StockFont::System); }
inline Font SystemFixedFont() { return Font(StockFont::SystemFixed); }
}

class DeviceContext {
public:
    virtual ~DeviceContext() = default;
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // Saved states. SaveDC returns the new depth (1 for the first save). RestoreDC(n) with n > 0
    // returns to the state saved by the save that returned n, dropping later saves; n < 0 goes
    // back -n saves (-1: the last). False, with nothing changed, when there is no such save.
    virtual int SaveDC();
    virtual bool RestoreDC(int saved);

    // Mapping (see Mapping.h). Setters return the previous value.
    virtual MapMode SetMapMode(MapMode mode);
    MapMode GetMapMode() const { return state.mapping.Mode(); }
    virtual Size SetWindowExt(int width, int height);
    virtual Size SetViewportExt(int width, int height);
    virtual Point SetWindowOrg(int x, int y);
    virtual Point SetViewportOrg(int x, int y);
    virtual Point OffsetWindowOrg(int dx, int dy);
    virtual Point OffsetViewportOrg(int dx, int dy);
    Size GetWindowExt() const { return state.mapping.WindowExt(); }
    Size GetViewportExt() const { return state.mapping.ViewportExt(); }
    Point GetWindowOrg() const { return state.mapping.WindowOrg(); }
    Point GetViewportOrg() const { return state.mapping.ViewportOrg(); }
    const Mapping& GetMapping() const { return state.mapping; }

    Point LPtoDP(Point logical) const { return state.mapping.ToDevice(logical); }
    Rect LPtoDP(const Rect& logical) const { return state.mapping.ToDevice(logical); }
    void LPtoDP(std::span<Point> points) const;
    Point DPtoLP(Point device) const { return state.mapping.ToLogical(device); }
    Rect DPtoLP(const Rect& device) const { return state.mapping.ToLogical(device); }
    void DPtoLP(std::span<Point> points) const;

    int GetDeviceCaps(DeviceCap cap) const { return caps.Get(cap); }
    const DeviceCaps& Caps() const { return caps; }

    // Objects. Each returns the previously selected one.
    virtual PenDescription SelectPen(const PenDescription& pen);
    virtual Brush SelectBrush(const Brush& brush);
    virtual Font SelectFont(const Font& font);
    const PenDescription& GetPen() const { return state.pen; }
    const Brush& GetBrush() const { return state.brush; }
    const Font& GetFont() const { return state.font; }

    virtual Color SetTextColor(Color color);
    Color GetTextColor() const { return state.textColor; }
    virtual BackgroundMode SetBkMode(BackgroundMode mode);
    BackgroundMode GetBkMode() const { return state.bkMode; }
    virtual Color SetBkColor(Color color);
    Color GetBkColor() const { return state.bkColor; }
    virtual TextAlign SetTextAlign(TextAlign align);
    TextAlign GetTextAlign() const { return state.textAlign; }
    virtual RasterOp SetROP2(RasterOp op);
    RasterOp GetROP2() const { return state.rop; }

    // Text (Windows-1252). TextOut puts the reference point (x, y) where the text alignment says
    // on the unrotated text box; a font with an escapement turns the text about that point, from
    // the logical x axis towards logical -y: counter-clockwise on the device with y down (900 reads
    // upwards in MM_TEXT), clockwise as seen when the mapping has y up (there -900 reads upwards,
    // as an axis title and a rotated label expect). DrawText writes one line inside the rectangle with
    // the given alignment, not clipped to it. Extents and metrics are in logical units of the
    // selected font, unrotated.
    virtual void TextOut(int x, int y, const std::string& text);
    virtual void DrawText(const std::string& text, const Rect& rect, DrawTextFormat format);
    Size GetTextExtent(const std::string& text);
    TextMetrics GetTextMetrics();

    // Lines and shapes. LineTo and Polyline draw with the pen and leave out their last point;
    // LineTo moves the current position, Polyline does not. Rectangle outlines with the pen and
    // fills with the brush, the right and bottom edges excluded as for lines.
    virtual void MoveTo(int x, int y);
    virtual void LineTo(int x, int y);
    // LineTo to each point in turn. With a pen whose runs are collapsed the points are mapped and
    // their columns cut down in one pass, shared out over the process's cores for many points.
    virtual void PolylineTo(std::span<const Point16> points);
    virtual void Polyline(std::span<const Point> points);
    // Whether the current pen's pattern is walked here (see SurfaceWalksPatterns): it then runs
    // on across the LineTo calls of a run as across the points of one Polyline.
    bool WalksPattern() const;
    virtual void Rectangle(int left, int top, int right, int bottom);
    virtual void PatBlt(int x, int y, int width, int height, PatternOp op);
    Point GetCurrentPosition() const { return state.position; }

    // Clipping: the clip becomes its intersection with the rectangle (logical units).
    virtual void IntersectClipRect(int left, int top, int right, int bottom);
    // The clip rectangle, or the whole surface when nothing clips, in logical units.
    Rect GetClipBox() const;

    // Bitmaps. A compatible context draws into a white bitmap of width x height device pixels,
    // with the device caps of this one and the default state. BitBlt copies width x height
    // logical units of the source at (sourceX, sourceY) to (x, y).
    virtual std::unique_ptr<DeviceContext> CreateCompatibleDC(int width, int height) = 0;
    // Pixels of the underlying image per device pixel (2 on a 200 % screen).
    virtual double PixelRatio() const { return 1.0; }
    virtual void BitBlt(int x, int y, int width, int height, DeviceContext& source, int sourceX, int sourceY,
                        BlitOp op);
    // InvalidColor outside the surface or the clip.
    Color GetPixel(int x, int y);
    virtual void SetPixel(int x, int y, Color color);

    // Draws the collected LineTo run, if any.
    void Flush();

    // Drawing that may be stopped (printing, a preview, an export): while check is set, long
    // drawing (a trace's line, symbols and bars) reports the work it did through Stopped and
    // ends early once that says true. check is asked after every StopCheckWork units of work
    // (points or symbols), so short drawing never asks; once it answered true, Stopped stays
    // true. An empty check ends it.
    static constexpr int64_t StopCheckWork = 8192;
    void SetStopCheck(std::function<bool()> check);
    bool Stopped(int64_t work);
    bool CanStop() const { return bool(stopCheck); }
    bool WasStopped() const { return stopped; }

protected:
    // surface: the drawable size in device pixels.
    DeviceContext(const DeviceCaps& caps, Size surface);

    // Device-level primitives, in device pixels (y down), drawn with the current state.
    // A polyline has at least two points and leaves out its last point.
    virtual void DevicePolyline(std::span<const Point> points) = 0;
    // rect is normalised; the outline runs on its left and top edges and one pixel inside its
    // right and bottom edges.
    virtual void DeviceRectangle(const Rect& rect) = 0;
    // Draws text whose unrotated box has its top-left corner at offset from reference (device
    // pixels, in the text's own direction), turned about reference by the font's escapement.
    virtual void DeviceText(Point reference, Point offset, const std::string& text) = 0;
    virtual Size DeviceTextExtent(const std::string& text) = 0;
    virtual TextMetrics DeviceTextMetrics() = 0;
    virtual void DevicePatBlt(const Rect& rect, PatternOp op) = 0;
    // dest is normalised; the source rectangle has the same size at sourceOrigin.
    virtual void DeviceBitBlt(const Rect& dest, DeviceContext& source, Point sourceOrigin, BlitOp op) = 0;
    virtual Color DeviceGetPixel(Point device) = 0;
    virtual void DeviceSetPixel(Point device, Color color) = 0;
    // True when one-pixel patterned lines are to be cut into their dashes here (DashWalk.h) and
    // drawn by DevicePieces; otherwise DevicePolyline draws them with the pattern.
    virtual bool SurfaceWalksPatterns() const { return false; }
    // Draws each piece with a solid one-pixel pen of the current pen's colour, every point of it
    // (its last included) but the line's last point end, which a line leaves out as LineTo does.
    virtual void DevicePieces(const DashPieces& pieces, Point end);

    // Device helpers for concrete surfaces.
    // Pen width in device pixels: the logical width through the x mapping, at least 1.
    int DevicePenWidth() const;
    // The angle the selected font's text runs at on the device, degrees counter-clockwise as
    // seen (see TextOut); 0 for stock fonts.
    double DeviceTextAngle() const;
    // Font height in device pixels, positive; negative for a character height (em), positive for
    // a cell height (ascent + descent), as in the description. 0 means the surface's default.
    int DeviceFontHeight() const;
    // The clip in device pixels, normalised, or nothing when unclipped.
    const std::optional<Rect>& DeviceClip() const { return state.clip; }
    Size SurfaceSize() const { return surface; }
    // True when a device point lies on the surface and inside the clip.
    bool Visible(Point device) const;

private:
    std::function<bool()> stopCheck;
    int64_t workSinceCheck = 0;
    bool stopped = false;

    struct State {
        explicit State(const DeviceCaps& caps) : mapping(caps) {}
        Mapping mapping;
        PenDescription pen = Stock::BlackPen();
        Brush brush = Stock::WhiteBrush();
        Font font = Stock::SystemFont();
        Color textColor = MakeColor(0, 0, 0);
        BackgroundMode bkMode = BackgroundMode::Opaque;
        Color bkColor = MakeColor(255, 255, 255);
        TextAlign textAlign;
        RasterOp rop = RasterOp::CopyPen;
        std::optional<Rect> clip;  // device pixels, normalised
        Point position;            // logical units
    };

    // Adds the segment from -> to (device pixels) to the collected run; mergeDashes lets a
    // patterned line's dense columns be reduced (DashWalk.h).
    void AddSegment(Point from, Point to, bool mergeDashes = false);
    // Whether the current pen and raster operation let runs be collapsed (solid or walked,
    // copied).
    bool CollapsesRuns() const;
    template <typename T, typename V> V Exchange(T& field, V value);

    DeviceCaps caps;
    Size surface;
    State state;
    std::vector<State> saved;
    std::vector<Point> run;      // device pixels of the collected polyline
    bool runAtPosition = false;  // run.back() is the current position, set by the last LineTo
    size_t columnGroupStart = 0; // the first point of the run's last column group
    std::optional<DashWalker> dashes;  // the pieces of the run when its pattern is walked
};

// Pixels per inch of a device from its resolution and physical size: HORZRES * 25.4 / HORZSIZE
// and VERTRES * 25.4 / VERTSIZE; the logical resolution when the size is not known.
double DevicePixelsPerInchX(const DeviceContext& dc);
double DevicePixelsPerInchY(const DeviceContext& dc);
