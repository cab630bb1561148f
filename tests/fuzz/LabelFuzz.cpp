// Feeds arbitrary bytes to the label reader; a label it accepts is shown, painted, drawn as the
// client's picture, stored and read again: the second store must give the bytes of the first.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "base/Failure.h"
#include "label/doc/GlyphWindow.h"
#include "label/doc/LabelPicture.h"
#include "support/RecordingWindow.h"

namespace {
std::vector<uint8_t> ShowAndStore(label::LoadedLabel& loaded)
{
    RecordingWindow window({400, 300});
    label::GlyphDoc document;
    label::GlyphWindow view(window, document);
    view.OnInitialUpdate();
    view.ShowLoaded(loaded);
    RecordingDC paint(RecordingWindow::Caps(), {400, 300});
    view.OnDraw(paint);
    view.UpdateItemExtent(view.objectsExtent);
    RecordingDC picture(RecordingWindow::Caps(), {400, 300});
    picture.SetMapMode(MapMode::Anisotropic);
    picture.SetViewportExt(400, 300);
    label::DrawItemPicture(view, picture);
    label::ItemText(document);
    return view.NativeData();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> stored;
    try {
        label::LoadedLabel loaded = label::GlyphDoc::Read(std::span<const uint8_t>(data, size));
        stored = ShowAndStore(loaded);
    } catch (const Failure&) {
        return 0;  // refused as malformed: the expected outcome for most inputs
    }
    label::LoadedLabel again = label::GlyphDoc::Read(stored);
    if (ShowAndStore(again) != stored)
        std::abort();
    return 0;
}
