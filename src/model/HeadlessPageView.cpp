/*
 * Registers itself with its document for its whole lifetime, so a non-null document must outlive
 * it.
 */
#include "model/HeadlessPageView.h"

#include "model/PageMapping.h"
#include "model/oledoc.h"
#include "platform/DeviceContext.h"

HeadlessPageView::HeadlessPageView(oledoc* document, DeviceContext& measuring, Size client, float viewScale)
    : document(document),
      measuring(measuring),
      client(client),
      viewScale(viewScale),
      ppiX(float(DevicePixelsPerInchX(measuring))),
      ppiY(float(DevicePixelsPerInchY(measuring)))
{
    // Needs viewScale, ppiX and ppiY already initialised.
    PrepareDC(measuring);
    if (document)
        document->AddView(this);
}

HeadlessPageView::~HeadlessPageView()
{
    if (document)
        document->RemoveView(this);
}

void HeadlessPageView::PrepareDC(DeviceContext& dc) const
{
    // Device y grows downwards: a client 480 pixels high puts the page's bottom-left corner at (0,
    // 480).
    SetPageMapping(dc, double(viewScale) * ppiX, double(viewScale) * ppiY, {0, client.height});
}

void HeadlessPageView::RefreshLayout() { LayOutPage(); }
