/*
 * Sets up label coordinates on a device and turns stored fonts into drawable ones.
 */
#include "label/doc/LabelMapping.h"

#include "label/doc/saveablefont.h"

namespace label {

void SetLabelMapping(DeviceContext& dc, double pixelsPerInch)
{
    // At 96 pixels per inch n is 960, so 1000 units cover 96 pixels.
    const int n = int(pixelsPerInch * 10.0);
    dc.SetMapMode(MapMode::Isotropic);
    dc.SetWindowExt(10000, -10000);
    dc.SetViewportExt(n, n);
}

Font FontOf(const saveablefont* font)
{
    return font ? Font(font->description) : Stock::SystemFont();
}

}  // namespace label
