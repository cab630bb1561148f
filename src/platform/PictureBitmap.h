#pragma once
// A picture as last replayed on a screen, kept as pixels: a repaint copies them instead of
// replaying the picture, which for a label of many characters in a large font takes far longer
// than a frame. The pixels are made again only when what they show changes: the picture (the
// object holding it), where and how large it lands on the device, its turn, or the device's caps
// and pixel ratio.
#include <memory>

#include "platform/DeviceContext.h"
#include "platform/Picture.h"

class PictureBitmap {
public:
    // Draws picture on dc as picture.Play(dc, into, angleTenths) does, through the kept pixels of
    // box (logical units of dc: the area the turned picture covers, where nothing else of it is
    // drawn). holder is the unchanging object that holds picture: the same holder means the same
    // picture (it is kept alive with the pixels, so its address is never another's). The pixels
    // are copied with AND, so what the picture leaves white shows what lies below, as on white
    // paper. A box of no pixels draws nothing.
    void Draw(DeviceContext& dc, const Picture& picture, std::shared_ptr<const void> holder, const Rect& into,
              const Rect& box, int angleTenths);
    // Lets go of the pixels.
    void Drop()
    {
        pixels.reset();
        key = {};
    }

private:
    struct Key {
        std::shared_ptr<const void> holder;
        Rect device;      // box on the device, normalised
        Rect deviceInto;  // into on the device, as the corners map
        int angleTenths = 0;
        DeviceCaps caps;
        double pixelRatio = 1.0;
        bool operator==(const Key&) const = default;
    };

    std::unique_ptr<DeviceContext> pixels;
    Key key;
};
