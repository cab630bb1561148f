// The editing view's life cycle, layout, scrolling, caret and painting.
#include "label/doc/GlyphWindow.h"

#include <algorithm>
#include <cmath>

#include "label/doc/LabelMapping.h"

namespace label {

GlyphWindow::GlyphWindow(WindowSurface& surface, GlyphDoc& document) : surface(surface), document(&document)
{
    DeviceContext& screen = surface.ScreenContext();
    pxPerInchX = float(DevicePixelsPerInchX(screen));
    pxPerInchY = float(DevicePixelsPerInchY(screen));
    // Characters are measured before the first paint sets it.
    screenPpi = pxPerInchX;
}

Rect GlyphWindow::ClientRect() const
{
    const Size size = surface.ClientSize();
    return {0, 0, size.width, size.height};
}

void GlyphWindow::AddNewLine()
{
    std::unique_ptr<Line> line = Line::MakeNew(*this);
    // The plain pointer is taken before ownership passes to objects; the line list and currentLine
    // do not own the line.
    currentLine = line.get();
    document->lines.lines.push_back(currentLine);
    document->objects.AddIfAbsent(std::move(line));
    currentLine->SetPosition(*this, 0, 0);
}

void GlyphWindow::OnInitialUpdate()
{
    surface.InvalidateAll();
    // Later updates only ask for a repaint, so the label is not given another first line.
    if (!firstUpdate)
        return;
    firstUpdate = false;
    // Line positions are inches above the window's bottom edge, so the height must be known before
    // the first line is made.
    windowHeight = int16_t(surface.ClientSize().height);
    AddNewLine();
    ApplyDefaultFont();
}

// currentLine and currentFont point into what the document deletes, so they are dropped along with
// it. Callers that go on editing must set a new current line.
void GlyphWindow::ClearLabel()
{
    document->ClearLabel();
    currentLine = nullptr;
    anchorLine.reset();
    currentFont = nullptr;
}

void GlyphWindow::NewLabel()
{
    ClearLabel();
    // The document's ClearLabel keeps the angle, so it is reset here.
    document->labelAngle = 0;
    document->itemBounds = {};
    caretX = caretY = 0;
    AddNewLine();
    ApplyDefaultFont();
    surface.InvalidateAll();
}

void GlyphWindow::OnSize(int cx, int cy, bool minimized)
{
    // Before the first update there is neither a line nor a known height to measure the change
    // from.
    if (firstUpdate)
        return;
    // Positions count upwards from the bottom, so a taller window would leave the lines too low.
    // At 96 pixels per inch, growing from 400 to 496 pixels raises each object by 1 inch.
    if (cy != windowHeight)
        document->objects.OffsetAll(*this, 0.0f, float((cy - windowHeight) / pxPerInchY));
    windowHeight = int16_t(cy);
    if (!minimized) {
        document->objects.RecalculateAll(*this);
        objectsExtent = document->objects.PageExtent(*this);
        SetScrollRanges(objectsExtent, {cx, cy});
    }
    EnsureCaretVisible();
}

void GlyphWindow::OnDraw(DeviceContext& dc)
{
    // Later measuring uses the resolution of the device painted last, so that character extents
    // match what was drawn.
    screenPpi = float(DevicePixelsPerInchX(dc));
    document->objects.DrawAll(*this, dc);
}

void GlyphWindow::OnSetFocus()
{
    caretHeight = currentLine ? currentLine->bounds.Height() : CurrentFontHeight();
    surface.CreateCaret(CaretWidth, caretHeight);
    surface.SetCaretPos({caretX, caretY});
    surface.ShowCaret();
}

void GlyphWindow::OnKillFocus()
{
    surface.HideCaret();
    surface.DestroyCaret();
}

void GlyphWindow::SetScrollRanges(const Rect& extent, Size client)
{
    const int oldH = hScrollPos;
    const int oldV = vScrollPos;
    // The range is the part that does not fit: a picture 700 pixels wide in a client area of 500
    // gives 200, and one that fits gives 0.
    hScrollMax = extent.Width() <= client.width ? 0 : extent.Width() - client.width;
    vScrollMax = extent.Height() <= client.height ? 0 : extent.Height() - client.height;
    if (hScrollMax == 0)
        hScrollPos = 0;
    if (vScrollMax == 0)
        vScrollPos = 0;
    surface.SetScrollBar(ScrollBar::Horizontal, hScrollMax, hScrollPos);
    surface.SetScrollBar(ScrollBar::Vertical, vScrollMax, vScrollPos);
    // Positions depend on the scroll state: what was laid out before a reset is moved back.
    if (hScrollPos != oldH || vScrollPos != oldV) {
        // Going from position 30 back to 0 moves the picture 30 pixels right, and the caret must
        // follow it.
        caretX += oldH - hScrollPos;
        caretY += oldV - vScrollPos;
        document->objects.RecalculateAll(*this);
        surface.InvalidateAll();
    }
}

void GlyphWindow::OnScroll(ScrollBar bar, ScrollCode code, int thumbPosition)
{
    const bool horizontal = bar == ScrollBar::Horizontal;
    const Size client = surface.ClientSize();
    const int position = horizontal ? hScrollPos : vScrollPos;
    const int maximum = horizontal ? hScrollMax : vScrollMax;
    const int line = horizontal ? lineStep : 10;
    // A page is the client's size, but at least one line step, so that paging still moves in a
    // tiny window.
    const int page = horizontal ? (client.width < lineStep ? lineStep : client.width)
                                : (client.height <= 9 ? 10 : client.height);
    int step = 0;
    switch (code) {
    case ScrollCode::LineUp: step = -line; break;
    case ScrollCode::LineDown: step = line; break;
    case ScrollCode::PageUp: step = -page; break;
    case ScrollCode::PageDown: step = page; break;
    case ScrollCode::ThumbPosition: step = thumbPosition - position; break;
    case ScrollCode::Top: step = -position; break;
    case ScrollCode::Bottom: step = maximum - position; break;
    // Nothing moves while the thumb is dragged; the picture follows when ThumbPosition arrives.
    case ScrollCode::ThumbTrack:
    case ScrollCode::EndScroll: break;
    }
    // The step is cut to what the range allows: from 180 with a maximum of 200, a page of 100
    // becomes 20. The caret and the picture both move by this cut step.
    step = std::clamp(position + step, 0, maximum) - position;
    if (step == 0)
        return;
    if (horizontal) {
        hScrollPos += step;
        caretX -= step;
    } else {
        vScrollPos += step;
        caretY -= step;
    }
    // position still holds the value from before the move, so the sum is the new position.
    surface.SetScrollBar(bar, maximum, position + step);
    // Bounds are client pixels and depend on the scroll position, so they are renewed before the
    // repaint and before a caller reads them.
    document->objects.RecalculateAll(*this);
    surface.SetCaretPos({caretX, caretY});
    surface.InvalidateAll();
    surface.UpdateNow();
}

void GlyphWindow::ScrollTo(ScrollBar bar, int position)
{
    OnScroll(bar, ScrollCode::ThumbPosition, position);
}

// The mapping and font are set between SaveDC and RestoreDC, so the shared screen context comes
// back as it was. The extent is taken in logical units and converted to pixels last.
void GlyphWindow::Measure(phraselet& p)
{
    DeviceContext& dc = surface.ScreenContext();
    dc.SaveDC();
    SetLabelMapping(dc, screenPpi);
    dc.SelectFont(FontOf(p.font));
    // An end-of-line marker has no glyph: it takes the height of a space, so an empty line still
    // has a height, and a width of one logical unit.
    Size extent = dc.GetTextExtent(p.IsMarker() ? std::string(" ") : std::string(1, char(p.character)));
    if (p.IsMarker())
        extent.width = 1;
    extent.height += p.shift;
    const Point device = dc.LPtoDP(Point{extent.width, extent.height});
    // Logical y runs up and device y down, so the converted height is negative and its sign is
    // turned.
    p.extent = {device.x, -device.y};
    dc.RestoreDC(-1);
}

int GlyphWindow::FontDescent(const saveablefont* font)
{
    auto& cache = document->descentCache;
    if (auto known = cache.find(font); known != cache.end())
        return known->second;
    DeviceContext& dc = surface.ScreenContext();
    dc.SaveDC();
    SetLabelMapping(dc, screenPpi);
    dc.SelectFont(FontOf(font));
    const int descent = std::abs(dc.LPtoDP(Point{0, dc.GetTextMetrics().descent}).y);
    dc.RestoreDC(-1);
    cache.emplace(font, descent);
    return descent;
}

int GlyphWindow::CurrentFontHeight()
{
    DeviceContext& dc = surface.ScreenContext();
    dc.SaveDC();
    SetLabelMapping(dc, screenPpi);
    int height = 0;
    if (currentFont) {
        height = std::abs(dc.LPtoDP(Point{1, currentFont->description.Height()}).y);
    } else {
        // Without a current font the system font's height is used; in text mode a logical unit is
        // one pixel, so it needs no conversion.
        dc.SetMapMode(MapMode::Text);
        dc.SelectFont(Stock::SystemFont());
        height = dc.GetTextMetrics().height;
    }
    dc.RestoreDC(-1);
    return height;
}

// Uses the heights in the lines' bounds, so these must be up to date before the call. With a
// window of 480 pixels at 96 per inch, the first line is at 5.0 inches; if it is 24 pixels high,
// the second is at 4.75.
void GlyphWindow::RestackLines()
{
    const float top = windowHeight / pxPerInchY;
    int above = 0;
    for (Line* line : document->lines.lines) {
        line->x = 0.0f;
        line->y = top - above / pxPerInchY;
        above += line->bounds.Height();
    }
    // The new positions reach the bounds only here, so the extent, the scroll ranges and the
    // item's size must follow.
    document->objects.RecalculateAll(*this);
    objectsExtent = document->objects.PageExtent(*this);
    SetScrollRanges(objectsExtent, surface.ClientSize());
    UpdateItemExtent(objectsExtent);
}

void GlyphWindow::EnsureCaretVisible()
{
    surface.HideCaret();
    document->objects.RecalculateAll(*this);
    Rect extent = document->objects.PageExtent(*this);
    SetScrollRanges(extent, surface.ClientSize());
    if (currentLine) {
        const Rect c = ClientRect();
        const Rect b = currentLine->bounds;
        // Each scroll moves the caret with the picture (by the step actually taken).
        if (b.bottom > c.bottom)
            ScrollTo(ScrollBar::Vertical, vScrollPos + (b.bottom - c.bottom) + 2);
        else if (b.top < c.top)
            ScrollTo(ScrollBar::Vertical, vScrollPos - (c.top - b.top) - 2);
        if (caretX < c.left)
            ScrollTo(ScrollBar::Horizontal, hScrollPos - (c.left - caretX) - 2);
        else if (caretX > c.right)
            ScrollTo(ScrollBar::Horizontal, hScrollPos + (caretX - c.right) + 2);
        extent = document->objects.PageExtent(*this);
    }
    surface.SetCaretPos({caretX, caretY});
    const int height = currentLine ? currentLine->bounds.Height() : CurrentFontHeight();
    // The caret's height is fixed when it is created, so a different line height needs a new
    // caret.
    if (height != caretHeight) {
        surface.DestroyCaret();
        surface.CreateCaret(CaretWidth, height);
        surface.SetCaretPos({caretX, caretY});
        caretHeight = height;
    }
    surface.ShowCaret();
    objectsExtent = extent;
}

std::vector<uint8_t> GlyphWindow::NativeData()
{
    return document->Store(uint16_t(windowHeight), currentLine);
}

void GlyphWindow::Load(std::span<const uint8_t> bytes)
{
    // Read raises before anything is touched, so a bad stream leaves the shown label as it is.
    LoadedLabel loaded = GlyphDoc::Read(bytes);
    ShowLoaded(loaded);
}

void GlyphWindow::ShowLoaded(LoadedLabel& loaded)
{
    const int storedHeight = loaded.windowHeight;
    Line* current = loaded.currentLine;
    // The view must forget its own pointers as well; the ClearLabel within Adopt covers only the
    // document.
    ClearLabel();
    document->Adopt(loaded);
    // Fonts must be assigned before the recalculation below, because characters are measured in
    // their fonts.
    for (const auto& object : document->objects)
        if (auto* line = dynamic_cast<Line*>(object.get()))
            line->ApplyFontRuns(*this, document->fonts);
    // A label stored at a height of 300 and shown at 396 moves up 1 inch at 96 pixels per inch,
    // keeping its distance from the top.
    if (storedHeight != windowHeight)
        document->objects.OffsetAll(*this, 0.0f, float((windowHeight - storedHeight) / pxPerInchY));
    document->objects.RecalculateAll(*this);
    currentLine = current;
    currentLine->CaretToEnd();
    // The caret is placed at the end: typed characters take the font left of it (the marker's
    // font on an empty line).
    const saveablefont* left = currentLine->FontLeftOfCaret();
    currentFont = left ? left : currentLine->FontRightOfCaret();
    caretX = currentLine->Left() + currentLine->caretOffset;
    caretY = currentLine->bounds.top;
    EnsureCaretVisible();
    surface.InvalidateAll();
}

void GlyphWindow::UpdateItemExtent(const Rect& rect)
{
    const float w = float(rect.Width());
    const float h = float(rect.Height());
    const float a = float(document->labelAngle) * (-1.0f / 180.0f) * 3.1415925f;
    // Absolute values, so that a label turned past 90 degrees still gets a positive size.
    const float c = std::abs(std::cos(a));
    const float s = std::abs(std::sin(a));
    // The size of the upright box around the turned rectangle: 200 by 50 pixels turned by 90
    // degrees gives about 50 by 200.
    const float turnedW = w * c + h * s;
    const float turnedH = h * c + w * s;
    DeviceContext& dc = surface.ScreenContext();
    dc.SaveDC();
    dc.SetMapMode(MapMode::HiMetric);
    const Point himetric = dc.DPtoLP(Point{int(0.5f + turnedW), int(0.5f + turnedH)});
    dc.RestoreDC(-1);
    // HIMETRIC y runs up, so the bottom is negative. A width of 96 pixels at 96 per inch is about
    // 2540 units and becomes 3040 with the margin.
    document->itemBounds = {0, 0, himetric.x + 500, -500 - std::abs(himetric.y)};
}

}  // namespace label
