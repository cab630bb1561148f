// Feeds arbitrary bytes, as a server might write them, to the frame reader of the embedding
// protocol, in two pieces; every message that reads must frame and read back the same. The same
// bytes are also fed to a server session as a client might send them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "base/Failure.h"
#include "platform/EmbedProtocol.h"
#include "platform/EmbedServerSession.h"

namespace {
struct QuietItem : EmbeddingServerItem {
    void Create(const std::string&) override {}
    void Edit(const std::string&, const std::vector<uint8_t>&) override {}
    void SetBounds(const Rect&) override {}
    std::vector<uint8_t> GetNativeData() override { return {1, 2}; }
    Picture GetPicture() override { return {}; }
    std::string GetText() override { return "x\n"; }
    Rect GetBounds() override { return {}; }
    void Show() override {}
    void Close() override {}
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    FrameReader reader;
    try {
        reader.Append(bytes.first(size / 2));
        for (int piece = 0; piece < 2; ++piece) {
            while (std::optional<EmbedMessage> message = reader.Next()) {
                FrameReader again;
                again.Append(EncodeFrame(*message));
                if (!(again.Next() == message))
                    std::abort();
            }
            if (piece == 0)
                reader.Append(bytes.subspan(size / 2));
        }
    } catch (const Failure&) {
        // Garbage ends the conversation; that is the expected outcome for most inputs.
    }
    QuietItem item;
    EmbedServerSession session(item, [](const std::vector<uint8_t>&) { return true; });
    session.Receive(bytes);
    return 0;
}
