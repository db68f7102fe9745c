// Rows, the blocks that hold their items, their original values, and the buffers.
#include "gf/definition/row_store.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace kv {

static_assert(sizeof(GfRow) == 24);

const GfItem GfRow::null_item;

// A block's header, at its start; its items follow.
struct GfItemArena::Block {
    static constexpr size_t size = 64 * 1024;
    static constexpr size_t first_item = 1; // in items, after the header
    static constexpr size_t capacity = size / sizeof(GfItem) - first_item;

    uint32_t holders = 1; // the rows in it, and the arena while it hands out items
    uint32_t used = 0;    // items handed out

    GfItem* items() { return reinterpret_cast<GfItem*>(this) + first_item; }
    static Block* of(const void* inside)
    {
        return reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(inside) & ~uintptr_t{size - 1});
    }
    static void let_go(Block* block)
    {
        if (--block->holders == 0) {
            block->~Block();
            std::free(block);
        }
    }
};

GfItemArena::~GfItemArena()
{
    if (current_)
        Block::let_go(current_);
}

// The current block, or a new one when it has no room for that many items.
GfItemArena::Block& GfItemArena::room_for(size_t items)
{
    if (!current_ || current_->used + items > Block::capacity) {
        void* memory = std::aligned_alloc(Block::size, Block::size);
        if (!memory)
            throw std::bad_alloc();
        // A store that fills a second block is likely to fill many: their pages are taken in one call rather
        // than a fault each. A store of a few rows touches only what it uses of its first.
        if (current_) {
            madvise(memory, Block::size, MADV_POPULATE_WRITE);
            Block::let_go(current_);
        }
        current_ = new (memory) Block;
    }
    return *current_;
}

GfItem* GfItemArena::allocate(int count)
{
    static_assert(sizeof(Block) <= sizeof(GfItem) * Block::first_item && alignof(GfItem) <= sizeof(GfItem));
    const auto wanted = static_cast<size_t>(count);
    if (wanted == 0 || wanted > Block::capacity)
        return nullptr;
    Block& block = room_for(wanted);
    GfItem* items = block.items() + block.used;
    for (size_t index = 0; index < wanted; ++index)
        new (items + index) GfItem;
    block.used += static_cast<uint32_t>(wanted);
    ++block.holders;
    return items;
}

// A text takes whole items' room, and one of more than a small part of a block is allocated alone, so that a block
// wastes little at its end.
GfItem GfItemArena::long_text_item(std::string_view text)
{
    constexpr size_t longest_in_block = 1024;
    if (text.size() > longest_in_block)
        return GfItem(text);
    const size_t wanted = (text.size() + sizeof(GfItem) - 1) / sizeof(GfItem);
    Block& block = room_for(wanted);
    char* characters = reinterpret_cast<char*>(block.items() + block.used);
    std::ranges::copy(text, characters);
    block.used += static_cast<uint32_t>(wanted);
    ++block.holders;
    return GfItem(GfItem::InBlock{}, characters, static_cast<uint32_t>(text.size()));
}

void GfItemArena::let_go_text(const char* characters)
{
    Block::let_go(Block::of(characters));
}

void GfItemArena::release(GfItem* items, int count)
{
    for (int index = 0; index < count; ++index)
        items[index].~GfItem();
    Block::let_go(Block::of(items));
}

// Below this, the C library's heap serves; above it the storage is a mapping of its own, whose pages are taken
// at once where the system can, in huge pages where it gives them.
static constexpr size_t mapped_storage = 1024 * 1024;

static std::atomic<size_t> mapped_bytes = 0;

size_t mapped_row_storage()
{
    return mapped_bytes.load(std::memory_order_relaxed);
}

static size_t mapped_length(size_t bytes)
{
    constexpr size_t page = 4096;
    return (bytes + page - 1) & ~(page - 1);
}

void* allocate_row_storage(size_t bytes)
{
    if (bytes < mapped_storage)
        return ::operator new(bytes);
    const size_t length = mapped_length(bytes);
    void* storage = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (storage == MAP_FAILED)
        throw std::bad_alloc();
    mapped_bytes.fetch_add(length, std::memory_order_relaxed);
    madvise(storage, length, MADV_HUGEPAGE);
    madvise(storage, length, MADV_POPULATE_WRITE); // where it fails, the pages come as they are touched
    return storage;
}

void free_row_storage(void* storage, size_t bytes) noexcept
{
    if (bytes < mapped_storage)
        ::operator delete(storage);
    else {
        munmap(storage, mapped_length(bytes));
        mapped_bytes.fetch_sub(mapped_length(bytes), std::memory_order_relaxed);
    }
}

GfRow::GfRow(int columns, uint32_t id)
    : items_(new GfItem[static_cast<size_t>(columns)])
    , id_(id)
    , column_count_(static_cast<uint16_t>(columns))
{
}

GfRow::GfRow(GfItemArena& arena, int columns, uint32_t id)
    : items_(arena.allocate(columns))
    , id_(id)
    , column_count_(static_cast<uint16_t>(columns))
    , in_arena_(items_ != nullptr)
{
    if (!items_)
        items_ = new GfItem[static_cast<size_t>(columns)];
}

void GfRow::release_items()
{
    if (in_arena_)
        GfItemArena::release(items_, column_count_);
    else
        delete[] items_;
}

void GfRow::edit(int column, GfItem item, bool is_key)
{
    if (!is_new) {
        keep_original(column);
        key_changed = key_changed || is_key;
    }
    modified = true;
    put(column, std::move(item));
}

bool GfRow::is_item_modified(int column) const
{
    return originals_ && has(column) && originals_[index_of(column)];
}

const GfItem& GfRow::original(int column) const
{
    return is_item_modified(column) ? *originals_[index_of(column)] : item(column);
}

void GfRow::keep_original(int column)
{
    if (has(column) && !is_item_modified(column))
        keep_original(column, item(column));
}

void GfRow::keep_original(int column, GfItem original)
{
    if (!has(column))
        return;
    if (!originals_)
        originals_ = std::make_unique<std::optional<GfItem>[]>(column_count_);
    originals_[index_of(column)] = std::move(original);
}

void GfRow::forget_original(int column)
{
    if (is_item_modified(column))
        originals_[index_of(column)].reset();
}

GfRows& GfRowStore::buffer(GfBuffer which)
{
    if (which == GfBuffer::Primary)
        return primary;
    return which == GfBuffer::Delete ? deleted : filtered;
}

void GfRowStore::clear()
{
    deleted = GfRows();
    filtered = GfRows();
    primary = GfRows();
}

} // namespace kv
