/*
 * Sets resolution and owner before recalculating, and leaves the resolution globals at this view's
 * values when the pass ends.
 */
#include "model/PageView.h"

#include "model/oledoc.h"

void PageView::LayOutPage()
{
    currentPpiX = PpiX();
    currentPpiY = PpiY();
    oledoc* document = GetDocument();
    if (!document)
        return;
    const oledoc::LayoutPass pass(*document);
    document->objects.SetOwner(this);
    document->objects.RecalculateAll();
    document->objects.RecalculateAll();
}
