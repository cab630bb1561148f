// Feeds arbitrary bytes to the graph file reader. A crafted file must load or be refused without
// fault; a file that loads must store again, and its stored bytes must load and store to the
// same bytes (what is loaded is what is kept); then the graph is laid out and printed on a
// recording surface. The input's first bytes are also the name of a data file that a new graph
// holds: stored and loaded, the graph must read the same file by the same path, whatever the bytes
// (a name in another encoding than UTF-8 included).
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

#include "data/ColumnFile.h"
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

// The bytes up to the first NUL or separator ('\\' separates too, as in the original platform's
// paths), at most a file name's 255.
std::string NameOf(std::span<const uint8_t> bytes)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return std::string(text.substr(0, std::min<size_t>(text.find_first_of(std::string_view("\0/\\", 3)), 255)));
}

// A folder of this process for the data files, removed when it ends.
const std::string& DataFolder()
{
    static const std::string folder = [] {
        std::string pattern = "/tmp/GraphFileFuzz.XXXXXX";
        if (!::mkdtemp(pattern.data()))
            Fault("no folder for the data files");
        return pattern;
    }();
    static const int removed = std::atexit([] { ::rmdir(DataFolder().c_str()); });
    (void)removed;
    return folder;
}

void CheckDataFilePath(const std::string& name, const Dialogs& dialogs, ProgramState& programState)
{
    if (name.empty() || name == "." || name == "..")
        return;
    const std::string path = DataFolder() + "/" + name;
    if (!(std::ofstream(path, std::ios::binary) << "1 2\n"))
        Fault("a data file cannot be written");
    AnzaDoc document(dialogs, programState);
    if (!document.files.AddFile(std::make_unique<ColumnFile>(path)).ReadData())
        Fault("a data file just written cannot be read");
    const std::string stored = StoreGraph(document);
    const std::unique_ptr<AnzaDoc> reloaded = LoadGraph(Bytes(stored), dialogs, programState);
    ::unlink(path.c_str());
    if (reloaded->files.GetCount() != 1 || reloaded->files.GetAt(0).GetFileName().GetPathName() != path ||
        reloaded->files.GetAt(0).GetColumnCount() != 2)
        Fault("a stored data file's path, loaded again, names another file");
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::FILE* const quiet = std::fopen("/dev/null", "w");
    BatchHost host("Plotanza", quiet);
    BatchDialogs dialogs;
    ProgramState programState;
    CheckDataFilePath(NameOf({data, size}), dialogs.With(host), programState);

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
