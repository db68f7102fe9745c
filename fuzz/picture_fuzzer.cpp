// Any bytes either decode to a picture or are refused.
#include "platform/gdi/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kv::decode_picture({reinterpret_cast<const char*>(data), size});
    return 0;
}
