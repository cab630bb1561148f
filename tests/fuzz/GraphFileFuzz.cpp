// Feeds arbitrary bytes to the graph file reader. A crafted file must load or be refused without
// fault; a file that loads must store again, and its stored bytes must load and store to the
// same bytes (what is loaded is what is kept); then the graph is laid out and printed on a
// recording surface.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "document/AnzaDoc.h"
#include "base/Failure.h"
#include "document/GraphFile.h"
#include "model/HeadlessPageView.h"
#include "document/BatchDialogs.h"
#include "platform/BatchHost.h"
#include "support/RecordingDC.h"

namespace {
std::span<const uint8_t> Bytes(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

[[noreturn]] void Fault(const char* what)
{
    std::fprintf(stderr, "GraphFileFuzz: %s\n", what);
    std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::FILE* const quiet = std::fopen("/dev/null", "w");
    BatchHost host("Plotanza", quiet);
    BatchDialogs dialogs;
    ProgramState programState;
    std::unique_ptr<AnzaDoc> document;
    try {
        document = LoadGraph(std::span<const uint8_t>(data, size), dialogs.With(host), programState);
    } catch (const Failure&) {
        return 0;  // refused as malformed: the expected outcome for most inputs
    }

    std::string stored;
    try {
        stored = StoreGraph(*document);
    } catch (const Failure& failure) {
        Fault(("a loaded graph cannot be stored: " + failure.Detail()).c_str());
    }
    try {
        const std::unique_ptr<AnzaDoc> reloaded = LoadGraph(Bytes(stored), dialogs.With(host), programState);
        if (StoreGraph(*reloaded) != stored)
            Fault("a stored graph, loaded and stored again, gives other bytes");
    } catch (const Failure& failure) {
        Fault(("a stored graph cannot be loaded and stored again: " + failure.Detail()).c_str());
    }

    try {
        RecordingDC dc(RecordingDC::ScreenCaps(9, 7), {864, 672});
        HeadlessPageView view(document.get(), dc, {864, 672});
        document->Refresh();
        for (const auto& object : document->objects)
            object->Print(dc);
    } catch (const Failure&) {
        // A failure while drawing (a resource the page cannot get) is reported, not a fault.
    }
    return 0;
}
