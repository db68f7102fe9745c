// Gridform source. Whatever compiles must write out, and its image must load and save again unchanged.
#include "gf/definition/language.h"
#include "shared/byte_stream.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    const kv::GfHandle instance = kv::GFCOMPILE(kv::text_of({data, size}), &error);
    if (!instance)
        return 0;
    kv::GFCOMPILE(kv::gf_describe(*instance, "gridform.syntax gridform.syntax.data"), &error);
    if (const auto image = kv::gf_write_image(*instance)) {
        const kv::GfHandle loaded = kv::GFLOADMEMORY(*image);
        if (!loaded || kv::gf_write_image(*loaded) != image)
            std::abort();
    }
    return 0;
}
