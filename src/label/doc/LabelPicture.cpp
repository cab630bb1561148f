/*
 * Produces a label's text and picture by asking each of the document's objects for its share. The
 * picture's window is measured on the screen context, whose state is saved and restored, and only
 * its size is then applied to the target.
 */
#include "label/doc/LabelPicture.h"

#include "label/doc/GlyphDoc.h"
#include "label/doc/GlyphWindow.h"
#include "label/doc/LabelMapping.h"

namespace label {

std::string ItemText(const GlyphDoc& document)
{
    std::string text;
    document.objects.AppendTextAll(text);
    return text;
}

Rect PictureWindow(GlyphWindow& view)
{
    DeviceContext& screen = view.ScreenContext();
    screen.SaveDC();
    screen.SetMapMode(MapMode::HiMetric);
    const Rect pixels = screen.LPtoDP(view.Document().itemBounds);
    screen.SetMapMode(MapMode::Text);
    SetLabelMapping(screen, DevicePixelsPerInchX(screen));
    // At 96 pixels per inch, 2540 HIMETRIC units become 96 pixels and then 1000 thousandths.
    const Rect thousandths = screen.DPtoLP(pixels);
    screen.RestoreDC(-1);
    return thousandths;
}

void DrawItemPicture(GlyphWindow& view, DeviceContext& dc)
{
    const Rect window = PictureWindow(view);
    // The mode comes first, because GDI ignores window extents in its fixed mapping modes.
    dc.SetMapMode(MapMode::Anisotropic);
    dc.SetWindowOrg(0, 0);
    dc.SetWindowExt(window.right - window.left, window.bottom - window.top);
    for (const auto& object : view.Document().objects)
        object->DrawPicture(view, dc);
}

}  // namespace label
