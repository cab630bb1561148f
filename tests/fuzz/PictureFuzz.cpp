// Feeds arbitrary bytes to the picture reader. A picture that reads must store the same bytes
// again and replay, turned and stretched, onto a recording surface without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "base/Failure.h"
#include "platform/Picture.h"
#include "support/RecordingDC.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    try {
        const Picture picture = Picture::Read(bytes);
        const std::vector<uint8_t> stored = picture.Bytes();
        if (!(Picture::Read(stored) == picture))
            std::abort();
        RecordingDC page(RecordingDC::ScreenCaps(8.5, 11), {816, 1056});
        page.SetMapMode(MapMode::Anisotropic);
        page.SetWindowExt(1000, -1000);
        page.SetViewportExt(96, 96);
        picture.Play(page, Rect{1000, 4000, 3000, 3000}, 300);
    } catch (const Failure&) {
        // A malformed picture is refused; that is the expected outcome for most inputs.
    }
    return 0;
}
