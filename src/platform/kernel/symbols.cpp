// The loader looks names up exactly, so the others are found by reading the library's symbol table.
#include "platform/kernel/symbols.h"

#include "platform/kernel/text.h"

#include <algorithm>
#include <cstdint>
#include <dlfcn.h>
#include <link.h>
#include <string>

namespace kv {
namespace {

template <typename T>
const T* dynamic_table(const link_map& library, ElfW(Sxword) tag)
{
    for (const ElfW(Dyn)* entry = library.l_ld; entry->d_tag != DT_NULL; ++entry) {
        // The loader has made these addresses absolute on most processors, but not on all.
        const ElfW(Addr) address = entry->d_un.d_ptr;
        if (entry->d_tag == tag)
            return reinterpret_cast<const T*>(address < library.l_addr ? library.l_addr + address : address);
    }
    return nullptr;
}

struct GnuHashHead {
    std::uint32_t bucket_count;
    std::uint32_t first_symbol;
    std::uint32_t bloom_size;
    std::uint32_t bloom_shift;
};

// The table does not state its length; the hash tables imply it.
std::uint32_t symbol_count(const link_map& library)
{
    if (const auto* hash = dynamic_table<std::uint32_t>(library, DT_HASH))
        return hash[1];
    const auto* head = dynamic_table<GnuHashHead>(library, DT_GNU_HASH);
    if (!head || head->bucket_count == 0)
        return 0;
    const auto* bloom = reinterpret_cast<const ElfW(Addr)*>(head + 1);
    const auto* buckets = reinterpret_cast<const std::uint32_t*>(bloom + head->bloom_size);
    const std::uint32_t* chains = buckets + head->bucket_count;

    std::uint32_t last = *std::max_element(buckets, chains);
    if (last < head->first_symbol)
        return head->first_symbol;
    constexpr std::uint32_t ends_chain = 1;
    while (!(chains[last - head->first_symbol] & ends_chain))
        ++last;
    return last + 1;
}

} // namespace

void* find_symbol_ignoring_case(void* library, std::string_view name)
{
    if (void* exact = dlsym(library, std::string(name).c_str()))
        return exact;
    link_map* loaded = nullptr;
    if (dlinfo(library, RTLD_DI_LINKMAP, &loaded) != 0)
        return nullptr;
    const auto* symbols = dynamic_table<ElfW(Sym)>(*loaded, DT_SYMTAB);
    const auto* names = dynamic_table<char>(*loaded, DT_STRTAB);
    const std::uint32_t count = symbols && names ? symbol_count(*loaded) : 0;
    for (std::uint32_t index = 0; index < count; ++index) {
        const char* candidate = names + symbols[index].st_name;
        if (symbols[index].st_shndx != SHN_UNDEF && equals_ignoring_case(candidate, name))
            return dlsym(library, candidate);
    }
    return nullptr;
}

} // namespace kv
