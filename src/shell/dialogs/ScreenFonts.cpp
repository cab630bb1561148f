/*
 * Converts font heights between 1/1000 inch and screen pixels with one integer resolution, so the
 * chooser and the list font agree on a size.
 */
#include "shell/dialogs/ScreenFonts.h"

#include "axes/AxisMapping.h"
#include "platform/Mapping.h"
#include "platform/qt/QtHost.h"

int ScreenPixelsPerInchY() { return int(ScreenPixelsPerInch()); }

FontDescription ToScreenPixels(FontDescription description)
{
    // At 96 pixels per inch a height of 130 becomes 12 pixels, and 12 converts back to 125, so a
    // round trip can change a height slightly.
    description.SetHeight(ClampToInt16(MulDiv(description.Height(), ScreenPixelsPerInchY(), 1000)));
    return description;
}

FontDescription FromScreenPixels(FontDescription description)
{
    description.SetHeight(ClampToInt16(MulDiv(description.Height(), 1000, ScreenPixelsPerInchY())));
    return description;
}

std::optional<FontChoice> ChooseScreenFont(Host& host, FontChoice initial)
{
    initial.font = ToScreenPixels(initial.font);
    std::optional<FontChoice> chosen = host.ChooseFont(initial);
    if (chosen)
        chosen->font = FromScreenPixels(chosen->font);
    return chosen;
}

QFont ScreenFont(const FontDescription& description)
{
    return FontFromDescription(ToScreenPixels(description), ScreenPixelsPerInchY());
}
