#pragma once
// The picture of a page view's client area: an image at the screen's device-pixel ratio that the
// core draws into - painting and the marks drawn at once with XOR (cursor marks, the focus
// rectangle, selection outlines) alike - and that the widget's paint event only copies. Sizes and
// positions are client pixels (Qt's device-independent pixels); the drawing context knows the
// ratio, so a 200 % screen shows the page at its full resolution.
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QSize>
#include <memory>

#include "platform/Mapping.h"
#include "platform/qt/QtDeviceContext.h"

class BackBuffer {
public:
    // A drawing context on the buffer, in client pixels (MM_TEXT, no clip); drawing ends with it.
    class Drawing {
    public:
        explicit Drawing(QImage& image) : painter(&image), dc(painter) {}
        DeviceContext& DC() { return dc; }

    private:
        QPainter painter;
        QtDeviceContext dc;
    };

    // clientSize in client pixels; pixelsPerInch the screen's logical resolution.
    BackBuffer(QSize clientSize, double pixelRatio, int pixelsPerInch);

    // A new white picture when the size or the ratio changed; true then (the whole picture is
    // then to be painted again).
    bool Resize(QSize clientSize, double pixelRatio);

    QSize ClientSize() const { return clientSize; }
    double PixelRatio() const { return image.devicePixelRatio(); }
    const QImage& Image() const { return image; }
    // The device caps of the buffer's context (client pixels at the screen's resolution).
    DeviceCaps Caps() const;

    // Begins drawing; at most one Drawing is alive at a time.
    std::unique_ptr<Drawing> Draw() { return std::make_unique<Drawing>(image); }

    // Copies region (client pixels) of the picture onto painter, which paints the widget.
    void CopyTo(QPainter& painter, const QRegion& region) const;

private:
    void Allocate();

    QSize clientSize;
    int pixelsPerInch;
    QImage image;
};
