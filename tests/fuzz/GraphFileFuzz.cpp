// Feeds arbitrary bytes to the graph file reader, then lays the graph out and prints it on a
// recording surface: a crafted file must load or be refused, and then draw, without fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

#include "document/AnzaDoc.h"
#include "base/Failure.h"
#include "document/GraphFile.h"
#include "model/HeadlessPageView.h"
#include "document/BatchDialogs.h"
#include "platform/BatchHost.h"
#include "support/RecordingDC.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::FILE* const quiet = std::fopen("/dev/null", "w");
    BatchHost host("Plotanza", quiet);
    BatchDialogs dialogs;
    try {
        std::unique_ptr<AnzaDoc> document = LoadGraph(std::span<const uint8_t>(data, size), dialogs.With(host));
        RecordingDC dc(RecordingDC::ScreenCaps(9, 7), {864, 672});
        HeadlessPageView view(document.get(), dc, {864, 672});
        document->Refresh();
        for (const auto& object : document->objects)
            object->Print(dc);
    } catch (const Failure&) {
        // Refused as malformed: the expected outcome for most inputs.
    }
    return 0;
}
