// Rows and the three buffers that hold them. Windows that share data share one GfRowStore.
//
// A row is 24 bytes in its buffer and 16 bytes a column, so five short columns cost 104 bytes. A store takes the
// items of the rows it makes from blocks of its own, and the characters of the long texts that it is given for
// them, so that a retrieve of a million rows allocates some thousands of blocks instead of millions of items and
// texts, and dropping them, in whatever order a sort left them, costs a count each. A block lives while any row or
// text in it does, in whatever store that row or a copy of that item has gone to. Rows move with
// their buffer: keep an index or an id, never a reference, across a call that can run a script. What one window
// knows of a row (its place, its selection, its group breaks) is that window's to keep.
#pragma once

#include "gf/definition/item.h"

#include <new>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace kv {

// Blocks of items for rows, each aligned on its size so that an item finds its block's header.
class GfItemArena {
public:
    GfItemArena() = default;
    GfItemArena(const GfItemArena&) = delete;
    GfItemArena& operator=(const GfItemArena&) = delete;
    ~GfItemArena();

    // Null items, or nullptr when a block cannot hold that many.
    GfItem* allocate(int count);
    // Destroys the items, which allocate() gave, and frees their block when no row holds it any more.
    static void release(GfItem* items, int count);

    // A text item whose characters, if they do not fit in the item, lie in a block.
    GfItem text_item(std::string_view text)
    {
        return text.size() <= GfItem::capacity ? GfItem(text) : long_text_item(text);
    }
    // What the item holding text_item()'s characters calls when it goes.
    static void let_go_text(const char* characters);

private:
    struct Block;
    Block& room_for(size_t items);
    GfItem long_text_item(std::string_view text);

    Block* current_ = nullptr; // held by the arena too, until another takes its place
};

class GfRow {
public:
    GfRow() = default;
    explicit GfRow(int columns, uint32_t id = 0);
    GfRow(GfItemArena& arena, int columns, uint32_t id);

    // Inline and by exchange, since inserting or deleting near the top moves every row after it.
    GfRow(GfRow&& other) noexcept { swap(other); }
    GfRow& operator=(GfRow&& other) noexcept
    {
        swap(other);
        return *this;
    }
    ~GfRow()
    {
        if (items_) // not moved from
            release_items();
    }

    uint32_t id() const { return id_; } // stays with the row through sorting, filtering and deleting
    int column_count() const { return column_count_; }

    // Columns count from 1. One that the row does not have reads as null and is not written.
    const GfItem& item(int column) const { return has(column) ? items_[index_of(column)] : null_item; }

    // Stores a value as if it had been fetched: no flag changes and no original is kept.
    void put(int column, GfItem item)
    {
        if (has(column))
            items_[index_of(column)] = std::move(item);
    }

    // The same, building the item in its place from what cannot fail.
    template <typename... Arguments>
        requires std::is_nothrow_constructible_v<GfItem, Arguments...>
    void emplace(int column, Arguments&&... arguments)
    {
        if (!has(column))
            return;
        GfItem* slot = &items_[index_of(column)];
        slot->~GfItem();
        new (slot) GfItem(std::forward<Arguments>(arguments)...);
    }

    // Stores a value as an edit. The first edit of a column of a row that is not new keeps the old value.
    void edit(int column, GfItem item, bool is_key);

    bool is_item_modified(int column) const;
    const GfItem& original(int column) const; // the current item when it was not edited
    void keep_original(int column);           // marks the item as modified without changing it
    void keep_original(int column, GfItem original);
    void forget_original(int column);
    void forget_originals() { originals_.reset(); }

private:
    static const GfItem null_item;

    // Bit-fields have no references to swap through.
    struct Flags {
        bool is_new, modified, key_changed, left_out_of_aggregates;
    };
    Flags flags() const { return {is_new, modified, key_changed, left_out_of_aggregates}; }
    void set_flags(const Flags& flags)
    {
        is_new = flags.is_new;
        modified = flags.modified;
        key_changed = flags.key_changed;
        left_out_of_aggregates = flags.left_out_of_aggregates;
    }

    void swap(GfRow& other) noexcept
    {
        std::swap(items_, other.items_);
        std::swap(in_arena_, other.in_arena_);
        std::swap(originals_, other.originals_);
        std::swap(id_, other.id_);
        std::swap(column_count_, other.column_count_);
        const Flags held = flags();
        set_flags(other.flags());
        other.set_flags(held);
    }
    static size_t index_of(int column) { return static_cast<size_t>(column - 1); }
    bool has(int column) const { return column >= 1 && column <= column_count_; }
    void release_items();

    GfItem* items_ = nullptr;
    std::unique_ptr<std::optional<GfItem>[]> originals_;
    uint32_t id_ = 0;
    uint16_t column_count_ = 0;
    bool in_arena_ = false; // whose items_ are from a GfItemArena

public:                      // last, where they take no room
    bool is_new : 1 = false; // inserted or imported, not retrieved
    bool modified : 1 = false;
    bool key_changed : 1 = false;
    bool left_out_of_aggregates : 1 = false; // it is being deleted
};

// A buffer's storage. A large one is mapped apart and filled with pages in one call, since a retrieve grows its
// buffer by doubling and moves every row into the new storage at once; page by page, that takes a fault for each.
void* allocate_row_storage(size_t bytes);
void free_row_storage(void* storage, size_t bytes) noexcept;
size_t mapped_row_storage(); // the bytes that buffers hold in mappings of their own, which the heap does not count

template <typename T>
struct GfRowAllocator {
    using value_type = T;
    GfRowAllocator() = default;
    template <typename U>
    GfRowAllocator(const GfRowAllocator<U>&) noexcept
    {
    }
    T* allocate(size_t count) { return static_cast<T*>(allocate_row_storage(count * sizeof(T))); }
    void deallocate(T* storage, size_t count) noexcept { free_row_storage(storage, count * sizeof(T)); }
    template <typename U>
    bool operator==(const GfRowAllocator<U>&) const noexcept
    {
        return true;
    }
};

enum class GfBuffer : uint8_t { Primary = 0, Delete = 1, Filter = 2 };
using GfRows = std::vector<GfRow, GfRowAllocator<GfRow>>;

struct GfRowStore {
    GfRows primary, deleted, filtered;
    uint32_t last_id = 0;
    uint32_t edit_count = 0; // raised whenever an item of a row in a buffer is replaced

    GfRows& buffer(GfBuffer which);
    GfRow make_row(int columns) { return GfRow(arena_, columns, ++last_id); } // all null, in no buffer yet
    // The same, made in its place at the end of the primary buffer.
    GfRow& append_row(int columns) { return primary.emplace_back(arena_, columns, ++last_id); }
    GfItem make_text(std::string_view text) { return arena_.text_item(text); } // for a row of this store
    void clear();

private:
    GfItemArena arena_;
};

} // namespace kv
