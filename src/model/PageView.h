#pragma once
// What a page object needs of the view that displays it (its owner): the view's page mapping,
// scroll position and scale, its client area, a context for measuring, and its document.
// Implemented by the page view window and, without a window, by HeadlessPageView.
#include "platform/Geometry.h"

class DeviceContext;
class oledoc;
class visibleobject;

// Update hints from a document to its views.
enum class UpdateHint : int {
    All = 0,         // repaint everything
    Object = 10,     // repaint the hint object's bounds
    Rectangle = 11,  // repaint the hint rectangle
};

// Pixels per inch of the device being drawn on (the screen's, or the printer's while printing),
// without any view scale. Set before objects are drawn or measured.
inline float currentPpiX = 96.0f;
inline float currentPpiY = 96.0f;

// currentPpiX/Y at another device's resolution (a printer's, an export's, the clipboard
// picture's) while it lives, and back to what they were when it ends, also when drawing fails.
class DeviceResolution {
public:
    DeviceResolution(float ppiX, float ppiY) : savedX(currentPpiX), savedY(currentPpiY)
    {
        currentPpiX = ppiX;
        currentPpiY = ppiY;
    }
    ~DeviceResolution()
    {
        currentPpiX = savedX;
        currentPpiY = savedY;
    }
    DeviceResolution(const DeviceResolution&) = delete;
    DeviceResolution& operator=(const DeviceResolution&) = delete;

private:
    float savedX;
    float savedY;
};

class PageView {
public:
    virtual ~PageView() = default;

    // The layout pass that every paint, hit test, mouse, key and focus handler of the view runs
    // first: currentPpiX/Y become this view's resolution, every object of the document gets this
    // view as owner and is recalculated (bounds, automatic limits, bound columns, computed
    // points), twice so that an object recalculated before those it depends on (a trace before
    // its axes) sees what they computed, all within one oledoc::LayoutPass. A question or notice
    // the layout raises (a column the data file lacks) is asked here, through the document's
    // host. Afterwards the objects' bounds are this view's, and drawing them on this view's
    // mapping shows the page as laid out: it changes nothing and asks nothing, however often it
    // runs. Nothing happens without a document.
    void LayOutPage();

    // Sets the page mapping on dc: 1000 logical units per inch at the view scale, y up, the
    // page's bottom-left corner at (client left - HScroll, client bottom - VScroll).
    virtual void PrepareDC(DeviceContext& dc) const = 0;
    // A context of the view's device with the page mapping prepared, for measuring text and
    // converting page positions to client pixels. Owned by the view.
    virtual DeviceContext& MeasuringDC() = 0;

    virtual int HScroll() const = 0;      // pixels, 0 .. extent width
    virtual int VScroll() const = 0;      // pixels, -extent height .. 0
    virtual float ViewScale() const = 0;  // 0.1 .. 10
    virtual float PpiX() const = 0;       // screen pixels per inch
    virtual float PpiY() const = 0;
    virtual Rect ClientRect() const = 0;  // client pixels, y down
    // The page (the printer's printable area) in screen pixels at scale 1.
    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;

    virtual oledoc* GetDocument() = 0;

    // The document's update of all views: hint UpdateHint::Object with object, Rectangle with
    // rect, All repaints all.
    virtual void OnUpdate(UpdateHint hint, const visibleobject* object, const Rect& rect) = 0;
    // The full refresh after the document changed: owners, bounds, scroll ranges, repaint.
    virtual void RefreshLayout() = 0;
};
