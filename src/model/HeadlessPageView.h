#pragma once
// A page view without a window, for batch mode and tests: a client area of a given size with
// the page's bottom-left corner at its bottom-left corner, no scrolling, measuring on a given
// device context.
#include "model/PageView.h"

class HeadlessPageView : public PageView {
public:
    // measuring is the device the objects are laid out for (not owned; it gets the page
    // mapping); client is in its device pixels.
    HeadlessPageView(oledoc* document, DeviceContext& measuring, Size client, float viewScale = 1.0f);
    ~HeadlessPageView() override;

    void PrepareDC(DeviceContext& dc) const override;
    DeviceContext& MeasuringDC() override { return measuring; }
    int HScroll() const override { return 0; }
    int VScroll() const override { return 0; }
    float ViewScale() const override { return viewScale; }
    float PpiX() const override { return ppiX; }
    float PpiY() const override { return ppiY; }
    Rect ClientRect() const override { return {0, 0, client.width, client.height}; }
    // The page fills the client area.
    int PageWidth() const override { return client.width; }
    int PageHeight() const override { return client.height; }
    oledoc* GetDocument() override { return document; }
    // Nothing to repaint without a window.
    void OnUpdate(UpdateHint, const visibleobject*, const Rect&) override {}
    // The layout pass (LayOutPage).
    void RefreshLayout() override;

private:
    oledoc* document;
    DeviceContext& measuring;
    Size client;
    float viewScale;
    float ppiX;
    float ppiY;
};
