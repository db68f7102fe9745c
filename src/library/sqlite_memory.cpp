// Memory methods for SQLite: blocks of up to 1 KB on per-thread free lists, the rest from the methods beneath.
#include "library/sqlite_memory.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

namespace kv {
namespace {

constexpr std::uint64_t class_step = 16;
constexpr std::uint64_t largest_small = 1024;
constexpr std::size_t class_count = largest_small / class_step;
constexpr std::uint64_t held_limit = 256 * 1024;

// Every block begins with its size, which keeps the caller's memory after it 8-byte aligned; a small block's size
// is that of its class, so it never changes while the block moves between lists.
struct Header {
    std::uint64_t size;
};
static_assert(sizeof(Header) == 8);

// A free block's own memory links it to the next one of its class.
struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    std::array<FreeBlock*, class_count> heads{};
    std::uint64_t held = 0;
    std::uint64_t limit = 0;
};

sqlite3_mem_methods underlying{};

// The lists of a thread that has taken no small block yet, and those of a thread that has ended: neither ever holds
// a block (their limit is nothing), so they are never written.
Lists unborn;
Lists ended;

// Each thread's static block holds only this pointer, so that the library takes little of it when it is loaded late.
thread_local Lists* lists [[gnu::tls_model("initial-exec")]] = &unborn;

Header* header_of(void* block)
{
    return static_cast<Header*>(block) - 1;
}

// The size less one of a small block, as an unsigned index: below `largest_small` for a small size, and far above it
// for a large one or for nothing, which pass through.
std::uint64_t size_below(std::uint64_t size)
{
    return size - 1;
}

std::size_t class_of(std::uint64_t below)
{
    return static_cast<std::size_t>(below / class_step);
}

std::uint64_t class_size(std::size_t index)
{
    return (index + 1) * class_step;
}

std::uint64_t rounded_size(int requested)
{
    const auto wanted = static_cast<std::uint64_t>(std::max(requested, 0));
    const std::uint64_t below = size_below(wanted);
    if (below < largest_small)
        return class_size(class_of(below));
    return (wanted + 7) & ~std::uint64_t{7};
}

void* fresh_block(std::uint64_t size)
{
    if (size > std::numeric_limits<int>::max() - sizeof(Header))
        return nullptr;
    auto* const header = static_cast<Header*>(underlying.xMalloc(static_cast<int>(size + sizeof(Header))));
    if (header == nullptr)
        return nullptr;
    header->size = size;
    return header + 1;
}

// Gives a thread's lists back when it ends, and leaves any block it frees afterwards to pass through.
struct ListsOwner {
    Lists* owned = nullptr;

    ListsOwner() = default;
    ListsOwner(const ListsOwner&) = delete;
    ListsOwner& operator=(const ListsOwner&) = delete;
    ~ListsOwner()
    {
        if (owned == nullptr)
            return;
        lists = &ended;
        for (FreeBlock* block : owned->heads) {
            while (block != nullptr) {
                FreeBlock* const next = block->next;
                underlying.xFree(header_of(block));
                block = next;
            }
        }
        delete owned;
    }
};

thread_local ListsOwner owner;

[[gnu::noinline]] void* take_fresh(std::size_t index)
{
    if (lists == &unborn) {
        if (auto* const made = new (std::nothrow) Lists{}) {
            made->limit = held_limit;
            owner.owned = made;
            lists = made;
        }
    }
    return fresh_block(class_size(index));
}

void* cached_malloc(int requested)
{
    const std::uint64_t below = size_below(static_cast<std::uint64_t>(std::max(requested, 0)));
    if (below < largest_small) {
        const std::size_t index = class_of(below);
        Lists* const own = lists;
        if (FreeBlock* const block = own->heads[index]) {
            own->heads[index] = block->next;
            own->held -= class_size(index);
            return block;
        }
        return take_fresh(index);
    }
    return fresh_block(rounded_size(requested));
}

void cached_free(void* block)
{
    Header* const header = header_of(block);
    const std::uint64_t size = header->size;
    const std::uint64_t below = size_below(size);
    Lists* const own = lists;
    if (below < largest_small && own->held + size <= own->limit) {
        const std::size_t index = class_of(below);
        auto* const freed = static_cast<FreeBlock*>(block);
        freed->next = own->heads[index];
        own->heads[index] = freed;
        own->held += size;
        return;
    }
    underlying.xFree(header);
}

int cached_size(void* block)
{
    return static_cast<int>(header_of(block)->size);
}

int cached_roundup(int requested)
{
    return static_cast<int>(std::min<std::uint64_t>(rounded_size(requested), std::numeric_limits<int>::max()));
}

void* cached_realloc(void* block, int requested)
{
    const std::uint64_t old_size = header_of(block)->size;
    const std::uint64_t new_size = rounded_size(requested);
    const bool old_small = size_below(old_size) < largest_small;
    const bool new_small = size_below(new_size) < largest_small;
    if (!old_small && !new_small) {
        if (new_size > std::numeric_limits<int>::max() - sizeof(Header))
            return nullptr;
        auto* const header =
            static_cast<Header*>(underlying.xRealloc(header_of(block), static_cast<int>(new_size + sizeof(Header))));
        if (header == nullptr)
            return nullptr;
        header->size = new_size;
        return header + 1;
    }
    if (old_size == new_size)
        return block;
    void* const moved = cached_malloc(requested);
    if (moved == nullptr)
        return nullptr;
    std::memcpy(moved, block, static_cast<std::size_t>(std::min(old_size, new_size)));
    cached_free(block);
    return moved;
}

int cached_init(void*)
{
    return underlying.xInit != nullptr ? underlying.xInit(underlying.pAppData) : SQLITE_OK;
}

void cached_shutdown(void*)
{
    if (underlying.xShutdown != nullptr)
        underlying.xShutdown(underlying.pAppData);
}

} // namespace

sqlite3_mem_methods lmi_sqlite_memory_methods(const sqlite3_mem_methods& beneath)
{
    // Methods that are these already keep the lists they serve.
    if (beneath.xMalloc == cached_malloc)
        return beneath;
    underlying = beneath;
    return sqlite3_mem_methods{
        cached_malloc, cached_free, cached_realloc, cached_size, cached_roundup, cached_init, cached_shutdown, nullptr};
}

} // namespace kv
