// Layout, screen drawing and the client's picture of a Line.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "label/doc/GlyphDoc.h"
#include "label/doc/GlyphWindow.h"
#include "label/doc/LabelMapping.h"
#include "label/doc/Line.h"

namespace label {

namespace {
// A picture coordinate: truncated towards zero, kept within 16 bits (0 for a stored position
// that is not a number).
int Truncate16(double v)
{
    return std::isnan(v) ? 0 : int(std::clamp(std::trunc(v), double(INT16_MIN), double(INT16_MAX)));
}

// Pixels of a position in inches. A stored label may hold any float: positions are kept within
// a million pixels (0 for what is not a number), so the bounds' arithmetic cannot overflow.
int InchesToPixels(float inches, float pixelsPerInch)
{
    const double pixels = double(inches) * pixelsPerInch;
    return std::isnan(pixels) ? 0 : int(std::lround(std::clamp(pixels, -1e6, 1e6)));
}

constexpr double Pi = 3.1415926;

// The lines' extent is width x height thousandths of an inch below and right of the label's
// origin, (0, 0) to (width, -height), y up. Turned about the origin by the angle whose cosine and
// sine are c and s, its corners lie anywhere around it; the offset returned moves the turned box's
// left edge to x 0 and its top edge to y 0, so that the picture's window (the turned box's size
// plus the margins, UpdateItemExtent) holds the whole text at every angle. From 0 to 90 degrees
// the left corner is the origin and the top one (width, 0): the offset is (0, -width sin).
struct TurnedOffset {
    double x = 0;
    double y = 0;
};
TurnedOffset TurnedExtentOffset(double width, double height, double c, double s)
{
    double left = 0;
    double top = 0;
    for (const auto& [x, y] : {std::pair{width, 0.0}, std::pair{0.0, -height}, std::pair{width, -height}}) {
        left = std::min(left, x * c - y * s);
        top = std::max(top, x * s + y * c);
    }
    return {-left, -top};
}
}  // namespace

void Line::ComputeBounds(GlyphWindow& view)
{
    int width = 1;
    int height = 1;
    int offset = 0;
    offsets.resize(phraselets.size());
    for (size_t i = 0; i < phraselets.size(); ++i) {
        phraselet& p = *phraselets[i];
        view.Measure(p);
        offsets[i] = offset;
        offset += p.extent.width;
        width += p.extent.width;
        height = std::max(height, p.extent.height);
    }
    // Positions were made from whole pixels, so rounding gives those pixels back.
    const Rect client = view.ClientRect();
    const int originX = client.left - view.hScrollPos;
    const int originY = client.bottom - view.vScrollPos;
    const int left = InchesToPixels(x, view.pxPerInchX);
    const int top = -InchesToPixels(y, view.pxPerInchY);
    bounds = {originX + left, originY + top, originX + left + width + 1, originY + top + height};
    caretOffset = current ? offsets[IndexOf(current)] : 0;
}

void Line::Draw(GlyphWindow& view, DeviceContext& dc)
{
    dc.SaveDC();
    dc.SetMapMode(MapMode::Text);
    dc.SetViewportOrg(0, 0);
    dc.SetWindowOrg(0, 0);
    dc.SetTextAlign({HAlign::Left, VAlign::Baseline});
    dc.SetBkMode(BackgroundMode::Transparent);
    Point pen{bounds.left, bounds.bottom - maxDescent};
    bool first = true;
    const saveablefont* selected = nullptr;
    for (const auto& p : phraselets) {
        if (first || p->font != selected) {
            dc.SelectFont(FontOf(p->font));
            selected = p->font;
            first = false;
        }
        if (p->IsMarker())
            continue;
        SetLabelMapping(dc, view.screenPpi);
        const Point logical = dc.DPtoLP(pen);
        dc.TextOut(logical.x, logical.y + p->shift, std::string(1, char(p->character)));
        dc.SetMapMode(MapMode::Text);
        view.Measure(*p);
        pen.x += p->extent.width;
    }
    if (anchor) {
        const int a = offsets[IndexOf(anchor)];
        if (a != caretOffset)
            dc.PatBlt(bounds.left + std::min(a, caretOffset), bounds.top, std::abs(caretOffset - a), bounds.Height(),
                      PatternOp::DstInvert);
    }
    dc.RestoreDC(-1);
}

void Line::DrawPicture(GlyphWindow& view, DeviceContext& dc)
{
    // 1. The screen measures the runs.
    DeviceContext& screen = view.ScreenContext();
    screen.SaveDC();
    const double ppiX = DevicePixelsPerInchX(screen);
    const double ppiY = DevicePixelsPerInchY(screen);
    SetLabelMapping(screen, ppiX);
    screen.SetTextAlign({HAlign::Left, VAlign::Baseline});
    const int labelAngle = view.Document().labelAngle;
    const double theta = labelAngle * (-1.0 / 180.0) * Pi;
    const double c = std::cos(theta);
    const double s = std::sin(theta);

    // 2. The baseline's start, rotated about the label's origin; 3. the turned box of the lines'
    // extent moved to the picture's top-left corner.
    const double startX = (view.hScrollPos + bounds.left) * LabelUnitsPerInch / ppiX;
    const double startY = -(view.vScrollPos + bounds.bottom - maxDescent) * LabelUnitsPerInch / ppiY;
    double penX = startX * c - startY * s;
    double penY = startX * s + startY * c;
    const TurnedOffset shift = TurnedExtentOffset(view.objectsExtent.Width() * LabelUnitsPerInch / ppiX,
                                           view.objectsExtent.Height() * LabelUnitsPerInch / ppiY, c, s);

    // 4.
    dc.SetTextAlign({HAlign::Left, VAlign::Baseline});
    dc.SelectFont(Stock::SystemFont());
    dc.SetBkMode(BackgroundMode::Transparent);

    // 5. Runs of one font and shift, each drawn with its font turned to the label's angle.
    std::string run;
    Font rotated = Stock::SystemFont();
    int16_t runShift = 0;
    const saveablefont* runFont = nullptr;
    bool started = false;
    auto drawRun = [&](bool measure) {
        if (run.empty())
            return;
        dc.TextOut(Truncate16(penX + shift.x + 100), Truncate16(penY + shift.y - 100), run);
        if (measure) {
            screen.SelectFont(rotated);
            const int w = screen.GetTextExtent(run).width;
            penX += w * c;
            penY += w * s;
        }
        run.clear();
    };
    for (const auto& p : phraselets) {
        if (!started || p->font != runFont || p->shift != runShift) {
            drawRun(true);
            if (runFont)
                dc.SelectFont(Stock::SystemFont());
            if (p->font) {
                FontDescription turned = p->font->description;
                turned.SetEscapement(int16_t(10 * labelAngle));
                turned.SetClipPrecision(FontDescription::RotationSafeClip);
                rotated = Font(turned);
            } else {
                rotated = Stock::SystemFont();
            }
            dc.SelectFont(rotated);
            const int d = p->shift - runShift;
            penX -= d * s;
            penY += d * c;
            runFont = p->font;
            runShift = p->shift;
            started = true;
        }
        if (!p->IsMarker())
            run.push_back(char(p->character));
    }
    drawRun(false);
    // 6.
    dc.SelectFont(Stock::SystemFont());
    screen.RestoreDC(-1);
}

}  // namespace label
