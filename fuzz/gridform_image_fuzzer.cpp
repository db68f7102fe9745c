// Compiled Gridforms. An input that compiles as source stands for its image, with the bytes that follow the
// source's terminating zero as patches: two for an offset and one for its new value.
#include "gf/definition/language.h"
#include "shared/byte_stream.h"

namespace {

kv::Bytes image_of(kv::ByteSpan input)
{
    std::string error;
    const kv::GfHandle instance = kv::GFCOMPILE(kv::text_of(input), &error);
    kv::Bytes image = instance ? kv::gf_write_image(*instance).value_or(kv::Bytes()) : kv::Bytes();
    if (image.empty())
        return {input.begin(), input.end()};
    kv::ByteReader patches(input);
    patches.c_string();
    while (!patches.at_end()) {
        const size_t offset = patches.u16() % image.size();
        image[offset] = patches.u8();
    }
    return image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const kv::GfHandle instance = kv::GFLOADMEMORY(image_of({data, size}));
    if (!instance)
        return 0;
    kv::gf_describe(*instance, "gridform.syntax gridform.syntax.data gridform.objects");
    kv::gf_modify(*instance, "destroy column #1 table(column=(type=number name=id dbname='id'))");
    kv::gf_write_image(*instance);
    return 0;
}
