// Feeds arbitrary bytes to the embedded-object reader; what reads must store the same object.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "base/Failure.h"
#include "platform/ObjectStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const ObjectStream object = ObjectStream::Read(std::span<const uint8_t>(data, size));
        if (!(ObjectStream::Read(object.Bytes()) == object))
            std::abort();
    } catch (const Failure&) {
        // A malformed object is refused; that is the expected outcome for most inputs.
    }
    return 0;
}
