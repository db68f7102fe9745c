// Any bytes that a peer sends either give whole frames, which encode back to the bytes they came
// from, or are refused as garbled.
#include "platform/bridge/dde_wire.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string stream(reinterpret_cast<const char*>(data), size);
    const std::string sent = stream;
    const auto frames = kv::take_dde_frames(stream);
    if (!frames)
        return 0;
    std::string again;
    for (const kv::DdeFrame& frame : *frames)
        again += kv::encode_dde_frame(frame);
    if (again + stream != sent)
        std::abort();
    return 0;
}
