// The Format commands: font, angle and sub/superscript, and the default font.
#include <cmath>

#include "label/doc/GlyphWindow.h"
#include "label/doc/LabelHost.h"
#include "label/doc/LabelMapping.h"

namespace label {

namespace {
// 13 points in thousandths of an inch, as a character height.
constexpr int DefaultFontPoints = 13;
}  // namespace

// The height is negative because it means character height: MulDiv(13, 1000, 72) rounds 180.56 to
// 181, so -181 is stored. The marker of the current line, the selected characters and the typing
// font all take the font.
void GlyphWindow::ApplyDefaultFont()
{
    const FontDescription description =
        FontDescription::Make(int16_t(-MulDiv(DefaultFontPoints, 1000, 72)), "Arial");
    const saveablefont* font = document->FindOrAddFont(description);
    currentLine->SetMarkerFont(*this, font);
    for (Line* line : document->lines.lines)
        line->SetSelectionFont(*this, font);
    currentFont = font;
    EnsureCaretVisible();
}

void GlyphWindow::OnFont(LabelHost& host)
{
    // 1. The description with its height in pixels of the screen.
    DeviceContext& screen = surface.ScreenContext();
    FontDescription description = currentFont ? currentFont->description : FontDescription{};
    screen.SaveDC();
    SetLabelMapping(screen, DevicePixelsPerInchX(screen));
    description.SetHeight(int16_t(-screen.LPtoDP(Point{0, description.Height()}).y));
    FontChoice initial{description, int(std::lround(std::abs(description.Height()) * 720.0 / pxPerInchY)), 0};
    screen.RestoreDC(-1);

    // 2.
    const std::optional<FontChoice> chosen = host.ChooseFont(initial);

    // 3.
    if (chosen && currentLine) {
        document->modified = true;
        FontDescription picked = chosen->font;
        // A height left as shown keeps its thousandths: through whole pixels and back, 13 points
        // (-181) would become -177.
        if (picked.Height() == description.Height()) {
            picked.SetHeight(currentFont ? currentFont->description.Height() : picked.Height());
        } else {
            screen.SaveDC();
            SetLabelMapping(screen, DevicePixelsPerInchX(screen));
            picked.SetHeight(int16_t(-std::abs(screen.DPtoLP(Point{1, picked.Height()}).y)));
            screen.RestoreDC(-1);
        }
        const saveablefont* font = document->FindOrAddFont(picked);
        currentLine->SetMarkerFont(*this, font);
        currentFont = font;
        for (Line* line : document->lines.lines)
            line->SetSelectionFont(*this, font);
        RestackLines();
        PlaceCaret();
        EnsureCaretVisible();
    }
    // 4.
    surface.InvalidateAll();
}

void GlyphWindow::OnAngle(LabelHost& host)
{
    // The stored angle has the opposite sign of the one shown: an answer of 45 is stored as -45.
    const std::optional<int> angle = host.ChooseAngle(-document->labelAngle);
    if (!angle)
        return;
    document->labelAngle = int16_t(-*angle);
    UpdateItemExtent(objectsExtent);
    document->modified = true;
}

void GlyphWindow::OnShift(LabelHost& host)
{
    const std::optional<double> points = host.ChooseShift(0.0);
    if (points) {
        const int16_t shift = int16_t(std::trunc(*points * 1000.0 / 72.0));
        KeepLineSpacing([&] {
            for (Line* line : document->lines.lines) {
                // The shift is stored with the characters, so the label has changed.
                if (line->HasSelection())
                    document->modified = true;
                line->SetSelectionShift(*this, shift);
            }
        });
    }
    surface.InvalidateAll();
}

}  // namespace label
