// The heap of a build command. A build holds every class of the application at once and keeps walking among
// them, so much of its time goes in finding their pages: in pages of 4 KB a build of 2,000 classes took 7,000
// page faults, and its lookups missed the processor's cache of address translations. The heap is therefore laid
// out once, in pages of 2 MB where the system gives them, and is neither trimmed nor mapped apart block by block
// while the build runs. Memory is taken only where it is touched, a large page at a time, so the resident size
// may exceed what is used by up to that much.
#include "programs/build_heap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define KV_HEAP_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KV_HEAP_SANITIZER 1
#endif

namespace kv {
namespace {

// A sanitizer keeps a heap of its own, which these settings do not reach.
#if defined(KV_HEAP_SANITIZER)
constexpr bool heap_is_the_c_librarys = false;
#else
constexpr bool heap_is_the_c_librarys = true;
#endif

constexpr std::size_t huge_page = std::size_t{2} << 20;
// Room for the classes of a large application; a build that needs more grows the heap as usual.
constexpr int heap_room = 96 << 20;
// The C library's largest threshold for mapping a block of its own, and its usual padding of the top.
constexpr int largest_mapping_threshold = 32 << 20;
constexpr int usual_top_pad = 128 << 10;

std::uintptr_t round_up(std::uintptr_t address)
{
    return (address + huge_page - 1) & ~(huge_page - 1);
}

std::uintptr_t round_down(std::uintptr_t address)
{
    return address & ~(huge_page - 1);
}

std::uintptr_t heap_end()
{
    return reinterpret_cast<std::uintptr_t>(sbrk(0));
}

} // namespace

void prepare_build_heap()
{
    if (!heap_is_the_c_librarys)
        return;
    // Large blocks come from the heap too, so that none is mapped and unmapped again each time it is made.
    if (mallopt(M_MMAP_THRESHOLD, largest_mapping_threshold) == 0 || mallopt(M_TRIM_THRESHOLD, -1) == 0)
        return;
    // A block just larger than the free top makes the heap grow, by the padding as well. The block is held
    // through a volatile, or the compiler may drop the pair of calls as having no effect.
    const std::uintptr_t start = heap_end();
    if (mallopt(M_TOP_PAD, heap_room) == 0)
        return;
    void* volatile block = std::malloc(mallinfo2().keepcost + 1);
    std::free(block);
    mallopt(M_TOP_PAD, usual_top_pad);
    // Only whole large pages of what was added are advised.
    const std::uintptr_t first = round_up(start);
    const std::uintptr_t last = round_down(heap_end());
    if (block != nullptr && last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

} // namespace kv
