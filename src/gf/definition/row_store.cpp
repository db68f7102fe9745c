// Rows, the blocks that hold their items, their original values, and the buffers.
#include "gf/definition/row_store.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <sys/mman.h>

namespace kv {

static_assert(sizeof(GfRow) == 24);

const GfItem GfRow::null_item;

namespace {

constexpr size_t block_bytes = 64 * 1024;
// An arena's first blocks, enough for some thousands of rows, come from the heap, so that a store of a few rows holds
// no more than it uses; later ones from regions of their own, whose pages are taken in one call each, and which go
// back to the system whole.
constexpr size_t region_bytes = 2 * 1024 * 1024;
constexpr uint32_t blocks_a_region = region_bytes / block_bytes;
constexpr size_t heap_blocks = 32;
constexpr uint32_t no_piece = UINT32_MAX;

std::atomic<size_t> mapped_bytes = 0;

// Takes a buffer's pages at once where the system can, in huge pages where it gives them; where it cannot, they come
// as they are touched.
void take_pages(void* storage, size_t bytes)
{
    madvise(storage, bytes, MADV_HUGEPAGE);
    madvise(storage, bytes, MADV_POPULATE_WRITE);
}

// A region's pages are small ones: a huge page is cleared whole when it is first taken, which costs more here than
// clearing the same pages one by one.
void* map_region()
{
    const size_t span = region_bytes + block_bytes;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + block_bytes - 1) & ~uintptr_t{block_bytes - 1};
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (const size_t tail = start + span - (aligned + region_bytes); tail > 0)
        munmap(reinterpret_cast<void*>(aligned + region_bytes), tail);
    void* region = reinterpret_cast<void*>(aligned);
    madvise(region, region_bytes, MADV_POPULATE_WRITE);
    mapped_bytes.fetch_add(region_bytes, std::memory_order_relaxed);
    return region;
}

} // namespace

// What an arena has handed out: its heap blocks and regions, and what its rows hold. It lives while the arena or any
// of its blocks does.
struct GfItemArena::Ledger {
    struct Piece {
        void* base = nullptr; // a heap block or a region; nullptr once freed
        uint32_t live = 0;    // its blocks still held, and for a region the arena while it takes blocks from it
        uint32_t next_free = no_piece;
        bool is_region = false;
    };

    uint32_t holders = 1; // the arena, and each piece still alive
    size_t live_rows = 0;
    bool keeps_outside = false;
    size_t blocks_made = 0;
    uint32_t region = no_piece; // whose blocks the arena is handing out
    uint32_t region_blocks = 0;
    std::vector<Piece> pieces;
    uint32_t first_free = no_piece;

    uint32_t add_piece(void* base, uint32_t live, bool is_region)
    {
        uint32_t index = first_free;
        if (index == no_piece) {
            pieces.emplace_back();
            index = static_cast<uint32_t>(pieces.size() - 1);
        } else {
            first_free = pieces[index].next_free;
        }
        pieces[index] = {base, live, no_piece, is_region};
        ++holders;
        return index;
    }

    static void free_piece(Piece& piece) noexcept
    {
        if (piece.is_region) {
            munmap(piece.base, region_bytes);
            mapped_bytes.fetch_sub(region_bytes, std::memory_order_relaxed);
        } else {
            std::free(piece.base);
        }
        piece.base = nullptr;
    }

    // May delete the ledger.
    void let_go_piece(uint32_t index) noexcept
    {
        Piece& piece = pieces[index];
        if (--piece.live > 0)
            return;
        free_piece(piece);
        piece.next_free = std::exchange(first_free, index);
        if (--holders == 0)
            delete this;
    }

    // Every piece, whoever holds it; the ledger starts again.
    void free_all() noexcept
    {
        for (Piece& piece : pieces) {
            if (piece.base)
                free_piece(piece);
        }
        pieces.clear();
        first_free = region = no_piece;
        region_blocks = 0;
        blocks_made = live_rows = 0;
        keeps_outside = false;
        holders = 1;
    }
};

// A block's header, at its start; its items follow.
struct GfItemArena::Block {
    static constexpr size_t size = block_bytes;
    static constexpr size_t first_item = 2; // in items, after the header
    static constexpr size_t capacity = size / sizeof(GfItem) - first_item;

    uint32_t holders = 1; // the rows in it, and the arena while it hands out items
    uint32_t used = 0;    // items handed out
    Ledger* ledger;
    uint32_t piece;

    Block(Ledger& owner, uint32_t piece_index)
        : ledger(&owner)
        , piece(piece_index)
    {
    }
    GfItem* items() { return reinterpret_cast<GfItem*>(this) + first_item; }
    static Block* of(const void* inside)
    {
        return reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(inside) & ~uintptr_t{size - 1});
    }
    static void let_go(Block* block) noexcept
    {
        if (--block->holders == 0)
            block->ledger->let_go_piece(block->piece);
    }
};

GfItemArena::GfItemArena()
    : ledger_(new Ledger)
{
}

GfItemArena::~GfItemArena()
{
    if (current_)
        Block::let_go(current_);
    if (ledger_->region != no_piece)
        ledger_->let_go_piece(ledger_->region);
    if (--ledger_->holders == 0)
        delete ledger_;
}

// A block of its own on the heap for each of the first, and after them the next of the current region.
GfItemArena::Block* GfItemArena::new_block()
{
    Ledger& ledger = *ledger_;
    void* memory = nullptr;
    uint32_t piece = no_piece;
    if (ledger.blocks_made < heap_blocks) {
        memory = std::aligned_alloc(Block::size, Block::size);
        if (!memory)
            throw std::bad_alloc();
        try {
            piece = ledger.add_piece(memory, 1, false);
        } catch (...) {
            std::free(memory);
            throw;
        }
        // A store that fills a second block is likely to fill many: their pages are taken in one call rather
        // than a fault each. A store of a few rows touches only what it uses of its first.
        if (ledger.blocks_made > 0)
            madvise(memory, Block::size, MADV_POPULATE_WRITE);
    } else {
        if (ledger.region == no_piece || ledger.region_blocks == blocks_a_region) {
            void* region = map_region();
            uint32_t index = no_piece;
            try {
                index = ledger.add_piece(region, 1, true);
            } catch (...) {
                munmap(region, region_bytes);
                mapped_bytes.fetch_sub(region_bytes, std::memory_order_relaxed);
                throw;
            }
            if (ledger.region != no_piece)
                ledger.let_go_piece(ledger.region);
            ledger.region = index;
            ledger.region_blocks = 0;
        }
        piece = ledger.region;
        Ledger::Piece& region = ledger.pieces[piece];
        memory = static_cast<char*>(region.base) + size_t{ledger.region_blocks++} * Block::size;
        ++region.live;
    }
    ++ledger.blocks_made;
    return new (memory) Block(ledger, piece);
}

// The current block, or a new one when it has no room for that many items.
GfItemArena::Block& GfItemArena::room_for(size_t items)
{
    if (!current_ || current_->used + items > Block::capacity) {
        Block* block = new_block();
        if (current_)
            Block::let_go(current_);
        current_ = block;
    }
    return *current_;
}

GfItem* GfItemArena::allocate(int count)
{
    static_assert(sizeof(Block) <= sizeof(GfItem) * Block::first_item && alignof(GfItem) <= sizeof(GfItem));
    const auto wanted = static_cast<size_t>(count);
    if (wanted == 0 || wanted > Block::capacity) {
        ledger_->keeps_outside = true; // its row's items are its own
        return nullptr;
    }
    Block& block = room_for(wanted);
    GfItem* items = block.items() + block.used;
    for (size_t index = 0; index < wanted; ++index)
        new (items + index) GfItem;
    block.used += static_cast<uint32_t>(wanted);
    ++block.holders;
    ++ledger_->live_rows;
    return items;
}

// A text takes whole items' room, and one of more than a small part of a block is allocated alone, so that a block
// wastes little at its end.
GfItem GfItemArena::long_text_item(std::string_view text, bool may_leave)
{
    constexpr size_t longest_in_block = 1024;
    if (text.size() > longest_in_block) {
        ledger_->keeps_outside = true; // its row must free it
        return GfItem(text);
    }
    ledger_->keeps_outside = ledger_->keeps_outside || may_leave;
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
    Block* block = Block::of(items);
    --block->ledger->live_rows;
    Block::let_go(block);
}

bool GfItemArena::holds_only(size_t rows) const
{
    return !ledger_->keeps_outside && ledger_->live_rows == rows;
}

void GfItemArena::drop_all() noexcept
{
    current_ = nullptr;
    ledger_->free_all();
}

void GfItemArena::note_owner(const GfItem* row_items)
{
    Block::of(row_items)->ledger->keeps_outside = true;
}

bool GfItemArena::made(const GfItem* row_items) const
{
    return Block::of(row_items)->ledger == ledger_;
}

bool GfItemArena::is_own_item(const GfItem& item) const
{
    return !item.owns_memory()
        || (item.text_size_ == GfItem::in_block && Block::of(item.text().data())->ledger == ledger_);
}

// Below this, the C library's heap serves; above it the storage is a mapping of its own.
static constexpr size_t mapped_storage = 1024 * 1024;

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
    take_pages(storage, length);
    return storage;
}

void free_row_storage(void* storage, size_t bytes) noexcept
{
    if (bytes < mapped_storage) {
        ::operator delete(storage);
    } else {
        munmap(storage, mapped_length(bytes));
        mapped_bytes.fetch_sub(mapped_length(bytes), std::memory_order_relaxed);
    }
}

// Mapped storage keeps its pages through a change of length, wherever the system moves them.
void* resize_row_storage(void* storage, size_t bytes, size_t used, size_t new_bytes)
{
    if (!storage)
        return allocate_row_storage(new_bytes);
    if (bytes >= mapped_storage && new_bytes >= mapped_storage) {
        const size_t length = mapped_length(bytes);
        const size_t new_length = mapped_length(new_bytes);
        void* moved = mremap(storage, length, new_length, MREMAP_MAYMOVE);
        if (moved == MAP_FAILED)
            throw std::bad_alloc();
        if (new_length > length) {
            mapped_bytes.fetch_add(new_length - length, std::memory_order_relaxed);
            take_pages(static_cast<char*>(moved) + length, new_length - length);
        } else {
            mapped_bytes.fetch_sub(length - new_length, std::memory_order_relaxed);
        }
        return moved;
    }
    void* fresh = allocate_row_storage(new_bytes);
    std::memcpy(fresh, storage, std::min(used, new_bytes));
    free_row_storage(storage, bytes);
    return fresh;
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
    if (!originals_) {
        originals_ = std::make_unique<std::optional<GfItem>[]>(column_count_);
        note_owner();
    }
    originals_[index_of(column)] = std::move(original);
}

void GfRow::forget_original(int column)
{
    if (is_item_modified(column))
        originals_[index_of(column)].reset();
}

GfRows::~GfRows()
{
    std::destroy(begin(), end());
    if (rows_)
        free_row_storage(rows_, capacity_ * sizeof(GfRow));
}

void GfRows::reallocate(size_t count)
{
    if (count == capacity_)
        return;
    if (count == 0) {
        free_row_storage(rows_, capacity_ * sizeof(GfRow));
        rows_ = nullptr;
    } else {
        rows_ = static_cast<GfRow*>(
            resize_row_storage(rows_, capacity_ * sizeof(GfRow), size_ * sizeof(GfRow), count * sizeof(GfRow)));
    }
    capacity_ = count;
}

void GfRows::resize(size_t count)
{
    if (count < size_) {
        erase(begin() + count, end());
        return;
    }
    reserve(count);
    while (size_ < count)
        new (rows_ + size_++) GfRow();
}

void GfRows::push_back(GfRow&& row)
{
    if (size_ < capacity_) {
        new (rows_ + size_++) GfRow(std::move(row));
        return;
    }
    GfRow held(std::move(row)); // which may be a row of this buffer
    try {
        grow(size_ + 1);
    } catch (...) {
        row = std::move(held);
        throw;
    }
    new (rows_ + size_++) GfRow(std::move(held));
}

GfRow* GfRows::insert(const GfRow* place, GfRow&& row)
{
    const auto at = static_cast<size_t>(place - rows_);
    GfRow held(std::move(row));
    if (size_ == capacity_) {
        try {
            grow(size_ + 1);
        } catch (...) {
            row = std::move(held);
            throw;
        }
    }
    GfRow* slot = rows_ + at;
    std::memmove(static_cast<void*>(slot + 1), static_cast<const void*>(slot), (size_ - at) * sizeof(GfRow));
    new (slot) GfRow(std::move(held));
    ++size_;
    return slot;
}

GfRow* GfRows::erase(const GfRow* first, const GfRow* last) noexcept
{
    GfRow* from = rows_ + (first - rows_);
    GfRow* to = rows_ + (last - rows_);
    if (from == to)
        return from;
    std::destroy(from, to);
    std::memmove(
        static_cast<void*>(from), static_cast<const void*>(to), static_cast<size_t>(end() - to) * sizeof(GfRow));
    size_ -= static_cast<size_t>(to - from);
    return from;
}

void GfRows::abandon() noexcept
{
    if (rows_)
        free_row_storage(rows_, capacity_ * sizeof(GfRow));
    rows_ = nullptr;
    size_ = capacity_ = 0;
}

GfRows& GfRowStore::buffer(GfBuffer which)
{
    if (which == GfBuffer::Primary)
        return primary;
    return which == GfBuffer::Delete ? deleted : filtered;
}

void GfRowStore::put_text(GfRow& row, int column, std::string_view text)
{
    if (row.in_arena_ && row.has(column) && arena_.made(row.items_))
        row.place_own(column, arena_.row_text_item(text));
    else
        row.put(column, GfItem(text));
}

// What dropping the blocks whole takes for granted, which checked builds look at.
bool GfRowStore::rows_are_plain() const
{
    for (const GfRows* rows : {&primary, &deleted, &filtered}) {
        for (const GfRow& row : *rows) {
            if (!row.items_ || !row.in_arena_ || !arena_.made(row.items_) || row.originals_)
                return false;
            for (int column = 1; column <= row.column_count(); ++column) {
                if (!arena_.is_own_item(row.item(column)))
                    return false;
            }
        }
    }
    return true;
}

// A store whose rows have not left it lets their blocks go whole; otherwise each row goes, with whatever it holds.
void GfRowStore::clear()
{
    if (arena_.holds_only(primary.size() + deleted.size() + filtered.size())) {
        assert(rows_are_plain());
        for (GfRows* rows : {&primary, &deleted, &filtered})
            rows->abandon();
        arena_.drop_all();
        return;
    }
    deleted = GfRows();
    filtered = GfRows();
    primary = GfRows();
}

} // namespace kv
