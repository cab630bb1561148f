/*
 * Keeps a picture of the client area in device pixels and copies parts of it to the widget. A
 * changed size or ratio replaces the picture with a blank one, so the caller must paint it again
 * when Resize returns true.
 */
#include "view/BackBuffer.h"

#include <algorithm>
#include <cmath>

BackBuffer::BackBuffer(QSize clientSize, double pixelRatio, int pixelsPerInch)
    : clientSize(clientSize), pixelsPerInch(pixelsPerInch)
{
    image.setDevicePixelRatio(pixelRatio);
    Allocate();
}

bool BackBuffer::Resize(QSize size, double pixelRatio)
{
    if (size == clientSize && pixelRatio == image.devicePixelRatio())
        return false;
    clientSize = size;
    // Allocate reads the ratio from the old image before replacing it.
    image.setDevicePixelRatio(pixelRatio);
    Allocate();
    return true;
}

void BackBuffer::Allocate()
{
    const double ratio = image.devicePixelRatio();
    // An empty client area (a minimised window) still has a one-pixel picture to draw on.
    image = QImage(std::max(1, int(std::lround(clientSize.width() * ratio))),
                   std::max(1, int(std::lround(clientSize.height() * ratio))), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // Qt wants dots per metre: 96 per inch gives 3780.
    image.setDotsPerMeterX(int(std::lround(pixelsPerInch / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(pixelsPerInch / 0.0254)));
    image.fill(Qt::white);
}

DeviceCaps BackBuffer::Caps() const { return QtDeviceContext::CapsOf(image); }

void BackBuffer::CopyTo(QPainter& painter, const QRegion& region) const
{
    const double ratio = image.devicePixelRatio();
    for (const QRect& r : region) {
        // The source is in image pixels, the target in client pixels: at ratio 2, x 10 reads from
        // 20.
        const QRect source(int(std::lround(r.x() * ratio)), int(std::lround(r.y() * ratio)),
                           int(std::lround(r.width() * ratio)), int(std::lround(r.height() * ratio)));
        painter.drawImage(r, image, source);
    }
}
